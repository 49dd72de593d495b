// SPDX-License-Identifier: MIT
// Standard input, output and error as the run found them.
//
// A program started with one of them closed (`2>&-`, a cron job, a daemon) would otherwise
// hand that descriptor to the first file it opens: the configuration opened as descriptor 2
// would receive every report meant for standard error. So each closed one is opened on
// /dev/null before anything else is opened, and the run remembers which were closed, to treat
// them as closed: /dev/null is opened for the other direction, so that a console on a closed
// standard output still fails with EBADF, and `-` as the text file on a closed stream cannot be
// opened.
#pragma once

namespace dravlo::platform {

struct StandardStreams {
  bool inputClosed = false;
  bool outputClosed = false;
  bool errorClosed = false;
  // The errno of a closed descriptor that could not be put on /dev/null; 0 when all three are
  // open now.
  int error = 0;
};

// Opens /dev/null on every closed descriptor 0, 1 and 2; called first thing in `main`.
StandardStreams OpenClosedStandardStreams() noexcept;

// Whether the open descriptor `fd` may be read from (`reading`) or written to; EBADF when not
// (a standard stream that was closed when the run started).
[[nodiscard]] int AccessError(int fd, bool reading) noexcept;

}  // namespace dravlo::platform
