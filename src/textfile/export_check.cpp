// SPDX-License-Identifier: MIT
#include "textfile/export_check.h"

#include <algorithm>
#include <cassert>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "config/catalog.h"
#include "config/codec.h"
#include "config/field_bytes.h"
#include "config/value_kinds.h"
#include "textfile/chunk_source.h"
#include "textfile/export.h"
#include "textfile/import.h"
#include "textfile/keywords.h"
#include "textfile/line_coming_back.h"
#include "textfile/line_end.h"
#include "textfile/line_reader.h"

namespace dravlo::textfile {
namespace {

// The first CR, LF or Ctrl-Z of `value`, or 0.
char BreakerIn(std::string_view value) {
  const auto at = std::find_if(value.begin(), value.end(), line_end::IsLineEndOrEndOfFile);
  return at == value.end() ? 0 : *at;
}

// The first value of the element whose text differs between the two blocks (or, with
// `breaker`, holds that character), with both texts; nothing when no value lost anything.
std::optional<ExportWarning> FirstDifferent(const config::ConfigRecord& record,
                                            const config::ConfigRecord& back,
                                            const config::Row& row, int element, char breaker) {
  const std::size_t tokens = row.Tokens().size();
  for (std::size_t i = 0; i < tokens; ++i) {
    std::string written;
    std::string again;
    config::AppendTokenText(record, row, element, i, written);
    if (breaker == 0) config::AppendTokenText(back, row, element, i, again);
    const bool found = breaker != 0 ? written.find(breaker) != std::string::npos : written != again;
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

std::vector<LineToCheck> LinesToCheck(const config::ConfigRecord& record) {
  std::vector<LineToCheck> toCheck;
  // Each value text written into the same room, made once for the longest line, as the export
  // writes it into its block.
  std::string room;
  std::uint64_t number = kHeadLines;
  for (const config::Section* section : config::Sections()) {
    number += kHeadingLines;
    for (const config::Row& row : section->rows) {
      room.resize(std::max(room.size(), config::LongestValueText(row)));
      for (int element = 0; element < row.elements; ++element) {
        ++number;
        bool comesBack = false;
        const char* const end =
            config::PutValueTextComesBack(record, row, element, room.data(), comesBack);
        if (!comesBack || !LineKeepsValue(KeywordText(row.keyword + element),
                                          static_cast<std::size_t>(end - room.data())))
          toCheck.push_back({&row, element, number});
      }
    }
  }
  return toCheck;
}

std::vector<ExportWarning> ExportWarnings(const config::ConfigRecord& record) {
  return ExportWarnings(record, LinesToCheck(record));
}

namespace {

// The warnings for lines to check, at least one. Apart, and never inline: its frame holds two
// copies of the block, and an export that has no line to check (nearly every one) should not
// touch the stack pages that frame reaches down to.
[[gnu::noinline]] std::vector<ExportWarning> CheckedWarnings(const config::ConfigRecord& record,
                                                             std::span<const LineToCheck> toCheck) {
  // Every line is imported in one text rather than one at a time: no two settings share a byte
  // of the block (a test holds the tables to that), and a line stores only into its own
  // setting's fields from what the line says, so each setting comes out of the one import as it
  // would out of its own. Each is then written back from the block as it was with only its own
  // fields taken from the import, as a line imported alone would leave it.
  struct Line {
    const config::Row* row;
    int element;
    std::uint64_t number;
    std::size_t start;  // of the value in `text`
    std::size_t size;
    char breaker;  // CR, LF or Ctrl-Z in the value, which is then not imported
  };
  std::vector<Line> lines;
  std::string text;
  std::string written;
  for (const LineToCheck& check : toCheck) {
    const config::Row& row = *check.row;
    written.clear();
    config::AppendValueText(record, row, check.element, written);
    const char breaker = BreakerIn(written);
    if (breaker != 0) {
      lines.push_back({&row, check.element, check.number, 0, 0, breaker});
      continue;
    }
    text.append(KeywordText(row.keyword + check.element));
    lines.push_back({&row, check.element, check.number, text.size(), written.size(), 0});
    text.append(written).append("\r\n");
  }
  if (lines.empty()) return {};
  config::ConfigRecord imported = record;
  TextChunks source(text);
  (void)ImportLines(imported, source, nullptr);

  std::vector<ExportWarning> warnings;
  config::ConfigRecord back = record;  // the block with one setting's fields as imported
  std::string again;
  for (const Line& line : lines) {
    const config::Row& row = *line.row;
    std::optional<ExportWarning> warning;
    if (line.breaker != 0) {
      warning = FirstDifferent(record, back, row, line.element, line.breaker);
    } else if (!config::SameFieldBytes(imported, record, row, line.element)) {
      config::CopyFieldBytes(imported, back, row, line.element);
      again.clear();
      config::AppendValueText(back, row, line.element, again);
      if (std::string_view(again) != std::string_view(text).substr(line.start, line.size))
        warning = FirstDifferent(record, back, row, line.element, 0);
      config::CopyFieldBytes(record, back, row, line.element);
    }
    if (!warning) continue;
    warning->line = line.number;
    warning->keyword = row.keyword + line.element;
    warnings.push_back(std::move(*warning));
  }
  return warnings;
}

}  // namespace

std::vector<ExportWarning> ExportWarnings(const config::ConfigRecord& record,
                                          std::span<const LineToCheck> toCheck) {
  if (toCheck.empty()) return {};
  return CheckedWarnings(record, toCheck);
}

std::string OnOneLine(std::string_view text) {
  std::string kept(text);
  std::replace_if(kept.begin(), kept.end(), line_end::IsLineEndOrEndOfFile, '?');
  return kept;
}

ExportedLines ExportForEdit(const config::ConfigRecord& record, std::string_view configName,
                            const platform::Date& date) {
  // The head names the file and the configuration's version text, which a damaged block may
  // give a line end: shown there as '?', so that the head's lines stay whole (in a block whose
  // version text runs into settings, in those settings too).
  config::ConfigRecord shown = record;
  const std::string version = OnOneLine(record.Text(config::kVersionTextOffset));
  std::copy(version.begin(), version.end(),
            shown.TextCharacters(config::kVersionTextOffset).begin());
  std::vector<LineToCheck> toCheck;
  const std::string text = ExportText(shown, OnOneLine(configName), "", date, toCheck);
  ExportedLines exported;
  exported.warnings = ExportWarnings(shown, toCheck);
  // Every line ends in CR LF, and only a value with a line end or a Ctrl-Z holds one inside: such
  // a line is as long as its keyword's column and its value text.
  auto breaking = exported.warnings.begin();
  std::string value;
  for (std::size_t at = 0; at < text.size();) {
    const std::uint64_t number = exported.lines.size() + 1;
    while (breaking != exported.warnings.end() &&
           (breaking->line < number || breaking->breaker == 0))
      ++breaking;
    std::size_t end = 0;
    if (breaking != exported.warnings.end() && breaking->line == number) {
      const config::KeywordTarget target = config::TargetOf(breaking->keyword);
      value.clear();
      config::AppendValueText(shown, *target.line, target.element, value);
      end = at + KeywordText(breaking->keyword).size() + value.size();
    } else {
      end = text.find("\r\n", at);
    }
    assert(end != std::string::npos && text.compare(end, 2, "\r\n") == 0);
    exported.lines.emplace_back(text, at, end - at);
    at = end + 2;
  }
  return exported;
}

}  // namespace dravlo::textfile
