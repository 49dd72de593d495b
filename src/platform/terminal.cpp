// SPDX-License-Identifier: MIT
#include "platform/terminal.h"

#include <span>

#include "platform/file_handle.h"

namespace dravlo::platform {

// Puts the question to /dev/tty and gathers the reply in chunks of up to 256 bytes until a
// newline, dropping carriage returns. Input that ends earlier gives false, though `answer` may
// already hold part of a line. `TerminalAvailable` tries the same open without asking.
bool AskOnTerminal(std::string_view question, std::string& answer) {
  answer.clear();
  FileHandle terminal;
  if (terminal.Open("/dev/tty", Access::ReadWrite, FileHandle::Kind::Stream)) return false;
  const std::span<const std::uint8_t> bytes(reinterpret_cast<const std::uint8_t*>(question.data()),
                                            question.size());
  if (terminal.Write(bytes)) return false;
  char chunk[256];
  while (true) {
    std::size_t count = 0;
    if (terminal.ReadSome(chunk, count) || count == 0) return false;
    for (std::size_t i = 0; i < count; ++i) {
      if (chunk[i] == '\n') return true;
      if (chunk[i] != '\r') answer.push_back(chunk[i]);
    }
  }
}

bool TerminalAvailable() {
  FileHandle terminal;
  // A `SysError` is true on failure, hence the negation.
  return !terminal.Open("/dev/tty", Access::ReadWrite, FileHandle::Kind::Stream);
}

}  // namespace dravlo::platform
