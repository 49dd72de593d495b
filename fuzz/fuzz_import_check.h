// SPDX-License-Identifier: MIT
// The import reader on any text, imported into one fixed configuration in memory: the text read
// in small chunks imports exactly as read whole, every line is counted, a keyword that is not found
// is reported with its line and makes the import fail (so that nothing is saved), a keyword without
// a setting is reported and stores nothing, and no byte that no keyword names ever changes.
//
// Shared by the libFuzzer target and the replay of its corpus under the ordinary tests.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "config/catalog.h"
#include "config/record.h"
#include "support/generators.h"
#include "text/strings.h"
#include "textfile/import.h"
#include "textfile/keywords.h"

namespace dravlo::fuzzing {

// The configuration every text is imported into: clean settings, random gap bytes.
inline const config::ConfigRecord& ImportBase() {
  static const config::ConfigRecord base = testing::ConfigGenerator(7).Clean();
  return base;
}

// What the reader must report for a text, worked out line by line here on its own.
struct ImportReport {
  int lines = 0;
  std::vector<std::pair<std::int16_t, std::string>> unknown;  // counter, line as read
  std::vector<int> fieldless;

  friend bool operator==(const ImportReport&, const ImportReport&) = default;
};

inline ImportReport ExpectedImportReport(std::string_view text) {
  constexpr char kEndOfFile = '\x1A';
  ImportReport report;
  std::size_t at = 0;
  while (at < text.size() && text[at] != kEndOfFile) {
    std::size_t end = at;
    while (end < text.size() && text[end] != '\r' && text[end] != '\n' && text[end] != kEndOfFile)
      ++end;
    ++report.lines;
    const auto counter = static_cast<std::int16_t>(report.lines);
    const std::string_view line = text.substr(at, std::min<std::size_t>(end - at, 255));

    std::size_t word = 0;
    while (word < line.size() && (line[word] == ' ' || line[word] == '\t')) ++word;
    std::size_t wordEnd = word;
    while (wordEnd < line.size() && line[wordEnd] != ' ') ++wordEnd;
    const std::string_view first = line.substr(word, std::min<std::size_t>(wordEnd - word, 80));
    if (!first.empty() && line.front() != '%' && line.front() != ';') {
      const int keyword = textfile::LookupKeyword(text::UpperText(first));
      if (keyword == textfile::kNoKeyword) {
        report.unknown.emplace_back(counter, std::string(line));
      } else if (config::TargetOf(keyword).line == nullptr) {
        report.fieldless.push_back(keyword);
      }
    }

    if (end == text.size() || text[end] == kEndOfFile) break;
    at = end + 1;
    if (text[end] == '\r' && at < text.size() && text[at] == '\n') ++at;
  }
  return report;
}

// Everything a warning holds, as one text (the values in brackets, so that none runs into
// the next).
inline std::string WarningText(const textfile::LineWarning& warning) {
  std::string seen = std::to_string(warning.line) + " " + std::to_string(warning.keyword) + " " +
                     std::to_string(warning.cutAt) + " " + std::to_string(warning.earlierLine) +
                     " " + std::to_string(warning.unreadFrom) + " " +
                     std::to_string(warning.values.missing) + " [" + warning.values.extra + "]";
  for (const config::ValueIssue& value : warning.values.values)
    seen.append(" ")
        .append(std::to_string(value.token))
        .append("[")
        .append(value.given)
        .append("][")
        .append(value.stored)
        .append("]");
  return seen;
}

class RecordingObserver final : public textfile::ImportObserver {
 public:
  void LineRead(std::int16_t counter) override {
    ++report.lines;
    if (counter != static_cast<std::int16_t>(report.lines)) countedInOrder = false;
  }
  void UnknownKeyword(std::int16_t counter, std::string_view line) override {
    report.unknown.emplace_back(counter, std::string(line));
  }
  void FieldlessKeyword(int index) override { report.fieldless.push_back(index); }
  bool WantsWarnings() const override { return true; }
  void Warned(const textfile::LineWarning& warning) override {
    warnings.push_back(WarningText(warning));
  }

  ImportReport report;
  std::vector<std::string> warnings;
  bool countedInOrder = true;
};

struct StreamedImport {
  config::ConfigRecord record;
  RecordingObserver observer;
  textfile::ImportResult result;
};

inline StreamedImport ImportInChunks(std::string_view text, std::size_t chunkSize) {
  StreamedImport imported{ImportBase(), {}, {}};
  textfile::TextChunks source(text);
  imported.result = textfile::ImportLines(imported.record, source, &imported.observer, chunkSize);
  return imported;
}

// An empty text when every check holds, else what went wrong.
inline std::string CheckImport(std::span<const std::uint8_t> data) {
  const std::string_view text(reinterpret_cast<const char*>(data.data()), data.size());
  const ImportReport expected = ExpectedImportReport(text);

  // The whole text in one chunk, then in chunks of one character and of a size the input picks:
  // wherever the chunks end, the lines read are the same.
  const StreamedImport whole = ImportInChunks(text, std::max<std::size_t>(text.size(), 1));
  const std::size_t picked = data.empty() ? 2 : 2 + data.back() % 31;
  for (std::size_t chunkSize : {std::size_t{1}, picked}) {
    const StreamedImport streamed = ImportInChunks(text, chunkSize);
    if (streamed.observer.report != whole.observer.report ||
        streamed.observer.warnings != whole.observer.warnings ||
        streamed.result.allFound != whole.result.allFound || streamed.record != whole.record)
      return "read in chunks of " + std::to_string(chunkSize) +
             " characters, the text imports otherwise than read whole";
  }
  if (whole.result.readError != 0) return "a text in memory reported a read error";
  // The warnings only report: an import that asks for none stores the same bytes.
  config::ConfigRecord silent = ImportBase();
  textfile::ImportText(silent, text, nullptr);
  if (silent != whole.record) return "the import's warnings changed what it stored";
  if (whole.result.warnings != whole.observer.warnings.size())
    return "the import counted other warnings than it reported";

  const config::ConfigRecord& record = whole.record;
  const RecordingObserver& observer = whole.observer;
  const bool allFound = whole.result.allFound;

  if (!observer.countedInOrder) return "the line counter did not count 1, 2, 3, ...";
  if (observer.report.lines != expected.lines)
    return "lines counted: " + std::to_string(observer.report.lines) +
           ", lines in the text: " + std::to_string(expected.lines);
  if (observer.report.unknown != expected.unknown)
    return "the lines reported as unknown keywords are not those whose keyword is not found";
  if (observer.report.fieldless != expected.fieldless)
    return "the keywords reported as without a setting are not the fieldless ones as they came";
  if (allFound != expected.unknown.empty())
    return allFound ? "the import succeeded although a keyword was not found"
                    : "the import failed although every keyword was found";
  if (auto offset = testing::FirstUnnamedDifference(ImportBase(), record))
    return "byte " + std::to_string(*offset) + ", named by no keyword, changed";
  return {};
}

}  // namespace dravlo::fuzzing
