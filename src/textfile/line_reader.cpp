#include "textfile/line_reader.h"

namespace dravlo::textfile {
namespace {

constexpr char kLineFeed = '\n';
constexpr char kEndOfFile = '\x1A';

}  // namespace

bool LineReader::Next(std::string_view& line) {
  if (ended_ || rest_.empty() || rest_.front() == kEndOfFile) {
    ended_ = true;
    return false;
  }
  std::size_t end = rest_.find_first_of(std::string_view("\r\x1A", 2));
  if (end == std::string_view::npos) {
    line = rest_;
    rest_ = {};
    return true;
  }
  line = rest_.substr(0, end);
  if (rest_[end] == kEndOfFile) {
    ended_ = true;
    return true;
  }
  rest_.remove_prefix(end + 1);
  if (!rest_.empty() && rest_.front() == kLineFeed) rest_.remove_prefix(1);
  return true;
}

}  // namespace dravlo::textfile
