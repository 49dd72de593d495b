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

constexpr Line kAsciiTransfersLines[] = {
    Setting(204, 4843, kBool),  // A_StripHigh
    Setting(205, 4844, kByte),  // A_RemoteAbort
    Setting(206, 4845, kBool),  // A_LocalEcho
    Setting(207, 4846, kBool),  // A_ExpandBlanks
    Setting(208, 4847, kByte),  // A_LinePace
    Setting(209, 4848, kByte),  // A_CharPace
    Setting(210, 4849, kByte),  // A_UpCrTransLate
    Setting(211, 4850, kByte),  // A_UpLfTransLate
    Setting(212, 4851, kByte),  // A_DwCrTransLate
    Setting(213, 4852, kByte),  // A_DwLfTransLate
};

constexpr Line kZmodemInternalLines[] = {
    Setting(214, 4853, kBool),         // Z_CRC32
    Setting(215, 4854, kBool),         // Z_Recovery
    Setting(216, 4855, kBool),         // Z_TouchFile
    Setting(217, 4856, kBool),         // Z_IncreaseAllow
    Setting(218, 4857, kBool),         // Z_CheckFileDate
    Setting(219, 4858, kBool),         // Z_AlwaysOverwrite
    Setting(220, 4859, HexBytes(10)),  // Z_Signature
    Setting(221, 4870, kBool),         // Z_AutoUpload
    Setting(222, 4871, kByte),         // CPSadjust
    Setting(223, 4872, kByte),         // HangUpAfterWait
    Setting(224, 4873, kBool),         // HangUpAfter
};

// One array of ten entries; the tenth has a keyword of its own far from the first nine.
constexpr Line kInternalProtocolsLines[] = {
    RecordArray(225, 9, 4874, 2, kInternalProtocolEntry),       // Internal__1 .. Internal__9
    RecordArray(438, 1, 4874 + 18, 2, kInternalProtocolEntry),  // Internal__10
};

constexpr Line kExternalProtocolsLines[] = {
    // Up to 334 characters, longer than the first 255 of a line.
    WholeLine(RecordArray(234, 12, 4894, 263, kExternalProtocolRecord)),  // PRecs__1 .. PRecs_12
};

constexpr Line kProtocolsLines[] = {
    Setting(246, 8050, kByte),  // Protocol
    Setting(247, 8051, kBool),  // AutoOn
};

constexpr Line kTerminalsLines[] = {
    Setting(248, 8052, kByte),                       // Terminal
    RecordArray(249, 16, 8053, 29, kTerminalEntry),  // Term__1 .. Term_16
};

}  // namespace

extern const Section kAsciiTransfers{"Ascii transfers", kAsciiTransfersLines};
extern const Section kZmodemInternal{"Zmodem internal", kZmodemInternalLines};
extern const Section kInternalProtocols{"Internal protocols", kInternalProtocolsLines};
extern const Section kExternalProtocols{"External protocols", kExternalProtocolsLines};
extern const Section kProtocols{"Protocols", kProtocolsLines};
extern const Section kTerminals{"Terminals", kTerminalsLines};

}  // namespace dravlo::config
