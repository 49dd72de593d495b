#include "textfile/line_reader.h"

#include <algorithm>

namespace dravlo::textfile {
namespace {

constexpr char kCarriageReturn = '\r';
constexpr char kLineFeed = '\n';
constexpr char kEndOfFile = '\x1A';

// The first CR, LF or Ctrl-Z in [from, to), or `to`. One comparison rejects nearly every
// character: all three codes lie below 27.
const char* FindLineEnd(const char* from, const char* to) {
  for (; from != to; ++from) {
    const auto c = static_cast<unsigned char>(*from);
    if (c <= static_cast<unsigned char>(kEndOfFile) &&
        (c == kCarriageReturn || c == kLineFeed || c == kEndOfFile))
      return from;
  }
  return to;
}

}  // namespace

LineReader::LineReader(ChunkSource& source, std::size_t chunkSize)
    : source_(source),
      chunkSize_(std::max<std::size_t>(chunkSize, 1)),
      buffer_(std::make_unique_for_overwrite<char[]>(chunkSize_)) {}

bool LineReader::Refill() {
  const ChunkRead read = source_.Read({buffer_.get(), chunkSize_});
  if (read.error != 0 || read.count == 0) {
    error_ = read.error;
    finished_ = true;
    return false;
  }
  at_ = buffer_.get();
  end_ = at_ + std::min(read.count, chunkSize_);
  return true;
}

void LineReader::Keep(const char* from, const char* to) {
  const std::size_t room = kMaxWholeLineLength - kept_.size();
  kept_.append(from, std::min(static_cast<std::size_t>(to - from), room));
}

LineReader::Result LineReader::Next(std::string_view& line) {
  if (finished_) return error_ != 0 ? Result::ReadError : Result::End;
  // Whether the line began in an earlier chunk; its characters so far are in `kept_`.
  bool spanning = false;
  kept_.clear();
  while (true) {
    if (at_ == end_ && !Refill()) {
      if (error_ != 0) return Result::ReadError;
      if (!spanning) return Result::End;
      line = kept_;
      return Result::Line;
    }
    if (afterCarriageReturn_) {
      afterCarriageReturn_ = false;
      if (*at_ == kLineFeed) {
        ++at_;
        continue;
      }
    }
    const char* const start = at_;
    const char* const stop = FindLineEnd(start, end_);
    if (stop == end_) {
      Keep(start, stop);
      spanning = true;
      at_ = end_;
      continue;
    }
    at_ = stop + 1;
    if (*stop == kCarriageReturn) {
      afterCarriageReturn_ = true;
    } else if (*stop == kEndOfFile) {
      finished_ = true;
      if (!spanning && stop == start) return Result::End;
    }
    if (spanning) {
      Keep(start, stop);
      line = kept_;
    } else {
      line = std::string_view(
          start, std::min(static_cast<std::size_t>(stop - start), kMaxWholeLineLength));
    }
    return Result::Line;
  }
}

}  // namespace dravlo::textfile
