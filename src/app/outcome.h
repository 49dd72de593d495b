// SPDX-License-Identifier: MIT
// How a run ends when it cannot go on. The runs return these; the shell prints them and chooses
// the exit code.
#pragma once

#include <chrono>
#include <optional>
#include <string>
#include <utility>

#include "app/messages_console.h"
#include "platform/files.h"
#include "platform/io_error.h"
#include "platform/writer_lock.h"

namespace dravlo::app {

// The operating system's reason behind a stop: the file it concerns and the errno.
struct Reason {
  std::string name;
  int error = 0;
};

struct Stop {
  enum class Kind {
    Fatal,         // a line end, the message, a line end and an empty line; exit code 1
    OpeningError,  // a line end, "Error opening: " and the name, the usage text; exit code 1
    IoError,       // an I/O error no step tests for: its report, its number as exit code
    Conflicted,    // a merge done but for conflicts, named already on standard error; exit code 1
    Refused,       // nothing on the console, `why` on standard error; exit code 1
  };
  Kind kind;
  std::string text;  // the message, or the file name
  int error = 0;     // the I/O error's number
  std::optional<Reason> reason;
  // Why, on standard error ("dravlo: ...", ended by a line feed), where the console's message
  // does not say it in the words a script reads: the file and the check it failed. Before the
  // reason's line when both are given; when neither is, the message itself follows "dravlo: ".
  std::string why;
  // The lines standard error got while the run went on say why already (the import's lines in
  // error): nothing is added.
  bool explained = false;
  // What standard error says after the why: whole lines, bytes as they are.
  std::string after;
};

// Nothing when the step succeeded.
using Status = std::optional<Stop>;

inline Stop FatalStop(std::string message, std::optional<Reason> reason = std::nullopt) {
  return {Stop::Kind::Fatal, std::move(message), 0, std::move(reason), {}, false, {}};
}
// A fatal message whose reason standard error gets in the words of `why`.
inline Stop FatalStopWhy(std::string message, std::string why) {
  Stop stop = FatalStop(std::move(message));
  stop.why = std::move(why);
  return stop;
}
// The console names the file as it shows names; the reason names it as typed, as the system
// knows it.
inline Stop OpeningStop(const platform::FileName& name, int error) {
  return {Stop::Kind::OpeningError, name.shown, 0, Reason{name.typed, error}, {}, false, {}};
}
inline Reason ReasonAbout(const platform::FileName& name, int error) {
  return {name.typed, error};
}
// The conflicts are on standard error already.
inline Stop ConflictedStop() {
  return {Stop::Kind::Conflicted, {}, 0, std::nullopt, {}, true, {}};
}
// A command line the run refuses before it reads anything: a setting that get or set cannot
// name, an assignment set cannot take.
inline Stop RefusedStop(std::string why) {
  return {Stop::Kind::Refused, {}, 0, std::nullopt, std::move(why), false, {}};
}
inline Stop IoStop(int error) {
  return {Stop::Kind::IoError, {}, error, std::nullopt, {}, false, {}};
}

// The end of a run whose open under a lock did not succeed: one that another writer holds past
// the `patience` ends the run with `inUse`, the message that names it, standard error saying
// how long it waited; a file that could not be
// opened, or whose writers' lock could not be taken, is an opening error, standard error naming
// the lock file where it is that one's (`refusal`).
inline Status LockStop(const platform::StepResult& outcome, const platform::LockRefusal& refusal,
                       const platform::FileName& name, std::string inUse,
                       std::chrono::seconds patience) {
  if (!outcome) return std::nullopt;
  if (outcome.step == platform::Step::TimedOut)
    return FatalStopWhy(std::move(inUse),
                        messages::HeldByAnotherWriter(name.typed, patience.count()));
  Stop stop = OpeningStop(name, outcome.error.number);
  if (outcome.step != platform::Step::Lock) return stop;
  stop.reason = Reason{refusal.lockFile, refusal.error};
  switch (refusal.kind) {
    case platform::LockRefusal::Kind::System:
      break;
    case platform::LockRefusal::Kind::CannotMake:
      stop.reason.reset();
      stop.why =
          messages::LockFileCannotBeMade(refusal.lockFile, platform::ErrorText(refusal.error));
      break;
    case platform::LockRefusal::Kind::NotAWriter:
      stop.reason.reset();
      stop.why = messages::LockFileInTheWay(refusal.lockFile, refusal.owner, name.typed);
      break;
  }
  return stop;
}

}  // namespace dravlo::app
