// SPDX-License-Identifier: MIT
#include "platform/standard_streams.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>

namespace dravlo::platform {
namespace {

bool IsClosed(int fd) {
  return fcntl(fd, F_GETFD) == -1 && errno == EBADF;
}

// Puts /dev/null on the closed descriptor `fd`; 0, or the errno. Opened for the other direction
// (standard input for writing, output and error for reading), so that the stream still fails
// as a closed one would, with EBADF, when it is used.
int OpenNullOn(int fd) {
  const int null = open("/dev/null", (fd == STDIN_FILENO ? O_WRONLY : O_RDONLY) | O_NOCTTY);
  if (null < 0) return errno;
  if (null == fd) return 0;  // the lowest free descriptor, as the lower ones are open
  const int error = dup2(null, fd) == fd ? 0 : errno;
  close(null);
  return error;
}

}  // namespace

int AccessError(int fd, bool reading) noexcept {
  const int flags = fcntl(fd, F_GETFL);
  if (flags < 0) return errno;
  const int mode = flags & O_ACCMODE;
  if (mode == (reading ? O_WRONLY : O_RDONLY)) return EBADF;
  return 0;
}

StandardStreams OpenClosedStandardStreams() noexcept {
  StandardStreams streams;
  bool* closed[] = {&streams.inputClosed, &streams.outputClosed, &streams.errorClosed};
  for (int fd = STDIN_FILENO; fd <= STDERR_FILENO; ++fd) {
    if (!IsClosed(fd)) continue;
    *closed[fd] = true;
    if (const int error = OpenNullOn(fd); error != 0 && streams.error == 0) streams.error = error;
  }
  return streams;
}

}  // namespace dravlo::platform
