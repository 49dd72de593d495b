// SPDX-License-Identifier: MIT
// The bundled sample configuration (examples/CORVANE.CFG) as a block, for the unit tests that
// run their properties over it.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "config/container.h"
#include "config/record.h"
#include "support/config_builder.h"

namespace dravlo::testing {

inline config::ConfigRecord SampleRecord() {
  const std::string bytes = ReadFileBytes(DRAVLO_SOURCE_DIR "/examples/CORVANE.CFG");
  config::ConfigRecord record;
  EXPECT_EQ(bytes.size(), config::kConfigSize);
  std::copy_n(bytes.begin(), std::min(bytes.size(), config::kConfigSize), record.Bytes().begin());
  return record;
}

}  // namespace dravlo::testing
