// SPDX-License-Identifier: MIT
#include "textfile/edit_lines.h"

#include <algorithm>
#include <cassert>

#include "config/catalog.h"
#include "config/field_bytes.h"
#include "textfile/import.h"
#include "textfile/keywords.h"
#include "textfile/line_reader.h"

namespace dravlo::textfile {
namespace {

// What the import makes of each line it reads, kept line by line; what it stores goes into a
// scratch block nobody looks at.
class SettingRecorder final : public ImportObserver {
 public:
  explicit SettingRecorder(std::vector<int>& settings) : settings_(settings) {}

  // Every line starts as kNoSetting, and a later event for the same line overwrites that last
  // entry. A line that raises no other event, such as a comment, keeps it.
  void LineRead(std::int16_t) override { settings_.push_back(kNoSetting); }
  void UnknownKeyword(std::int16_t, std::string_view) override { settings_.back() = kNoKeyword; }
  void UnconvertibleLine(std::int16_t, std::uint64_t, std::string_view,
                         const text::Utf8Problem&) override {
    settings_.back() = kNoKeyword;
  }
  void FieldlessKeyword(int) override { settings_.back() = kFieldless; }
  bool WantsStored() const override { return true; }
  void Stored(int keyword, std::uint64_t lineNumber) override {
    assert(lineNumber == settings_.size());
    (void)lineNumber;
    settings_.back() = keyword;
  }

 private:
  std::vector<int>& settings_;
};

}  // namespace

std::vector<std::string> CutLines(std::string_view text) {
  TextChunks source(text);
  LineReader reader(source);
  std::vector<std::string> lines;
  std::string_view line;
  while (reader.Next(line) == LineReader::Result::Line) lines.emplace_back(line);
  return lines;
}

SettingLines ReadSettingLines(std::string_view text, text::TextEncoding encoding) {
  SettingLines read;
  read.lines = CutLines(text);
  read.settings.reserve(read.lines.size());
  SettingRecorder recorder(read.settings);
  config::ConfigRecord scratch;
  TextChunks source(text);
  (void)ImportLines(scratch, source, &recorder, kDefaultChunkSize, encoding);
  // The text is cut twice, once by CutLines and once inside the import. Both must give the same
  // count, because settings[i] describes lines[i].
  assert(read.settings.size() == read.lines.size());
  return read;
}

std::vector<bool> LinesChanged(const SettingLines& base, const SettingLines& edited) {
  assert(base.lines.size() == base.settings.size());
  assert(edited.lines.size() == edited.settings.size());
  // Indexed by keyword, which counts from 1, hence the extra element. The pointers refer to
  // strings in `base`, which must stay unchanged while they are used.
  std::vector<const std::string*> exported(kKeywordCount + 1, nullptr);
  for (std::size_t i = 0; i < base.lines.size(); ++i) {
    const int keyword = base.settings[i];
    // If `base` names a setting twice, its first line is the one compared.
    if (keyword > 0 && exported[keyword] == nullptr) exported[keyword] = &base.lines[i];
  }
  std::vector<int> named(kKeywordCount + 1, 0);
  for (const int keyword : edited.settings)
    if (keyword > 0) ++named[keyword];
  std::vector<bool> changed(edited.lines.size(), false);
  for (std::size_t i = 0; i < edited.lines.size(); ++i) {
    const int keyword = edited.settings[i];
    if (keyword == kNoSetting) continue;
    // The order of the tests matters: keyword <= 0 comes first so that kFieldless (-2) never
    // becomes an index, and the null test comes before the dereference.
    changed[i] = keyword <= 0 || named[keyword] > 1 || exported[keyword] == nullptr ||
                 *exported[keyword] != edited.lines[i];
  }
  return changed;
}

std::string KeepOnly(std::span<const std::string> lines, const std::vector<bool>& keep) {
  std::string text;
  for (std::size_t i = 0; i < lines.size(); ++i) {
    if (i < keep.size() && keep[i]) text.append(lines[i]);
    text.append("\r\n");
  }
  return text;
}

void TakeSetting(config::ConfigRecord& to, const config::ConfigRecord& from, int keyword) {
  const config::KeywordTarget target = config::TargetOf(keyword);
  assert(target.line != nullptr);
  config::CopyFieldBytes(from, to, *target.line, target.element);
}

Merge ThreeWay(std::span<const SettingChange> mine, std::span<const SettingChange> theirs) {
  Merge merge;
  for (const SettingChange& change : mine) {
    // Only `mine` is walked, so a setting found in `theirs` alone appears in neither result. If
    // mine turns x into y, theirs giving z is a conflict, and theirs giving y adds nothing.
    const auto other =
        std::find_if(theirs.begin(), theirs.end(),
                     [&change](const SettingChange& c) { return c.keyword == change.keyword; });
    if (other == theirs.end()) {
      merge.take.push_back(change.keyword);
    } else if (other->after != change.after) {
      merge.conflicts.push_back({change.keyword, change.after, other->after});
    }
  }
  return merge;
}

}  // namespace dravlo::textfile
