// SPDX-License-Identifier: MIT
// The import run: the lines of a text file stored into the configuration block.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "config/codec.h"
#include "config/record.h"
#include "text/codepage.h"
#include "textfile/chunk_source.h"
#include "textfile/line_reader.h"

namespace dravlo::textfile {

// Everything a line said that the import did not take as written: one per line that warns. Its
// values were stored all the same, exactly as without the warning.
struct LineWarning {
  std::uint64_t line = 0;  // the line's number in the file, from 1, never wrapping
  int keyword = 0;         // the setting it names; 0 for the text after a Ctrl-Z
  // The values not taken as written, the values missing and the words left over (see
  // config::LineCheck).
  config::LineCheck values;
  // The line is longer than the import reads (`limit` characters, its tabs expanded) and the
  // part cut off holds more than blanks and tabs; 0 when not.
  std::size_t cutAt = 0;
  std::uint64_t earlierLine = 0;  // the line that named the same setting before, or 0
  // A Ctrl-Z on this line ended the text, and more than blanks, line ends and Ctrl-Z follow it
  // from this line on (0 when not).
  std::uint64_t unreadFrom = 0;
};

// What the reader reports while it goes through the lines. The counter is the signed 16-bit
// count of lines read so far, comment and empty lines included.
class ImportObserver {
 public:
  virtual ~ImportObserver() = default;
  virtual void LineRead(std::int16_t counter) = 0;
  // A keyword that is not found; `line` as read (at most 255 characters).
  virtual void UnknownKeyword(std::int16_t counter, std::string_view line) = 0;
  // A keyword without a setting (275, 476).
  virtual void FieldlessKeyword(int index) = 0;
  // A setting line stored: the setting it names and its number in the file. This is the one
  // place that decides which setting a line names; only an observer that asks is told.
  virtual bool WantsStored() const { return false; }
  virtual void Stored(int /*keyword*/, std::uint64_t /*lineNumber*/) {}
  // A line that did not go in as written. Only an observer that asks for warnings gets them:
  // the checks cost a little, and a run that shows nothing need not pay for them.
  virtual bool WantsWarnings() const { return false; }
  virtual void Warned(const LineWarning& /*warning*/) {}
  // A line of a UTF-8 text file that has no code-page form, an error like an unknown keyword;
  // `line` as it stands in the file, `lineNumber` its number there (which does not wrap).
  virtual void UnconvertibleLine(std::int16_t counter, std::uint64_t lineNumber,
                                 std::string_view line, const text::Utf8Problem& problem) {
    (void)lineNumber;
    (void)problem;
    UnknownKeyword(counter, line.substr(0, kMaxLineLength));
  }
};

struct ImportResult {
  bool allFound = true;      // no line named a keyword that is not found, or could not be
                             // converted
  int readError = 0;         // the error number of the read that stopped the import, or 0
  std::size_t warnings = 0;  // lines reported as warned (only to an observer that wants them)
};

// Stores every setting line read from `source` into `record`, in order, the later line
// winning, reading `chunkSize` bytes at a time. A read that fails ends the import after the
// lines read before it; the lines stored so far stay stored. `observer` may be null. A UTF-8
// text has its byte-order mark dropped and every line but a comment converted to the code page
// before it is read.
ImportResult ImportLines(config::ConfigRecord& record, ChunkSource& source,
                         ImportObserver* observer, std::size_t chunkSize = kDefaultChunkSize,
                         text::TextEncoding encoding = text::TextEncoding::CodePage865);

// The same for a text in memory. Returns whether every keyword was found.
bool ImportText(config::ConfigRecord& record, std::string_view text, ImportObserver* observer);

}  // namespace dravlo::textfile
