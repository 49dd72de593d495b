// SPDX-License-Identifier: MIT
#include <span>
#include <string>
#include <utility>
#include <vector>

#include "app/configuration_file.h"
#include "app/messages_console.h"
#include "app/messages_warnings.h"
#include "app/runs.h"
#include "app/warning_texts.h"
#include "config/container.h"
#include "platform/clock.h"
#include "platform/locked_file.h"
#include "platform/replace.h"
#include "text/codepage.h"
#include "textfile/export.h"
#include "textfile/export_check.h"

namespace dravlo::app {
namespace {

// A valid configuration given as the text file by a slip of the fingers: exactly one block
// whose stored check value matches its contents.
bool IsConfiguration(const platform::LockedFile& file) {
  if (file.Size() != config::kConfigSize) return false;
  config::ConfigRecord block{config::ConfigRecord::Unread{}};
  if (file.handle.ReadExactly(block.Bytes(), 0)) return false;
  return config::ComputeCheck(block) == block.Dword(config::kCheckValueOffset);
}

// Makes ready to write the text into standard output (`-`, or a name for the file it writes
// to, `/dev/stdout` for instance): through that very descriptor, appended where it is appended
// to, unless it is the configuration just read.
Status PrepareStandardStream(const platform::FileName& name, int stream,
                             platform::Replacement& replacement, bool dryRun) {
  if (dryRun) return std::nullopt;
  if (platform::StepResult failure = replacement.PrepareInto(stream))
    return OpeningStop(name, failure.error.number);
  return std::nullopt;
}

// Makes ready to replace the text file, before anything is shown of it: a regular file (or a
// name not taken yet) through a temporary file beside it, anything else (a FIFO, a terminal)
// written directly. A dry run makes the same checks and prepares nothing: no file is made, and
// none is opened for writing but the one it checks is no configuration; a directory given as the
// text file, or one that a new file cannot be made in for want of it, fails it as the real run.
Status PrepareTextFile(const Request& request, const platform::FileIdentity& config,
                       platform::LockedFile& old, platform::Replacement& replacement) {
  const platform::FileName& name = request.textName;
  const bool dryRun = request.dryRun;
  if (request.textIsStandardStream) {
    const platform::NamedFile output = platform::LookUpStandardOutput();
    if (output.kind != platform::NamedFile::Kind::Unreachable && output.identity == config)
      return FatalStop(messages::SameFile(name.shown));
    return PrepareStandardStream(name, platform::kStandardOutput, replacement, dryRun);
  }
  std::string path;
  const platform::NamedFile named = platform::LookUpName(name, platform::NameUse::Write, path);
  platform::StepResult failure;
  switch (named.kind) {
    case platform::NamedFile::Kind::Unreachable:
      return OpeningStop(name, named.error.number);
    case platform::NamedFile::Kind::Missing:
      failure = dryRun ? replacement.CheckNew(path) : replacement.PrepareNew(path);
      break;
    case platform::NamedFile::Kind::DanglingLink:
      // Written through, making the link's target.
      if (!dryRun) failure = replacement.PrepareDirect(path);
      break;
    case platform::NamedFile::Kind::Regular:
    case platform::NamedFile::Kind::Other: {
      // Writing it would destroy the configuration just read.
      if (named.identity == config) return FatalStop(messages::SameFile(name.shown));
      if (const int stream = platform::StandardStreamOf(named.identity); stream >= 0)
        return PrepareStandardStream(name, stream, replacement, dryRun);
      if (named.kind == platform::NamedFile::Kind::Other) {
        failure =
            dryRun ? platform::Replacement::CheckDirect(path) : replacement.PrepareDirect(path);
        break;
      }
      // Locked, so that two exports written in place into one file do not mix.
      const platform::StepResult opened = platform::OpenLocked(
          path, platform::Access::ReadWrite, platform::LockKind::Exclusive, kLockPatience, old);
      if (Status stop = LockStop(opened, old.lock.Refusal(), name,
                                 messages::TextFileInUse(name.shown), kLockPatience))
        return stop;
      if (IsConfiguration(old)) return FatalStop(messages::TextIsConfiguration(name.shown));
      if (!dryRun) failure = replacement.PrepareOver(old);
      break;
    }
  }
  if (failure) return OpeningStop(name, failure.error.number);
  return std::nullopt;
}

}  // namespace

Status RunExport(const Request& request, RunConsole& console) {
  const platform::FileName& configName = request.configName;
  const platform::FileName& textName = request.textName;
  config::ConfigRecord record{config::ConfigRecord::Unread{}};
  OpenConfiguration config;
  if (Status stop = LoadConfiguration(configName, ConfigUse::Export, record, config, console))
    return stop;

  platform::LockedFile oldText;
  // The text file is synced before it is renamed into place, so that it is never found cut
  // short; whether the rename itself survives a crash matters less than for the configuration:
  // without it the old text file is still there, whole.
  platform::Replacement replacement(platform::RenameDurability::Unsynced, platform::Content::Text);
  if (Status stop = PrepareTextFile(request, config.file.Identity(), oldText, replacement))
    return stop;
  console.StepLine(messages::kExporting, textName.shown);
  // The text is made at once with the lines that may not come back as written; a dry run only
  // looks for those.
  std::vector<textfile::LineToCheck> toCheck;
  std::string text;
  if (request.dryRun) {
    toCheck = textfile::LinesToCheck(record);
  } else {
    text =
        textfile::ExportText(record, configName.upper, textName.upper, platform::Today(), toCheck);
  }
  // The lines that would not come back as written, named before the text is written.
  for (const textfile::ExportWarning& warning : textfile::ExportWarnings(record, toCheck))
    console.Warning(messages::WarningPlace(textName.typed, warning.line), ExportWarning(warning));
  if (request.dryRun) return std::nullopt;
  if (Status stop = ConsoleStop(console)) return stop;

  text = text::InTextEncoding(std::move(text), request.encoding);
  const auto bytes = std::as_bytes(std::span(text.data(), text.size()));
  if (platform::StepResult failure =
          replacement.Finish({reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size()})) {
    // A name that only the file system's last step refused is a name it cannot open.
    if (failure.step == platform::Step::Name) return OpeningStop(textName, failure.Number());
    // Another program saved the text file meanwhile: its text stays.
    if (failure.step == platform::Step::Moved)
      return FatalStop(messages::ErrorWriting(textName.shown),
                       ReasonAbout(textName, failure.error.number));
    return IoStop(failure.Number());
  }
  console.Saved(textName.typed);
  if (platform::SysError error = oldText.Close()) return IoStop(error.number);
  return std::nullopt;
}

}  // namespace dravlo::app
