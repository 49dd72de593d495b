// SPDX-License-Identifier: MIT
// Filenames and paths: bytes 2945 to 4842 of the block. The 21 bytes 4765 to 4785 belong to no
// keyword and pass through an import unchanged.
#pragma once

#include <cstddef>

#include "config/layout.h"

namespace dravlo::config {
// The tables the sections are made of; used through the sections.
namespace section_rows {

// The wildcard entry, 60 bytes: a short text that always gives a word, then a longer one.
inline constexpr Token kWildCardEntry[] = {
    {0, NeverEmptyText(12)},
    {13, UnderscoreText(46)},
};

inline constexpr Row kPathsRows[] = {
    Array(Keyword::DownloadPath_1, Keyword::DownloadPath_3, 2945, 47, PlainText(46)),
    Setting(Keyword::CurrentDownload, 3086, kByte),
    MultiValueArray(Keyword::WildCards_1, Keyword::WildCards_16, 3087, 60, kWildCardEntry,
                    Trailing::None),
    Setting(Keyword::UploadPath, 4047, PlainText(46)),
    Setting(Keyword::ScriptPath, 4094, PlainText(46)),
    Setting(Keyword::PhonePath, 4141, PlainText(46)),
    Setting(Keyword::EditorName, 4188, UnderscoreText(46)),
    Setting(Keyword::ListName, 4235, UnderscoreText(46)),
    Setting(Keyword::ProtocolPath, 4282, PlainText(46)),
    Setting(Keyword::CapturePath, 4329, PlainText(46)),
    Setting(Keyword::ShellPath, 4376, PlainText(46)),
    Setting(Keyword::SwapFile, 4423, PlainText(46)),
    Setting(Keyword::UtilityPath, 4470, PlainText(46)),
    Setting(Keyword::LogFile, 4517, PlainText(46)),
    Setting(Keyword::ManualPath, 4564, PlainText(46)),
    Setting(Keyword::AfterDownload, 4611, PlainText(46)),
    Setting(Keyword::AfterUpload, 4658, PlainText(46)),
    Setting(Keyword::SemaPhoreDirectory, 4705, PlainText(46)),
    Setting(Keyword::SemaExitFile, 4752, PlainText(12)),
    Array(Keyword::QWKFile_1, Keyword::QWKFile_3, 4786, 13, PlainText(12)),
    Setting(Keyword::CaptureFile, 4825, PlainText(8)),
    Setting(Keyword::TranslateFile, 4834, PlainText(8)),
};

}  // namespace section_rows

inline constexpr Section kFilenamesAndPaths{"Filenames and paths", section_rows::kPathsRows};

}  // namespace dravlo::config
