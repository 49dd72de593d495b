// SPDX-License-Identifier: MIT
// Cuts a text file into lines as it streams in, in chunks of a fixed size, so that its memory
// does not depend on the file: a line ends at CR, an LF directly after the CR belonging to the
// line end, or at an LF that follows no CR (so LF CR is two line ends); Ctrl-Z ends the file
// wherever it stands (nothing after it is read, not even the next chunk); the last line needs
// no line end. Of a line only its first 65,536 characters are kept, the rest up to its line end
// is skipped: enough for `Line` (the first 255) and for the records read from the whole line.
#pragma once

#include <cstddef>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "textfile/chunk_source.h"
#include "textfile/line_end.h"

namespace dravlo::textfile {

inline constexpr std::size_t kMaxLineLength = 255;
inline constexpr std::size_t kMaxWholeLineLength = 65536;
inline constexpr std::size_t kDefaultChunkSize = 64 * 1024;

class LineReader {
 public:
  enum class Result { Line, End, ReadError };

  // `chunkSize` (at least 1) is the most the reader asks of `source` at once.
  explicit LineReader(ChunkSource& source, std::size_t chunkSize = kDefaultChunkSize);

  // The next line, at most its first 65,536 characters, valid until the next call. After the
  // end or a read error every further call gives the same.
  Result Next(std::string_view& line);
  // Whether the last line may hold a tab: false when no character of it is below 27, so that
  // nothing has to look for one.
  bool MayHoldTab() const { return controls_; }
  // Whether the part of the last line beyond its first 65,536 characters, which is skipped,
  // held more than blanks and tabs.
  bool CutText() const { return cutText_; }
  // Whether the last line was longer than is kept, so that it ends where it was cut off.
  bool Cut() const { return cut_; }
  // The error number of the read that failed.
  int Error() const { return error_; }

  // After the end: whether a Ctrl-Z ended the text, and whether it stood at the start of a line
  // (else on the last line given).
  bool EndedByCtrlZ() const { return endedByCtrlZ_; }
  bool CtrlZStartedLine() const { return ctrlZStartedLine_; }
  // After a Ctrl-Z: looks on past it, up to the first character that is not a blank, tab, line
  // end or Ctrl-Z, and gives how many line ends come before it; nothing when only such
  // characters follow (or a read fails). Reads no further than that character.
  std::optional<std::size_t> LineEndsBeforeTextAfterEnd();

 private:
  // Next for any line: across chunks, cut, ended by Ctrl-Z or by the end of the text.
  [[gnu::noinline]] Result NextInGeneral(std::string_view& line);
  // Moves past the line end at `stop` (CR, LF, CR LF, or Ctrl-Z), noting a CR at the chunk's end.
  void PassLineEnd(const char* stop);
  // The next chunk, lent by the source or read into the buffer (made at the first read).
  ChunkRead ReadChunk();
  bool Refill();
  void Keep(const char* from, const char* to);
  void NoteCut(const char* from, const char* to);

  ChunkSource& source_;
  std::size_t chunkSize_;
  std::unique_ptr<char[]> buffer_;  // for a source that does not lend its bytes
  const char* at_ = nullptr;        // the unread part of the buffer
  const char* end_ = nullptr;
  std::string kept_;                  // a line that runs over a chunk boundary, cut to 65,536
  bool afterCarriageReturn_ = false;  // an LF next belongs to the line end just read
  bool controls_ = false;             // the line holds a character below 27 (not its end)
  bool finished_ = false;             // the end of the file or a Ctrl-Z was reached
  bool endedByCtrlZ_ = false;
  bool ctrlZStartedLine_ = false;
  bool cutText_ = false;  // the skipped part of the line held more than blanks and tabs
  bool cut_ = false;      // the line was longer than is kept
  int error_ = 0;
};

inline void LineReader::PassLineEnd(const char* stop) {
  at_ = stop + 1;
  if (*stop != line_end::kCarriageReturn) return;
  // The LF of a CR LF is mostly in the same chunk; else the next chunk's first character.
  if (at_ == end_) {
    afterCarriageReturn_ = true;
  } else if (*at_ == line_end::kLineFeed) {
    ++at_;
  }
}

// Inline: the import asks it for every line.
inline LineReader::Result LineReader::Next(std::string_view& line) {
  using namespace line_end;
  // The usual line: all of it in the chunk, ended by CR, LF or CR LF, not longer than is kept.
  // Everything else (the end of a chunk, a Ctrl-Z, a line to cut, the LF of a CR LF split
  // between chunks, the end) takes the general way, which finds the same line end again.
  if (!finished_ && !afterCarriageReturn_ && at_ != end_) {
    bool controls = false;
    const char* const start = at_;
    const char* const stop = FindLineEnd(start, end_, controls);
    const auto length = static_cast<std::size_t>(stop - start);
    if (stop != end_ && *stop != kEndOfFile && length <= kMaxWholeLineLength) {
      controls_ = controls;
      cutText_ = false;
      cut_ = false;
      PassLineEnd(stop);
      line = std::string_view(start, length);
      return Result::Line;
    }
  }
  return NextInGeneral(line);
}

}  // namespace dravlo::textfile
