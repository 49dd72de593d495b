// SPDX-License-Identifier: MIT
// The console's progress bytes: on a terminal they are written at once, so that the import's
// counter moves; elsewhere they wait for the next line end like every other byte. Its
// character set from the environment.
#include "platform/console.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <optional>
#include <string>

#include "support/environment.h"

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

// A line that the next follows at once waits for it on a terminal (one write wakes the terminal
// once); elsewhere every line end is written as it comes.
TEST(Console, ALineFollowedAtOnceWaitsForTheNextOnATerminalOnly) {
  for (bool interactive : {true, false}) {
    SCOPED_TRACE(interactive ? "terminal" : "no terminal");
    int ends[2];
    ASSERT_EQ(pipe(ends), 0);
    ASSERT_EQ(fcntl(ends[0], F_SETFL, O_NONBLOCK), 0);
    {
      Console console(ends[1], false, interactive);
      console.Write("first");
      console.LineEndFollowed();
      EXPECT_TRUE(console.AtLineStart());
      EXPECT_EQ(Waiting(ends[0]), interactive ? "" : "first\r\n");
      console.WriteLinesFollowed("second\r\nthird\r\n");
      EXPECT_EQ(Waiting(ends[0]), interactive ? "" : "second\r\nthird\r\n");
      console.Write("last");
      console.LineEnd();
      EXPECT_EQ(Waiting(ends[0]),
                interactive ? "first\r\nsecond\r\nthird\r\nlast\r\n" : "last\r\n");
    }
    close(ends[0]);
    close(ends[1]);
  }
}

// Each counter takes the place of the one before (a letter here, for the test).
TEST(Console, EveryCounterGoesToAPipeButATerminalGetsTheLatestAndTheFinalOne) {
  for (bool interactive : {false, true}) {
    SCOPED_TRACE(interactive ? "terminal" : "no terminal");
    int ends[2];
    ASSERT_EQ(pipe(ends), 0);
    ASSERT_EQ(fcntl(ends[0], F_SETFL, O_NONBLOCK), 0);
    std::string all;
    {
      Console console(ends[1], false, interactive);
      console.Write("go ");
      console.Counter("a");  // the first starts the clock on a terminal
      EXPECT_EQ(Waiting(ends[0]), "");
      for (int i = 0; i < 1000; ++i) console.Counter(i % 2 == 0 ? "b" : "c");
      console.Counter("z");
      console.Write(" end");
      console.LineEnd();
      all = Waiting(ends[0]);
    }
    close(ends[0]);
    close(ends[1]);
    if (!interactive) {
      std::string counters;
      for (int i = 0; i < 1000; ++i) counters += i % 2 == 0 ? 'b' : 'c';
      EXPECT_EQ(all, "go a" + counters + "z end\r\n");
    } else {
      // The final count before what follows it; of the burst a few at most (one per 50 ms).
      EXPECT_TRUE(all.starts_with("go ")) << all;
      EXPECT_TRUE(all.ends_with("z end\r\n")) << all;
      EXPECT_LT(all.size(), 100u) << all;
    }
  }
}

// Counters to a file gather in a block of their own: whatever comes between them, and however
// many there are, the bytes are those written, in their order.
TEST(Console, CountersToAFileKeepTheirOrderAmongOtherBytes) {
  Console console(-1, false, false);
  std::string expected;
  const std::string longCounter(1500, '#');
  for (int i = 0; i < 30000; ++i) {
    const std::string counter = "\b\b\b\b" + std::to_string(1000 + i % 9000);
    console.Counter(counter);
    expected += counter;
    if (i % 997 == 0) {
      console.Write("<line>");
      console.LineEnd();
      expected += "<line>\r\n";
    }
    if (i % 4999 == 0) {
      console.Counter(longCounter);
      expected += longCounter;
    }
    if (i % 7919 == 0) {
      EXPECT_FALSE(console.AtLineStart());
      console.Flush();
    }
  }
  console.Flush();
  EXPECT_EQ(console.Captured(), expected);
  EXPECT_FALSE(console.AtLineStart());
}

TEST(Console, ALocaleNameNamesUtf8ByItsCharsetInAnyCase) {
  for (const char* name :
       {"C.UTF-8", "en_US.utf8", "de_DE.UTF8", "sv_SE.Utf-8@euro", "xx_NOWHERE.UTF-8"})
    EXPECT_TRUE(NamesUtf8(name)) << name;
  for (const char* name : {"C", "POSIX", "en_US", "UTF-8", "en_US.ISO-8859-1", "en_US.UTF-16",
                           "de_DE@euro.UTF-8", "en_US.utf-8x", ""})
    EXPECT_FALSE(NamesUtf8(name)) << name;
}

using testing::ScopedVariable;

TEST(Console, TheFirstLocaleVariableSetAndNotEmptyChoosesTheCharset) {
  using V = std::optional<std::string>;
  struct Case {
    V all, ctype, lang;
    bool utf8;
  };
  const Case cases[] = {
      {"C.UTF-8", "C", "C", true},
      {"C", "C.UTF-8", "C.UTF-8", false},
      {"", "en_US.utf8", "C", true},
      {std::nullopt, "POSIX", "C.UTF-8", false},
      {"", "", "en_US.UTF-8", true},
      {std::nullopt, std::nullopt, "C", false},
      {std::nullopt, std::nullopt, std::nullopt, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.all.value_or("(unset)") + " " + c.ctype.value_or("(unset)") + " " +
                 c.lang.value_or("(unset)"));
    const ScopedVariable all("LC_ALL", c.all);
    const ScopedVariable ctype("LC_CTYPE", c.ctype);
    const ScopedVariable lang("LANG", c.lang);
    EXPECT_EQ(EnvironmentIsUtf8(), c.utf8);
  }
}

}  // namespace
}  // namespace dravlo::platform
