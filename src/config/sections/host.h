// SPDX-License-Identifier: MIT
// Hostmode, Autologin, Users: bytes 8517 to 14002 of the block. Byte 8697 and bytes 12072 to
// 12102 belong to no keyword; the row of hyphens among the keywords has no field and no line.
#pragma once

#include <cstddef>

#include "config/layout.h"

namespace dravlo::config {
// The tables the sections are made of; used through the sections.
namespace section_rows {

// The host external entry, 54 bytes: a program key and its command.
inline constexpr Token kHostExternalEntry[] = {
    {0, NeverEmptyText(8)},
    {9, UnderscoreText(44)},
};

// A mini script: element n of two parallel arrays of sixteen texts, the second 656 bytes on.
inline constexpr Token kMiniScript[] = {
    {0, NeverEmptyText(40)},
    {656, UnderscoreText(40)},
};

// The user record, 190 bytes, twenty tokens, each followed by a blank.
inline constexpr Token kUserRecord[] = {
    {0, NeverEmptyText(30)},
    {31, NeverEmptyText(30)},
    {62, NeverEmptyText(24)},
    {87, NeverEmptyText(24)},
    {112, kBool},
    {113, kBool},
    {114, kBool},
    {115, kBool},
    {116, kBool},
    {117, kBool},
    {118, kBool},
    {119, kBool},
    {120, kBool},
    {121, kBool},
    {122, NeverEmptyText(30)},
    {153, kNodeAddress},  // zone, net, node, point
    {161, kBool},
    {162, kByte},
    {163, kByte},
    {164, UnderscoreText(25)},
};

// Up to 288 characters, longer than the first 255 of a line.
inline constexpr Row kUserRecords = WholeLine(
    MultiValueArray(Keyword::User_1, Keyword::User_10, 12103, 190, kUserRecord, Trailing::Blank));

inline constexpr Row kHostmodeRows[] = {
    Setting(Keyword::IsHostAnOpenSystem, 8517, kBool),
    Setting(Keyword::HostInit, 8518, PlainText(57)),
    Setting(Keyword::HostDownload, 8576, PlainText(46)),
    Setting(Keyword::HostUp, 8623, PlainText(46)),
    Setting(Keyword::ShutDownPassword, 8670, PlainText(24)),
    Setting(Keyword::HostSound, 8695, kBool),
    Setting(Keyword::HostRing, 8696, kByte),
    Setting(Keyword::FaxAllow, 8698, kBool),
    Setting(Keyword::FaxInit, 8699, PlainText(57)),
    Setting(Keyword::FaxAnswer, 8757, PlainText(30)),
    Setting(Keyword::FaxInternal, 8788, kBool),
    Setting(Keyword::FaxCommand, 8789, UnderscoreText(50)),
    MultiValueArray(Keyword::HostExternal_1, Keyword::HostExternal_3, 8840, 54, kHostExternalEntry),
    Setting(Keyword::LastCaller, 9002, PlainText(30)),
};

inline constexpr Row kAutologinRows[] = {
    Setting(Keyword::SettleDownTime, 9033, kByte),
    Setting(Keyword::LoginTimeout, 9034, kByte),
    Array(Keyword::AutoName_1, Keyword::AutoName_20, 9035, 41, UnderscoreText(40)),
    Array(Keyword::AutoPwd_1, Keyword::AutoPwd_20, 9855, 41, UnderscoreText(40)),
    MultiValueArray(Keyword::MiniScript_1, Keyword::MiniScript_16, 10675, 41, kMiniScript),
};

inline constexpr Row kUsersRows[] = {
    Setting(Keyword::Location, 11987, UnderscoreText(40)),
    Setting(Keyword::PhoneNum, 12028, PlainText(40)),
    Setting(Keyword::ActiveUser, 12069, kByte),
    Setting(Keyword::IEMSI, 12070, kBool),
    Setting(Keyword::IEMSIinfotime, 12071, kByte),
    kUserRecords,
};

// The offset of a record's address token in the block, for its first element.
constexpr std::size_t AddressOffsetOf(const Row& row) {
  for (const Token& token : row.tokens)
    if (token.field.kind == FieldKind::NodeAddress) return std::size_t{row.offset} + token.offset;
  throw "the record holds no address";
}

}  // namespace section_rows

// The first user's address in the block, found in the user record: the zone and net that every
// address read without them takes.
inline constexpr std::size_t kFirstUserAddressOffset =
    section_rows::AddressOffsetOf(section_rows::kUserRecords);

inline constexpr Section kHostmode{"Hostmode", section_rows::kHostmodeRows};
inline constexpr Section kAutologin{"Autologin", section_rows::kAutologinRows};
inline constexpr Section kUsers{"Users", section_rows::kUsersRows};

}  // namespace dravlo::config
