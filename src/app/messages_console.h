// SPDX-License-Identifier: MIT
// The texts of a run on the console and on standard error: the progress lines, the reports that
// do not end the run, the messages that end it and the lines on standard error that say why,
// the dry run's, and those of get and set (see messages_command_line.h for the message files).
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "app/messages_command_line.h"

namespace dravlo::app::messages {

// --- Progress lines, each followed by the file's name. ---
inline constexpr std::string_view kReading = "Reading   : ";
inline constexpr std::string_view kExporting = "Exporting : ";
inline constexpr std::string_view kImporting = "Importing : ";
inline constexpr std::string_view kImportingGap = "      ";  // the counter's room after the name
inline constexpr std::string_view kWriting = "Writing   : ";
inline constexpr std::string_view kCounterBack = "\b\b\b\b";
inline constexpr std::string_view kCounterWipe = "\b\b\b\b    ";

// --- Reports that do not end the run. ---
inline constexpr std::string_view kFingerprintMismatch =
    "Finger print mismatch, not a Corvane configuration";
std::string ErrorInLine(std::int16_t counter);
std::string KeywordError(int index);
inline constexpr std::string_view kErrorOpening = "Error opening: ";

// --- Messages that end the run (through the fatal exit). ---
std::string OlderVersion(std::string_view older);
std::string NotAConfiguration();
inline constexpr std::string_view kEncrypted =
    "Security violation, you cannot export an encrypted configuration";
inline constexpr std::string_view kCrcError =
    "CRC error in configuration, run CORVANE to create new";
inline constexpr std::string_view kErrorWhileReading = "Error while reading";
inline constexpr std::string_view kErrorWhileReadingOld = "Error while reading old configuration";
// A read of the text file that fails after its lines began to show: on a line of its own.
inline constexpr std::string_view kTextReadFailed = "\r\nError while reading";
inline constexpr std::string_view kCorrectErrors = "Correct error(s) and run DRAVLO again";
std::string ConfigurationInUse(std::string_view name);
std::string TextFileInUse(std::string_view name);
std::string SameFile(std::string_view name);
std::string OutputIsConfiguration(std::string_view name);
std::string TextIsConfiguration(std::string_view name);
std::string ErrorWriting(std::string_view name);
std::string ErrorWritingUnsynced(std::string_view name);
// Memory ran out, or a step failed in a way no message foresees; the temporary files are gone.
inline constexpr std::string_view kOutOfMemory = "Out of memory";
std::string InternalError(std::string_view what);

// --- Lines on standard error, each ended by a line feed. ---
// The console failed after the file was saved: the save stands, though the run ends with the
// console's error.
std::string SavedButConsoleFailed(std::string_view typedName, std::string_view reason);
// Why the writers' lock file could not be used, on standard error: a file under its name that
// another user planted and this run may not replace; none there, and none can be made by this
// user.
std::string LockFileInTheWay(std::string_view lockFile, std::uint32_t owner, std::string_view file);
std::string LockFileCannotBeMade(std::string_view lockFile, std::string_view reason);
// A standard stream the run was started without could not be put on /dev/null.
std::string ClosedStreamNotReopened(std::string_view reason);
// The checks of a configuration, naming the file as typed.
std::string OlderVersionFile(std::string_view typedName, std::string_view older,
                             std::uint64_t size);
std::string WrongSizeFile(std::string_view typedName, std::uint64_t size);
// Another writer held the file's lock for as long as the run waits.
std::string HeldByAnotherWriter(std::string_view typedName, std::int64_t seconds);
std::string EncryptedFile(std::string_view typedName);
std::string CheckValueMismatch(std::string_view typedName);
// An I/O error that no step tests for ("I/O error N: reason").
std::string IoErrorLine(std::string_view report);
// --strict refused an import whose lines were all understood.
std::string StrictRefused(std::size_t warnings);

// --- The dry run: for each setting that would change, "-" and its line before, "+" and its line
// after, then the count. ---
inline constexpr std::string_view kLineBefore = "-";
inline constexpr std::string_view kLineAfter = "+";
std::string SettingsWouldChange(std::size_t count);

// --- get and set: a setting named on the command line, an assignment refused. Settings are
// named by their keyword, as the export writes it without the blanks after it. ---
// `nearest`: the setting the word most likely meant, empty when none is clearly nearest.
std::string UnknownSetting(std::string_view word, std::string_view nearest);
std::string NoSetting(std::string_view keyword);
std::string MissingEquals(std::string_view argument);
// A value that would make a second line (CR, LF) or end the text (Ctrl-Z, the `breaker`).
std::string ValueBreaksLine(std::string_view keyword, char breaker);
// Where the warnings of a get and a set stand: the command and the setting's number among the
// arguments, from 1, in place of a file and a line.
inline constexpr std::string_view kGetPlace = "get";
inline constexpr std::string_view kSetPlace = "set";

}  // namespace dravlo::app::messages
