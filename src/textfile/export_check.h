// SPDX-License-Identifier: MIT
// The export's own check: the lines it writes that an import would not take back as written.
// Each setting line is imported, exactly as the import reads it, into a copy of the block and
// written again (all lines in one import, which gives each setting what its line alone would); a
// line that comes back different, or that holds a line end or a Ctrl-Z (which split it or end the
// text on import), is reported. Nothing of the text or the block changes.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "config/record.h"

namespace dravlo::textfile {

struct ExportWarning {
  std::uint64_t line = 0;  // the line's number in the exported text, from 1
  int keyword = 0;
  std::size_t token = 0;  // the value concerned: from 1 in a multi-value line, 0 alone
  std::string written;    // that value as the export writes it
  std::string readBack;   // what an import of the line stores there, written again
  char breaker = 0;       // CR, LF or Ctrl-Z when the value holds one (readBack then empty)
};

// The warnings for the export of `record`, in the order of its lines.
std::vector<ExportWarning> ExportWarnings(const config::ConfigRecord& record);

}  // namespace dravlo::textfile
