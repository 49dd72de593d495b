// SPDX-License-Identifier: MIT
// Two configurations that grew apart from a common one merged setting by setting, as git's kit
// merges two branches: the current side (ours) takes every setting that only the other side
// (theirs) changed, and keeps everything else of its own.
//
// A setting is changed on a side when any byte of its fields differs from the base's, so that a
// change its export line cannot carry exactly (a Ctrl-Z in a text, a value that would not come
// back as written) is merged too: a setting taken from theirs is copied as its bytes, never
// written through its text. Both sides holding the same bytes is no conflict; two different
// changes are, and the setting stays as ours holds it. A byte that no setting names is never
// merged: where theirs changed one and ours does not hold the same byte, it is reported and ours'
// byte stays. The check value is left to the save.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "config/record.h"

namespace dravlo::textfile {

// A setting both sides changed to different bytes: its export lines in the three.
struct SettingConflict {
  int keyword = 0;
  std::string base;
  std::string ours;
  std::string theirs;
};

// A run of bytes that no setting names, changed by theirs, that ours holds otherwise.
struct UnmergedBytes {
  std::size_t offset = 0;
  std::size_t size = 0;
};

struct SettingMerge {
  config::ConfigRecord merged;  // ours with theirs' changes taken; its check value is ours'
  std::vector<int> taken;       // the settings copied from theirs, in export order
  std::vector<SettingConflict> conflicts;  // in export order
  std::vector<UnmergedBytes> unmerged;     // in block order

  bool Clean() const { return conflicts.empty() && unmerged.empty(); }
};

SettingMerge MergeBySetting(const config::ConfigRecord& base, const config::ConfigRecord& ours,
                            const config::ConfigRecord& theirs);

}  // namespace dravlo::textfile
