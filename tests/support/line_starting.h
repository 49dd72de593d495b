// SPDX-License-Identifier: MIT
// A line of a text cut into lines, found by how it starts: the edit's tests look up a setting's
// line in the text the way a user looks for it.
#pragma once

#include <gtest/gtest.h>

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace dravlo::testing {

// The index of the first line that starts with `start`; a test failure and 0 when none does.
inline std::size_t LineStarting(const std::vector<std::string>& lines, std::string_view start) {
  for (std::size_t i = 0; i < lines.size(); ++i)
    if (lines[i].starts_with(start)) return i;
  ADD_FAILURE() << "no line starts with " << start;
  return 0;
}

}  // namespace dravlo::testing
