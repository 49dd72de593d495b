// SPDX-License-Identifier: MIT
#include "platform/console.h"

#include <langinfo.h>
#include <unistd.h>

#include <cerrno>
#include <clocale>
#include <cstdlib>
#include <cstring>

#include "platform/io_error.h"
#include "text/codepage.h"

namespace dravlo::platform {
namespace {

constexpr std::size_t kFlushThreshold = 64 * 1024;

}  // namespace

Console::Console(int fd, bool utf8, bool interactive, bool closed)
    : fd_(fd), closed_(closed), utf8_(utf8), interactive_(interactive) {}

Console::~Console() {
  Flush();
}

Console Console::ForStandardOutput(const StandardStreams& streams) {
  return Console(STDOUT_FILENO, LocaleIsUtf8(), isatty(STDOUT_FILENO) == 1, streams.outputClosed);
}

void Console::Write(std::string_view bytes) {
  pending_.append(bytes);
  if (pending_.size() >= kFlushThreshold) Flush();
}

void Console::WriteCodePage(std::string_view codePageText) {
  if (utf8_) {
    text::AppendCodePageAsUtf8(codePageText, pending_);
  } else {
    pending_.append(codePageText);
  }
  if (pending_.size() >= kFlushThreshold) Flush();
}

void Console::LineEnd() {
  pending_.append("\r\n");
  Flush();
}

void Console::Progress(std::string_view bytes) {
  Write(bytes);
  if (interactive_) Flush();
}

void Console::Flush() {
  if (fd_ < 0) {
    captured_.append(pending_);
    pending_.clear();
    return;
  }
  if (closed_ && !pending_.empty()) {
    pending_.clear();
    EndWithIoError(EBADF);
  }
  std::string_view rest = pending_;
  while (!rest.empty()) {
    ssize_t written = write(fd_, rest.data(), rest.size());
    if (written < 0 && errno == EINTR) continue;
    if (written <= 0) {
      int error = written < 0 ? errno : EIO;
      pending_.clear();
      EndWithIoError(error);  // the console itself is lost: report on standard error
    }
    rest.remove_prefix(static_cast<std::size_t>(written));
  }
  pending_.clear();
}

bool LocaleIsUtf8() {
  if (std::setlocale(LC_CTYPE, "") == nullptr) return false;
  const char* codeset = nl_langinfo(CODESET);
  bool utf8 = codeset != nullptr &&
              (std::strcmp(codeset, "UTF-8") == 0 || std::strcmp(codeset, "utf8") == 0);
  std::setlocale(LC_CTYPE, "C");  // nothing else may depend on the locale
  return utf8;
}

}  // namespace dravlo::platform
