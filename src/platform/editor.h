// SPDX-License-Identifier: MIT
// The user's own editor, run on a file the way `git commit`, `crontab -e` and `visudo` run it.
//
// The editor is the first of $VISUAL and $EDITOR that is set and not empty, else `vi`. It is run
// through the shell, `/bin/sh -c '<editor> "$@"' <editor> <file>`, so that an editor given with
// its own arguments (`code --wait`, `emacs -nw`) works. It gets the terminal as its standard
// input, output and error: the standard streams when they are one, else `/dev/tty`; with no
// terminal at all it gets the standard streams as they are (an editor that is a script needs
// none). It is started by fork and exec (glibc's posix_spawn leaves its two internal signals
// ignored in the child) with every signal at its default action and none blocked, whatever this
// process ignores (SIGPIPE, SIGXFSZ) or blocks. While it runs, this process ignores SIGINT and
// SIGQUIT, as `system` does: a Ctrl-C meant for the editor reaches the whole foreground group
// and must not end the run that owns the file being edited.
#pragma once

#include <string>

namespace dravlo::platform {

// $VISUAL, else $EDITOR, else "vi".
std::string ChosenEditor();

struct EditorOutcome {
  enum class Kind {
    Exited,      // `code` is the exit status
    Signalled,   // `code` is the signal that ended it
    NotStarted,  // `code` is the errno of the start
  };
  Kind kind = Kind::NotStarted;
  int code = 0;

  bool Succeeded() const { return kind == Kind::Exited && code == 0; }
};

// Runs `editor` on `path` and waits until it has ended.
EditorOutcome RunEditor(const std::string& editor, const std::string& path);

}  // namespace dravlo::platform
