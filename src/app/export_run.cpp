// SPDX-License-Identifier: MIT
#include <cerrno>
#include <span>
#include <string>

#include "app/configuration_file.h"
#include "app/messages.h"
#include "app/runs.h"
#include "config/container.h"
#include "platform/clock.h"
#include "platform/replace.h"
#include "textfile/export.h"

namespace dravlo::app {
namespace {

// A valid configuration given as the text file by a slip of the fingers: exactly one block
// whose stored check value matches its contents.
bool IsConfiguration(const platform::LockedFile& file) {
  if (static_cast<std::uint64_t>(file.info.st_size) != config::kConfigSize) return false;
  config::ConfigRecord block;
  if (file.handle.ReadExactly(block.Bytes(), 0)) return false;
  return config::ComputeCheck(block) == block.Dword(config::kCheckValueOffset);
}

// Makes ready to replace the text file, before anything is shown of it: a regular file (or a
// name not taken yet) through a temporary file beside it, anything else (a FIFO, a terminal)
// written directly.
Status PrepareTextFile(const platform::FileName& name, const struct stat& configInfo,
                       platform::LockedFile& old, platform::Replacement& replacement) {
  const std::string path = platform::ResolveName(name);
  const platform::NamedFile named = platform::LookUp(path);
  const struct stat& info = named.info;
  platform::ReplaceFailure failure;
  if (named.kind == platform::NamedFile::Kind::Missing) {
    failure = replacement.PrepareNew(path);
  } else if (named.kind == platform::NamedFile::Kind::DanglingLink) {
    // Written through, making the link's target.
    failure = replacement.PrepareDirect(path);
  } else if (platform::SameFile(info, configInfo)) {
    // Writing it would destroy the configuration just read.
    return FatalStop(messages::SameFile(name.shown));
  } else if (const int stream = platform::StandardStreamOf(info); stream >= 0) {
    // Standard output (or error) named as the text file, `/dev/stdout` for instance: the text
    // follows the console through that very descriptor, appended where it is appended to.
    failure = replacement.PrepareInto(stream);
  } else if (named.kind == platform::NamedFile::Kind::Other) {
    failure = replacement.PrepareDirect(path);
  } else {
    // Locked, so that two exports written in place into one file do not mix.
    const platform::LockOutcome opened = platform::OpenLocked(
        path, platform::Access::ReadWrite, platform::LockKind::Exclusive, kLockPatience, old);
    switch (opened.failure) {
      case platform::LockFailure::None:
        break;
      case platform::LockFailure::Open:
        return OpeningStop(name, opened.error.number);
      case platform::LockFailure::Lock:
      case platform::LockFailure::TimedOut:
        return FatalStop(messages::TextFileInUse(name.shown),
                         ReasonAbout(name, opened.error.number));
    }
    if (IsConfiguration(old)) return FatalStop(messages::TextIsConfiguration(name.shown));
    failure = replacement.PrepareOver(old, platform::NameGuard::Off);
  }
  if (failure) return OpeningStop(name, failure.error.number);
  return std::nullopt;
}

}  // namespace

Status RunExport(const Request& request, RunConsole& console) {
  const platform::FileName& configName = request.configName;
  const platform::FileName& textName = request.textName;
  config::ConfigRecord record;
  OpenConfiguration config;
  if (Status stop = LoadConfiguration(configName, ConfigUse::Export, record, config, console))
    return stop;

  platform::LockedFile oldText;
  // The text file is synced before it is renamed into place, so that it is never found cut
  // short; whether the rename itself survives a crash matters less than for the configuration:
  // without it the old text file is still there, whole.
  platform::Replacement replacement(platform::RenameDurability::Unsynced);
  if (Status stop = PrepareTextFile(textName, config.file.info, oldText, replacement)) return stop;
  console.StepLine(messages::kExporting, textName.shown);

  const std::string text =
      textfile::ExportText(record, configName.upper, textName.upper, platform::Today());
  const auto bytes = std::as_bytes(std::span(text.data(), text.size()));
  if (platform::ReplaceFailure failure =
          replacement.Finish({reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size()}))
    return IoStop(failure.error ? failure.error.number : EIO);  // EIO: read back otherwise
  if (platform::SysError error = oldText.handle.Close()) return IoStop(error.number);
  return std::nullopt;
}

}  // namespace dravlo::app
