// Splits a text file into lines: a line ends at CR, with an LF right after it belonging to the
// line end; an LF anywhere else is an ordinary character; Ctrl-Z ends the file wherever it
// stands; the last line needs no line end.
#pragma once

#include <string_view>

namespace dravlo::textfile {

inline constexpr std::size_t kMaxLineLength = 255;

class LineReader {
 public:
  // Nothing after the first Ctrl-Z is read.
  explicit LineReader(std::string_view text);
  // The next physical line, whole; false at the end of the file.
  bool Next(std::string_view& line);

 private:
  std::string_view rest_;
};

}  // namespace dravlo::textfile
