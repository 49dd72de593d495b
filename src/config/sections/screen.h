// SPDX-License-Identifier: MIT
// Screen and colours, Communications: bytes 226 to 940 of the block, without gaps.
#pragma once

#include <cstddef>

#include "config/layout.h"

namespace dravlo::config {
// The tables the sections are made of; used through the sections.
namespace section_rows {

// Twelve Words, each followed by a blank.
inline constexpr Token kCustomRegs[] = {
    {0, kWord},  {2, kWord},  {4, kWord},  {6, kWord},  {8, kWord},  {10, kWord},
    {12, kWord}, {14, kWord}, {16, kWord}, {18, kWord}, {20, kWord}, {22, kWord},
};

// Three notes, each followed by a blank.
inline constexpr Token kCustomNote[] = {
    {0, NeverEmptyText(20)},
    {21, NeverEmptyText(20)},
    {42, NeverEmptyText(20)},
};

// Eight port groups: a Word and two Bytes, each token followed by a blank.
inline constexpr Token kUArtSettings[] = {
    {0, kHex4},  {2, kHex2},  {3, kHex2},  {4, kHex4},  {6, kHex2},  {7, kHex2},
    {8, kHex4},  {10, kHex2}, {11, kHex2}, {12, kHex4}, {14, kHex2}, {15, kHex2},
    {16, kHex4}, {18, kHex2}, {19, kHex2}, {20, kHex4}, {22, kHex2}, {23, kHex2},
    {24, kHex4}, {26, kHex2}, {27, kHex2}, {28, kHex4}, {30, kHex2}, {31, kHex2},
};

// The device record, 56 bytes, 23 tokens.
inline constexpr Token kDeviceRecord[] = {
    {0, kByte},   {1, kByte},  {2, NeverEmptyText(20)},
    {23, kInt32},  // signed
    {27, kBool},  {28, kByte}, {29, kChar},
    {30, kByte},  {31, kWord}, {33, kWord},
    {35, kBool},  {36, kBool}, {37, kBool},
    {38, kByte},  {39, kBool}, {40, kBool},
    {41, kByte},  {42, kByte}, {43, kByte},
    {44, kBool},  {45, kBool}, {46, NeverEmptyReadPlainText(8)},  // `_` for empty, blanks as `_`
    {55, kByte},
};

// Positions are absolute bytes in the block, and the rows stand in byte order, each starting where
// the one before it ends. ScreenBlankSeconds is a Word at 232, which puts ShowSnakes at 234. Token
// offsets in the two multi-value rows count from the start of the row: CustomRegs fills 24 bytes,
// 238 to 261, and the texts of CustomNote start at 262, 283 and 304, ending right before BigPhone
// at 325. A row given another width or position would overlap its neighbour or leave a gap.
inline constexpr Row kScreenRows[] = {
    Setting(Keyword::AutoPaletteMono, 226, kByte),
    Setting(Keyword::AutoPaletteColor, 227, kByte),
    Setting(Keyword::WindowSound, 228, kBool),
    Setting(Keyword::Explode, 229, kByte),
    Setting(Keyword::DirectVideo, 230, kByte),
    Setting(Keyword::CheckSnow, 231, kBool),
    Setting(Keyword::ScreenBlankSeconds, 232, kWord),
    Setting(Keyword::ShowSnakes, 234, kBool),
    Setting(Keyword::FadeOut, 235, kBool),
    Setting(Keyword::CenterIfWide, 236, kBool),
    Setting(Keyword::StartUpLength, 237, kByte),
    MultiValue(Keyword::CustomRegs, 238, kCustomRegs, Trailing::Blank),
    MultiValue(Keyword::CustomNote, 262, kCustomNote, Trailing::Blank),
    Setting(Keyword::BigPhone, 325, kBool),
    Setting(Keyword::Force850, 326, kBool),
    Setting(Keyword::BackgroundHigh, 327, kBool),
    Setting(Keyword::C_Information, 328, kByte),
    Setting(Keyword::C_InformationBold, 329, kByte),
    Setting(Keyword::C_Terminal, 330, kByte),
    Setting(Keyword::C_StatusLine, 331, kByte),
    Setting(Keyword::C_StatusHigh, 332, kByte),
    Setting(Keyword::C_Menus, 333, kByte),
    Setting(Keyword::C_MenuLine, 334, kByte),
    Setting(Keyword::C_MenuHead, 335, kByte),
    Setting(Keyword::C_MenuText, 336, kByte),
    Setting(Keyword::C_MenuTextHigh, 337, kByte),
    Setting(Keyword::C_MenuTextBold, 338, kByte),
    Setting(Keyword::C_Edit, 339, kByte),
    Setting(Keyword::C_MenuBar, 340, kByte),
    Setting(Keyword::C_PhoneTop, 341, kByte),
    Setting(Keyword::C_PhoneText, 342, kByte),
    Setting(Keyword::C_PhoneBar, 343, kByte),
    Setting(Keyword::C_HelpMenu, 344, kByte),
    Setting(Keyword::C_HelpMenuHigh, 345, kByte),
    Setting(Keyword::C_ChatRemote, 346, kByte),
    Setting(Keyword::C_ChatLocal, 347, kByte),
};

// The eight port groups take 4 bytes each, 32 in all, so UArtSettings runs from 349 to 380 and the
// devices begin at 381. Device n starts at 381 + (n - 1) * 56: the third lies at 493, and its last
// token, at offset 55, is byte 548. The tenth ends at byte 940. That last token is one byte wide,
// so the stride of 56 leaves no space between records.
inline constexpr Row kCommunicationsRows[] = {
    Setting(Keyword::DefaultDevice, 348, kByte),
    DollarsDropped(MultiValue(Keyword::UArtSettings, 349, kUArtSettings, Trailing::Blank)),
    MultiValueArray(Keyword::Device_1, Keyword::Device_10, 381, 56, kDeviceRecord),
};

}  // namespace section_rows

// Covers bytes 226 to 347. As an inline variable it is one object shared by the source files that
// include this header, not a separate copy in each.
inline constexpr Section kScreenAndColours{"Screen and colours", section_rows::kScreenRows};
// Takes over at byte 348, right behind C_ChatLocal, so the two sections share no byte.
inline constexpr Section kCommunications{"Communications", section_rows::kCommunicationsRows};

}  // namespace dravlo::config
