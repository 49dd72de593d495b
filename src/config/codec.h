// SPDX-License-Identifier: MIT
// The one place that interprets setting descriptions: the value text of a row's line as the
// export writes it, and the storing of a line's value as the import reads it.
#pragma once

#include <string>
#include <string_view>

#include "config/layout.h"
#include "config/record.h"

namespace dravlo::config {

// Appends the value text of element `element` (from 0) of `row`.
void AppendValueText(const ConfigRecord& record, const Row& row, int element, std::string& out);

// Stores element `element` of `row` from `rest`, the line with its keyword deleted (blanks
// before and after the keyword kept, tabs already expanded).
void StoreValue(ConfigRecord& record, const Row& row, int element, std::string_view rest);

}  // namespace dravlo::config
