// SPDX-License-Identifier: MIT
// An environment variable set or unset for one test and put back as it was when the test ends.
#pragma once

#include <stdlib.h>

#include <cstdlib>
#include <optional>
#include <string>

namespace dravlo::testing {

class ScopedVariable {
 public:
  // Keeps the variable as it is, to put it back at the end.
  explicit ScopedVariable(const char* name) : name_(name) {
    if (const char* old = std::getenv(name)) old_ = old;
  }
  // Also sets it to `value`, or unsets it when there is none.
  ScopedVariable(const char* name, const std::optional<std::string>& value) : ScopedVariable(name) {
    if (value) {
      setenv(name, value->c_str(), 1);
    } else {
      unsetenv(name);
    }
  }
  ScopedVariable(const ScopedVariable&) = delete;
  ScopedVariable& operator=(const ScopedVariable&) = delete;
  ~ScopedVariable() {
    if (old_) {
      setenv(name_, old_->c_str(), 1);
    } else {
      unsetenv(name_);
    }
  }

 private:
  const char* name_;
  std::optional<std::string> old_;
};

}  // namespace dravlo::testing
