// SPDX-License-Identifier: MIT
// The rest of a setting line as the import reads it: what follows its keyword, every tab as
// eight blanks, cut where the line with its tabs expanded reaches 255 characters (a record read
// from the whole line is not cut there); and whether that cut dropped more than blanks and tabs.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace dravlo::textfile {

// The line after its first word `keyword` (a view into it), with every tab as eight blanks
// and cut where the whole line with its tabs expanded reaches 255 characters, unless `whole`.
// The blanks before the keyword and the keyword itself are left out: nothing that reads the
// rest of a line (its words, or its text with leading blanks removed) can see them. A keyword
// that was found holds no tab, so only what stands before it and after it needs expanding;
// nothing does when the reader saw no tab in the line (`mayHoldTab` false). The result is a
// view into `line` or into `buffer`.
std::string_view RestOf(std::string_view line, std::string_view keyword, bool whole,
                        bool mayHoldTab, std::string& buffer);

// The length at which the import cut the line `physical` (as read, up to 65,536 characters),
// when the part cut off holds more than blanks and tabs; else 0. `cutText`, `mayHoldTab`: what
// the line reader said of the line.
std::size_t CutAt(std::string_view physical, std::string_view keyword, bool whole, bool cutText,
                  bool mayHoldTab);

}  // namespace dravlo::textfile
