// SPDX-License-Identifier: MIT
// libFuzzer target: see fuzz_dry_run_check.h for what every input must satisfy.
#include <cstdio>
#include <cstdlib>

#include "fuzz_dry_run_check.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static dravlo::fuzzing::DryRunChecker checker;
  const std::string failure = checker.Check({data, size});
  if (!failure.empty()) {
    std::fprintf(stderr, "check failed: %s\n", failure.c_str());
    std::abort();
  }
  return 0;
}
