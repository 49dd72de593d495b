// SPDX-License-Identifier: MIT
// The counter advanced in place shows at every count exactly what CounterText formats.
#include "text/line_counter.h"

#include <gtest/gtest.h>

#include <cstdint>

namespace dravlo::text {
namespace {

// Steps a LineCounter through more than two full cycles of a 16-bit count, then once from chosen
// starts, comparing its value and text with CounterText at width 4.
TEST(LineCounter, EveryCountOfTwoWholeTurnsIsItsCounterText) {
  LineCounter counter;
  EXPECT_EQ(counter.Text(), "   0");
  std::int16_t expected = 0;
  for (int line = 1; line <= 2 * 65536 + 10; ++line) {
    counter.Advance();
    // The sum is made in int and narrowed, so 32767 is followed by -32768.
    expected = static_cast<std::int16_t>(expected + 1);
    ASSERT_EQ(counter.Value(), expected);
    ASSERT_EQ(counter.Text(), CounterText(expected, 4)) << "line " << line;
  }
}

TEST(LineCounter, StartsFromAnyCount) {
  // These starts change the text's length or sign: 9999 grows to 10000, -1000 shrinks to -999, and
  // 32767 turns to -32768.
  for (std::int16_t start : {std::int16_t{9999}, std::int16_t{-1}, std::int16_t{-1000},
                             std::int16_t{-10000}, std::int16_t{32767}}) {
    LineCounter counter(start);
    counter.Advance();
    const auto next = static_cast<std::int16_t>(start + 1);
    EXPECT_EQ(counter.Value(), next);
    EXPECT_EQ(counter.Text(), CounterText(next, 4)) << start;
  }
}

}  // namespace
}  // namespace dravlo::text
