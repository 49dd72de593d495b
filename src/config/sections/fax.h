// SPDX-License-Identifier: MIT
// FAX: bytes 16057 to 16624 of the block. Byte 16476 belongs to no keyword; the keyword
// UseComposer has no field and no line. Eight texts are read from the whole rest of the line.
#pragma once

#include <cstddef>

#include "config/layout.h"

namespace dravlo::config {
// The tables the sections are made of; used through the sections.
namespace section_rows {

// Lays out the fax settings as a constant table, each row tying a keyword to the absolute offset
// of its value in the block and to the form in which it is stored. A text takes one length byte
// more than its capacity: FaxInitStr at 16065 holds 20 characters, so FaxDialPrefix starts at
// 16065 + 21 = 16086. Offsets are written out, not summed from the rows before, so a wider field
// would overlap its neighbour unless every later offset moved too. The last row, 16600 + 25, ends
// the range at byte 16624. The section constant below gives the table its name.
inline constexpr Row kFaxRows[] = {
    Setting(Keyword::FaxDevice, 16057, kByte),
    Setting(Keyword::ReceiveClass, 16058, kByte),
    Setting(Keyword::FaxClass, 16059, kByte),
    Setting(Keyword::FaxBPSrate, 16060, kInt32),
    Setting(Keyword::FaxECM, 16064, kChar),
    Setting(Keyword::FaxInitStr, 16065, PlainText(20), Source::RestOfLine),
    Setting(Keyword::FaxDialPrefix, 16086, PlainText(30), Source::RestOfLine),
    Setting(Keyword::StationIdStr, 16117, PlainText(20), Source::RestOfLine),
    Setting(Keyword::FaxRingCount, 16138, kByte),
    Setting(Keyword::FaxSendRetries, 16139, kByte),
    Setting(Keyword::FaxDelay, 16140, kWord),
    Setting(Keyword::FaxWidth, 16142, kWord),
    Setting(Keyword::FaxFine, 16144, kBool),
    Setting(Keyword::HeaderText, 16145, PlainText(76), Source::RestOfLine),
    Setting(Keyword::PageSize, 16222, kByte),
    Setting(Keyword::TopMargin, 16223, kByte),
    Setting(Keyword::LeftMargin, 16224, kWord),
    Setting(Keyword::FaxControl, 16226, kBool),
    Setting(Keyword::FaxSlowInit, 16227, kBool),
    Setting(Keyword::MultiList, 16228, PlainText(12)),
    Setting(Keyword::MultiFile, 16241, PlainText(12)),
    Setting(Keyword::MultiCover, 16254, PlainText(12)),
    Setting(Keyword::MultiTime, 16267, kWord),
    Setting(Keyword::FaxPassword, 16269, PlainText(12), Source::RestOfLine),
    Setting(Keyword::AutoEncrypt, 16282, kBool),
    Setting(Keyword::FaxFilePath, 16283, PlainText(46)),
    Setting(Keyword::FaxInPath, 16330, PlainText(46)),
    Setting(Keyword::FaxOutPath, 16377, PlainText(46)),
    Setting(Keyword::FontFile, 16424, PlainText(12)),
    Setting(Keyword::HPFontFile, 16437, PlainText(12)),
    Setting(Keyword::LogoFile, 16450, PlainText(12)),
    Setting(Keyword::DefCoverFile, 16463, PlainText(12)),
    Setting(Keyword::FaxPhone, 16477, PlainText(8)),
    Setting(Keyword::tPrinter, 16486, kByte),
    Setting(Keyword::PrintDest, 16487, PlainText(46)),
    Setting(Keyword::UseScaling, 16534, kBool),
    Setting(Keyword::SuppressBlanks, 16535, kBool),
    Setting(Keyword::AutoPrint, 16536, kBool),
    Setting(Keyword::PrintHeader, 16537, kBool),
    Setting(Keyword::FaxFrom, 16538, PlainText(30), Source::RestOfLine),
    Setting(Keyword::FaxTo, 16569, PlainText(30), Source::RestOfLine),
    Setting(Keyword::FaxNum, 16600, PlainText(24), Source::RestOfLine),
};

}  // namespace section_rows

// The blank after FAX is part of the name, which makes it four characters long, so trimming it
// changes the constant. Being inline, the section is one object shared by every source file that
// includes this header, and being constexpr, it can be examined while compiling; a changed row
// therefore means rebuilding those files.
inline constexpr Section kFax{"FAX ", section_rows::kFaxRows};

}  // namespace dravlo::config
