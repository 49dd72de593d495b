// Hostmode, Autologin, Users: bytes 8517 to 14002 of the block. Byte 8697 and bytes 12072 to
// 12102 belong to no keyword; keyword 275, the row of hyphens, has no field and no line.
#include "config/sections.h"

namespace dravlo::config {
namespace {

// The host external entry, 54 bytes: a program key and its command.
constexpr Token kHostExternalEntry[] = {
    {0, NeverEmptyText(8)},
    {9, UnderscoreText(44)},
};

// A mini script: element n of two parallel arrays of sixteen texts, the second 656 bytes on.
constexpr Token kMiniScript[] = {
    {0, NeverEmptyText(40)},
    {656, UnderscoreText(40)},
};

// The user record, 190 bytes, twenty tokens, each followed by a blank.
constexpr Token kUserRecord[] = {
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

constexpr Line kHostmodeLines[] = {
    Setting(265, 8517, kBool),                          // IsHostAnOpenSystem
    Setting(266, 8518, PlainText(57)),                  // HostInit
    Setting(267, 8576, PlainText(46)),                  // HostDownload
    Setting(268, 8623, PlainText(46)),                  // HostUp
    Setting(269, 8670, PlainText(24)),                  // ShutDownPassword
    Setting(270, 8695, kBool),                          // HostSound
    Setting(439, 8696, kByte),                          // HostRing
    Setting(271, 8698, kBool),                          // FaxAllow
    Setting(272, 8699, PlainText(57)),                  // FaxInit
    Setting(273, 8757, PlainText(30)),                  // FaxAnswer
    Setting(274, 8788, kBool),                          // FaxInternal
    Setting(276, 8789, UnderscoreText(50)),             // FaxCommand
    RecordArray(277, 3, 8840, 54, kHostExternalEntry),  // HostExternal__1 .. HostExternal__3
    Setting(280, 9002, PlainText(30)),                  // LastCaller
};

constexpr Line kAutologinLines[] = {
    Setting(281, 9033, kByte),                     // SettleDownTime
    Setting(282, 9034, kByte),                     // LoginTimeout
    Array(283, 20, 9035, 41, UnderscoreText(40)),  // AutoName__1 .. AutoName_20
    Array(303, 20, 9855, 41, UnderscoreText(40)),  // AutoPwd__1 .. AutoPwd_20
    RecordArray(323, 16, 10675, 41, kMiniScript),  // MiniScript__1 .. MiniScript_16
};

constexpr Line kUsersLines[] = {
    Setting(339, 11987, UnderscoreText(40)),  // Location
    Setting(340, 12028, PlainText(40)),       // PhoneNum
    Setting(341, 12069, kByte),               // ActiveUser
    Setting(342, 12070, kBool),               // IEMSI
    Setting(343, 12071, kByte),               // IEMSIinfotime
    // User__1 .. User_10, up to 288 characters, longer than the first 255 of a line.
    WholeLine(RecordArray(344, 10, 12103, 190, kUserRecord, Trailing::Blank)),
};

}  // namespace

extern const Section kHostmode{"Hostmode", kHostmodeLines};
extern const Section kAutologin{"Autologin", kAutologinLines};
extern const Section kUsers{"Users", kUsersLines};

}  // namespace dravlo::config
