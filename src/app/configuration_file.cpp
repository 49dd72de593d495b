// SPDX-License-Identifier: MIT
#include "app/configuration_file.h"

#include <chrono>
#include <string>
#include <thread>

#include "app/messages_console.h"
#include "config/container.h"
#include "platform/replace.h"

namespace dravlo::app {
namespace {

Status SizeStop(const platform::FileName& name, std::uint64_t size) {
  const config::SizeVerdict verdict = config::VersionBySize(size);
  switch (verdict.kind) {
    case config::SizeVerdict::Kind::Current:
      return std::nullopt;
    case config::SizeVerdict::Kind::Older:
      return FatalStopWhy(messages::OlderVersion(verdict.olderVersion),
                          messages::OlderVersionFile(name.typed, verdict.olderVersion, size));
    case config::SizeVerdict::Kind::Foreign:
      break;
  }
  return FatalStopWhy(messages::NotAConfiguration(), messages::WrongSizeFile(name.typed, size));
}

Status IntegrityStop(const platform::FileName& name, const config::Integrity& found,
                     platform::Console& console) {
  if (!found.fingerprintMatches) {
    console.Write(messages::kFingerprintMismatch);
    console.LineEnd();
  }
  if (found.encrypted)
    return FatalStopWhy(std::string(messages::kEncrypted), messages::EncryptedFile(name.typed));
  if (!found.checkValueMatches)
    return FatalStopWhy(std::string(messages::kCrcError), messages::CheckValueMismatch(name.typed));
  return std::nullopt;
}

}  // namespace

Status LoadConfiguration(const platform::FileName& name, ConfigUse use,
                         config::ConfigRecord& record, OpenConfiguration& open, RunConsole& console,
                         Rereads rereads) {
  const bool importing = use == ConfigUse::Import;
  // On a terminal the import's "Reading" line goes out with what follows it, unless the run
  // must wait for a lock first (the text file's opening shows it too, if that may wait).
  if (importing) {
    console.StepLineFollowed(messages::kReading, name.shown);
  } else {
    console.StepLine(messages::kReading, name.shown);
  }
  if (Status stop = ConsoleStop(console)) return stop;

  std::string path;
  // The size test needs a regular file; a missing name is reported by the opening.
  const platform::NamedFile named = platform::LookUpName(
      name, importing ? platform::NameUse::Write : platform::NameUse::Read, path);
  if (named.kind == platform::NamedFile::Kind::Unreachable)
    return OpeningStop(name, named.error.number);
  if (named.kind == platform::NamedFile::Kind::Regular)
    if (Status stop = SizeStop(name, named.size)) return stop;

  // The export only reads. The import refuses a file it could not write before it changes
  // anything, and a file whose mode has no write bit at all is read-only to it, for root too.
  const bool found = named.kind == platform::NamedFile::Kind::Regular ||
                     named.kind == platform::NamedFile::Kind::Other;
  if (importing && found && !named.writeBit) return OpeningStop(name, platform::kNoWriteBit);
  const platform::StepResult locked = platform::OpenLocked(
      path, importing ? platform::Access::ReadWrite : platform::Access::ReadOnly,
      importing ? platform::LockKind::Exclusive : platform::LockKind::None, kLockPatience,
      open.file, [&console] { console.Lines().Flush(); });
  if (Status stop = LockStop(locked, open.file.lock.Refusal(), name,
                             messages::ConfigurationInUse(name.shown), kLockPatience))
    return stop;

  const std::string readError(importing ? messages::kErrorWhileReadingOld
                                        : messages::kErrorWhileReading);
  // The size test passed on the name; the file opened must hold exactly one block too.
  if (open.file.Size() != config::kConfigSize)
    return FatalStopWhy(readError, messages::WrongSizeFile(name.typed, open.file.Size()));
  if (platform::SysError error = open.file.handle.ReadExactly(record.Bytes(), 0))
    return FatalStop(readError, ReasonAbout(name, error.number));
  // The export takes no lock: a check value that does not match may be a save in place that
  // was under way while the block was read, so the block is read again before it counts.
  // The check value of the block as last read is computed once.
  config::Integrity integrity = config::CheckIntegrity(record);
  for (int again = 0; !importing && again < rereads.count && !integrity.checkValueMatches;
       ++again) {
    std::this_thread::sleep_for(rereads.pause);
    if (platform::SysError error = open.file.handle.ReadExactly(record.Bytes(), 0))
      return FatalStop(readError, ReasonAbout(name, error.number));
    integrity = config::CheckIntegrity(record);
  }
  if (!importing)
    if (platform::SysError error = open.file.Close()) return IoStop(error.number);
  return IntegrityStop(name, integrity, console.Lines());
}

Status SaveConfiguration(const platform::FileName& name, config::ConfigRecord& record,
                         OpenConfiguration& open, RunConsole& console) {
  config::StoreCheck(record);
  console.StepLine(messages::kWriting, name.shown);
  if (Status stop = ConsoleStop(console)) return stop;

  const std::string failed = messages::ErrorWriting(name.shown);
  platform::Replacement replacement;
  if (platform::StepResult failure = replacement.PrepareOver(open.file)) {
    if (failure.step == platform::Step::Create) return OpeningStop(name, failure.error.number);
    return FatalStop(failed, ReasonAbout(name, failure.error.number));
  }
  if (platform::StepResult failure = replacement.Finish(record.Bytes())) {
    if (failure.step == platform::Step::SyncDirectory)
      return FatalStop(messages::ErrorWritingUnsynced(name.shown),
                       ReasonAbout(name, failure.error.number));
    return FatalStop(failed, ReasonAbout(name, failure.error.number));
  }
  console.Saved(name.typed);
  if (platform::SysError error = open.file.Close()) return IoStop(error.number);
  return std::nullopt;
}

}  // namespace dravlo::app
