#include "textfile/line_reader.h"

namespace dravlo::textfile {
namespace {

constexpr char kCarriageReturn = '\r';
constexpr char kLineFeed = '\n';
constexpr char kEndOfFile = '\x1A';

}  // namespace

LineReader::LineReader(std::string_view text) : rest_(text.substr(0, text.find(kEndOfFile))) {}

bool LineReader::Next(std::string_view& line) {
  if (rest_.empty()) return false;
  std::size_t end = rest_.find(kCarriageReturn);
  if (end == std::string_view::npos) {
    line = rest_;
    rest_ = {};
    return true;
  }
  line = rest_.substr(0, end);
  rest_.remove_prefix(end + 1);
  if (!rest_.empty() && rest_.front() == kLineFeed) rest_.remove_prefix(1);
  return true;
}

}  // namespace dravlo::textfile
