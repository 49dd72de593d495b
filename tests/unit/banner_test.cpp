// SPDX-License-Identifier: MIT
// The banner made when the program is compiled is what the console's own routine for code-page
// text makes of it, line by line, on every kind of console.
#include <gtest/gtest.h>

#include <string>

#include "app/messages_command_line.h"
#include "platform/console.h"
#include "text/strings.h"

namespace dravlo::app {
namespace {

TEST(Banner, IsTheCodePageBannerAsEachConsoleShowsIt) {
  struct Case {
    bool utf8;
    bool interactive;
  };
  for (const Case c :
       {Case{true, true}, Case{true, false}, Case{false, true}, Case{false, false}}) {
    SCOPED_TRACE(std::string(c.utf8 ? "UTF-8" : "other charset") +
                 (c.interactive ? ", terminal" : ", file"));
    platform::Console shown(-1, c.utf8, c.interactive);
    const std::string rule = text::Repeat(messages::kBoxLine, messages::kBannerWidth);
    shown.Write("\r");
    shown.WriteCodePage(rule);
    shown.LineEnd();
    shown.WriteCodePage(messages::BannerTitle());
    shown.LineEnd();
    shown.WriteCodePage(rule);
    shown.LineEnd();
    shown.LineEnd();
    EXPECT_EQ(messages::Banner(c.utf8), shown.Captured());
  }
  EXPECT_NE(messages::Banner(true), messages::Banner(false));
}

}  // namespace
}  // namespace dravlo::app
