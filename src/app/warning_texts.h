// SPDX-License-Identifier: MIT
// The warnings of the import and the export as the messages word them: each report taken apart
// into the names, numbers and texts the message functions take.
#pragma once

#include <string>

#include "text/codepage.h"
#include "textfile/export_check.h"
#include "textfile/import.h"

namespace dravlo::app {

// What an import did not take as written on one line (after the warning's place). Appended to
// `line`, which a caller that warns on every line keeps from line to line.
void AppendImportWarning(const textfile::LineWarning& warning, std::string& line);
std::string ImportWarning(const textfile::LineWarning& warning);

// A line the export writes that an import would not take back as written.
std::string ExportWarning(const textfile::ExportWarning& warning);

// Why a line of a UTF-8 text has no code-page form; the character shown too (`glyph`, on a
// UTF-8 console) where it is safe to show.
std::string Unconvertible(const text::Utf8Problem& problem, bool glyph);

}  // namespace dravlo::app
