// SPDX-License-Identifier: MIT
#include "textfile/line_reader.h"

#include <algorithm>
#include <bit>
#include <cstdint>

#ifdef __SSE2__
#include <emmintrin.h>
#endif

#include "text/eight_bytes.h"

namespace dravlo::textfile {
namespace {

constexpr char kCarriageReturn = '\r';
constexpr char kLineFeed = '\n';
constexpr char kEndOfFile = '\x1A';

bool IsLineEndOrEndOfFile(char c) {
  return c == kCarriageReturn || c == kLineFeed || c == kEndOfFile;
}

// The first CR, LF or Ctrl-Z in [from, to), or `to`; eight characters at a time. One test
// passes over nearly every eight characters of a line: the three codes are all below 27.
// `controls` is set when a character below 27 other than these comes before it (a tab).
const char* FindLineEnd(const char* from, const char* to, bool& controls) {
  namespace eight = text::eight;
#ifdef __SSE2__
  // Sixteen at a time where the processor has the vector instructions every x86-64 has: one
  // compare (as signed bytes, so that the characters from 128 on count as above 26) tells
  // whether any of sixteen is a control code, and only then are the three located.
  const __m128i highest = _mm_set1_epi8(kEndOfFile);
  for (; to - from >= 16; from += 16) {
    const __m128i chunk = _mm_loadu_si128(reinterpret_cast<const __m128i*>(from));
    const __m128i below =
        _mm_andnot_si128(_mm_cmpgt_epi8(chunk, highest), _mm_cmpgt_epi8(chunk, _mm_set1_epi8(-1)));
    const auto belowMask = static_cast<unsigned>(_mm_movemask_epi8(below));
    if (belowMask == 0) continue;
    const __m128i marks =
        _mm_or_si128(_mm_or_si128(_mm_cmpeq_epi8(chunk, _mm_set1_epi8(kCarriageReturn)),
                                  _mm_cmpeq_epi8(chunk, _mm_set1_epi8(kLineFeed))),
                     _mm_cmpeq_epi8(chunk, highest));
    const auto markMask = static_cast<unsigned>(_mm_movemask_epi8(marks));
    const unsigned before = markMask == 0 ? 0xFFFFu : (markMask & (0 - markMask)) - 1;
    if ((belowMask & before) != 0) controls = true;
    if (markMask != 0) return from + std::countr_zero(markMask);
  }
#endif
  for (; to - from >= 8; from += 8) {
    const std::uint64_t word = eight::Load(from);
    if (!eight::AnyBelow(word, kEndOfFile + 1)) continue;
    const std::uint64_t marks = eight::BytesEqual(word, kCarriageReturn) |
                                eight::BytesEqual(word, kLineFeed) |
                                eight::BytesEqual(word, kEndOfFile);
    const std::uint64_t before = marks == 0 ? ~std::uint64_t{0} : (marks & (0 - marks)) - 1;
    if ((eight::BytesBelow(word, kEndOfFile + 1) & before) != 0) controls = true;
    if (marks != 0) return from + eight::FirstMarked(marks);
  }
  for (; from != to; ++from) {
    if (IsLineEndOrEndOfFile(*from)) return from;
    if (static_cast<unsigned char>(*from) <= static_cast<unsigned char>(kEndOfFile))
      controls = true;
  }
  return to;
}

}  // namespace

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
  const std::size_t room = kMaxWholeLineLength - kept_.size();
  const std::size_t taken = std::min(static_cast<std::size_t>(to - from), room);
  kept_.append(from, taken);
  NoteCut(from + taken, to);
}

void LineReader::NoteCut(const char* from, const char* to) {
  if (!cutText_) cutText_ = std::any_of(from, to, [](char c) { return c != ' ' && c != '\t'; });
}

std::optional<std::size_t> LineReader::LineEndsBeforeTextAfterEnd() {
  if (!endedByCtrlZ_) return std::nullopt;
  std::size_t lineEnds = 0;
  bool afterCarriageReturn = false;
  while (true) {
    if (at_ == end_) {
      const ChunkRead read = ReadChunk();
      if (read.error != 0 || read.count == 0) return std::nullopt;
    }
    const char c = *at_++;
    const bool lineFeedOfCrLf = afterCarriageReturn && c == kLineFeed;
    afterCarriageReturn = c == kCarriageReturn;
    if (c == kCarriageReturn || (c == kLineFeed && !lineFeedOfCrLf)) {
      ++lineEnds;
    } else if (c != kLineFeed && c != ' ' && c != '\t' && c != kEndOfFile) {
      return lineEnds;
    }
  }
}

LineReader::Result LineReader::Next(std::string_view& line) {
  if (finished_) return error_ != 0 ? Result::ReadError : Result::End;
  // Whether the line began in an earlier chunk; its characters so far are in `kept_`.
  bool spanning = false;
  kept_.clear();
  controls_ = false;
  cutText_ = false;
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
    const char* const stop = FindLineEnd(start, end_, controls_);
    if (stop == end_) {
      Keep(start, stop);
      spanning = true;
      at_ = end_;
      continue;
    }
    at_ = stop + 1;
    if (*stop == kCarriageReturn) {
      // The LF of a CR LF is mostly in the same chunk; else the next chunk's first character.
      if (at_ == end_) {
        afterCarriageReturn_ = true;
      } else if (*at_ == kLineFeed) {
        ++at_;
      }
    } else if (*stop == kEndOfFile) {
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
