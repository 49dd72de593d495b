// SPDX-License-Identifier: MIT
// The console as a run writes to it: the progress lines and the counter, which --quiet leaves
// out, and every other line (warnings, errors, messages), which it keeps.
#pragma once

#include <string_view>

#include "platform/console.h"

namespace dravlo::app {

class RunConsole {
 public:
  RunConsole(platform::Console& console, bool quiet) : console_(console), quiet_(quiet) {}

  // A progress line: `label`, the name and a line end.
  void StepLine(std::string_view label, std::string_view name) {
    if (quiet_) return;
    console_.Write(label);
    console_.Write(name);
    console_.LineEnd();
  }
  // Progress without a line end (the import's line before its counter, the counter itself).
  void StepText(std::string_view bytes) {
    if (!quiet_) console_.Progress(bytes);
  }
  // The import's counter, which each call replaces on the screen.
  void StepCounter(std::string_view bytes) {
    if (!quiet_) console_.Counter(bytes);
  }
  // The line end that closes a progress text.
  void StepEnd() {
    if (!quiet_) console_.LineEnd();
  }

  // Where every other line goes.
  platform::Console& Lines() { return console_; }
  bool Quiet() const { return quiet_; }

 private:
  platform::Console& console_;
  bool quiet_;
};

}  // namespace dravlo::app
