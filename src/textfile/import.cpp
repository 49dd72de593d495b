// SPDX-License-Identifier: MIT
#include "textfile/import.h"

#include <string>
#include <utility>
#include <vector>

#include "config/catalog.h"
#include "config/codec.h"
#include "config/keyword.h"
#include "text/strings.h"
#include "text/values.h"
#include "textfile/keywords.h"
#include "textfile/line_reader.h"

namespace dravlo::textfile {
namespace {

constexpr std::size_t kTabWidth = 8;
constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";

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

// How many characters of `physical` the rest of a line that is cut at 255 characters (its tabs
// expanded) reads: the same walk as RestOf's.
std::size_t ReadLength(std::string_view physical, std::string_view keyword) {
  const auto start = static_cast<std::size_t>(keyword.data() - physical.data());
  std::size_t expanded = keyword.size();
  for (std::size_t i = 0; i < start; ++i) expanded += physical[i] == text::kTab ? kTabWidth : 1;
  const std::size_t room = expanded < kMaxLineLength ? kMaxLineLength - expanded : 0;
  std::size_t at = start + keyword.size();
  for (std::size_t width = 0; at < physical.size() && width < room; ++at)
    width += physical[at] == text::kTab ? kTabWidth : 1;
  return at;
}

// The length at which the import cut the line, when the part cut off holds more than blanks and
// tabs; else 0.
std::size_t CutAt(std::string_view physical, std::string_view keyword, bool whole,
                  const LineReader& lines) {
  if (whole) return lines.CutText() ? kMaxWholeLineLength : 0;
  if (lines.CutText()) return kMaxLineLength;
  if (physical.size() <= kMaxLineLength && !lines.MayHoldTab()) return 0;
  const std::size_t read = ReadLength(physical, keyword);
  return physical.find_first_not_of(" \t", read) != std::string_view::npos ? kMaxLineLength : 0;
}

}  // namespace

ImportResult ImportLines(config::ConfigRecord& record, ChunkSource& source,
                         ImportObserver* observer, std::size_t chunkSize,
                         text::TextEncoding encoding) {
  LineReader lines(source, chunkSize);
  std::string buffer;
  std::string converted;  // a UTF-8 line in the code page
  std::int16_t counter = 0;
  std::uint64_t number = 0;   // the same count, without wrapping
  int previous = kNoKeyword;  // the keyword of the last setting line
  ImportResult result;
  const bool warn = observer != nullptr && observer->WantsWarnings();
  const bool tellStored = observer != nullptr && observer->WantsStored();
  // For each keyword, the last line that named it.
  std::vector<std::uint64_t> namedOn(warn ? config::kKeywordCount + 1 : 0, 0);
  std::string_view physical;
  while (true) {
    const LineReader::Result read = lines.Next(physical);
    if (read == LineReader::Result::End) {
      if (warn && lines.EndedByCtrlZ()) {
        const std::uint64_t ctrlZLine = lines.CtrlZStartedLine() ? number + 1 : number;
        if (const auto lineEnds = lines.LineEndsBeforeTextAfterEnd()) {
          LineWarning warning;
          warning.line = ctrlZLine;
          warning.unreadFrom = ctrlZLine + *lineEnds;
          observer->Warned(warning);
          ++result.warnings;
        }
      }
      break;
    }
    if (read == LineReader::Result::ReadError) {
      result.readError = lines.Error();
      break;
    }
    ++number;
    counter = static_cast<std::int16_t>(counter + 1);
    if (observer != nullptr) observer->LineRead(counter);
    if (encoding == text::TextEncoding::Utf8) {
      if (number == 1 && physical.starts_with(kByteOrderMark))
        physical.remove_prefix(kByteOrderMark.size());
      if (!IsComment(physical)) {
        // A line the reader cut short may end inside a character.
        const bool cut = physical.size() >= kMaxWholeLineLength;
        if (const text::Utf8Problem problem = text::Utf8ToCodePage(physical, converted, cut)) {
          if (observer != nullptr) observer->UnconvertibleLine(counter, number, physical, problem);
          result.allFound = false;
          continue;
        }
        physical = converted;
      }
    }
    const std::string_view line = physical.substr(0, kMaxLineLength);
    if (IsComment(line)) continue;
    const std::string_view firstWord = text::WordReader(line).Next();  // WordAt(line, 1)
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
    // The usual line: the keyword at its start, no tab, nothing cut off. Its rest is then all
    // that follows the keyword, which is what RestOf gives, and CutAt would give 0.
    const bool plain = !lines.MayHoldTab() && !lines.CutText() &&
                       physical.size() <= kMaxLineLength && firstWord.data() == physical.data();
    const std::string_view rest =
        plain ? physical.substr(firstWord.size())
              : RestOf(whole ? physical : line, firstWord, whole, lines.MayHoldTab(), buffer);
    const bool clean = config::StoreValue(record, *target.line, target.element, rest);
    if (tellStored) observer->Stored(keyword, number);
    if (!warn) continue;

    const std::uint64_t earlierLine =
        std::exchange(namedOn[static_cast<std::size_t>(keyword)], number);
    const std::size_t cutAt = plain ? 0 : CutAt(physical, firstWord, whole, lines);
    if (clean && cutAt == 0 && earlierLine == 0) continue;  // the usual line: nothing to say
    LineWarning warning;
    warning.line = number;
    warning.keyword = keyword;
    warning.earlierLine = earlierLine;
    warning.cutAt = cutAt;
    // Only a line whose values were not all taken cleanly is written back and compared.
    if (!clean) warning.values = config::CheckValue(record, *target.line, target.element, rest);
    if (warning.values.Clean() && warning.cutAt == 0 && warning.earlierLine == 0) continue;
    observer->Warned(warning);
    ++result.warnings;
  }
  return result;
}

bool ImportText(config::ConfigRecord& record, std::string_view text, ImportObserver* observer) {
  TextChunks source(text);
  return ImportLines(record, source, observer).allFound;
}

}  // namespace dravlo::textfile
