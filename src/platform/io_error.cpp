// SPDX-License-Identifier: MIT
#include "platform/io_error.h"

#include <unistd.h>

#include <cstdlib>
#include <cstring>

#include "platform/signals.h"

namespace dravlo::platform {

std::string IoErrorReport(int error) {
  return "I/O error " + std::to_string(error) + ": " + std::strerror(error);
}

void ReportReason(std::string_view name, int error) {
  std::string line = "dravlo: ";
  line.append(name).append(": ").append(std::strerror(error)).append("\n");
  ssize_t ignored = write(STDERR_FILENO, line.data(), line.size());
  (void)ignored;
}

void ReportLine(std::string_view line) {
  ssize_t ignored = write(STDERR_FILENO, line.data(), line.size());
  (void)ignored;
}

int IoExitCode(int error) {
  return error > 0 && error < 256 ? error : 1;
}

void EndWithIoError(int error) {
  std::string report = "dravlo: " + IoErrorReport(error) + "\n";
  ssize_t ignored = write(STDERR_FILENO, report.data(), report.size());
  (void)ignored;
  RemoveTemporaryFiles();  // nothing half-made is left beside the file it was to replace
  std::_Exit(IoExitCode(error));
}

}  // namespace dravlo::platform
