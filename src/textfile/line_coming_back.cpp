// SPDX-License-Identifier: MIT
#include "textfile/line_coming_back.h"

#include "config/codec.h"
#include "textfile/keywords.h"

namespace dravlo::textfile {

bool AppendValueComingBack(const config::ConfigRecord& record, const config::Row& row, int element,
                           std::string& out) {
  const std::size_t start = out.size();
  const bool valueComesBack = config::AppendValueTextComesBack(record, row, element, out);
  return valueComesBack && LineKeepsValue(KeywordText(row.keyword + element), out.size() - start);
}

}  // namespace dravlo::textfile
