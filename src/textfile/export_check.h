// SPDX-License-Identifier: MIT
// The export's own check: the lines it writes that an import would not take back as written.
// Each setting line is imported, exactly as the import reads it, into a copy of the block and
// written again (all lines in one import, which gives each setting what its line alone would); a
// line that comes back different, or that holds a line end or a Ctrl-Z (which split it or end the
// text on import), is reported. A line whose values are certain to come back as written (each
// kind's row says when) is not imported at all. Nothing of the text or the block changes.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "config/layout.h"
#include "config/record.h"
#include "platform/clock.h"
#include "textfile/export.h"

namespace dravlo::textfile {

struct ExportWarning {
  std::uint64_t line = 0;  // the line's number in the exported text, from 1
  int keyword = 0;
  std::size_t token = 0;  // the value concerned: from 1 in a multi-value line, 0 alone
  std::string written;    // that value as the export writes it
  std::string readBack;   // what an import of the line stores there, written again
  char breaker = 0;       // CR, LF or Ctrl-Z when the value holds one (readBack then empty)
};

// The setting lines of the export of `record` that are not certain to come back, in order.
std::vector<LineToCheck> LinesToCheck(const config::ConfigRecord& record);

// The warnings for the export of `record`, in the order of its lines.
std::vector<ExportWarning> ExportWarnings(const config::ConfigRecord& record);

// The same from the lines not certain to come back (LinesToCheck, or what ExportText gave).
std::vector<ExportWarning> ExportWarnings(const config::ConfigRecord& record,
                                          std::span<const LineToCheck> toCheck);

// `text` with every CR, LF and Ctrl-Z in it as '?': a name or a text that must stay on one line.
std::string OnOneLine(std::string_view text);

// The export of `record` for an edit, cut into its lines (a value's CR, LF or Ctrl-Z kept inside
// its own line), with the warnings of the export's own check: the lines an import would not take
// back as written, each naming its line's number there.
struct ExportedLines {
  std::vector<std::string> lines;
  std::vector<ExportWarning> warnings;
};
ExportedLines ExportForEdit(const config::ConfigRecord& record, std::string_view configName,
                            const platform::Date& date);

}  // namespace dravlo::textfile
