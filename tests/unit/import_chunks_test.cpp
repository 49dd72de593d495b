// SPDX-License-Identifier: MIT
// The import read in chunks of any size stores and reports exactly what it does when the whole
// text is read at once, over generated configurations' texts with every kind of line end; and a
// text whose line ends were turned into LF, or LF CR, imports as its CR LF original.
#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "config/record.h"
#include "platform/clock.h"
#include "support/generators.h"
#include "textfile/chunk_source.h"
#include "textfile/export.h"
#include "textfile/import.h"

namespace dravlo::textfile {
namespace {

using testing::ConfigGenerator;

constexpr platform::Date kExportDate{2, 12, 2026};

class Log final : public ImportObserver {
 public:
  void LineRead(std::int16_t counter) override {
    entries.push_back("read " + std::to_string(counter));
  }
  void UnknownKeyword(std::int16_t counter, std::string_view line) override {
    entries.push_back("unknown " + std::to_string(counter) + " " + std::string(line));
  }
  void FieldlessKeyword(int index) override {
    entries.push_back("fieldless " + std::to_string(index));
  }

  std::vector<std::string> entries;
};

struct Imported {
  config::ConfigRecord record;
  Log log;
  bool allFound = false;
};

Imported ImportInChunks(const config::ConfigRecord& start, std::string_view text,
                        std::size_t chunkSize) {
  Imported imported{start, {}, false};
  TextChunks source(text);
  const ImportResult result = ImportLines(imported.record, source, &imported.log, chunkSize);
  EXPECT_EQ(result.readError, 0);
  imported.allFound = result.allFound;
  return imported;
}

// Each CR LF of `text` replaced by `lineEnd`.
std::string WithLineEnds(std::string_view text, std::string_view lineEnd) {
  std::string out;
  for (std::size_t at = 0; at < text.size(); ++at) {
    if (text[at] == '\r' && at + 1 < text.size() && text[at + 1] == '\n') {
      out.append(lineEnd);
      ++at;
    } else {
      out.push_back(text[at]);
    }
  }
  return out;
}

// `text` with its line ends drawn from CR LF, CR, LF and LF CR, a few blanks and tabs put into
// lines and, now and then, a Ctrl-Z somewhere in the last quarter.
std::string Scrambled(std::string_view text, std::uint64_t seed) {
  std::mt19937_64 random(seed);
  static constexpr std::string_view kEnds[] = {"\r\n", "\r", "\n", "\n\r"};
  std::string out = WithLineEnds(text, "\r\n");
  std::string scrambled;
  for (std::size_t at = 0; at < out.size(); ++at) {
    if (out[at] == '\r' && at + 1 < out.size() && out[at + 1] == '\n') {
      scrambled.append(kEnds[random() % 4]);
      ++at;
    } else {
      if (random() % 64 == 0) scrambled.push_back(random() % 2 == 0 ? ' ' : '\t');
      scrambled.push_back(out[at]);
    }
  }
  if (random() % 4 == 0)
    scrambled.insert(scrambled.size() - random() % (scrambled.size() / 4 + 1), 1, '\x1A');
  return scrambled;
}

TEST(ImportInChunks, EveryChunkSizeReadsAsTheWholeText) {
  for (std::uint64_t seed = 1; seed <= 40; ++seed) {
    ConfigGenerator generator(seed);
    const config::ConfigRecord original = seed % 2 == 0 ? generator.Clean() : generator.Wild();
    const std::string text =
        Scrambled(ExportText(original, "CORVANE.CFG", "CONFIG.TXT", kExportDate), seed);
    const Imported whole = ImportInChunks(original, text, text.size());
    for (std::size_t chunkSize : {1, 2, 3, 7, 64, 509, 4096}) {
      SCOPED_TRACE("seed " + std::to_string(seed) + ", chunks of " + std::to_string(chunkSize));
      const Imported streamed = ImportInChunks(original, text, chunkSize);
      EXPECT_EQ(streamed.log.entries, whole.log.entries);
      EXPECT_EQ(streamed.allFound, whole.allFound);
      EXPECT_TRUE(streamed.record == whole.record);
    }
  }
}

TEST(ImportInChunks, OtherLineEndsImportAsCrLf) {
  for (std::uint64_t seed = 100; seed < 120; ++seed) {
    const config::ConfigRecord original = ConfigGenerator(seed).Clean();
    const std::string text = ExportText(original, "CORVANE.CFG", "CONFIG.TXT", kExportDate);
    // Imported into a block of other values, so that a line that is not read shows.
    const config::ConfigRecord other = ConfigGenerator(seed + 1000).Clean();
    const Imported crLf = ImportInChunks(other, text, 4096);
    ASSERT_TRUE(crLf.allFound);
    ASSERT_TRUE(crLf.record != other);
    for (std::string_view lineEnd : {"\n", "\r", "\n\r"}) {
      SCOPED_TRACE("seed " + std::to_string(seed) + ", line end of " +
                   std::to_string(lineEnd.size()) + " characters starting with " +
                   std::to_string(static_cast<int>(lineEnd.front())));
      const Imported imported = ImportInChunks(other, WithLineEnds(text, lineEnd), 4096);
      EXPECT_TRUE(imported.allFound);
      if (auto offset = testing::FirstDifference(crLf.record, imported.record))
        ADD_FAILURE() << "byte " << *offset << " differs";
    }
  }
}

}  // namespace
}  // namespace dravlo::textfile
