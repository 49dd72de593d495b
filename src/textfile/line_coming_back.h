// SPDX-License-Identifier: MIT
// Whether a line of the export is certain to come back as written, told from the value text as
// it is written, without importing anything: the export asks it of every line it writes, and
// only the lines it cannot vouch for go to the export's own check (textfile/export_check).
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "config/layout.h"
#include "config/record.h"
#include "textfile/line_reader.h"

namespace dravlo::textfile {

// Appends the value text of the element as the export writes it, and returns whether its line
// (the keyword's column and that text) is certain to come back as written: imported alone into
// any block and written back, it gives the same text. Only the lines for which it returns false
// need the import and the write-back, which decide.
bool AppendValueComingBack(const config::ConfigRecord& record, const config::Row& row, int element,
                           std::string& out);

// Whether a line of the keyword's `column` and a value text of `valueSize` characters that comes
// back keeps it whole: the column ends in a blank, and the line is not cut at its limit.
// Inline: the export asks for every line it writes.
inline bool LineKeepsValue(std::string_view column, std::size_t valueSize) {
  return !column.empty() && column.back() == ' ' && column.size() + valueSize <= kMaxLineLength;
}

}  // namespace dravlo::textfile
