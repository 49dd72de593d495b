// SPDX-License-Identifier: MIT
// The streaming line reader: where lines end, what Ctrl-Z ends, how much of a long line is
// kept, and that the chunks a text comes in change nothing, not even a failing read's place.
#include "textfile/line_reader.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <random>
#include <string>
#include <string_view>
#include <vector>

#include "textfile/chunk_source.h"

namespace dravlo::textfile {
namespace {

using namespace std::string_literals;

// Hands out the given chunks one by one (each cut to the size asked for), then fails with
// `error`, or reports the end when `error` is 0.
class ScriptedChunks final : public ChunkSource {
 public:
  ScriptedChunks(std::vector<std::string> chunks, int error)
      : chunks_(std::move(chunks)), error_(error) {}

  ChunkRead Read(std::span<char> into) override {
    ++reads;
    if (next_ == chunks_.size()) return {0, error_};
    std::string& chunk = chunks_[next_];
    const std::size_t count = std::min(into.size(), chunk.size());
    std::copy_n(chunk.data(), count, into.data());
    chunk.erase(0, count);
    if (chunk.empty()) ++next_;
    return {count, 0};
  }

  int reads = 0;

 private:
  std::vector<std::string> chunks_;
  std::size_t next_ = 0;
  int error_;
};

struct Lines {
  std::vector<std::string> lines;
  LineReader::Result last = LineReader::Result::Line;
  int error = 0;
};

Lines ReadAll(ChunkSource& source, std::size_t chunkSize) {
  LineReader reader(source, chunkSize);
  Lines read;
  std::string_view line;
  while ((read.last = reader.Next(line)) == LineReader::Result::Line) read.lines.emplace_back(line);
  read.error = reader.Error();
  return read;
}

Lines ReadAll(std::string_view text, std::size_t chunkSize) {
  TextChunks source(text);
  return ReadAll(source, chunkSize);
}

TEST(LineReader, WhereLinesEndInChunksOfEverySize) {
  struct Case {
    const char* name;
    std::string text;
    std::vector<std::string> lines;
  };
  const std::vector<Case> cases = {
      {"CR LF", "a\r\nbc\r\n", {"a", "bc"}},
      {"CR alone", "a\rbc\r", {"a", "bc"}},
      {"LF alone", "a\nbc\n", {"a", "bc"}},
      {"mixed", "a\r\nb\nc\rd", {"a", "b", "c", "d"}},
      {"LF CR is two line ends", "a\n\rb\n\r", {"a", "", "b", ""}},
      {"CR CR is two line ends", "a\r\rb", {"a", "", "b"}},
      {"CR LF LF is two line ends", "a\r\n\nb", {"a", "", "b"}},
      {"the last line needs no line end", "a\r\nbc", {"a", "bc"}},
      {"an empty text has no line", "", {}},
      {"a line end alone is one empty line", "\r\n", {""}},
      {"Ctrl-Z at a line start",
       "a\r\n\x1A"
       "b\r\n",
       {"a"}},
      {"Ctrl-Z inside a line ends it",
       "ab\x1A"
       "cd\r\n",
       {"ab"}},
      {"Ctrl-Z first",
       "\x1A"
       "a\r\n",
       {}},
      {"an LF after Ctrl-Z is not read", "a\r\x1A\nb", {"a"}},
      {"NUL, tab and other controls are characters", "a\0b\tc\x1B\r\n"s, {"a\0b\tc\x1B"s}},
  };
  for (const Case& c : cases) {
    // Every place a chunk boundary can fall, and the whole text at once.
    for (std::size_t chunkSize = 1; chunkSize <= c.text.size() + 1; ++chunkSize) {
      SCOPED_TRACE(std::string(c.name) + ", chunks of " + std::to_string(chunkSize));
      const Lines read = ReadAll(c.text, chunkSize);
      EXPECT_EQ(read.lines, c.lines);
      EXPECT_EQ(read.last, LineReader::Result::End);
    }
  }
}

TEST(LineReader, KeepsTheFirst65536CharactersOfALineAndSkipsTheRest) {
  const std::string longLine = std::string(kMaxWholeLineLength - 1, 'x') + "yz";
  for (std::size_t chunkSize :
       {std::size_t{1}, std::size_t{4096}, kDefaultChunkSize, std::size_t{1} << 20}) {
    SCOPED_TRACE(chunkSize);
    const Lines read = ReadAll(longLine + "\r\n" + longLine + "\nnext", chunkSize);
    const std::string kept = longLine.substr(0, kMaxWholeLineLength);
    EXPECT_EQ(read.lines, (std::vector<std::string>{kept, kept, "next"}));
  }
}

TEST(LineReader, ALineWithATabAnywhereMayHoldOne) {
  // A tab at every place of a line, the line ended by each line end or by the end of the text,
  // read in chunks of every size up to the whole.
  for (std::string_view end : {"\r\n", "\n", "\x1A", ""}) {
    for (std::size_t tab = 0; tab < 20; ++tab) {
      std::string line(20, 'x');
      line[tab] = '\t';
      const std::string text = line + std::string(end) + (end.empty() ? "" : "next");
      for (std::size_t chunkSize = 1; chunkSize <= text.size(); ++chunkSize) {
        SCOPED_TRACE("tab at " + std::to_string(tab) + ", chunks of " + std::to_string(chunkSize));
        TextChunks source(text);
        LineReader reader(source, chunkSize);
        std::string_view read;
        ASSERT_EQ(reader.Next(read), LineReader::Result::Line);
        EXPECT_EQ(read, line);
        EXPECT_TRUE(reader.MayHoldTab());
        if (end != "\x1A" && !end.empty()) {
          ASSERT_EQ(reader.Next(read), LineReader::Result::Line);
          EXPECT_FALSE(reader.MayHoldTab());  // "next" holds none
        }
      }
    }
  }
}

// The line-end search, sixteen or eight characters at a time, finds what a look at one
// character after another finds: the first CR, LF or Ctrl-Z, and whether a character below 27
// stands before it. Texts of the codes around them, cut at every length and place.
TEST(LineReader, TheLineEndSearchFindsWhatACharacterByCharacterSearchFinds) {
  std::mt19937 random(27);
  const std::string alphabet = "xx  \t\r\n\x1A\x01\x1B\x19\x80\x00"s;
  for (int n = 0; n < 3000; ++n) {
    std::string text(random() % 48, 'x');
    for (char& c : text)
      if (random() % 4 == 0) c = alphabet[random() % alphabet.size()];
    const std::size_t from = text.empty() ? 0 : random() % text.size();
    const char* const begin = text.data() + from;
    const char* const end = text.data() + text.size();
    const char* expected = begin;
    bool expectedControls = false;
    for (; expected != end && !line_end::IsLineEndOrEndOfFile(*expected); ++expected)
      if (static_cast<unsigned char>(*expected) < 27) expectedControls = true;
    bool controls = false;
    ASSERT_EQ(line_end::FindLineEnd(begin, end, controls), expected) << n;
    ASSERT_EQ(controls, expectedControls) << n;
  }
}

TEST(LineReader, AFailingReadEndsTheLinesAfterThoseReadBeforeIt) {
  // "c" was being read when the read failed: it is no line.
  ScriptedChunks source({"a\r\nb", "\r", "\nc"}, EIO);
  const Lines read = ReadAll(source, 64);
  EXPECT_EQ(read.lines, (std::vector<std::string>{"a", "b"}));
  EXPECT_EQ(read.last, LineReader::Result::ReadError);
  EXPECT_EQ(read.error, EIO);

  LineReader reader(source, 64);
  std::string_view line;
  ASSERT_EQ(reader.Next(line), LineReader::Result::ReadError);
  EXPECT_EQ(reader.Next(line), LineReader::Result::ReadError);  // and stays failed
}

TEST(LineReader, NothingIsReadAfterACtrlZ) {
  // A read after the Ctrl-Z would fail.
  for (std::vector<std::string> chunks :
       {std::vector<std::string>{"a\r\n\x1A"}, std::vector<std::string>{"a\r\n", "\x1A"},
        std::vector<std::string>{"a\x1A"}}) {
    ScriptedChunks source(chunks, EIO);
    const Lines read = ReadAll(source, 64);
    EXPECT_EQ(read.lines, (std::vector<std::string>{"a"}));
    EXPECT_EQ(read.last, LineReader::Result::End);
    EXPECT_EQ(source.reads, static_cast<int>(chunks.size()));
  }
}

}  // namespace
}  // namespace dravlo::textfile
