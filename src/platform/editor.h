// SPDX-License-Identifier: MIT
// The user's own editor, run on a file the way `git commit`, `crontab -e` and `visudo` run it.
//
// The editor is the first of $VISUAL and $EDITOR that is set and holds more than blanks, else
// `vi` when there is a terminal; with neither and no terminal there is none. A value that holds
// none of the shell's special characters is split at its blanks and executed directly, the file
// as its last argument (`vim -f`, `code --wait`), so that the editor's own exit status is the
// one that comes back; any other value is run through the shell,
// `/bin/sh -c '<editor> "$@"' <editor> <file>`, as git does. The editor gets the terminal as its
// standard input, output and error: the standard streams when they are one, else `/dev/tty`;
// with no terminal at all it gets the standard streams as they are (an editor that is a script
// needs none). It is started by fork and exec (glibc's posix_spawn leaves its two internal
// signals ignored in the child) with every signal at its default action and none blocked,
// whatever this process ignores (SIGPIPE, SIGXFSZ) or blocks.
//
// While it runs, this process ignores SIGINT and SIGQUIT, as `system` does: a Ctrl-C meant for
// the editor reaches the whole foreground group and must not end the run that owns the file
// being edited. Every other signal that would end this run (SIGHUP, SIGTERM, SIGUSR1, SIGUSR2,
// SIGALRM, SIGXCPU, SIGVTALRM, SIGPROF, SIGPWR, SIGSTKFLT, SIGIO and the real-time ones) is
// passed on to the editor, which this process then waits for: the editor is never left running
// on a file nobody will read, and the run ends by the signal afterwards (`EndBySignal` in
// platform/signals.h), keeping or removing the text as the edit decides. Through the shell the
// signal reaches the shell only. SIGPIPE is not passed: this process ignores it (a closed pipe
// is a write failure), and a SIGPIPE sent to it is ignored as at any other time; a signal ignored
// when the run started stays ignored.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace dravlo::platform {

// $VISUAL, else $EDITOR, else "vi" when there is a terminal; empty when there is none either.
std::string ChosenEditor();

// The words the editor is executed as, without the shell; none when the shell is needed.
std::optional<std::vector<std::string>> DirectWords(std::string_view editor);

struct EditorOutcome {
  enum class Kind {
    Exited,      // `code` is the exit status
    Signalled,   // `code` is the signal that ended it
    NotStarted,  // `code` is the errno of the start
  };
  Kind kind = Kind::NotStarted;
  int code = 0;
  // The program that was started, or could not be: the editor's first word, or /bin/sh.
  std::string program;
  // A signal this process received while the editor ran and passed on to it (the editor has
  // ended since); 0 when none. The run is to end by it.
  int passedSignal = 0;

  bool Succeeded() const { return kind == Kind::Exited && code == 0; }
};

// Runs `editor` on `path` and waits until it has ended.
EditorOutcome RunEditor(const std::string& editor, const std::string& path);

}  // namespace dravlo::platform
