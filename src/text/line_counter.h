// SPDX-License-Identifier: MIT
// The import's line counter as the console shows it: a signed 16-bit count and its
// CounterText(count, 4), advanced in place by one line at a time. Only a carry out of the sign
// (32767 to -32768) or a borrow of a negative count is formatted anew, one line in ten or
// fewer of the negative half, none of the positive.
#pragma once

#include <algorithm>
#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "text/values.h"

namespace dravlo::text {

class LineCounter {
 public:
  static constexpr int kWidth = 4;

  explicit LineCounter(std::int16_t value = 0) { Set(value); }

  std::int16_t Value() const { return value_; }
  std::string_view Text() const { return {text_.data(), text_.size()}; }

  void Set(std::int16_t value) {
    value_ = value;
    Format(value, text_);
  }

  // The next count, wrapping from 32767 to -32768.
  void Advance() {
    if (value_ >= 0 && value_ != INT16_MAX) {
      ++value_;
      // Decimal carry from the last digit; a blank before the digits takes a new 1, the ? of
      // a number too wide swallows the carry, and one out of the four columns makes it ?.
      for (int i = kWidth - 1; i >= 0; --i) {
        char& c = text_[static_cast<std::size_t>(i)];
        if (c == '?') return;
        if (c == ' ') {
          c = '1';
          return;
        }
        if (c != '9') {
          ++c;
          return;
        }
        c = '0';
      }
      text_[0] = '?';
      return;
    }
    // A negative count goes towards 0: its last digit goes down unless that borrows (0) or
    // might make -0 (1).
    char& last = text_[kWidth - 1];
    if (value_ < 0 && last >= '2' && last <= '9') {
      ++value_;
      --last;
      return;
    }
    Set(static_cast<std::int16_t>(value_ + 1 == INT16_MAX + 1 ? INT16_MIN : value_ + 1));
  }

 private:
  // Out of line: the count advanced in place, which is every line but a few, needs no string.
  [[gnu::noinline]] static void Format(std::int16_t value, std::array<char, kWidth>& text) {
    const std::string formatted = CounterText(value, kWidth);
    std::copy_n(formatted.data(), kWidth, text.begin());
  }

  std::int16_t value_ = 0;
  std::array<char, kWidth> text_{};
};

}  // namespace dravlo::text
