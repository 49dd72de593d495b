// SPDX-License-Identifier: MIT
// The edit's change detection on any configuration and any edit of its text: the text the edit
// writes holds no CR, LF or Ctrl-Z from a value, the text left as written changes nothing, and
// whatever the user does to it, a line they did not change is never imported: the import of the
// changed lines changes no byte but those of the settings the changed lines name. (Whether a
// line shown comes back as written is the export check's, fuzzed by fuzz_export.)
//
// The input: a seed for the configuration, the bytes of its HeaderText (up to a 0xFF byte), then
// edits of the text's lines, each a position, a kind and a line (up to a LF).
//
// Shared by the libFuzzer target and the replay of its corpus under the ordinary tests.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "app/edit_text.h"
#include "config/catalog.h"
#include "config/record.h"
#include "support/generators.h"
#include "text/codepage.h"
#include "textfile/chunk_source.h"
#include "textfile/edit_lines.h"
#include "textfile/export.h"
#include "textfile/import.h"

namespace dravlo::fuzzing {

inline constexpr std::size_t kHeaderTextOffset = 16145;

inline std::string CheckEdit(std::span<const std::uint8_t> data) {
  if (data.size() < 2) return {};
  const std::string_view input(reinterpret_cast<const char*>(data.data()), data.size());
  // The seed's first bit picks a clean configuration or one of random bytes, its second the
  // text's character set.
  const std::uint8_t seed = data[0];
  testing::ConfigGenerator generator(seed);
  config::ConfigRecord record = (seed & 1) != 0 ? generator.Wild() : generator.Clean();
  const text::TextEncoding encoding =
      (seed & 2) != 0 ? text::TextEncoding::Utf8 : text::TextEncoding::CodePage865;
  std::size_t at = 1;
  const std::size_t headerEnd = std::min(input.find('\xFF', at), input.size());
  record.SetText(kHeaderTextOffset, 76,
                 input.substr(at, std::min<std::size_t>(headerEnd - at, 76)));
  at = headerEnd + 1;

  const app::EditBase base = app::BaseText(record, "CORVANE.CFG", {2, 12, 2026}, encoding);
  const std::string written = app::Joined(base.read.lines);
  if (written.find('\x1A') != std::string::npos) return "the edit's text holds a Ctrl-Z";
  for (std::size_t i = 0; i < written.size(); ++i) {
    const bool alone = written[i] == '\r'   ? i + 1 == written.size() || written[i + 1] != '\n'
                       : written[i] == '\n' ? i == 0 || written[i - 1] != '\r'
                                            : false;
    if (alone) return "the edit's text holds a line end inside a line";
  }
  const std::vector<bool> none = textfile::LinesChanged(base.read, base.read);
  if (std::find(none.begin(), none.end(), true) != none.end())
    return "the text as written has a changed line";

  // The user's edits.
  std::vector<std::string> lines = base.read.lines;
  while (at + 2 <= input.size() && !lines.empty()) {
    const std::size_t place = static_cast<std::uint8_t>(input[at]) * lines.size() / 256;
    const int kind = static_cast<std::uint8_t>(input[at + 1]) % 4;
    at += 2;
    const std::size_t end = std::min(input.find('\n', at), input.size());
    const std::string line(input.substr(at, end - at));
    at = end + 1;
    switch (kind) {
      case 0:
        lines[place] = line;
        break;
      case 1:
        lines.insert(lines.begin() + static_cast<std::ptrdiff_t>(place), line);
        break;
      case 2:
        lines.erase(lines.begin() + static_cast<std::ptrdiff_t>(place));
        break;
      default:
        lines.push_back(lines[place]);
        break;
    }
  }
  const std::string edited = app::Joined(lines);
  const textfile::SettingLines read = textfile::ReadSettingLines(edited, encoding);
  const std::vector<bool> changed = textfile::LinesChanged(base.read, read);
  if (changed.size() != read.lines.size()) return "not every line was judged";

  config::ConfigRecord mine = base.record;
  const std::string chosen = textfile::KeepOnly(read.lines, changed);
  textfile::TextChunks source(chosen);
  (void)textfile::ImportLines(mine, source, nullptr, textfile::kDefaultChunkSize, encoding);

  // Every setting a changed line names taken back from the base: nothing else may differ.
  config::ConfigRecord back = mine;
  for (std::size_t i = 0; i < read.lines.size(); ++i)
    if (changed[i] && read.settings[i] > 0)
      textfile::TakeSetting(back, base.record, read.settings[i]);
  if (back != base.record) return "a setting no changed line names was changed";

  return {};
}

}  // namespace dravlo::fuzzing
