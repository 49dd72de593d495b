// The import run: the lines of a text file stored into the configuration block.
#pragma once

#include <cstdint>
#include <string_view>

#include "config/record.h"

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

// Stores every setting line of `text` into `record`, in order, the later line winning. Returns
// whether every keyword was found. `observer` may be null.
bool ImportText(config::ConfigRecord& record, std::string_view text, ImportObserver* observer);

}  // namespace dravlo::textfile
