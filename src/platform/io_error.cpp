// SPDX-License-Identifier: MIT
#include "platform/io_error.h"

#include <unistd.h>

#include <cstdlib>
#include <cstring>

namespace dravlo::platform {

std::string ErrorText(int error) {
  return std::strerror(error);
}

std::string IoErrorReport(int error) {
  return "I/O error " + std::to_string(error) + ": " + std::strerror(error);
}

void ReportReason(std::string_view name, int error) {
  std::string line = "dravlo: ";
  line.append(name).append(": ").append(std::strerror(error)).append("\n");
  // The whole line goes out in one unbuffered call; a failed or short write is neither retried nor
  // reported.
  ssize_t ignored = write(STDERR_FILENO, line.data(), line.size());
  (void)ignored;
}

void ReportLine(std::string_view line) {
  ssize_t ignored = write(STDERR_FILENO, line.data(), line.size());
  (void)ignored;
}

int IoExitCode(int error) {
  // A parent sees only the low eight bits of an exit status, so 256 would read as success: 28
  // stays 28, while 0, negatives and 256 upwards give 1.
  return error > 0 && error < 256 ? error : 1;
}

}  // namespace dravlo::platform
