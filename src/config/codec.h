// SPDX-License-Identifier: MIT
// The one place that interprets setting descriptions: the value text of a row's line as the
// export writes it, the storing of a line's value as the import reads it, and the check of what
// a stored line would give back. Every value rule lives in the kinds (config/kinds/).
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "config/layout.h"
#include "config/record.h"
#include "config/value_text.h"  // PutValueText: the value text written straight into room

namespace dravlo::config {

// Appends the value text of element `element` (from 0) of `row`.
void AppendValueText(const ConfigRecord& record, const Row& row, int element, std::string& out);

// Appends the value text as AppendValueText does, and returns whether that text, as the rest of
// its line after the keyword's column of blanks, certainly comes back as written: read by
// StoreValue into any block, the element is written back as the same text. True only when the
// import is sure to hand each value exactly its word (one word of characters above the blank,
// shorter than a word's limit; no `$` that the row deletes; on a line read to its end, no blank
// before and no control character) and each kind's row says its value comes back. False asks for
// the read and the write to be tried. Neither the line's length limit nor the keyword is looked
// at here.
bool AppendValueTextComesBack(const ConfigRecord& record, const Row& row, int element,
                              std::string& out);

// Appends the text of token `token` (from 0) of element `element` as its line writes it.
void AppendTokenText(const ConfigRecord& record, const Row& row, int element, std::size_t token,
                     std::string& out);

// What storing a line found.
struct Stored {
  // Every value taken cleanly, with nothing left over and nothing missing: the line needs no
  // check.
  bool clean = true;
  // A record line gave no word for a value for which the export of the element, as it stood
  // before the line was stored, writes one (a number, a flag, `_` for an empty text of a form
  // that is never empty, a text that is not): the line has fewer words than that export, and
  // the value is lost. The export ends a line whose last value it writes as nothing (an empty
  // text) with the blank before that value: a line that ends in a blank after a word so gives
  // the value after that word as nothing, and has left it out only where the value it stores is
  // written as something else.
  bool wordsMissing = false;
};

// Stores element `element` of `row` from `rest`, the line with its keyword deleted (blanks
// before and after the keyword kept, tabs already expanded).
Stored StoreValue(ConfigRecord& record, const Row& row, int element, std::string_view rest);

// A value of a line that the setting did not take as written.
struct ValueIssue {
  std::size_t token = 0;  // from 1 in a multi-value line, 0 on a line of one value
  std::string given;      // the word as the line holds it
  std::string stored;     // the stored value, written back as the export writes it
  bool quoted = false;    // a text or a letter, shown in quotes
};

// What a stored line gives back, compared with what it said.
struct LineCheck {
  std::vector<ValueIssue> values;
  std::size_t tokens = 0;  // the values the setting reads
  // The values left out at the end of a line that gave fewer words than the export of the
  // element before it (Stored::wordsMissing); 0 when it did not.
  std::size_t missing = 0;
  std::string extra;  // the words after the last value the setting reads

  bool Clean() const { return values.empty() && missing == 0 && extra.empty(); }
};

// Writes element `element` of `row` back from `record` (where `rest` was just stored) and
// compares each value with the word of `rest` it came from, by its kind's rule; `wordsMissing` as
// StoreValue found it.
LineCheck CheckValue(const ConfigRecord& record, const Row& row, int element, std::string_view rest,
                     bool wordsMissing);

}  // namespace dravlo::config
