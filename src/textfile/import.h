// SPDX-License-Identifier: MIT
// The import run: the lines of a text file stored into the configuration block.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

#include "config/record.h"
#include "textfile/chunk_source.h"
#include "textfile/line_reader.h"

namespace dravlo::textfile {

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
};

struct ImportResult {
  bool allFound = true;  // no line named a keyword that is not found
  int readError = 0;     // the error number of the read that stopped the import, or 0
};

// Stores every setting line read from `source` into `record`, in order, the later line
// winning, reading `chunkSize` bytes at a time. A read that fails ends the import after the
// lines read before it; the lines stored so far stay stored. `observer` may be null.
ImportResult ImportLines(config::ConfigRecord& record, ChunkSource& source,
                         ImportObserver* observer, std::size_t chunkSize = kDefaultChunkSize);

// The same for a text in memory. Returns whether every keyword was found.
bool ImportText(config::ConfigRecord& record, std::string_view text, ImportObserver* observer);

}  // namespace dravlo::textfile
