// SPDX-License-Identifier: MIT
// The export run: the configuration block to the text file.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "config/record.h"
#include "platform/clock.h"
#include "textfile/edit_lines.h"

namespace dravlo::textfile {

// The whole text file for `record`: the head (naming both files and the date), the 25
// sections, and the closing empty line.
std::string ExportText(const config::ConfigRecord& record, std::string_view configName,
                       std::string_view textName, const platform::Date& date);

// The settings whose export line differs between `before` and `after`, in export order, with
// both lines.
std::vector<SettingChange> SettingChanges(const config::ConfigRecord& before,
                                          const config::ConfigRecord& after);

}  // namespace dravlo::textfile
