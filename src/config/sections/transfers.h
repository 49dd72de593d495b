// SPDX-License-Identifier: MIT
// Ascii transfers, Zmodem internal, Internal protocols, External protocols, Protocols, Terminals:
// bytes 4843 to 8516 of the block, without gaps.
#pragma once

#include <cstddef>

#include "config/layout.h"

namespace dravlo::config {
// The tables the sections are made of; used through the sections.
namespace section_rows {

// The internal protocol entry, 2 bytes: a flag and a letter.
inline constexpr Token kInternalProtocolEntry[] = {
    {0, kBool},
    {1, kChar},
};

// The external protocol record, 263 bytes, 13 tokens. The blank after token 12 is only the
// separator, so a record with an empty byte run gives a line ending in a blank.
inline constexpr Token kExternalProtocolRecord[] = {
    {0, NeverEmptyText(20)},
    {21, NeverEmptyText(40)},
    {62, NeverEmptyText(50)},
    {113, kBool},
    {114, kBool},
    {115, kBool},
    {116, kBool},
    {117, kBool},
    {118, kChar},
    {119, NeverEmptyText(60)},
    {180, NeverEmptyText(60)},
    {241, kBool},
    {242, HexBytes(20)},  // count byte + 20 data bytes
};

// The terminal entry, 29 bytes: a number, two texts and eight flags.
inline constexpr Token kTerminalEntry[] = {
    {0, kByte},
    {1, NeverEmptyText(10)},
    {12, NeverEmptyText(8)},
    {21, kBool},
    {22, kBool},
    {23, kBool},
    {24, kBool},
    {25, kBool},
    {26, kBool},
    {27, kBool},
    {28, kBool},
};

inline constexpr Row kAsciiTransfersRows[] = {
    Setting(Keyword::A_StripHigh, 4843, kBool),     Setting(Keyword::A_RemoteAbort, 4844, kByte),
    Setting(Keyword::A_LocalEcho, 4845, kBool),     Setting(Keyword::A_ExpandBlanks, 4846, kBool),
    Setting(Keyword::A_LinePace, 4847, kByte),      Setting(Keyword::A_CharPace, 4848, kByte),
    Setting(Keyword::A_UpCrTransLate, 4849, kByte), Setting(Keyword::A_UpLfTransLate, 4850, kByte),
    Setting(Keyword::A_DwCrTransLate, 4851, kByte), Setting(Keyword::A_DwLfTransLate, 4852, kByte),
};

inline constexpr Row kZmodemInternalRows[] = {
    Setting(Keyword::Z_CRC32, 4853, kBool),
    Setting(Keyword::Z_Recovery, 4854, kBool),
    Setting(Keyword::Z_TouchFile, 4855, kBool),
    Setting(Keyword::Z_IncreaseAllow, 4856, kBool),
    Setting(Keyword::Z_CheckFileDate, 4857, kBool),
    Setting(Keyword::Z_AlwaysOverwrite, 4858, kBool),
    Setting(Keyword::Z_Signature, 4859, HexBytes(10)),
    Setting(Keyword::Z_AutoUpload, 4870, kBool),
    Setting(Keyword::CPSadjust, 4871, kByte),
    Setting(Keyword::HangUpAfterWait, 4872, kByte),
    Setting(Keyword::HangUpAfter, 4873, kBool),
};

// One array of ten entries; the tenth has a keyword of its own far from the first nine.
inline constexpr Row kInternalProtocolsRows[] = {
    MultiValueArray(Keyword::Internal_1, Keyword::Internal_9, 4874, 2, kInternalProtocolEntry),
    MultiValueArray(Keyword::Internal_10, Keyword::Internal_10, 4874 + 18, 2,
                    kInternalProtocolEntry),
};

inline constexpr Row kExternalProtocolsRows[] = {
    // Up to 334 characters, longer than the first 255 of a line.
    WholeLine(
        MultiValueArray(Keyword::PRecs_1, Keyword::PRecs_12, 4894, 263, kExternalProtocolRecord)),
};

inline constexpr Row kProtocolsRows[] = {
    Setting(Keyword::Protocol, 8050, kByte),
    Setting(Keyword::AutoOn, 8051, kBool),
};

inline constexpr Row kTerminalsRows[] = {
    Setting(Keyword::Terminal, 8052, kByte),
    MultiValueArray(Keyword::Term_1, Keyword::Term_16, 8053, 29, kTerminalEntry),
};

}  // namespace section_rows

inline constexpr Section kAsciiTransfers{"Ascii transfers", section_rows::kAsciiTransfersRows};
inline constexpr Section kZmodemInternal{"Zmodem internal", section_rows::kZmodemInternalRows};
inline constexpr Section kInternalProtocols{"Internal protocols",
                                            section_rows::kInternalProtocolsRows};
inline constexpr Section kExternalProtocols{"External protocols",
                                            section_rows::kExternalProtocolsRows};
inline constexpr Section kProtocols{"Protocols", section_rows::kProtocolsRows};
inline constexpr Section kTerminals{"Terminals", section_rows::kTerminalsRows};

}  // namespace dravlo::config
