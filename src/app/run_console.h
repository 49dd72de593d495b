// SPDX-License-Identifier: MIT
// The console as a run writes to it: the progress lines and the counter, which --quiet leaves
// out, and every other line (errors, messages), which it keeps; and the warnings, one line each
// on standard error.
#pragma once

#include <string>
#include <string_view>

#include "app/outcome.h"
#include "platform/console.h"

namespace dravlo::app {

class RunConsole {
 public:
  // `warnings`: where warnings go (standard error); null to put them on `console`.
  RunConsole(platform::Console& console, bool quiet, platform::Console* warnings = nullptr)
      : console_(console), warnings_(warnings != nullptr ? *warnings : console), quiet_(quiet) {}

  // A progress line: `label`, the name and a line end.
  void StepLine(std::string_view label, std::string_view name) {
    if (quiet_) return;
    console_.Write(label);
    console_.Write(name);
    console_.LineEnd();
  }
  // The same for a line that the next line follows at once: on a terminal the two go out in
  // one write.
  void StepLineFollowed(std::string_view label, std::string_view name = {}) {
    if (quiet_) return;
    console_.Write(label);
    console_.Write(name);
    console_.LineEndFollowed();
  }
  // Progress without a line end (the import's line before its counter, the counter itself).
  void StepText(std::string_view bytes) {
    if (!quiet_) console_.Progress(bytes);
  }
  // Progress that a terminal shows with the first drawing of the counter after it or the next
  // line, whichever comes first (50 ms at the most while lines come): for a text read without
  // waiting (a regular file), one write fewer.
  void StepTextWithCounter(std::string_view bytes) {
    if (!quiet_) console_.Write(bytes);
  }
  // The line end that closes a progress text.
  void StepEnd() {
    if (!quiet_) console_.LineEnd();
  }

  // A warning: `where` ("dravlo: NAME:LINE: ", bytes as they are) and `what` (code-page text,
  // shown as the console shows the lines it echoes; the values in it come with their control
  // characters in caret notation already), ended by a line feed. Standard output is
  // flushed first, so that the warning comes after what it follows; on a terminal it starts on
  // a line of its own, never inside the counter.
  // When the two go to different files (standard output to /dev/null, warnings to a log) the
  // order between them cannot be seen: standard output is not flushed for each warning, and
  // warnings that go to no terminal are written in blocks (at the latest by FlushWarnings), so
  // that a text that warns on every line does not cost two writes a line.
  void Warning(std::string_view where, std::string_view what) {
    BeginWarning(where);
    warnings_.WriteCodePage(what);
    EndWarning();
  }
  // The same for a text of bytes as they are (UTF-8 on a UTF-8 console).
  void WarningBytes(std::string_view where, std::string_view what) {
    BeginWarning(where);
    warnings_.Write(what);
    EndWarning();
  }
  bool WarningsUtf8() const { return warnings_.Utf8(); }
  // Writes out the warnings still waiting, before anything else may go to standard error.
  void FlushWarnings() { warnings_.Flush(); }

  // Where every other line goes.
  platform::Console& Lines() { return console_; }
  bool Quiet() const { return quiet_; }

  // The errno of the console's write that failed; 0 while none has. Warnings that standard
  // error cannot take are lost, but they stop nothing: a run saves and ends as it would have
  // without them.
  int Failure() const { return console_.Failure(); }
  // The file a run has saved (as typed), so that a console failing after it can say so.
  void Saved(std::string_view typedName) { saved_ = typedName; }
  const std::string& SavedName() const { return saved_; }

 private:
  void BeginWarning(std::string_view where) {
    shared_ = SharesFile();
    if (shared_ && &warnings_ != &console_ && console_.Interactive() && warnings_.Interactive() &&
        !console_.AtLineStart())
      console_.LineEnd();
    if (shared_) console_.Flush();
    warnings_.Write(where);
  }
  void EndWarning() {
    warnings_.Write("\n");
    if (shared_ || warnings_.Interactive()) warnings_.Flush();
  }
  // Whether warnings and the console lines reach the same file, asked at the first warning.
  bool SharesFile() {
    if (shares_ < 0) shares_ = &warnings_ == &console_ || console_.SharesFileWith(warnings_);
    return shares_ == 1;
  }

  platform::Console& console_;
  platform::Console& warnings_;
  bool quiet_;
  std::string saved_;
  int shares_ = -1;  // not asked yet
  bool shared_ = true;
};

// A console that failed stops the run before its next step touches a file: an I/O error with
// the failed write's number.
inline Status ConsoleStop(const RunConsole& console) {
  if (const int error = console.Failure(); error != 0) return IoStop(error);
  return std::nullopt;
}

}  // namespace dravlo::app
