// SPDX-License-Identifier: MIT
// Where two exported texts part: what a failing round trip reports.
#pragma once

#include <algorithm>
#include <sstream>
#include <string>
#include <string_view>

namespace dravlo::testing {

// The first line in which two texts differ, both versions, or nothing when they are equal.
inline std::string FirstDifferentLine(std::string_view expected, std::string_view actual) {
  std::size_t start = 0;
  while (start < expected.size() && start < actual.size()) {
    const std::size_t end = std::min(expected.find("\r\n", start), expected.size());
    const std::size_t otherEnd = std::min(actual.find("\r\n", start), actual.size());
    const std::string_view line = expected.substr(start, end - start);
    const std::string_view other = actual.substr(start, otherEnd - start);
    if (line != other) {
      std::ostringstream out;
      out << "[" << line << "] became [" << other << "]";
      return out.str();
    }
    start = end + 2;
  }
  return expected.size() == actual.size() ? "" : "the texts differ in length";
}

}  // namespace dravlo::testing
