// SPDX-License-Identifier: MIT
#include "textfile/edit_lines.h"

#include <algorithm>

#include "config/catalog.h"
#include "text/strings.h"
#include "textfile/keywords.h"
#include "textfile/line_reader.h"

namespace dravlo::textfile {

// Narrows an edited text down to the lines worth importing and sorts out changes made on two
// sides. CutLines copies out the lines found by the import's own LineReader, SettingKeyword
// classes each one, and LinesChanged uses that to mark lines for KeepOnly to put back into a text.
// ThreeWay works apart from these, on lists of setting changes.
std::vector<std::string> CutLines(std::string_view text) {
  TextChunks source(text);
  LineReader reader(source);
  std::vector<std::string> lines;
  std::string_view line;
  while (reader.Next(line) == LineReader::Result::Line) lines.emplace_back(line);
  return lines;
}

int SettingKeyword(std::string_view line) {
  line = line.substr(0, kMaxLineLength);
  if (!line.empty() && (line.front() == '%' || line.front() == ';')) return kNoSetting;
  const std::string_view word = text::WordAt(line, 1);
  if (word.empty()) return kNoSetting;
  const int keyword = LookupWord(word);
  if (keyword != kNoKeyword && config::TargetOf(keyword).line == nullptr) return kNoSetting;
  return keyword;
}

std::vector<bool> LinesChanged(std::span<const std::string> base,
                               std::span<const std::string> edited) {
  // Indexed by keyword, so slot 0 stays unused. The pointers refer to strings in `base`, and the
  // first line for a keyword wins.
  std::vector<const std::string*> exported(kKeywordCount + 1, nullptr);
  for (const std::string& line : base) {
    const int keyword = SettingKeyword(line);
    if (keyword > 0 && exported[keyword] == nullptr) exported[keyword] = &line;
  }
  std::vector<bool> changed(edited.size(), false);
  for (std::size_t i = 0; i < edited.size(); ++i) {
    const int keyword = SettingKeyword(edited[i]);
    if (keyword == kNoSetting) continue;
    // The whole line is compared, so a change in spacing alone also counts. A keyword that `base`
    // lacks counts as changed.
    changed[i] =
        keyword == kNoKeyword || exported[keyword] == nullptr || *exported[keyword] != edited[i];
  }
  return changed;
}

std::string KeepOnly(std::span<const std::string> lines, const std::vector<bool>& keep) {
  std::string text;
  for (std::size_t i = 0; i < lines.size(); ++i) {
    // A `keep` shorter than `lines` leaves the remaining lines empty. Keeping only the second of
    // three lines A, B, C gives an empty line, B and an empty line.
    if (i < keep.size() && keep[i]) text.append(lines[i]);
    text.append("\r\n");
  }
  return text;
}

Merge ThreeWay(std::span<const SettingChange> mine, std::span<const SettingChange> theirs) {
  Merge merge;
  for (const SettingChange& change : mine) {
    const auto other =
        std::find_if(theirs.begin(), theirs.end(),
                     [&change](const SettingChange& c) { return c.keyword == change.keyword; });
    // Settings found only in `theirs` are not reported. If both sides changed a setting, equal
    // `after` lines add nothing and different ones make a conflict.
    if (other == theirs.end()) {
      merge.take.push_back(change.keyword);
    } else if (other->after != change.after) {
      merge.conflicts.push_back({change.keyword, change.after, other->after});
    }
  }
  return merge;
}

}  // namespace dravlo::textfile
