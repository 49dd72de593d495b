// SPDX-License-Identifier: MIT
// Cost management, Various, Point system, Auto Request, BBS list import positions: bytes 14003 to
// 15698, 15781 to 15852, 15912 to 15923 and 16625 to 16626 of the block. The stretches between
// them belong to no keyword.
#pragma once

#include <cstddef>

#include "config/layout.h"

namespace dravlo::config {
// The tables the sections are made of; used through the sections.
namespace section_rows {

// The boss record, 56 bytes, seven tokens. The first two texts read back as exactly one blank
// are made empty; the fifth keeps its blank.
inline constexpr Token kBossRecord[] = {
    {0, NeverEmptyBlankReadsEmptyText(16)},
    {17, NeverEmptyBlankReadsEmptyText(25)},
    {43, kByte},
    {44, kByte},
    {45, NeverEmptyText(8)},
    {54, kBool},
    {55, kBool},
};

// The phone convert entry, 26 bytes: two texts.
inline constexpr Token kPhoneConvertEntry[] = {
    {0, NeverEmptyText(12)},
    {13, UnderscoreText(12)},
};

// The modem match entry, 26 bytes: two texts.
inline constexpr Token kModemMatchEntry[] = {
    {0, NeverEmptyText(4)},
    {5, UnderscoreText(20)},
};

// The auto request entry, 28 bytes: two numbers and a text written unchanged.
inline constexpr Token kAutoRequestEntry[] = {
    {0, kByte},
    {1, kByte},
    {2, PlainText(25)},
};

// Six pairs of Bytes in byte order, each value followed by a blank.
inline constexpr Token kBbsPos[] = {
    {0, kByte}, {1, kByte}, {2, kByte}, {3, kByte}, {4, kByte},  {5, kByte},
    {6, kByte}, {7, kByte}, {8, kByte}, {9, kByte}, {10, kByte}, {11, kByte},
};

inline constexpr Row kCostManagementRows[] = {
    Setting(Keyword::CalculateCosts, 14003, kBool),
    Array(Keyword::CostFile_1, Keyword::CostFile_3, 14004, 13, PlainText(12)),
    Setting(Keyword::ShowCostsBefore, 14043, kBool),
    Setting(Keyword::ShowCostsAfter, 14044, kBool),
    Setting(Keyword::MaxCosts, 14045, kInt32),
    Setting(Keyword::Currency, 14049, PlainText(5)),
    Setting(Keyword::DecimalPoint, 14055, kByte),
    Setting(Keyword::PayByPeriod, 14056, kWord),
    Setting(Keyword::CalcFromStart, 14058, kBool),
    Setting(Keyword::MaxCostsPerDay, 14059, kInt32),
    Setting(Keyword::MaxCostsPerDayUsed, 14063, kInt32),
    Setting(Keyword::Currency2, 14067, PlainText(5)),
    Setting(Keyword::CurrencyDiv2, 14073, kInt32),
};

// The last three lie far behind the others in the block.
inline constexpr Row kVariousRows[] = {
    Setting(Keyword::AsciiReceiveFile, 14077, PlainText(60)),
    Setting(Keyword::FileList, 14138, PlainText(60)),
    Setting(Keyword::HistoryFile, 14199, PlainText(60)),
    Setting(Keyword::LastScript, 14260, PlainText(8)),
    Setting(Keyword::TagGenerate, 15781, PlainText(40)),
    Setting(Keyword::PadSearch, 15822, PlainText(30)),
    Setting(Keyword::GMT, 16625, kInt16),
};

inline constexpr Row kPointSystemRows[] = {
    MultiValueArray(Keyword::Boss_1, Keyword::Boss_8, 14269, 56, kBossRecord),
    Setting(Keyword::EmsiProfile, 14717, kByte),
    Setting(Keyword::SystemPrefix, 14718, kByte),
    Setting(Keyword::ZoneMatch, 14719, kBool),
    Setting(Keyword::PortalSimulation, 14720, kBool),
    Setting(Keyword::MailZap, 14721, kBool),
    Setting(Keyword::AskMailDevice, 14722, kBool),
    Setting(Keyword::Inbound, 14723, PlainText(45)),
    Setting(Keyword::Outbound, 14769, PlainText(45)),
    Array(Keyword::Nodelist_1, Keyword::Nodelist_3, 14815, 46, PlainText(45)),
    Setting(Keyword::PasswordFile, 14953, PlainText(12)),
    MultiValueArray(Keyword::PhoneConvert_1, Keyword::PhoneConvert_5, 14966, 26,
                    kPhoneConvertEntry),
    MultiValueArray(Keyword::ModemMatch_1, Keyword::ModemMatch_5, 15096, 26, kModemMatchEntry),
    Setting(Keyword::SendBBS, 15226, kBool),
    Setting(Keyword::MaxRedial, 15227, kByte),
    Setting(Keyword::PointEditor, 15228, UnderscoreText(46)),
    Setting(Keyword::PointImport, 15275, UnderscoreText(46)),
    Setting(Keyword::PointExport, 15322, UnderscoreText(46)),
    Setting(Keyword::AfterMail, 15369, UnderscoreText(46)),
    Setting(Keyword::PickUpMail, 15416, kBool),
    Setting(Keyword::UseAKA, 15417, kBool),
    Setting(Keyword::NegotiateStyle, 15418, kByte),
};

inline constexpr Row kAutoRequestRows[] = {
    MultiValueArray(Keyword::AutoRequest_1, Keyword::AutoRequest_10, 15419, 28, kAutoRequestEntry),
};

inline constexpr Row kBbsListPositionsRows[] = {
    MultiValue(Keyword::BBSpos, 15912, kBbsPos, Trailing::Blank),
};

}  // namespace section_rows

inline constexpr Section kCostManagement{"Cost management", section_rows::kCostManagementRows};
inline constexpr Section kVarious{"Various", section_rows::kVariousRows};
inline constexpr Section kPointSystem{"Point system", section_rows::kPointSystemRows};
inline constexpr Section kAutoRequest{"Auto Request", section_rows::kAutoRequestRows};
inline constexpr Section kBbsListPositions{"BBS list import positions",
                                           section_rows::kBbsListPositionsRows};

}  // namespace dravlo::config
