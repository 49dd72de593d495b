// SPDX-License-Identifier: MIT
// The merge by setting on three configurations made from the input: a common one and two sides
// that changed bytes of it. Whatever the bytes, the merge holds exactly the changes that do not
// conflict: for each setting (its bytes as the catalog's map names them, worked out here on its
// own), theirs' bytes where only theirs changed it and ours' bytes everywhere else; a conflict is
// reported for exactly the settings both changed to different bytes, with the three export
// lines; a byte that no setting names keeps ours' value and is reported exactly where theirs
// changed it to something ours does not hold. (The check is by bytes: a text whose length byte
// runs past its capacity exports bytes of the settings after it too.)
//
// The input: two bytes (little-endian) giving the length of the common block's bytes that
// follow (cut or padded with zeros to a block, given a valid header and check value; length 0:
// a generated configuration seeded by the input), then changes of four bytes each: the side
// (bit 0 ours, bit 1 theirs; bit 2 gives theirs another value than ours), the offset
// (little-endian, modulo the block's size) and the value.
//
// Shared by the libFuzzer target and the replay of its corpus under the ordinary tests.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <set>
#include <span>
#include <string>
#include <vector>

#include "config/catalog.h"
#include "config/codec.h"
#include "config/record.h"
#include "fuzz_export_check.h"
#include "support/generators.h"
#include "textfile/keywords.h"
#include "textfile/setting_merge.h"

namespace dravlo::fuzzing {

struct MergeInput {
  config::ConfigRecord base;
  config::ConfigRecord ours;
  config::ConfigRecord theirs;
};

inline MergeInput MergeInputOf(std::span<const std::uint8_t> data) {
  const std::size_t length =
      data.size() < 2 ? 0 : std::min<std::size_t>(data[0] | (data[1] << 8), data.size() - 2);
  MergeInput input;
  input.base = length == 0 ? testing::ConfigGenerator(SeedOf(data)).Clean()
                           : ExportInput(data.subspan(2, length));
  input.ours = input.base;
  input.theirs = input.base;
  for (std::size_t at = std::min(data.size(), 2 + length); at + 4 <= data.size(); at += 4) {
    const std::uint8_t side = data[at];
    const std::size_t offset = (data[at + 1] | (data[at + 2] << 8)) % config::kConfigSize;
    const std::uint8_t value = data[at + 3];
    if ((side & 1) != 0) input.ours.SetByte(offset, value);
    if ((side & 2) != 0)
      input.theirs.SetByte(offset,
                           (side & 4) != 0 ? static_cast<std::uint8_t>(value ^ 0x5A) : value);
  }
  return input;
}

inline std::string LineOf(const config::ConfigRecord& record, int keyword) {
  const config::KeywordTarget target = config::TargetOf(keyword);
  std::string line(textfile::KeywordText(keyword));
  config::AppendValueText(record, *target.line, target.element, line);
  return line;
}

// An empty text when every check holds, else what went wrong.
inline std::string CheckMerge(std::span<const std::uint8_t> data) {
  const MergeInput in = MergeInputOf(data);
  const textfile::SettingMerge merge = textfile::MergeBySetting(in.base, in.ours, in.theirs);
  const config::ConfigRecord& result = merge.merged;

  // Per setting, from the test map of the bytes each one names.
  const testing::KeywordMap& owners = testing::NamingKeywords();
  const std::size_t count = static_cast<std::size_t>(config::kKeywordCount) + 1;
  std::vector<char> oursChanged(count, 0), theirsChanged(count, 0), sidesDiffer(count, 0);
  for (std::size_t at = 0; at < config::kConfigSize; ++at) {
    const std::size_t keyword = owners[at];
    if (keyword == 0) continue;
    oursChanged[keyword] |= in.ours.Byte(at) != in.base.Byte(at);
    theirsChanged[keyword] |= in.theirs.Byte(at) != in.base.Byte(at);
    sidesDiffer[keyword] |= in.ours.Byte(at) != in.theirs.Byte(at);
  }

  std::set<std::size_t> unmerged;
  for (std::size_t at = 0; at < config::kConfigSize; ++at) {
    const std::size_t keyword = owners[at];
    const bool take = keyword != 0 && theirsChanged[keyword] != 0 && oursChanged[keyword] == 0;
    const std::uint8_t expected = take ? in.theirs.Byte(at) : in.ours.Byte(at);
    if (result.Byte(at) != expected)
      return "byte " + std::to_string(at) + " is " + std::to_string(result.Byte(at)) + ", not " +
             (take ? "theirs' " : "ours' ") + std::to_string(expected);
    if (keyword == 0 && at >= config::kCheckValueSize && in.theirs.Byte(at) != in.base.Byte(at) &&
        in.ours.Byte(at) != in.theirs.Byte(at))
      unmerged.insert(at);
  }

  std::set<std::size_t> reported;
  std::size_t end = 0;
  for (const textfile::UnmergedBytes& run : merge.unmerged) {
    if (run.size == 0 || (end != 0 && run.offset <= end)) return "unmerged runs out of order";
    for (std::size_t at = run.offset; at < run.offset + run.size; ++at) reported.insert(at);
    end = run.offset + run.size;
  }
  if (reported != unmerged)
    return "reported " + std::to_string(reported.size()) + " unmerged bytes, expected " +
           std::to_string(unmerged.size());

  std::vector<int> taken;
  std::vector<int> conflicting;
  for (std::size_t keyword = 1; keyword < count; ++keyword) {
    if (theirsChanged[keyword] == 0) continue;
    if (oursChanged[keyword] == 0)
      taken.push_back(static_cast<int>(keyword));
    else if (sidesDiffer[keyword] != 0)
      conflicting.push_back(static_cast<int>(keyword));
  }
  auto exportOrder = [](std::vector<int> keywords) {
    std::vector<int> ordered;
    for (const config::Section* section : config::Sections())
      for (const config::Row& row : section->rows)
        for (int element = 0; element < row.elements; ++element)
          if (std::find(keywords.begin(), keywords.end(), row.keyword + element) != keywords.end())
            ordered.push_back(row.keyword + element);
    return ordered;
  };
  if (merge.taken != exportOrder(taken))
    return "the settings taken from theirs are not those only theirs changed";
  const std::vector<int> expectedConflicts = exportOrder(conflicting);
  if (merge.conflicts.size() != expectedConflicts.size())
    return "reported " + std::to_string(merge.conflicts.size()) + " conflicts, expected " +
           std::to_string(expectedConflicts.size());
  for (std::size_t i = 0; i < expectedConflicts.size(); ++i) {
    const textfile::SettingConflict& conflict = merge.conflicts[i];
    const int keyword = expectedConflicts[i];
    if (conflict.keyword != keyword)
      return "conflict " + std::to_string(i) + " names keyword " + std::to_string(conflict.keyword);
    if (conflict.base != LineOf(in.base, keyword) || conflict.ours != LineOf(in.ours, keyword) ||
        conflict.theirs != LineOf(in.theirs, keyword))
      return "the conflict of keyword " + std::to_string(keyword) +
             " does not show the three lines";
  }
  if (merge.Clean() != (expectedConflicts.empty() && unmerged.empty()))
    return "the merge says it is clean when it is not, or the other way";

  return {};
}

}  // namespace dravlo::fuzzing
