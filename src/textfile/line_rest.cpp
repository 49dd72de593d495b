// SPDX-License-Identifier: MIT
#include "textfile/line_rest.h"

#include "text/strings.h"
#include "textfile/line_reader.h"

namespace dravlo::textfile {
namespace {

constexpr std::size_t kTabWidth = 8;

std::size_t WidthOf(char c) {
  return c == text::kTab ? kTabWidth : 1;
}

// What follows the keyword, and how many characters of it (its tabs expanded) are read: all
// of them for a whole line, else those that the keyword and what stands before it leave of 255.
struct After {
  std::string_view text;
  std::size_t room;
};

After AfterKeyword(std::string_view line, std::string_view keyword, bool whole) {
  const auto start = static_cast<std::size_t>(keyword.data() - line.data());
  std::size_t expanded = keyword.size();
  for (std::size_t i = 0; i < start; ++i) expanded += WidthOf(line[i]);
  const std::size_t room = whole                       ? std::string_view::npos
                           : expanded < kMaxLineLength ? kMaxLineLength - expanded
                                                       : 0;
  return {line.substr(start + keyword.size()), room};
}

// The one walk over what follows the keyword: gives `take` each character read, until the
// characters given reach `room` with their tabs expanded; returns how many of `after` it gave.
template <typename Take>
std::size_t Walk(const After& after, Take take) {
  std::size_t at = 0;
  for (std::size_t width = 0; at < after.text.size() && width < after.room; ++at) {
    width += WidthOf(after.text[at]);
    take(after.text[at]);
  }
  return at;
}

}  // namespace

std::string_view RestOf(std::string_view line, std::string_view keyword, bool whole,
                        bool mayHoldTab, std::string& buffer) {
  const After after = AfterKeyword(line, keyword, whole);
  if (!mayHoldTab || after.text.find(text::kTab) == std::string_view::npos)
    return after.text.substr(0, after.room);
  buffer.clear();
  Walk(after, [&buffer](char c) {
    if (c == text::kTab) {
      buffer.append(kTabWidth, text::kBlank);
    } else {
      buffer.push_back(c);
    }
  });
  return std::string_view(buffer).substr(0, after.room);
}

std::size_t CutAt(std::string_view physical, std::string_view keyword, bool whole, bool cutText,
                  bool mayHoldTab) {
  if (whole) return cutText ? kMaxWholeLineLength : 0;
  if (cutText) return kMaxLineLength;
  if (physical.size() <= kMaxLineLength && !mayHoldTab) return 0;
  const After after = AfterKeyword(physical, keyword, false);
  const std::size_t read =
      static_cast<std::size_t>(after.text.data() - physical.data()) + Walk(after, [](char) {});
  return physical.find_first_not_of(" \t", read) != std::string_view::npos ? kMaxLineLength : 0;
}

}  // namespace dravlo::textfile
