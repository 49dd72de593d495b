// SPDX-License-Identifier: MIT
// Modem and dialing: bytes 1857 to 2944 of the block, without gaps.
#pragma once

#include <cstddef>

#include "config/layout.h"

namespace dravlo::config {
// The tables the sections are made of; used through the sections.
namespace section_rows {

// The ten init strings are one array of Text[50]; their keywords come in two runs, 130 to 134
// for the first five and 431 to 435 for the last five.
inline constexpr Row kModemRows[] = {
    Array(Keyword::InitString_1, Keyword::InitString_5, 1857, 51, UnderscoreText(50)),
    Array(Keyword::InitString_6, Keyword::InitString_10, 1857 + 5 * 51, 51, UnderscoreText(50)),
    Setting(Keyword::SendAllAtStart, 2367, kBool),
    Setting(Keyword::ConnectString, 2368, PlainText(30)),
    Array(Keyword::DialPrefix_1, Keyword::DialPrefix_6, 2399, 31, UnderscoreText(30)),
    Array(Keyword::DialSuffix_1, Keyword::DialSuffix_3, 2585, 26, UnderscoreText(25)),
    Setting(Keyword::ExitString, 2663, UnderscoreText(30)),
    Array(Keyword::NoConnect_1, Keyword::NoConnect_4, 2694, 21, UnderscoreText(20)),
    Setting(Keyword::DtrTiming, 2778, kByte),
    Setting(Keyword::HangUpString, 2779, PlainText(30)),
    Setting(Keyword::Ring, 2810, PlainText(20)),
    Setting(Keyword::OkString, 2831, PlainText(20)),
    Setting(Keyword::DialCancelString, 2852, PlainText(30)),
    Setting(Keyword::DialTime, 2883, kWord),
    Setting(Keyword::ReDialDelay, 2885, kWord),
    Setting(Keyword::ReDialPause, 2887, kWord),
    Setting(Keyword::AutoAnswer, 2889, PlainText(20)),
    Setting(Keyword::PickItUp, 2910, kBool),
    Setting(Keyword::BeforeChange, 2911, PlainText(15)),
    Setting(Keyword::AfterChange, 2927, PlainText(15)),
    Setting(Keyword::ModemStringDelay, 2943, kByte),
    Setting(Keyword::ForceInit, 2944, kBool),
};

}  // namespace section_rows

inline constexpr Section kModemAndDialing{"Modem and dialing", section_rows::kModemRows};

}  // namespace dravlo::config
