// SPDX-License-Identifier: MIT
// The import's dry run on any text, over one fixed configuration file: it leaves the file as it
// was, and shows what the import without -n then does. Where that import stops, the dry run
// stops the same way with the same lines and warnings; where it saves, the dry run shows the
// same lines and warnings, then for each setting whose line in the export of the stored file
// differs from its line in the export of the file before, in the export's order and once, "-"
// and the line before and "+" and the line after, and then their count. A setting whose line
// stayed the same is not shown, whatever the import wrote into it.
//
// Shared by the libFuzzer target and the replay of its corpus under the ordinary tests.
#pragma once

#include <fcntl.h>
#include <unistd.h>

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "app/messages_console.h"
#include "app/request.h"
#include "app/run_console.h"
#include "app/runs.h"
#include "config/catalog.h"
#include "config/record.h"
#include "fuzz_load_check.h"
#include "platform/clock.h"
#include "platform/console.h"
#include "support/generators.h"
#include "text/strings.h"
#include "textfile/export.h"
#include "textfile/keywords.h"

namespace dravlo::fuzzing {

// The configuration every text is imported into: clean settings, random gap bytes.
inline const config::ConfigRecord& DryRunBase() {
  static const config::ConfigRecord base = testing::ConfigGenerator(29).Clean();
  return base;
}

// For each setting in the export's order, its line in the export of `record`; empty when the
// export lacks it.
inline std::vector<std::string> ExportLines(const config::ConfigRecord& record) {
  const std::string text =
      textfile::ExportText(record, "CORVANE.CFG", "CONFIG.TXT", platform::Date{2, 12, 2026});
  std::vector<std::string> lines;
  std::size_t at = 0;
  for (const config::Section* section : config::Sections())
    for (const config::Row& row : section->rows)
      for (int element = 0; element < row.elements; ++element) {
        const std::size_t start =
            text.find("\r\n" + std::string(textfile::KeywordText(row.keyword + element)), at);
        if (start == std::string::npos) {
          lines.emplace_back();
          continue;
        }
        const std::size_t end = text.find("\r\n", start + 2);
        lines.push_back(text.substr(start + 2, end - start - 2));
        at = end;
      }
  return lines;
}

class DryRunChecker {
 public:
  DryRunChecker()
      : config_(directory_.Path() + "/CORVANE.CFG"), text_(directory_.Path() + "/CONFIG.TXT") {}

  // An empty text when every check holds, else what went wrong.
  std::string Check(std::span<const std::uint8_t> data) {
    if (directory_.Path().empty()) return "no temporary directory";
    const config::ConfigRecord& base = DryRunBase();
    if (!WriteWholeFile(text_, data) || !WriteWholeFile(config_, base.Bytes()))
      return "cannot write the input files";

    const Outcome dry = Import(true);
    config::ConfigRecord stored;
    if (!ReadBlock(stored)) return "the configuration cannot be read after the dry run";
    if (stored != base) return "the dry run changed the configuration";
    const Outcome plain = Import(false);
    if (!ReadBlock(stored)) return "the configuration cannot be read after the import";

    if (dry.warnings != plain.warnings) return "the dry run warns otherwise than the import";
    if (plain.stop) {
      if (!dry.stop || dry.stop->kind != plain.stop->kind || dry.stop->text != plain.stop->text)
        return "the import stopped with [" + plain.stop->text + "], the dry run otherwise";
      if (dry.lines != plain.lines) return "the dry run shows otherwise than the import stopping";
      if (stored != base) return "an import that stopped changed the configuration";
      return {};
    }
    if (dry.stop) return "the dry run stopped with [" + dry.stop->text + "], the import saved";

    const std::vector<std::string> before = ExportLines(base);
    const std::vector<std::string> after = ExportLines(stored);
    std::string changes;
    std::size_t count = 0;
    for (std::size_t i = 0; i < before.size(); ++i) {
      if (before[i].empty() || after[i].empty()) return "the export lacks a setting's line";
      if (before[i] == after[i]) continue;
      changes.append("-").append(before[i]).append("\r\n");
      changes.append("+").append(after[i]).append("\r\n");
      ++count;
    }
    const std::string expected =
        plain.lines + changes + app::messages::SettingsWouldChange(count) + "\r\n";
    if (dry.lines != expected)
      return "the dry run shows [" + dry.lines + "], the import stored what shows as [" + expected +
             "]";
    return {};
  }

 private:
  struct Outcome {
    app::Status stop;
    std::string lines;
    std::string warnings;
  };

  Outcome Import(bool dryRun) const {
    app::Request request;
    request.command = app::Command::Import;
    request.configName = {config_, text::UpperText(config_), text::UpperText(config_)};
    request.textName = {text_, text::UpperText(text_), text::UpperText(text_)};
    request.quiet = true;
    request.dryRun = dryRun;
    platform::Console lines(-1, false, false);
    platform::Console warnings(-1, false, false);
    app::RunConsole run(lines, true, &warnings);
    Outcome outcome;
    outcome.stop = app::RunImport(request, run);
    lines.Flush();
    warnings.Flush();
    outcome.lines = lines.Captured();
    outcome.warnings = warnings.Captured();
    return outcome;
  }

  bool ReadBlock(config::ConfigRecord& record) const {
    const int fd = open(config_.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return false;
    const ssize_t count = pread(fd, record.Bytes().data(), record.Bytes().size(), 0);
    close(fd);
    return count == static_cast<ssize_t>(record.Bytes().size());
  }

  ScratchDirectory directory_;
  std::string config_;
  std::string text_;
};

}  // namespace dravlo::fuzzing
