// SPDX-License-Identifier: MIT
#include "platform/console.h"

#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <initializer_list>

#include "text/codepage.h"

namespace dravlo::platform {
namespace {

constexpr std::size_t kFlushThreshold = 64 * 1024;

// A clock of a few milliseconds' resolution that costs no system call.
long long CoarseMilliseconds() {
  timespec now{};
  clock_gettime(CLOCK_MONOTONIC_COARSE, &now);
  return static_cast<long long>(now.tv_sec) * 1000 + now.tv_nsec / 1000000;
}

}  // namespace

Console::Console(int fd, bool utf8, bool interactive, bool closed)
    : fd_(fd), closed_(closed), utf8_(utf8), interactive_(interactive), counterDrawn_(-1) {}

Console::~Console() {
  Flush();
}

Console Console::ForStandardOutput(const StandardStreams& streams, bool utf8) {
  return Console(STDOUT_FILENO, utf8, isatty(STDOUT_FILENO) == 1, streams.outputClosed);
}

Console Console::ForStandardError(const StandardStreams& streams, bool utf8) {
  return Console(STDERR_FILENO, utf8, isatty(STDERR_FILENO) == 1, streams.errorClosed);
}

void Console::Write(std::string_view bytes) {
  if (failure_ != 0) return;
  DrawCounter();
  if (!bytes.empty()) atLineStart_ = bytes.back() == '\n';
  Reserve();
  pending_.append(bytes);
  if (pending_.size() >= kFlushThreshold) Flush();
}

void Console::WriteCodePage(std::string_view codePageText) {
  if (failure_ != 0) return;
  DrawCounter();
  if (!codePageText.empty()) atLineStart_ = codePageText.back() == '\n';
  Reserve();
  // Text from a file never controls a terminal: one routine decides how it is shown.
  text::AppendShown(codePageText,
                    utf8_          ? text::ShownAs::Glyphs
                    : interactive_ ? text::ShownAs::Caret
                                   : text::ShownAs::Bytes,
                    pending_);
  if (pending_.size() >= kFlushThreshold) Flush();
}

void Console::AppendLineEnd() {
  DrawCounter();
  atLineStart_ = true;
  Reserve();
  pending_.append("\r\n");
}

void Console::LineEnd() {
  AppendLineEnd();
  Flush();
}

void Console::LineEndFollowed() {
  AppendLineEnd();
  if (!interactive_) Flush();
}

void Console::WriteLinesFollowed(std::string_view lines) {
  Write(lines);
  if (!interactive_) Flush();
}

void Console::Progress(std::string_view bytes) {
  Write(bytes);
  if (interactive_) Flush();
}

void Console::CounterAnew(std::string_view bytes) {
  if (failure_ != 0) return;
  if (bytes.empty()) {
    // Nothing replaces the latest on a terminal; elsewhere there is nothing to add.
    if (interactive_) {
      counterEnd_ = nullptr;
      countersLeft_ = 0;
    }
  } else {
    atLineStart_ = false;
    if (!interactive_) {
      // The block so far goes first, then this one starts the next.
      DrawCounter();
      if (pending_.size() >= kFlushThreshold) Flush();
      if (failure_ != 0) return;
    }
    // On a terminal the counters in the block are older than this one: it takes their place.
    StartCounterBlock(bytes);
  }
  if (interactive_) RedrawIfDue();
}

void Console::StartCounterBlock(std::string_view bytes) {
  if (counterCapacity_ < bytes.size()) {
    counterCapacity_ = std::max(kCounterBlock, bytes.size());
    counterBlock_ = std::make_unique_for_overwrite<char[]>(counterCapacity_);
  }
  std::memcpy(counterBlock_.get(), bytes.data(), bytes.size());
  counterEnd_ = counterBlock_.get() + bytes.size();
  counterSize_ = bytes.size();
  countersLeft_ = counterCapacity_ / bytes.size() - 1;
}

void Console::RedrawIfDue() {
  const long long now = CoarseMilliseconds();
  // The first one starts the clock: a run shorter than that shows only its final count.
  if (counterDrawn_ < 0) counterDrawn_ = now;
  if (now - counterDrawn_ < kCounterRedrawMilliseconds) return;
  counterDrawn_ = now;
  Flush();
}

bool Console::SharesFileWith(const Console& other) const {
  if (fd_ < 0 || other.fd_ < 0 || fd_ == other.fd_) return true;
  struct stat mine {};
  struct stat theirs {};
  if (fstat(fd_, &mine) != 0 || fstat(other.fd_, &theirs) != 0) return true;
  if (mine.st_dev != theirs.st_dev || mine.st_ino != theirs.st_ino) return false;
  // The null device keeps nothing, so no order of its bytes can show.
  return !(S_ISCHR(mine.st_mode) && major(mine.st_rdev) == 1 && minor(mine.st_rdev) == 3);
}

void Console::Flush() {
  DrawCounter();
  if (fd_ < 0) {
    captured_.append(pending_);
    pending_.clear();
    return;
  }
  if (failure_ == 0 && closed_ && !pending_.empty()) failure_ = EBADF;
  std::string_view rest = failure_ == 0 ? std::string_view(pending_) : std::string_view();
  while (!rest.empty()) {
    ssize_t written = write(fd_, rest.data(), rest.size());
    if (written < 0 && errno == EINTR) continue;
    if (written <= 0) {
      failure_ = written < 0 ? errno : EIO;  // the console is lost: nothing more is written
      break;
    }
    rest.remove_prefix(static_cast<std::size_t>(written));
  }
  pending_.clear();
}

bool NamesUtf8(std::string_view locale) {
  locale = locale.substr(0, locale.find('@'));  // the modifier comes last
  const std::size_t dot = locale.find('.');
  if (dot == std::string_view::npos) return false;
  std::string charset(locale.substr(dot + 1));
  for (char& c : charset)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  return charset == "utf-8" || charset == "utf8";
}

bool EnvironmentIsUtf8() {
  for (const char* variable : {"LC_ALL", "LC_CTYPE", "LANG"}) {
    const char* value = std::getenv(variable);
    if (value != nullptr && *value != '\0') return NamesUtf8(value);
  }
  return false;
}

}  // namespace dravlo::platform
