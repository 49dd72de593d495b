// Cost management, Various, Point system, Auto Request, BBS list import positions: bytes 14003 to
// 15698, 15781 to 15852, 15912 to 15923 and 16625 to 16626 of the block. The stretches between
// them belong to no keyword.
#include "config/sections.h"

namespace dravlo::config {
namespace {

// The boss record, 56 bytes, seven tokens. The first two texts read back as exactly one blank
// are made empty; the fifth keeps its blank.
constexpr Token kBossRecord[] = {
    {0, NeverEmptyOrNoneText(16)},
    {17, NeverEmptyOrNoneText(25)},
    {43, kByte},
    {44, kByte},
    {45, NeverEmptyText(8)},
    {54, kBool},
    {55, kBool},
};

// The phone convert entry, 26 bytes: two texts.
constexpr Token kPhoneConvertEntry[] = {
    {0, NeverEmptyText(12)},
    {13, UnderscoreText(12)},
};

// The modem match entry, 26 bytes: two texts.
constexpr Token kModemMatchEntry[] = {
    {0, NeverEmptyText(4)},
    {5, UnderscoreText(20)},
};

// The auto request entry, 28 bytes: two numbers and a text written unchanged.
constexpr Token kAutoRequestEntry[] = {
    {0, kByte},
    {1, kByte},
    {2, PlainText(25)},
};

// Six pairs of Bytes in byte order, each value followed by a blank.
constexpr Token kBbsPos[] = {
    {0, kByte}, {1, kByte}, {2, kByte}, {3, kByte}, {4, kByte},  {5, kByte},
    {6, kByte}, {7, kByte}, {8, kByte}, {9, kByte}, {10, kByte}, {11, kByte},
};

constexpr Line kCostManagementLines[] = {
    Setting(354, 14003, kBool),               // CalculateCosts
    Array(355, 3, 14004, 13, PlainText(12)),  // CostFile__1 .. CostFile__3
    Setting(358, 14043, kBool),               // ShowCostsBefore
    Setting(359, 14044, kBool),               // ShowCostsAfter
    Setting(360, 14045, kInt32),              // MaxCosts
    Setting(361, 14049, PlainText(5)),        // Currency
    Setting(362, 14055, kByte),               // DecimalPoint
    Setting(363, 14056, kWord),               // PayByPeriod
    Setting(364, 14058, kBool),               // CalcFromStart
    Setting(365, 14059, kInt32),              // MaxCostsPerDay
    Setting(366, 14063, kInt32),              // MaxCostsPerDayUsed
    Setting(440, 14067, PlainText(5)),        // Currency2
    Setting(441, 14073, kInt32),              // CurrencyDiv2
};

// The last three lie far behind the others in the block.
constexpr Line kVariousLines[] = {
    Setting(367, 14077, PlainText(60)),  // AsciiReceiveFile
    Setting(368, 14138, PlainText(60)),  // FileList
    Setting(369, 14199, PlainText(60)),  // HistoryFile
    Setting(370, 14260, PlainText(8)),   // LastScript
    Setting(442, 15781, PlainText(40)),  // TagGenerate
    Setting(443, 15822, PlainText(30)),  // PadSearch
    Setting(487, 16625, kInt16),         // GMT
};

constexpr Line kPointSystemLines[] = {
    RecordArray(371, 8, 14269, 56, kBossRecord),         // Boss__1 .. Boss__8
    Setting(379, 14717, kByte),                          // EmsiProfile
    Setting(380, 14718, kByte),                          // SystemPrefix
    Setting(381, 14719, kBool),                          // ZoneMatch
    Setting(382, 14720, kBool),                          // PortalSimulation
    Setting(383, 14721, kBool),                          // MailZap
    Setting(384, 14722, kBool),                          // AskMailDevice
    Setting(385, 14723, PlainText(45)),                  // Inbound
    Setting(386, 14769, PlainText(45)),                  // Outbound
    Array(387, 3, 14815, 46, PlainText(45)),             // Nodelist__1 .. Nodelist__3
    Setting(390, 14953, PlainText(12)),                  // PasswordFile
    RecordArray(391, 5, 14966, 26, kPhoneConvertEntry),  // PhoneConvert__1 .. PhoneConvert__5
    RecordArray(396, 5, 15096, 26, kModemMatchEntry),    // ModemMatch__1 .. ModemMatch__5
    Setting(401, 15226, kBool),                          // SendBBS
    Setting(402, 15227, kByte),                          // MaxRedial
    Setting(403, 15228, UnderscoreText(46)),             // PointEditor
    Setting(404, 15275, UnderscoreText(46)),             // PointImport
    Setting(405, 15322, UnderscoreText(46)),             // PointExport
    Setting(406, 15369, UnderscoreText(46)),             // AfterMail
    Setting(407, 15416, kBool),                          // PickUpMail
    Setting(408, 15417, kBool),                          // UseAKA
    Setting(420, 15418, kByte),                          // NegotiateStyle
};

constexpr Line kAutoRequestLines[] = {
    RecordArray(409, 10, 15419, 28, kAutoRequestEntry),  // AutoRequest__1 .. AutoRequest_10
};

constexpr Line kBbsListPositionsLines[] = {
    Record(419, 15912, kBbsPos, Trailing::Blank),  // BBSpos
};

}  // namespace

extern const Section kCostManagement{"Cost management", kCostManagementLines};
extern const Section kVarious{"Various", kVariousLines};
extern const Section kPointSystem{"Point system", kPointSystemLines};
extern const Section kAutoRequest{"Auto Request", kAutoRequestLines};
extern const Section kBbsListPositions{"BBS list import positions", kBbsListPositionsLines};

}  // namespace dravlo::config
