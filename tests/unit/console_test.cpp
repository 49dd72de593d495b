// SPDX-License-Identifier: MIT
// The console's progress bytes: on a terminal they are written at once, so that the import's
// counter moves; elsewhere they wait for the next line end like every other byte.
#include "platform/console.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <string>

namespace dravlo::platform {
namespace {

// The bytes waiting in the pipe, read without blocking.
std::string Waiting(int fd) {
  std::string bytes;
  char buffer[256];
  for (ssize_t got; (got = read(fd, buffer, sizeof buffer)) > 0;)
    bytes.append(buffer, static_cast<std::size_t>(got));
  return bytes;
}

TEST(Console, ProgressIsWrittenAtOnceOnATerminalAndAtTheLineEndElsewhere) {
  struct Case {
    bool interactive;
    std::string beforeLineEnd;
  };
  const Case cases[] = {{true, "\b\b\b\b   1"}, {false, ""}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.interactive ? "terminal" : "no terminal");
    int ends[2];
    ASSERT_EQ(pipe(ends), 0);
    ASSERT_EQ(fcntl(ends[0], F_SETFL, O_NONBLOCK), 0);
    {
      Console console(ends[1], false, c.interactive);
      console.Progress("\b\b\b\b   1");
      EXPECT_EQ(Waiting(ends[0]), c.beforeLineEnd);
      console.LineEnd();
    }
    const std::string rest = c.interactive ? "\r\n" : "\b\b\b\b   1\r\n";
    EXPECT_EQ(Waiting(ends[0]), rest);
    close(ends[0]);
    close(ends[1]);
  }
}

}  // namespace
}  // namespace dravlo::platform
