// SPDX-License-Identifier: MIT
// The export run: the configuration block to the text file.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "config/layout.h"
#include "config/record.h"
#include "platform/clock.h"
#include "textfile/edit_lines.h"

namespace dravlo::textfile {

// The lines of the head, before the first section's heading, and of each heading.
inline constexpr std::uint64_t kHeadLines = 20;
inline constexpr std::uint64_t kHeadingLines = 3;

// The whole text file for `record`: the head (naming both files and the date), the 25
// sections, and the closing empty line.
std::string ExportText(const config::ConfigRecord& record, std::string_view configName,
                       std::string_view textName, const platform::Date& date);

// A setting line of the export that is not certain to come back as written, for the export's
// check (textfile/export_check) to import and write back.
struct LineToCheck {
  const config::Row* row;
  int element;
  std::uint64_t number;  // the line's number in the text, from 1
};

// The same text, and in `toCheck` the setting lines that are not certain to come back.
std::string ExportText(const config::ConfigRecord& record, std::string_view configName,
                       std::string_view textName, const platform::Date& date,
                       std::vector<LineToCheck>& toCheck);

// What makes a setting changed: its export line differs, or any byte of its fields differs (a
// change its line need not show, such as the unused end of a text).
enum class ChangedBy { Line, Bytes };

// The settings changed between `before` and `after`, in export order, with both lines.
std::vector<SettingChange> SettingChanges(const config::ConfigRecord& before,
                                          const config::ConfigRecord& after,
                                          ChangedBy by = ChangedBy::Line);

}  // namespace dravlo::textfile
