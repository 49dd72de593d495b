// SPDX-License-Identifier: MIT
// The result of an operating-system step: the errno it failed with, kept so that the run can
// say why, or 0 when it succeeded.
#pragma once

#include <cerrno>

namespace dravlo::platform {

struct [[nodiscard]] SysError {
  int number = 0;

  // True when the step failed.
  explicit operator bool() const { return number != 0; }
};

inline constexpr SysError kSucceeded{};
// The reason given for a file refused because no write bit of its mode is set.
inline constexpr int kNoWriteBit = EACCES;

}  // namespace dravlo::platform
