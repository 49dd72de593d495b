// SPDX-License-Identifier: MIT
// Where the import's line reader gets the bytes of a text file: a source of chunks, read one
// after the other into the reader's buffer. The reader never asks the operating system itself;
// the run hands it a file, the tests and the benchmark a text in memory or one that fails.
#pragma once

#include <algorithm>
#include <cstddef>
#include <span>
#include <string_view>

namespace dravlo::textfile {

// One read: `count` bytes at the front of the span, 0 at the end of the file; or, when `error`
// is not 0, a failed read with the system's error number (and `count` meaningless).
struct ChunkRead {
  std::size_t count = 0;
  int error = 0;
};

class ChunkSource {
 public:
  virtual ~ChunkSource() = default;
  // Reads at most `into.size()` bytes (at least one unless at the end or failing).
  virtual ChunkRead Read(std::span<char> into) = 0;
  // A source whose bytes are in memory already may lend the next at most `most` of them (none
  // at the end) instead of copying them, valid as long as the source; false when it cannot.
  virtual bool Lend(std::size_t /*most*/, std::string_view& /*chunk*/) { return false; }
};

// A text already in memory, handed out in chunks; it never fails.
class TextChunks final : public ChunkSource {
 public:
  explicit TextChunks(std::string_view text) : rest_(text) {}

  ChunkRead Read(std::span<char> into) override {
    const std::size_t count = std::min(into.size(), rest_.size());
    std::copy_n(rest_.data(), count, into.data());
    rest_.remove_prefix(count);
    return {count, 0};
  }
  bool Lend(std::size_t most, std::string_view& chunk) override {
    chunk = rest_.substr(0, most);
    rest_.remove_prefix(chunk.size());
    return true;
  }

 private:
  std::string_view rest_;
};

}  // namespace dravlo::textfile
