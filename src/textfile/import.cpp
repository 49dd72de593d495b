// SPDX-License-Identifier: MIT
#include "textfile/import.h"

#include <string>

#include "config/catalog.h"
#include "config/codec.h"
#include "text/strings.h"
#include "text/values.h"
#include "textfile/keywords.h"
#include "textfile/line_reader.h"

namespace dravlo::textfile {
namespace {

constexpr std::size_t kTabWidth = 8;

bool IsComment(std::string_view line) {
  return !line.empty() && (line.front() == '%' || line.front() == ';');
}

// The line after its first word `keyword` (a view into it), with every tab as eight blanks
// and cut where the whole line with its tabs expanded reaches 255 characters, unless `whole`.
// The blanks before the keyword and the keyword itself are left out: nothing that reads the
// rest of a line (its words, or its text with leading blanks removed) can see them. A keyword
// that was found holds no tab, so only what stands before it and after it needs expanding;
// nothing does when the reader saw no tab in the line (`mayHoldTab` false).
std::string_view RestOf(std::string_view line, std::string_view keyword, bool whole,
                        bool mayHoldTab, std::string& buffer) {
  const auto start = static_cast<std::size_t>(keyword.data() - line.data());
  std::size_t expanded = keyword.size();
  for (std::size_t i = 0; i < start; ++i) expanded += line[i] == text::kTab ? kTabWidth : 1;
  const std::string_view after = line.substr(start + keyword.size());

  const std::size_t room = whole                       ? std::string_view::npos
                           : expanded < kMaxLineLength ? kMaxLineLength - expanded
                                                       : 0;
  if (!mayHoldTab || after.find(text::kTab) == std::string_view::npos) return after.substr(0, room);
  buffer.clear();
  for (char c : after) {
    if (buffer.size() >= room) break;
    if (c == text::kTab) {
      buffer.append(kTabWidth, text::kBlank);
    } else {
      buffer.push_back(c);
    }
  }
  return std::string_view(buffer).substr(0, room);
}

}  // namespace

ImportResult ImportLines(config::ConfigRecord& record, ChunkSource& source,
                         ImportObserver* observer, std::size_t chunkSize) {
  LineReader lines(source, chunkSize);
  std::string buffer;
  std::int16_t counter = 0;
  int previous = kNoKeyword;  // the keyword of the last setting line
  ImportResult result;
  std::string_view physical;
  while (true) {
    const LineReader::Result read = lines.Next(physical);
    if (read == LineReader::Result::End) break;
    if (read == LineReader::Result::ReadError) {
      result.readError = lines.Error();
      break;
    }
    counter = static_cast<std::int16_t>(counter + 1);
    if (observer != nullptr) observer->LineRead(counter);
    const std::string_view line = physical.substr(0, kMaxLineLength);
    if (IsComment(line)) continue;
    const std::string_view firstWord = text::WordAt(line, 1);
    if (firstWord.empty()) continue;

    const int keyword = LookupWord(firstWord, previous + 1);
    if (keyword != kNoKeyword) previous = keyword;
    if (keyword == kNoKeyword) {
      if (observer != nullptr) observer->UnknownKeyword(counter, line);
      result.allFound = false;
      continue;
    }
    const config::KeywordTarget target = config::TargetOf(keyword);
    if (target.line == nullptr) {
      if (observer != nullptr) observer->FieldlessKeyword(keyword);
      continue;
    }
    const bool whole = target.line->wholeLine;
    config::StoreValue(
        record, *target.line, target.element,
        RestOf(whole ? physical : line, firstWord, whole, lines.MayHoldTab(), buffer));
  }
  return result;
}

bool ImportText(config::ConfigRecord& record, std::string_view text, ImportObserver* observer) {
  TextChunks source(text);
  return ImportLines(record, source, observer).allFound;
}

}  // namespace dravlo::textfile
