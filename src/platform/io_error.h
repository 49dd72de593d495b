// SPDX-License-Identifier: MIT
// The end of a run by an I/O error that no step tests for.
#pragma once

#include <string>
#include <string_view>

namespace dravlo::platform {

// "I/O error N: text" for the error number N.
std::string IoErrorReport(int error);

// The system's text for the error number N.
std::string ErrorText(int error);

// Writes "dravlo: NAME: reason" (the system's text for the error) to standard error: why an
// operating-system step about the file NAME failed.
void ReportReason(std::string_view name, int error);

// Writes `line` (ended by its own line feed) to standard error as it is.
void ReportLine(std::string_view line);

// The exit code for the error number N.
int IoExitCode(int error);

}  // namespace dravlo::platform
