// SPDX-License-Identifier: MIT
// The export run: the configuration block to the text file.
#pragma once

#include <string>
#include <string_view>

#include "config/record.h"
#include "platform/clock.h"

namespace dravlo::textfile {

// The whole text file for `record`: the head (naming both files and the date), the 25
// sections, and the closing empty line.
std::string ExportText(const config::ConfigRecord& record, std::string_view configName,
                       std::string_view textName, const platform::Date& date);

}  // namespace dravlo::textfile
