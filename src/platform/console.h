// SPDX-License-Identifier: MIT
// The console: every message goes to standard output, every line end is CR LF.
//
// Output is gathered and written out at each line end (and as it comes when the console is a
// terminal, so the import's counter moves). A write that fails is kept as the console's failure
// (its errno), and everything after it is dropped: the run sees the failure at its next step
// that would touch a file, and stops there as an I/O error (removing what it made), the
// error's number becoming the exit code.
#pragma once

#include <cstring>
#include <memory>
#include <string>
#include <string_view>

#include "platform/standard_streams.h"

namespace dravlo::platform {

class Console {
 public:
  // `fd` < 0 keeps everything in `Captured()` (for tests); `utf8` converts code-page text;
  // `closed`: every write fails as on a closed descriptor.
  Console(int fd, bool utf8, bool interactive, bool closed = false);
  ~Console();
  Console(const Console&) = delete;
  Console& operator=(const Console&) = delete;

  // Standard output, UTF-8 as `utf8` says (EnvironmentIsUtf8, asked once for both), interactive
  // when a terminal. A standard output that was closed when the run started fails as a closed
  // one (EBADF), though /dev/null now stands in its place.
  static Console ForStandardOutput(const StandardStreams& streams, bool utf8);
  // Standard error the same way: the console of an export whose text goes to standard output.
  static Console ForStandardError(const StandardStreams& streams, bool utf8);

  void Write(std::string_view bytes);  // bytes as they are (names, messages)
  // Code page 865 text (the banner, and every text from a file): as UTF-8 glyphs on a UTF-8
  // console, in caret notation on any other terminal, as it is to a file or a pipe.
  void WriteCodePage(std::string_view text);
  void LineEnd();  // CR LF, then flush
  // CR LF of a line that the next follows at once (nothing waits between them): on a terminal
  // it goes out with that line, in one write (every write wakes the terminal); elsewhere as
  // LineEnd.
  void LineEndFollowed();
  // Whole lines (bytes as they are, each ended by CR LF) that the next line follows at once: on
  // a terminal they go out with it, elsewhere at once.
  void WriteLinesFollowed(std::string_view lines);
  void Progress(std::string_view bytes);  // shown at once on a terminal
  // A counter that each call replaces on the screen (the import's, moved back over by
  // backspaces). To a pipe or a file every one is written, in blocks like every other byte. On a
  // terminal only the latest is drawn, every 50 ms from the first one, and always before
  // anything else is written after it, so the screen ends with the final count.
  // Inline: the import calls it for every line. The counters gather in a small block of their
  // own (all of one size), which goes to the pending bytes when it is full and before any other
  // byte; on a terminal only its last counter does, and only the clock is asked per counter.
  void Counter(std::string_view bytes) {
    if (bytes.size() == counterSize_ && countersLeft_ != 0) {
      std::memcpy(counterEnd_, bytes.data(), bytes.size());
      counterEnd_ += bytes.size();
      --countersLeft_;
      if (interactive_) RedrawIfDue();
      return;
    }
    CounterAnew(bytes);
  }
  void Flush();

  static constexpr long kCounterRedrawMilliseconds = 50;

  // The errno of the write that failed; 0 while every write has succeeded.
  int Failure() const { return failure_; }

  bool Utf8() const { return utf8_; }
  bool Interactive() const { return interactive_; }
  // Whether both write to the same file (a terminal, `>log 2>&1`), so that the order of their
  // bytes shows; true where that cannot be told (a console kept in memory, a failing fstat).
  bool SharesFileWith(const Console& other) const;
  // Whether nothing has been written yet or the last thing written ended a line.
  bool AtLineStart() const { return atLineStart_; }
  const std::string& Captured() const { return captured_; }

 private:
  int fd_;
  bool closed_ = false;
  bool utf8_;
  bool interactive_;
  bool atLineStart_ = true;
  int failure_ = 0;
  std::string pending_;  // reserved at the first byte: a console that writes nothing costs nothing
  std::string captured_;
  long long counterDrawn_;  // when a counter was last drawn, in milliseconds (a coarse clock);
                            // -1 before the first counter
  // Counters not yet among the pending bytes: the block, where the next one goes, the size of
  // each and how many more fit (0 whenever a counter must take the general way: at the first,
  // after a failure, after any other byte, when the block is full or the size changes).
  std::unique_ptr<char[]> counterBlock_;
  std::size_t counterCapacity_ = 0;
  char* counterEnd_ = nullptr;  // null: the block holds none
  std::size_t counterSize_ = 0;
  std::size_t countersLeft_ = 0;

  void CounterAnew(std::string_view bytes);
  // The counter's pending bytes and the line end after them, not yet written.
  void AppendLineEnd();
  void StartCounterBlock(std::string_view bytes);
  void RedrawIfDue();
  void Reserve() {
    if (pending_.capacity() < kFirstReserve) pending_.reserve(kFirstReserve);
  }
  // The counters of the block among the pending bytes: all of them, or on a terminal the latest.
  void DrawCounter() {
    if (counterEnd_ == nullptr) return;
    Reserve();
    pending_.append(interactive_ ? counterEnd_ - counterSize_ : counterBlock_.get(), counterEnd_);
    counterEnd_ = nullptr;
    countersLeft_ = 0;
  }

  static constexpr std::size_t kFirstReserve = 8 * 1024;
  static constexpr std::size_t kCounterBlock = 512;
};

// Whether a locale name (`language_TERRITORY.charset@modifier`) names the UTF-8 character set:
// `UTF-8` or `utf8` in any case.
bool NamesUtf8(std::string_view locale);

// Whether the console's character set is UTF-8: the first of LC_ALL, LC_CTYPE and LANG that is
// set and not empty names it. Only the name counts, the locale is never loaded (which costs a
// dozen system calls at every start): a UTF-8 locale that is not installed is still what the
// terminal shows.
bool EnvironmentIsUtf8();

}  // namespace dravlo::platform
