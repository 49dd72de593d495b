// SPDX-License-Identifier: MIT
#include "app/messages_console.h"

#include "app/messages_parts.h"
#include "config/container.h"

namespace dravlo::app::messages {

// Builds the texts for the console and for standard error that carry a value known only at run
// time. Some are bare, with neither prefix nor line end, and the caller places them. The others
// are finished lines for standard error and pass through Why, which adds "dravlo: " and the line
// feed. The version and size that a configuration must have are taken from config, so these texts
// follow the format when it changes. Nothing is kept between calls, and each result owns its
// characters, so the views passed in need to live only for the call.
std::string ErrorInLine(std::int16_t counter) {
  return "Error in Line " + std::to_string(counter) + ":";
}
std::string KeywordError(int index) {
  return "Keyword error " + std::to_string(index);
}

std::string OlderVersion(std::string_view older) {
  return "This is a Corvane configuration version " + std::string(older) + " need a " +
         std::string(config::kCurrentVersion);
}
std::string NotAConfiguration() {
  return "This is not a Corvane configuration version " + std::string(config::kCurrentVersion);
}
std::string ConfigurationInUse(std::string_view name) {
  return "Configuration file is in use: " + std::string(name);
}
std::string TextFileInUse(std::string_view name) {
  return "Text file is in use: " + std::string(name);
}
std::string SameFile(std::string_view name) {
  return "Text file and configuration file are the same file: " + std::string(name);
}
std::string OutputIsConfiguration(std::string_view name) {
  return "Standard output is the configuration file: " + std::string(name);
}
std::string TextIsConfiguration(std::string_view name) {
  return "Text file is a configuration file, export refused: " + std::string(name);
}
std::string ErrorWriting(std::string_view name) {
  return "Error writing " + std::string(name);
}
// Starts with the text of ErrorWriting, so a change there shows here too. The addition matters
// because the reader must not conclude that the old settings still stand.
std::string ErrorWritingUnsynced(std::string_view name) {
  return ErrorWriting(name) +
         " (the directory could not be synced: the file may already hold the new settings)";
}
std::string InternalError(std::string_view what) {
  return "Internal error: " + std::string(what);
}

// The reason must come without a line feed, since Why ends the line.
std::string SavedButConsoleFailed(std::string_view typedName, std::string_view reason) {
  return Why(std::string(typedName) + ": saved; the console failed: " + std::string(reason));
}
// The owner is printed as the number it is; no user name is looked up.
std::string LockFileInTheWay(std::string_view lockFile, std::uint32_t owner,
                             std::string_view file) {
  return Why(std::string(lockFile) + " belongs to user " + std::to_string(owner) +
             ", who may not write " + std::string(file) +
             ": ask them or the directory's owner to remove it");
}
std::string LockFileCannotBeMade(std::string_view lockFile, std::string_view reason) {
  return Why(std::string(lockFile) + ": " + std::string(reason) +
             " (a run of dravlo by the directory's owner or by root leaves a lock file there that "
             "every writer can use)");
}
std::string ClosedStreamNotReopened(std::string_view reason) {
  return Why("/dev/null: " + std::string(reason) +
             " (opened in place of a closed standard input, output or error)");
}
std::string OlderVersionFile(std::string_view typedName, std::string_view older,
                             std::uint64_t size) {
  return Why(std::string(typedName) + ": " + std::to_string(size) +
             " bytes, a configuration of version " + std::string(older) + ", not " +
             std::string(config::kCurrentVersion));
}
// The size may be any number, 1 among them, so Count gets both the singular and the plural of the
// noun.
std::string WrongSizeFile(std::string_view typedName, std::uint64_t size) {
  return Why(std::string(typedName) + ": " + parts::Count(size, "byte", "bytes") + ", not the " +
             std::to_string(config::kConfigSize) + " of a configuration version " +
             std::string(config::kCurrentVersion));
}
std::string HeldByAnotherWriter(std::string_view typedName, std::int64_t seconds) {
  return Why(std::string(typedName) + ": in use: another writer held its lock for " +
             std::to_string(seconds) + " seconds");
}
std::string EncryptedFile(std::string_view typedName) {
  return Why(std::string(typedName) + ": encrypted");
}
std::string CheckValueMismatch(std::string_view typedName) {
  return Why(std::string(typedName) + ": check value does not match");
}
std::string IoErrorLine(std::string_view report) {
  return Why(report);
}
std::string StrictRefused(std::size_t warnings) {
  return Why("--strict: " + parts::Count(warnings, "warning", "warnings") + ", nothing written");
}

// Zero has a sentence of its own in place of a count. The result has no line end, unlike the lines
// made with Why.
std::string SettingsWouldChange(std::size_t count) {
  if (count == 0) return "No setting would change";
  return parts::Count(count, "setting", "settings") + " would change";
}

std::string UnknownSetting(std::string_view word, std::string_view nearest) {
  std::string reason = "unknown setting ";
  // An empty word shows as '', or the message would name nothing after "unknown setting".
  reason.append(word.empty() ? "''" : word);
  // The suggestion has to be added before Why closes the line.
  parts::AppendSuggestion(nearest, reason);
  return Why(reason);
}
std::string NoSetting(std::string_view keyword) {
  return Why("no setting " + std::string(keyword));
}
std::string MissingEquals(std::string_view argument) {
  return Why("missing '=' in " + std::string(argument));
}
// Only Ctrl-Z is told apart: any other breaker is reported as a line end, so callers pass CR, LF
// or Ctrl-Z. The value itself is left out, because its line end would split the message.
std::string ValueBreaksLine(std::string_view keyword, char breaker) {
  return Why("the value of " + std::string(keyword) +
             (breaker == '\x1A' ? " holds a Ctrl-Z" : " holds a line end"));
}

}  // namespace dravlo::app::messages
