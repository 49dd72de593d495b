// Screen and colours, Communications: bytes 226 to 940 of the block, without gaps.
#include "config/sections.h"

namespace dravlo::config {
namespace {

// Twelve Words, each followed by a blank.
constexpr Token kCustomRegs[] = {
    {0, kWord},  {2, kWord},  {4, kWord},  {6, kWord},  {8, kWord},  {10, kWord},
    {12, kWord}, {14, kWord}, {16, kWord}, {18, kWord}, {20, kWord}, {22, kWord},
};

// Three notes, each followed by a blank.
constexpr Token kCustomNote[] = {
    {0, NeverEmptyText(20)},
    {21, NeverEmptyText(20)},
    {42, NeverEmptyText(20)},
};

// Eight port groups: a Word and two Bytes, each token followed by a blank.
constexpr Token kUArtSettings[] = {
    {0, kHex4},  {2, kHex2},  {3, kHex2},  {4, kHex4},  {6, kHex2},  {7, kHex2},
    {8, kHex4},  {10, kHex2}, {11, kHex2}, {12, kHex4}, {14, kHex2}, {15, kHex2},
    {16, kHex4}, {18, kHex2}, {19, kHex2}, {20, kHex4}, {22, kHex2}, {23, kHex2},
    {24, kHex4}, {26, kHex2}, {27, kHex2}, {28, kHex4}, {30, kHex2}, {31, kHex2},
};

// The device record, 56 bytes, 23 tokens.
constexpr Token kDeviceRecord[] = {
    {0, kByte},  {1, kByte},  {2, NeverEmptyText(20)},
    {23, kInt32},                                         // signed
    {27, kBool}, {28, kByte}, {29, kChar},  {30, kByte},  {31, kWord}, {33, kWord},
    {35, kBool}, {36, kBool}, {37, kBool},  {38, kByte},  {39, kBool}, {40, kBool},
    {41, kByte}, {42, kByte}, {43, kByte},  {44, kBool},  {45, kBool},
    {46, PlainMarkedText(8)},                             // `_` for empty, blanks as `_`
    {55, kByte},
};

constexpr Line kScreenLines[] = {
    Setting(1, 226, kByte),   // AutoPaletteMono
    Setting(2, 227, kByte),   // AutoPaletteColor
    Setting(3, 228, kBool),   // WindowSound
    Setting(4, 229, kByte),   // Explode
    Setting(5, 230, kByte),   // DirectVideo
    Setting(6, 231, kBool),   // CheckSnow
    Setting(7, 232, kWord),   // ScreenBlankSeconds
    Setting(8, 234, kBool),   // ShowSnakes
    Setting(9, 235, kBool),   // FadeOut
    Setting(10, 236, kBool),  // CenterIfWide
    Setting(11, 237, kByte),  // StartUpLength
    Record(12, 238, kCustomRegs, Trailing::Blank),
    Record(13, 262, kCustomNote, Trailing::Blank),
    Setting(14, 325, kBool),   // BigPhone
    Setting(15, 326, kBool),   // Force850
    Setting(426, 327, kBool),  // BackgroundHigh
    Setting(16, 328, kByte),   // C_Information
    Setting(17, 329, kByte),   // C_InformationBold
    Setting(18, 330, kByte),   // C_Terminal
    Setting(19, 331, kByte),   // C_StatusLine
    Setting(20, 332, kByte),   // C_StatusHigh
    Setting(21, 333, kByte),   // C_Menus
    Setting(22, 334, kByte),   // C_MenuLine
    Setting(23, 335, kByte),   // C_MenuHead
    Setting(24, 336, kByte),   // C_MenuText
    Setting(25, 337, kByte),   // C_MenuTextHigh
    Setting(26, 338, kByte),   // C_MenuTextBold
    Setting(27, 339, kByte),   // C_Edit
    Setting(28, 340, kByte),   // C_MenuBar
    Setting(29, 341, kByte),   // C_PhoneTop
    Setting(30, 342, kByte),   // C_PhoneText
    Setting(31, 343, kByte),   // C_PhoneBar
    Setting(32, 344, kByte),   // C_HelpMenu
    Setting(33, 345, kByte),   // C_HelpMenuHigh
    Setting(34, 346, kByte),   // C_ChatRemote
    Setting(35, 347, kByte),   // C_ChatLocal
};

constexpr Line kCommunicationsLines[] = {
    Setting(36, 348, kByte),  // DefaultDevice
    DollarsDropped(Record(37, 349, kUArtSettings, Trailing::Blank)),
    RecordArray(38, 10, 381, 56, kDeviceRecord),  // Device__1 .. Device_10
};

}  // namespace

extern const Section kScreenAndColours{"Screen and colours", kScreenLines};
extern const Section kCommunications{"Communications", kCommunicationsLines};

}  // namespace dravlo::config
