// SPDX-License-Identifier: MIT
// General Options 1, General Options 2, External support: bytes 941 to 1803 of the block. The
// four bytes 970 to 973 belong to no keyword and pass through an import unchanged.
#pragma once

#include <cstddef>

#include "config/layout.h"

namespace dravlo::config {
// The tables the sections are made of; used through the sections.
namespace section_rows {

// Sound on and off: two Words, no blank after the last.
inline constexpr Token kSoundOnOff[] = {
    {0, kWord},
    {2, kWord},
};

// The four status bytes, no blank after the last.
inline constexpr Token kStatusOnOffline[] = {
    {0, kByte},
    {1, kByte},
    {2, kByte},
    {3, kByte},
};

// The external support entry, 66 bytes: a short text that always gives a word, then a long one.
inline constexpr Token kExternalEntry[] = {
    {0, NeverEmptyText(4)},
    {5, UnderscoreText(60)},
};

inline constexpr Row kGeneralOptions1Rows[] = {
    Setting(Keyword::SwapMethod, 941, kByte),
    Setting(Keyword::ShellSwap, 942, kBool),
    Setting(Keyword::WarnDays, 943, kWord),
    Setting(Keyword::ScrollBackBufferSize, 945, kWord),
    Setting(Keyword::Use24Hour, 947, kBool),
    Setting(Keyword::PauseTime, 948, kByte),
    Setting(Keyword::PauseChar, 949, PlainText(20)),
    Setting(Keyword::TagChar, 974, kChar),
    Setting(Keyword::BackEd, 975, kChar),
    Setting(Keyword::WarnMinutes, 976, kByte),
    Setting(Keyword::InformationTime, 977, kByte),
    Setting(Keyword::LogSize, 978, kWord),
    Setting(Keyword::InactivitySeconds, 980, kWord),
    MultiValue(Keyword::SoundOnOff, 982, kSoundOnOff, Trailing::None),
    Setting(Keyword::AutoPassword, 986, kByte),
    Setting(Keyword::Country, 987, kWord),
    Setting(Keyword::DateSep, 989, kSeparator),
    Setting(Keyword::TimeSep, 991, kSeparator),
    Setting(Keyword::DecimalSep, 993, kSeparator),
    Setting(Keyword::ThousandSep, 995, kSeparator),
    Setting(Keyword::LineSep, 997, kChar),
    Setting(Keyword::FindDrives, 998, kHex8),
    Setting(Keyword::ScanDrives, 1002, kHex8),
    Setting(Keyword::ScrollRelease, 1006, kBool),
    Setting(Keyword::MenuBack, 1007, kChar),
};

inline constexpr Row kGeneralOptions2Rows[] = {
    MultiValue(Keyword::StatusOnOffline, 1008, kStatusOnOffline, Trailing::None),
};

inline constexpr Row kExternalSupportRows[] = {
    MultiValueArray(Keyword::External_1, Keyword::External_12, 1012, 66, kExternalEntry,
                    Trailing::None),
};

}  // namespace section_rows

inline constexpr Section kGeneralOptions1{"General Options 1", section_rows::kGeneralOptions1Rows};
inline constexpr Section kGeneralOptions2{"General Options 2", section_rows::kGeneralOptions2Rows};
inline constexpr Section kExternalSupport{"External support", section_rows::kExternalSupportRows};

}  // namespace dravlo::config
