// SPDX-License-Identifier: MIT
#include "textfile/line_reader.h"

#include <algorithm>
#include <cstdint>

namespace dravlo::textfile {

// Supplies chunks to the line reader and cuts the lines that the inline `Next` does not settle
// itself. The unread text lies between `at_` and `end_`, in bytes the source lends or in
// `buffer_`. A line inside one chunk is given as a view of that chunk, while one that crosses a
// boundary is gathered in `kept_`, because the next read may overwrite the buffer. `finished_` and
// `afterCarriageReturn_` carry over between calls and send `Next` here.
LineReader::LineReader(ChunkSource& source, std::size_t chunkSize)
    : source_(source), chunkSize_(std::max<std::size_t>(chunkSize, 1)), buffer_() {}

ChunkRead LineReader::ReadChunk() {
  std::string_view lent;
  if (source_.Lend(chunkSize_, lent)) {
    at_ = lent.data();
    end_ = at_ + lent.size();
    return {lent.size(), 0};
  }
  if (buffer_ == nullptr) buffer_ = std::make_unique_for_overwrite<char[]>(chunkSize_);
  const ChunkRead read = source_.Read({buffer_.get(), chunkSize_});
  if (read.error == 0) {
    at_ = buffer_.get();
    end_ = at_ + std::min(read.count, chunkSize_);
  }
  return read;
}

bool LineReader::Refill() {
  const ChunkRead read = ReadChunk();
  if (read.error != 0 || read.count == 0) {
    error_ = read.error;
    finished_ = true;
    return false;
  }
  return true;
}

void LineReader::Keep(const char* from, const char* to) {
  // `kept_` never exceeds the limit, so this cannot wrap. With 65,530 characters kept and 10 more
  // coming, 6 are appended and 4 go to `NoteCut`.
  const std::size_t room = kMaxWholeLineLength - kept_.size();
  const std::size_t taken = std::min(static_cast<std::size_t>(to - from), room);
  kept_.append(from, taken);
  NoteCut(from + taken, to);
}

void LineReader::NoteCut(const char* from, const char* to) {
  if (from == to) return;
  cut_ = true;
  if (!cutText_) cutText_ = std::any_of(from, to, [](char c) { return c != ' ' && c != '\t'; });
}

std::optional<std::size_t> LineReader::LineEndsBeforeTextAfterEnd() {
  if (!endedByCtrlZ_) return std::nullopt;
  std::size_t lineEnds = 0;
  bool afterCarriageReturn = false;
  while (true) {
    if (at_ == end_) {
      // Not `Refill`: a failed read here leaves `error_` alone, so the text already read still
      // counts as ended.
      const ChunkRead read = ReadChunk();
      if (read.error != 0 || read.count == 0) return std::nullopt;
    }
    const char c = *at_++;
    // CR LF LF counts two: the CR, then the second LF.
    const bool lineFeedOfCrLf = afterCarriageReturn && c == line_end::kLineFeed;
    afterCarriageReturn = c == line_end::kCarriageReturn;
    if (c == line_end::kCarriageReturn || (c == line_end::kLineFeed && !lineFeedOfCrLf)) {
      ++lineEnds;
    } else if (c != line_end::kLineFeed && c != ' ' && c != '\t' && c != line_end::kEndOfFile) {
      return lineEnds;
    }
  }
}

LineReader::Result LineReader::NextInGeneral(std::string_view& line) {
  if (finished_) return error_ != 0 ? Result::ReadError : Result::End;
  // Whether the line began in an earlier chunk; its characters so far are in `kept_`.
  bool spanning = false;
  kept_.clear();
  controls_ = false;
  cutText_ = false;
  cut_ = false;
  while (true) {
    if (at_ == end_ && !Refill()) {
      if (error_ != 0) return Result::ReadError;
      if (!spanning) return Result::End;
      line = kept_;
      return Result::Line;
    }
    if (afterCarriageReturn_) {
      afterCarriageReturn_ = false;
      if (*at_ == line_end::kLineFeed) {
        ++at_;
        continue;
      }
    }
    const char* const start = at_;
    const char* const stop = line_end::FindLineEnd(start, end_, controls_);
    if (stop == end_) {
      Keep(start, stop);
      spanning = true;
      at_ = end_;
      continue;
    }
    PassLineEnd(stop);
    if (*stop == line_end::kEndOfFile) {
      finished_ = true;
      endedByCtrlZ_ = true;
      ctrlZStartedLine_ = !spanning && stop == start;
      if (ctrlZStartedLine_) return Result::End;
    }
    if (spanning) {
      Keep(start, stop);
      line = kept_;
    } else {
      const std::size_t length = static_cast<std::size_t>(stop - start);
      if (length > kMaxWholeLineLength) NoteCut(start + kMaxWholeLineLength, stop);
      line = std::string_view(start, std::min(length, kMaxWholeLineLength));
    }
    return Result::Line;
  }
}

}  // namespace dravlo::textfile
