// Modem and dialing: bytes 1857 to 2944 of the block, without gaps.
#include "config/sections.h"

namespace dravlo::config {
namespace {

// The ten init strings are one array of Text[50]; their keywords come in two runs, 130 to 134
// for the first five and 431 to 435 for the last five.
constexpr Line kModemLines[] = {
    Array(130, 5, 1857, 51, UnderscoreText(50)),           // InitString__1 .. InitString__5
    Array(431, 5, 1857 + 5 * 51, 51, UnderscoreText(50)),  // InitString__6 .. InitString_10
    Setting(135, 2367, kBool),                             // SendAllAtStart
    Setting(136, 2368, PlainText(30)),                     // ConnectString
    Array(137, 6, 2399, 31, UnderscoreText(30)),           // DialPrefix__1 .. DialPrefix__6
    Array(143, 3, 2585, 26, UnderscoreText(25)),           // DialSuffix__1 .. DialSuffix__3
    Setting(146, 2663, UnderscoreText(30)),                // ExitString
    Array(147, 4, 2694, 21, UnderscoreText(20)),           // NoConnect__1 .. NoConnect__4
    Setting(151, 2778, kByte),                             // DtrTiming
    Setting(152, 2779, PlainText(30)),                     // HangUpString
    Setting(153, 2810, PlainText(20)),                     // Ring
    Setting(154, 2831, PlainText(20)),                     // OkString
    Setting(155, 2852, PlainText(30)),                     // DialCancelString
    Setting(156, 2883, kWord),                             // DialTime
    Setting(157, 2885, kWord),                             // ReDialDelay
    Setting(158, 2887, kWord),                             // ReDialPause
    Setting(159, 2889, PlainText(20)),                     // AutoAnswer
    Setting(160, 2910, kBool),                             // PickItUp
    Setting(161, 2911, PlainText(15)),                     // BeforeChange
    Setting(162, 2927, PlainText(15)),                     // AfterChange
    Setting(163, 2943, kByte),                             // ModemStringDelay
    Setting(164, 2944, kBool),                             // ForceInit
};

}  // namespace

extern const Section kModemAndDialing{"Modem and dialing", kModemLines};

}  // namespace dravlo::config
