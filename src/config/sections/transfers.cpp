// SPDX-License-Identifier: MIT
// Ascii transfers, Zmodem internal, Internal protocols, External protocols, Protocols, Terminals:
// bytes 4843 to 8516 of the block, without gaps.
#include "config/sections.h"

namespace dravlo::config {
namespace {

// The internal protocol entry, 2 bytes: a flag and a letter.
constexpr Token kInternalProtocolEntry[] = {
    {0, kBool},
    {1, kChar},
};

// The external protocol record, 263 bytes, 13 tokens. The blank after token 12 is only the
// separator, so a record with an empty byte run gives a line ending in a blank.
constexpr Token kExternalProtocolRecord[] = {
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
constexpr Token kTerminalEntry[] = {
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

constexpr Row kAsciiTransfersRows[] = {
    Setting(Keyword::A_StripHigh, 4843, kBool),     Setting(Keyword::A_RemoteAbort, 4844, kByte),
    Setting(Keyword::A_LocalEcho, 4845, kBool),     Setting(Keyword::A_ExpandBlanks, 4846, kBool),
    Setting(Keyword::A_LinePace, 4847, kByte),      Setting(Keyword::A_CharPace, 4848, kByte),
    Setting(Keyword::A_UpCrTransLate, 4849, kByte), Setting(Keyword::A_UpLfTransLate, 4850, kByte),
    Setting(Keyword::A_DwCrTransLate, 4851, kByte), Setting(Keyword::A_DwLfTransLate, 4852, kByte),
};

constexpr Row kZmodemInternalRows[] = {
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
constexpr Row kInternalProtocolsRows[] = {
    MultiValueArray(Keyword::Internal_1, Keyword::Internal_9, 4874, 2, kInternalProtocolEntry),
    MultiValueArray(Keyword::Internal_10, Keyword::Internal_10, 4874 + 18, 2,
                    kInternalProtocolEntry),
};

constexpr Row kExternalProtocolsRows[] = {
    // Up to 334 characters, longer than the first 255 of a line.
    WholeLine(
        MultiValueArray(Keyword::PRecs_1, Keyword::PRecs_12, 4894, 263, kExternalProtocolRecord)),
};

constexpr Row kProtocolsRows[] = {
    Setting(Keyword::Protocol, 8050, kByte),
    Setting(Keyword::AutoOn, 8051, kBool),
};

constexpr Row kTerminalsRows[] = {
    Setting(Keyword::Terminal, 8052, kByte),
    MultiValueArray(Keyword::Term_1, Keyword::Term_16, 8053, 29, kTerminalEntry),
};

}  // namespace

extern const Section kAsciiTransfers{"Ascii transfers", kAsciiTransfersRows};
extern const Section kZmodemInternal{"Zmodem internal", kZmodemInternalRows};
extern const Section kInternalProtocols{"Internal protocols", kInternalProtocolsRows};
extern const Section kExternalProtocols{"External protocols", kExternalProtocolsRows};
extern const Section kProtocols{"Protocols", kProtocolsRows};
extern const Section kTerminals{"Terminals", kTerminalsRows};

}  // namespace dravlo::config
