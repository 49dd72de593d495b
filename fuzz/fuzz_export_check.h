// SPDX-License-Identifier: MIT
// The export on any block with a valid header and check value: the text file holds the head,
// the 25 headings and every keyword's line in their order, ends with its closing empty line,
// and importing it back changes no byte that no keyword names. Imported into the block itself
// and into another one (a generated block with the same header), it leaves both exporting the
// same text: what the import stores depends on the text alone, never on what the block held.
//
// Shared by the libFuzzer target and the replay of its corpus under the ordinary tests.
#pragma once

#include <algorithm>
#include <cstdint>
#include <span>
#include <sstream>
#include <string>
#include <string_view>

#include "config/catalog.h"
#include "config/codec.h"
#include "config/container.h"
#include "config/record.h"
#include "platform/clock.h"
#include "support/generators.h"
#include "support/text_difference.h"
#include "textfile/export.h"
#include "textfile/export_check.h"
#include "textfile/import.h"
#include "textfile/keywords.h"
#include "textfile/line_coming_back.h"

namespace dravlo::fuzzing {

// The input cut or padded with zeros to 16777 bytes, then given a valid header and check value.
inline config::ConfigRecord ExportInput(std::span<const std::uint8_t> data) {
  config::ConfigRecord record;
  std::copy_n(data.begin(), std::min(data.size(), config::kConfigSize), record.Bytes().begin());
  testing::SetValidHeader(record);
  config::StoreCheck(record);
  return record;
}

inline constexpr std::uint8_t kEndOfFile = 0x1A;  // Ctrl-Z

inline std::string Export(const config::ConfigRecord& record) {
  return textfile::ExportText(record, "CORVANE.CFG", "CONFIG.TXT", platform::Date{2, 12, 2026});
}

// A seed for the other block of the crossed import, from the input (FNV-1a).
inline std::uint64_t SeedOf(std::span<const std::uint8_t> data) {
  std::uint64_t hash = 0xCBF29CE484222325ull;
  for (std::uint8_t byte : data) hash = (hash ^ byte) * 0x100000001B3ull;
  return hash;
}

// An empty text when every check holds, else what went wrong.
inline std::string CheckExport(std::span<const std::uint8_t> data) {
  const config::ConfigRecord record = ExportInput(data);
  const std::string text = Export(record);

  if (!text.starts_with("%\r\n% --- DRAVLO ")) return "the text does not start with the head";
  if (!text.ends_with("\r\n\r\n")) return "the text does not end with its closing empty line";
  std::size_t at = 0;
  for (const config::Section* section : config::Sections()) {
    const std::string heading =
        "\r\n\r\n% " + std::string(section->heading) + "\r\n%------------------| |-->\r\n";
    at = text.find(heading, at);
    if (at == std::string::npos) return "heading [" + std::string(section->heading) + "] missing";
    for (const config::Row& line : section->rows)
      for (int element = 0; element < line.elements; ++element) {
        const int keyword = line.keyword + element;
        at = text.find("\r\n" + std::string(textfile::KeywordText(keyword)), at);
        if (at == std::string::npos)
          return "the line of keyword " + std::to_string(keyword) + " missing or out of order";
      }
  }

  config::ConfigRecord back = record;
  textfile::ImportText(back, text, nullptr);  // stray line ends in texts may split lines
  if (auto offset = testing::FirstUnnamedDifference(record, back))
    return "byte " + std::to_string(*offset) + ", named by no keyword, changed on import";

  // The export names every line an import would not take back as written: when it names none
  // (and the head's version text neither splits a line nor runs into the settings), the text
  // imports and exports again unchanged.
  const std::string_view version = record.Text(config::kVersionTextOffset);
  if (textfile::ExportWarnings(record).empty() &&
      version.find_first_of(std::string_view("\r\n\x1A", 3)) == std::string_view::npos &&
      version.size() < testing::HeaderSize() - config::kVersionTextOffset) {
    if (const std::string again = Export(back), before = Export(record); again != before)
      return "the export warned of no line, but its text exports otherwise once imported: " +
             testing::FirstDifferentLine(before, again);
  }

  // A line the check takes on trust, without importing it, imported alone into a copy of the
  // block and written back gives the text it was written with.
  for (const config::Section* section : config::Sections())
    for (const config::Row& line : section->rows)
      for (int element = 0; element < line.elements; ++element) {
        std::string written;
        if (!textfile::AppendValueComingBack(record, line, element, written)) continue;
        config::ConfigRecord alone = record;
        textfile::ImportText(
            alone, std::string(textfile::KeywordText(line.keyword + element)) + written + "\r\n",
            nullptr);
        std::string again;
        config::AppendValueText(alone, line, element, again);
        if (again != written)
          return "the line of keyword " + std::to_string(line.keyword + element) +
                 " was taken as certain to come back, but came back as [" + again + "] from [" +
                 written + "]";
      }

  // A Ctrl-Z ends the text file wherever it stands, and a block keeps what it held for the
  // lines after it; and a version text longer than the header shows in the head bytes of the
  // settings that the import does not write. The crossed import is tried on the input without
  // such bytes and with its version text cut to the header.
  config::ConfigRecord uninterrupted = record;
  std::replace(uninterrupted.Bytes().begin(), uninterrupted.Bytes().end(), kEndOfFile,
               std::uint8_t{kEndOfFile + 1});
  const std::size_t versionRoom = testing::HeaderSize() - config::kVersionTextOffset - 1;
  if (uninterrupted.Byte(config::kVersionTextOffset) > versionRoom)
    uninterrupted.SetByte(config::kVersionTextOffset, static_cast<std::uint8_t>(versionRoom));
  const std::string whole = Export(uninterrupted);
  const config::ConfigRecord other =
      testing::WithHeaderOf(testing::ConfigGenerator(SeedOf(data)).Clean(), uninterrupted);
  config::ConfigRecord crossed = other;
  textfile::ImportText(crossed, whole, nullptr);
  if (auto offset = testing::FirstUnnamedDifference(other, crossed))
    return "byte " + std::to_string(*offset) + ", named by no keyword, changed on import into " +
           "another block";
  textfile::ImportText(uninterrupted, whole, nullptr);
  const std::string crossedText = Export(crossed);
  const std::string backText = Export(uninterrupted);
  if (crossedText != backText)
    return "the text imported into another block exports otherwise than imported into its own: " +
           testing::FirstDifferentLine(backText, crossedText);
  return {};
}

}  // namespace dravlo::fuzzing
