// SPDX-License-Identifier: MIT
#include "textfile/export_check.h"

#include <algorithm>
#include <optional>
#include <string_view>

#include "config/catalog.h"
#include "config/codec.h"
#include "config/value_kinds.h"
#include "textfile/chunk_source.h"
#include "textfile/export.h"
#include "textfile/import.h"
#include "textfile/keywords.h"

namespace dravlo::textfile {
namespace {

constexpr std::string_view kBreakers("\r\n\x1A", 3);

// The bytes of the element's fields in `copy` made those of `record` again.
void Restore(config::ConfigRecord& copy, const config::ConfigRecord& record, const config::Row& row,
             int element) {
  for (const config::Token& token : row.Tokens()) {
    const std::size_t at = std::size_t{row.ElementOffset(element)} + token.offset;
    const std::size_t end = std::min(at + config::FieldSize(token.field), config::kConfigSize);
    for (std::size_t i = at; i < end; ++i) copy.SetByte(i, record.Byte(i));
  }
}

// Whether a value written as `written` comes back as `again` with a loss the text can show. A
// value written as nothing that comes back as what nothing denotes (an empty separator as its
// blank) is not: no text could show it otherwise.
bool Lost(std::string_view written, std::string_view again, const config::Field& field,
          config::Place place) {
  if (written == again) return false;
  return !written.empty() || !config::TraitsOf(field).same(written, again, field, place);
}

// The first value of the element whose text differs between the two blocks (or, with
// `breaker`, holds that character), with both texts; nothing when no value lost anything.
std::optional<ExportWarning> FirstDifferent(const config::ConfigRecord& record,
                                            const config::ConfigRecord& back,
                                            const config::Row& row, int element, char breaker) {
  const config::Place place = row.IsMultiToken() ? config::Place::InRecord : config::Place::Alone;
  const std::size_t tokens = row.Tokens().size();
  for (std::size_t i = 0; i < tokens; ++i) {
    std::string written;
    std::string again;
    config::AppendTokenText(record, row, element, i, written);
    if (breaker == 0) config::AppendTokenText(back, row, element, i, again);
    const bool found = breaker != 0 ? written.find(breaker) != std::string::npos
                                    : Lost(written, again, row.Tokens()[i].field, place);
    if (!found) continue;
    ExportWarning warning;
    warning.token = row.IsMultiToken() ? i + 1 : 0;
    warning.written = std::move(written);
    warning.readBack = std::move(again);
    warning.breaker = breaker;
    return warning;
  }
  return std::nullopt;
}

}  // namespace

std::vector<ExportWarning> ExportWarnings(const config::ConfigRecord& record) {
  std::vector<ExportWarning> warnings;
  config::ConfigRecord copy = record;
  std::uint64_t number = kHeadLines;
  std::string written;
  std::string again;
  std::string line;
  for (const config::Section* section : config::Sections()) {
    number += kHeadingLines;
    for (const config::Row& row : section->rows) {
      for (int element = 0; element < row.elements; ++element) {
        ++number;
        const int keyword = row.keyword + element;
        written.clear();
        config::AppendValueText(record, row, element, written);
        std::optional<ExportWarning> warning;
        if (const std::size_t at = written.find_first_of(kBreakers); at != std::string::npos) {
          warning = FirstDifferent(record, copy, row, element, written[at]);
        } else {
          line.assign(KeywordText(keyword)).append(written).append("\r\n");
          TextChunks source(line);
          (void)ImportLines(copy, source, nullptr, line.size());
          again.clear();
          config::AppendValueText(copy, row, element, again);
          if (again != written) warning = FirstDifferent(record, copy, row, element, 0);
          Restore(copy, record, row, element);
        }
        if (!warning) continue;
        warning->line = number;
        warning->keyword = keyword;
        warnings.push_back(std::move(*warning));
      }
    }
  }
  return warnings;
}

}  // namespace dravlo::textfile
