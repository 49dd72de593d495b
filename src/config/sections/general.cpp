// General Options 1, General Options 2, External support: bytes 941 to 1803 of the block. The
// four bytes 970 to 973 belong to no keyword and pass through an import unchanged.
#include "config/sections.h"

namespace dravlo::config {
namespace {

// Sound on and off: two Words, no blank after the last.
constexpr Token kSoundOnOff[] = {
    {0, kWord},
    {2, kWord},
};

// The four status bytes, no blank after the last.
constexpr Token kStatusOnOffline[] = {
    {0, kByte},
    {1, kByte},
    {2, kByte},
    {3, kByte},
};

// The external support entry, 66 bytes: a short text that always gives a word, then a long one.
constexpr Token kExternalEntry[] = {
    {0, NeverEmptyText(4)},
    {5, UnderscoreText(60)},
};

constexpr Line kGeneralOptions1Lines[] = {
    Setting(48, 941, kByte),          // SwapMethod
    Setting(49, 942, kBool),          // ShellSwap
    Setting(50, 943, kWord),          // WarnDays
    Setting(51, 945, kWord),          // ScrollBackBufferSize
    Setting(52, 947, kBool),          // Use24Hour
    Setting(53, 948, kByte),          // PauseTime
    Setting(54, 949, PlainText(20)),  // PauseChar
    Setting(55, 974, kChar),          // TagChar
    Setting(56, 975, kChar),          // BackEd
    Setting(57, 976, kByte),          // WarnMinutes
    Setting(58, 977, kByte),          // InformationTime
    Setting(59, 978, kWord),          // LogSize
    Setting(60, 980, kWord),          // InactivitySeconds
    Record(61, 982, kSoundOnOff, Trailing::None),
    Setting(62, 986, kByte),       // AutoPassword
    Setting(63, 987, kWord),       // Country
    Setting(64, 989, kSeparator),  // DateSep
    Setting(65, 991, kSeparator),  // TimeSep
    Setting(66, 993, kSeparator),  // DecimalSep
    Setting(67, 995, kSeparator),  // ThousandSep
    Setting(68, 997, kChar),       // LineSep
    Setting(69, 998, kHex8),       // FindDrives
    Setting(70, 1002, kHex8),      // ScanDrives
    Setting(71, 1006, kBool),      // ScrollRelease
    Setting(72, 1007, kChar),      // MenuBack
};

constexpr Line kGeneralOptions2Lines[] = {
    Record(73, 1008, kStatusOnOffline, Trailing::None),
};

constexpr Line kExternalSupportLines[] = {
    RecordArray(74, 12, 1012, 66, kExternalEntry, Trailing::None),  // External__1 .. External_12
};

}  // namespace

extern const Section kGeneralOptions1{"General Options 1", kGeneralOptions1Lines};
extern const Section kGeneralOptions2{"General Options 2", kGeneralOptions2Lines};
extern const Section kExternalSupport{"External support", kExternalSupportLines};

}  // namespace dravlo::config
