// SPDX-License-Identifier: MIT
// The result of an operating-system step: the errno it failed with, kept so that the run can
// say why, or 0 when it succeeded.
#pragma once

namespace dravlo::platform {

struct [[nodiscard]] SysError {
  int number = 0;

  // True when the step failed.
  explicit operator bool() const { return number != 0; }
};

inline constexpr SysError kSucceeded{};

}  // namespace dravlo::platform
