// SPDX-License-Identifier: MIT
// libFuzzer target: see fuzz_utf8_check.h for what every input must satisfy.
#include <cstdio>
#include <cstdlib>

#include "fuzz_utf8_check.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string failure = dravlo::fuzzing::CheckUtf8({data, size});
  if (!failure.empty()) {
    std::fprintf(stderr, "check failed: %s\n", failure.c_str());
    std::abort();
  }
  return 0;
}
