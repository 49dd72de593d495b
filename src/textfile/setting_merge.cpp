// SPDX-License-Identifier: MIT
#include "textfile/setting_merge.h"

#include <vector>

#include "config/catalog.h"
#include "config/field_bytes.h"
#include "textfile/edit_lines.h"
#include "textfile/export.h"

namespace dravlo::textfile {
namespace {

// Where a change of ours to a setting stands in its list, by keyword; -1 for none.
std::vector<int> PlacesByKeyword(const std::vector<SettingChange>& changes) {
  std::vector<int> places(config::kKeywordCount + 1, -1);
  for (std::size_t i = 0; i < changes.size(); ++i)
    places[static_cast<std::size_t>(changes[i].keyword)] = static_cast<int>(i);
  return places;
}

// Every byte that a setting names.
std::vector<bool> NamedBytes() {
  std::vector<bool> named(config::kConfigSize, false);
  for (const config::Section* section : config::Sections())
    for (const config::Row& row : section->rows)
      for (int element = 0; element < row.elements; ++element)
        config::ForEachFieldBytes(row, element, [&named](std::size_t offset, std::size_t size) {
          for (std::size_t at = offset; at < offset + size; ++at) named[at] = true;
        });
  return named;
}

}  // namespace

SettingMerge MergeBySetting(const config::ConfigRecord& base, const config::ConfigRecord& ours,
                            const config::ConfigRecord& theirs) {
  SettingMerge merge{ours, {}, {}, {}};
  const std::vector<SettingChange> theirChanges = SettingChanges(base, theirs, ChangedBy::Bytes);
  const std::vector<SettingChange> ourChanges = SettingChanges(base, ours, ChangedBy::Bytes);
  // Theirs' changes as the changes to bring in, ours' as those made meanwhile: ThreeWay takes
  // what only theirs changed and names what both changed to different lines.
  const Merge byLine = ThreeWay(theirChanges, ourChanges);
  std::vector<char> taken(config::kKeywordCount + 1, 0);
  for (int keyword : byLine.take) taken[static_cast<std::size_t>(keyword)] = 1;
  const std::vector<int> ourPlace = PlacesByKeyword(ourChanges);

  for (const SettingChange& change : theirChanges) {
    const config::KeywordTarget target = config::TargetOf(change.keyword);
    if (taken[static_cast<std::size_t>(change.keyword)] != 0) {
      config::CopyFieldBytes(theirs, merge.merged, *target.line, target.element);
      merge.taken.push_back(change.keyword);
      continue;
    }
    // Both changed it: to the same bytes, no conflict; else (other lines, or one line in other
    // bytes) a conflict.
    if (config::SameFieldBytes(ours, theirs, *target.line, target.element)) continue;
    const SettingChange& mine =
        ourChanges[static_cast<std::size_t>(ourPlace[static_cast<std::size_t>(change.keyword)])];
    merge.conflicts.push_back({change.keyword, change.before, mine.after, change.after});
  }

  const std::vector<bool> named = NamedBytes();
  for (std::size_t at = config::kCheckValueSize; at < config::kConfigSize; ++at) {
    if (named[at] || theirs.Byte(at) == base.Byte(at) || ours.Byte(at) == theirs.Byte(at)) continue;
    if (!merge.unmerged.empty() &&
        merge.unmerged.back().offset + merge.unmerged.back().size == at) {
      ++merge.unmerged.back().size;
    } else {
      merge.unmerged.push_back({at, 1});
    }
  }
  return merge;
}

}  // namespace dravlo::textfile
