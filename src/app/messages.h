// SPDX-License-Identifier: MIT
// Every text the user reads, in one place: the banner, the usage text and the option list, the
// progress lines, the messages that end a run and the lines written to standard error. The
// console texts are the program's own and must stay byte for byte as they are; a new message
// belongs here.
#pragma once

#include <algorithm>
#include <array>
#include <charconv>
#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "app/version.h"
#include "config/container.h"
#include "text/codepage.h"
#include "text/codepage_table.h"
#include "text/strings.h"
#include "textfile/export_check.h"
#include "textfile/import.h"
#include "textfile/keywords.h"

namespace dravlo::app::messages {

// --- The banner: a rule, the title with the configuration format's version, a rule. ---
inline constexpr char kBoxLine = '\xC4';  // character 196, a horizontal line
inline constexpr std::size_t kBannerWidth = 79;
// \xFE: character 254, a small square.
inline constexpr std::string_view kBannerTitleHead =
    " DRAVLO \xFE Corvane import/export configuration from/to textfile \xFE Version ";
inline std::string BannerTitle() {
  return std::string(kBannerTitleHead) + std::string(config::kCurrentVersion);
}

namespace detail {

// The banner's bytes as a console shows them, made when the program is compiled.
struct BannerText {
  std::array<char, 1024> bytes{};
  std::size_t size = 0;

  constexpr void Put(char c) { bytes[size++] = c; }
  constexpr void PutBytes(std::string_view text) {
    for (char c : text) Put(c);
  }
  // Code-page text: on a UTF-8 console its UTF-8 glyphs. Every other console shows the banner's
  // characters (printable ASCII and characters from 160 up) as the bytes they are: a control
  // character or one of 128 to 159 in it does not compile.
  constexpr void PutCodePage(std::string_view text, bool glyphs) {
    for (char c : text) {
      const auto code = static_cast<unsigned char>(c);
      if (code < 32 || code == 127 || (code >= 128 && code < 160))
        throw "the banner holds a character that a console shows in another form";
      if (glyphs && code >= 128) {
        size += text::PutUtf8(text::kCodePageUpperHalf[code - 128], bytes.data() + size);
      } else {
        Put(c);
      }
    }
  }
  constexpr std::string_view View() const { return {bytes.data(), size}; }
};

constexpr BannerText MakeBanner(bool glyphs) {
  BannerText banner;
  banner.Put('\r');  // a prompt's line that a terminal left unfinished starts again
  for (int line = 0; line < 3; ++line) {
    if (line == 1) {
      banner.PutCodePage(kBannerTitleHead, glyphs);
      banner.PutCodePage(config::kCurrentVersion, glyphs);
    } else {
      for (std::size_t i = 0; i < kBannerWidth; ++i)
        banner.PutCodePage(std::string_view(&kBoxLine, 1), glyphs);
    }
    banner.PutBytes("\r\n");
  }
  banner.PutBytes("\r\n");
  return banner;
}

inline constexpr BannerText kBannerShownAsBytes = MakeBanner(false);
inline constexpr BannerText kBannerShownAsGlyphs = MakeBanner(true);

inline std::string Count(std::size_t count, std::string_view one, std::string_view many) {
  return std::to_string(count) + " " + std::string(count == 1 ? one : many);
}
// After an unknown word: the setting it most likely meant, `nearest` (0: none is clearly
// nearest).
inline void AppendSuggestion(int nearest, std::string& out) {
  if (nearest != 0)
    out.append("; did you mean ")
        .append(text::TrimRight(textfile::KeywordText(nearest)))
        .append("?");
}
}  // namespace detail

// The whole banner with its line ends, as a UTF-8 console (`glyphs`) or any other shows it.
constexpr std::string_view Banner(bool glyphs) {
  return glyphs ? detail::kBannerShownAsGlyphs.View() : detail::kBannerShownAsBytes.View();
}

// --- The usage text, each line followed by a line end (the first ends the current line). ---
inline constexpr std::string_view kUsage[] = {
    "",
    "Syntax:   DRAVLO command [.cfg [.txt]]",
    "",
    "          DRAVLO E [cfg [txt]] - Export config to textfile",
    "          DRAVLO I [cfg [txt]] - Import text to configfile",
    "",
    "Default   cfg-file: CORVANE.CFG",
    "          txt-file: CONFIG.TXT",
    "",
    "Examples: DRAVLO E CORVANE.CFG EXPORT.TXT",
    "          DRAVLO I CORVANE.CFG IMPORT.TXT",
    "",
};

// --- The option list that --help shows after the usage text. ---
inline constexpr std::string_view kOptions[] = {
    "Options:  -h, --help             show this help and exit",
    "          -V, --version          show the version of dravlo and exit",
    "          -q, --quiet            no banner, progress lines or line counter",
    "          -n, --dry-run          do everything but write a file",
    "              --strict           (import, edit, set) refuse a line that warns",
    "              --encoding=CODE    the text file in CP865 (default) or UTF-8",
    "          --                     ends the options",
    "          txt -                  standard input (I) or standard output (E)",
    "          edit [cfg]             change settings in $VISUAL, else $EDITOR, else vi",
    "          merge base ours theirs merge by setting into ours (git's merge driver)",
    "          get cfg KEYWORD...     print the values of settings, one a line",
    "          set cfg KEYWORD=VALUE...  change settings; -n shows the changes",
    "",
    "Examples: dravlo -q e CORVANE.CFG - | grep C_Menus",
    "          dravlo --encoding=UTF-8 import CORVANE.CFG CONFIG.TXT",
    "          dravlo set CORVANE.CFG C_Menus=31 C_MenuLine=23",
    "",
};

// `dravlo --version`.
inline std::string VersionLine() {
  return "dravlo " + std::string(kToolVersion);
}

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
inline std::string ErrorInLine(std::int16_t counter) {
  return "Error in Line " + std::to_string(counter) + ":";
}
inline std::string KeywordError(int index) {
  return "Keyword error " + std::to_string(index);
}
inline constexpr std::string_view kErrorOpening = "Error opening: ";

// --- Messages that end the run (through the fatal exit). ---
inline std::string OlderVersion(std::string_view older) {
  return "This is a Corvane configuration version " + std::string(older) + " need a " +
         std::string(config::kCurrentVersion);
}
inline std::string NotAConfiguration() {
  return "This is not a Corvane configuration version " + std::string(config::kCurrentVersion);
}
inline constexpr std::string_view kEncrypted =
    "Security violation, you cannot export an encrypted configuration";
inline constexpr std::string_view kCrcError =
    "CRC error in configuration, run CORVANE to create new";
inline constexpr std::string_view kErrorWhileReading = "Error while reading";
inline constexpr std::string_view kErrorWhileReadingOld = "Error while reading old configuration";
// A read of the text file that fails after its lines began to show: on a line of its own.
inline constexpr std::string_view kTextReadFailed = "\r\nError while reading";
inline constexpr std::string_view kCorrectErrors = "Correct error(s) and run DRAVLO again";
inline std::string ConfigurationInUse(std::string_view name) {
  return "Configuration file is in use: " + std::string(name);
}
inline std::string TextFileInUse(std::string_view name) {
  return "Text file is in use: " + std::string(name);
}
inline std::string SameFile(std::string_view name) {
  return "Text file and configuration file are the same file: " + std::string(name);
}
inline std::string OutputIsConfiguration(std::string_view name) {
  return "Standard output is the configuration file: " + std::string(name);
}
inline std::string TextIsConfiguration(std::string_view name) {
  return "Text file is a configuration file, export refused: " + std::string(name);
}
inline std::string ErrorWriting(std::string_view name) {
  return "Error writing " + std::string(name);
}
inline std::string ErrorWritingUnsynced(std::string_view name) {
  return ErrorWriting(name) +
         " (the directory could not be synced: the file may already hold the new settings)";
}
// Memory ran out, or a step failed in a way no message foresees; the temporary files are gone.
inline constexpr std::string_view kOutOfMemory = "Out of memory";
inline std::string InternalError(std::string_view what) {
  return "Internal error: " + std::string(what);
}

// --- Lines on standard error, each ended by a line feed. ---
// The console failed after the file was saved: the save stands, though the run ends with the
// console's error.
inline std::string SavedButConsoleFailed(std::string_view typedName, std::string_view reason) {
  return "dravlo: " + std::string(typedName) +
         ": saved; the console failed: " + std::string(reason) + "\n";
}
inline std::string UnknownOption(std::string_view option) {
  return "dravlo: unknown option " + std::string(option) + "\n";
}
inline std::string OptionNeedsValue(std::string_view option) {
  return "dravlo: option " + std::string(option) + " needs a value\n";
}
inline std::string OptionTakesNoValue(std::string_view option) {
  return "dravlo: option " + std::string(option) + " takes no value\n";
}
inline std::string UnknownEncoding(std::string_view value) {
  return "dravlo: unknown encoding " + std::string(value) + " (CP865 or UTF-8)\n";
}
inline std::string OptionDoesNotApply(std::string_view option, std::string_view command) {
  return "dravlo: option " + std::string(option) + " does not apply to " + std::string(command) +
         "\n";
}
// --- Why a run failed, on standard error: "dravlo: ", the reason, a line feed. Every run that
// ends with a non-zero exit code writes one at least. ---
inline std::string Why(std::string_view reason) {
  return "dravlo: " + std::string(reason) + "\n";
}
// Why the writers' lock file could not be used, on standard error: a file under its name that
// another user planted and this run may not replace; none there, and none can be made by this
// user.
inline std::string LockFileInTheWay(std::string_view lockFile, std::uint32_t owner,
                                    std::string_view file) {
  return Why(std::string(lockFile) + " belongs to user " + std::to_string(owner) +
             ", who may not write " + std::string(file) +
             ": ask them or the directory's owner to remove it");
}
inline std::string LockFileCannotBeMade(std::string_view lockFile, std::string_view reason) {
  return Why(std::string(lockFile) + ": " + std::string(reason) +
             " (a run of dravlo by the directory's owner or by root leaves a lock file there that "
             "every writer can use)");
}
// A standard stream the run was started without could not be put on /dev/null.
inline std::string ClosedStreamNotReopened(std::string_view reason) {
  return Why("/dev/null: " + std::string(reason) +
             " (opened in place of a closed standard input, output or error)");
}
// A usage error ends with this line, as the GNU tools' do.
inline constexpr std::string_view kTryHelp = "Try 'dravlo --help' for more information.\n";
inline constexpr std::string_view kMissingCommand = "dravlo: missing command\n";
inline std::string UnknownCommand(std::string_view word) {
  return Why("unknown command " + std::string(word));
}
inline std::string ExtraArgument(std::string_view word) {
  return Why("extra argument " + std::string(word));
}
inline constexpr std::string_view kMergeNeedsThree =
    "dravlo: merge needs three configurations: base, ours and theirs\n";
inline constexpr std::string_view kGetNeedsMore =
    "dravlo: get needs a configuration and one KEYWORD or more\n";
inline constexpr std::string_view kSetNeedsMore =
    "dravlo: set needs a configuration and one KEYWORD=VALUE or more\n";
// The checks of a configuration, naming the file as typed.
inline std::string OlderVersionFile(std::string_view typedName, std::string_view older,
                                    std::uint64_t size) {
  return Why(std::string(typedName) + ": " + std::to_string(size) +
             " bytes, a configuration of version " + std::string(older) + ", not " +
             std::string(config::kCurrentVersion));
}
inline std::string WrongSizeFile(std::string_view typedName, std::uint64_t size) {
  return Why(std::string(typedName) + ": " + detail::Count(size, "byte", "bytes") + ", not the " +
             std::to_string(config::kConfigSize) + " of a configuration version " +
             std::string(config::kCurrentVersion));
}
// Another writer held the file's lock for as long as the run waits.
inline std::string HeldByAnotherWriter(std::string_view typedName, std::int64_t seconds) {
  return Why(std::string(typedName) + ": in use: another writer held its lock for " +
             std::to_string(seconds) + " seconds");
}
inline std::string EncryptedFile(std::string_view typedName) {
  return Why(std::string(typedName) + ": encrypted");
}
inline std::string CheckValueMismatch(std::string_view typedName) {
  return Why(std::string(typedName) + ": check value does not match");
}
// An I/O error that no step tests for ("I/O error N: reason").
inline std::string IoErrorLine(std::string_view report) {
  return Why(report);
}
// --strict refused an import whose lines were all understood.
inline std::string StrictRefused(std::size_t warnings) {
  return Why("--strict: " + detail::Count(warnings, "warning", "warnings") + ", nothing written");
}
// After `WarningPlace`: the first word of a line in error, which is no keyword, and the
// setting it most likely meant (0: none is clearly nearest).
inline void AppendUnknownKeyword(std::string_view word, int nearest, std::string& out) {
  out.append("unknown keyword ").append(word);
  detail::AppendSuggestion(nearest, out);
}

// Why a line of a UTF-8 text file has no code-page form, after `WarningPlace`. A character is
// named by its code, and shown too (`glyph`, on a UTF-8 console) unless it could be invisible
// or control a terminal.
inline std::string Unconvertible(const text::Utf8Problem& problem, bool glyph) {
  static constexpr char kHex[] = "0123456789ABCDEF";
  std::string line;
  if (problem.kind == text::Utf8Problem::Kind::NotUtf8) {
    line += "byte 0x";
    line.push_back(kHex[problem.byte >> 4]);
    line.push_back(kHex[problem.byte & 0xF]);
    return line + " is not UTF-8";
  }
  const char32_t code = problem.character;
  std::string digits;
  for (char32_t rest = code; rest != 0 || digits.size() < 4; rest >>= 4)
    digits.insert(digits.begin(), kHex[rest & 0xF]);
  line += "U+" + digits;
  const bool visible = code >= 0xA0 && !(code >= 0x2000 && code <= 0x206F) &&
                       !(code >= 0xD800 && code <= 0xF8FF) && !(code >= 0xFE00 && code <= 0xFE0F) &&
                       code != 0xFEFF && !(code >= 0xFFF0 && code <= 0xFFFF) && code < 0xE0000;
  if (glyph && visible) {
    line += " (";
    text::AppendUtf8(code, line);
    line += ")";
  }
  return line + " has no form in code page 865";
}

namespace detail {
// A number's decimal digits, without a string of its own.
inline void AppendNumber(std::uint64_t number, std::string& out) {
  char digits[20];
  const auto end = std::to_chars(digits, digits + sizeof digits, number).ptr;
  out.append(digits, end);
}
}  // namespace detail

// --- Warnings on standard error: `WarningPlace`, then the text (code page, shown as the console
// shows the lines it echoes), then a line feed. One line per line of the text file. ---
// Appended to `out`, which a caller that warns on every line keeps from line to line.
inline void AppendWarningPlace(std::string_view typedName, std::uint64_t line, std::string& out) {
  out.append("dravlo: ").append(typedName).append(":");
  detail::AppendNumber(line, out);
  out.append(": ");
}
inline std::string WarningPlace(std::string_view typedName, std::uint64_t line) {
  std::string place;
  place.reserve(typedName.size() + 32);
  AppendWarningPlace(typedName, line, place);
  return place;
}

namespace detail {
inline std::string Quoted(std::string_view text) {
  std::string quoted;
  quoted.reserve(text.size() + 2);
  quoted.push_back('"');
  quoted.append(text);
  quoted.push_back('"');
  return quoted;
}
inline std::string KeywordName(int keyword) {
  return std::string(text::TrimRight(textfile::KeywordText(keyword)));
}
// "value 4 " for a value of a multi-value line, nothing for a line of one value.
inline std::string ValueNumber(std::size_t token) {
  return token == 0 ? std::string() : "value " + std::to_string(token) + " ";
}
}  // namespace detail

// What an import did not take as written on one line, its parts joined by "; ":
// `C_Menus: "300" stored as 44`.
// Appended to `line`, which a caller that warns on every line keeps from line to line.
inline void AppendImportWarning(const textfile::LineWarning& warning, std::string& line) {
  if (warning.keyword != 0)
    line.append(text::TrimRight(textfile::KeywordText(warning.keyword))).append(": ");
  bool first = true;
  // Each part after "; " (a text that warns on every line is worth building in one string).
  const auto part = [&line, &first]() -> std::string& {
    if (!first) line.append("; ");
    first = false;
    return line;
  };
  for (const config::ValueIssue& value : warning.values.values)
    part()
        .append(detail::ValueNumber(value.token))
        .append(detail::Quoted(value.given))
        .append(" stored as ")
        .append(value.quoted ? detail::Quoted(value.stored) : value.stored);
  if (warning.values.missing != 0)
    part()
        .append(detail::Count(warning.values.missing, "value", "values"))
        .append(" of ")
        .append(std::to_string(warning.values.tokens))
        .append(" missing, stored empty or 0");
  if (!warning.values.extra.empty())
    part().append(detail::Quoted(warning.values.extra)).append(" after the last value not read");
  if (warning.cutAt != 0)
    part()
        .append("line longer than ")
        .append(std::to_string(warning.cutAt))
        .append(" characters, the rest not read");
  if (warning.earlierLine != 0) {
    part().append("set before on line ");
    detail::AppendNumber(warning.earlierLine, line);
    line.append(", this line wins");
  }
  if (warning.unreadFrom != 0)
    part()
        .append("Ctrl-Z ends the text here: the rest, from line ")
        .append(std::to_string(warning.unreadFrom))
        .append(" on, is not read");
}
inline std::string ImportWarning(const textfile::LineWarning& warning) {
  std::string line;
  AppendImportWarning(warning, line);
  return line;
}

// A line the export writes that an import would not take back as written.
inline std::string ExportWarning(const textfile::ExportWarning& warning) {
  std::string line = detail::KeywordName(warning.keyword) + ": " +
                     detail::ValueNumber(warning.token) + detail::Quoted(warning.written);
  switch (warning.breaker) {
    case 0:
      return line + " would be imported as " + detail::Quoted(warning.readBack);
    case '\x1A':
      return line + " holds a Ctrl-Z, where an import stops reading the text";
    default:
      return line + " holds a line end, where an import splits the line";
  }
}

// --- The dry run: for each setting that would change, "-" and its line before, "+" and its line
// after, then the count. ---
inline constexpr std::string_view kLineBefore = "-";
inline constexpr std::string_view kLineAfter = "+";
inline std::string SettingsWouldChange(std::size_t count) {
  if (count == 0) return "No setting would change";
  return detail::Count(count, "setting", "settings") + " would change";
}

// --- get and set: a setting named on the command line, an assignment refused. ---
inline std::string UnknownSetting(std::string_view word, int nearest) {
  std::string line = "dravlo: unknown setting ";
  line.append(word.empty() ? "''" : word);
  detail::AppendSuggestion(nearest, line);
  return line + "\n";
}
inline std::string NoSetting(int keyword) {
  return Why("no setting " + detail::KeywordName(keyword));
}
inline std::string MissingEquals(std::string_view argument) {
  return Why("missing '=' in " + std::string(argument));
}
// A value that would make a second line (CR, LF) or end the text (Ctrl-Z).
inline std::string ValueBreaksLine(int keyword, char breaker) {
  return Why("the value of " + detail::KeywordName(keyword) +
             (breaker == '\x1A' ? " holds a Ctrl-Z" : " holds a line end"));
}
// Where the warnings of a get and a set stand: the command and the setting's number among the
// arguments, from 1, in place of a file and a line.
inline constexpr std::string_view kGetPlace = "get";
inline constexpr std::string_view kSetPlace = "set";

// --- The edit. ---
inline constexpr std::string_view kEditing = "Editing   : ";  // followed by the text's name
inline constexpr std::string_view kNoChanges = "No changes";
// The changes shown as the dry run shows them, then this count before the save.
inline std::string SettingsWillChange(std::size_t count) {
  return detail::Count(count, "setting", "settings") + " will change";
}
// A setting both the user and someone else changed, as the edited text's note says it.
inline std::string ConflictNote(std::string_view keyword, std::string_view edited,
                                std::string_view saved) {
  return std::string(keyword) + " edited to \"" + std::string(edited) +
         "\", but changed meanwhile to \"" + std::string(saved) + "\"";
}
// The same on the console, with its line.
inline std::string Conflict(std::size_t line, std::string_view note) {
  return "Conflict in Line " + std::to_string(line) + ": " + std::string(note);
}
// Asked on the terminal after a round that failed; the answers it takes. Leaving the
// configuration unchanged is the one end of an edit that drops the user's text, so it says so.
inline constexpr std::string_view kEditAgain =
    "Edit again (e) or leave the configuration unchanged, dropping your edit (q)? ";
// Asked after the changes are shown, when a line the user wrote was not stored as written.
inline constexpr std::string_view kSaveAnyway =
    "Save anyway (s), edit again (e) or leave the configuration unchanged, dropping your edit "
    "(q)? ";
inline constexpr std::string_view kSaveAnswer = "s";
inline constexpr std::string_view kAgainAnswer = "e";
inline constexpr std::string_view kLeaveAnswer = "q";
// The notes put at the top of the text for another round: comments the import skips, their
// mark found and taken away again in the round after.
inline constexpr std::string_view kNoteMark = "%% ";
inline constexpr std::string_view kNotesHead =
    "Not saved. Correct these lines, save and quit the editor:";
inline std::string NoteUnknownKeyword(std::string_view line) {
  return "unknown keyword: " + std::string(line);
}
inline std::string NoteLine(std::size_t line, std::string_view note) {
  return "Line " + std::to_string(line) + ": " + std::string(note);
}
// A conflicting setting's line in the text for another round shows the value saved meanwhile;
// this note stands above it.
inline std::string ConflictAbove(std::string_view note) {
  return std::string(note) + "; below as saved meanwhile, what you leave there is saved";
}

// The head of the text an edit hands the editor, in place of the export's lines that say how to
// import it: how the edit works.
inline std::string EditHead(std::string_view configName) {
  return "% Change the settings you want, then save and leave the editor: the setting lines\r\n"
         "% you changed or added are then saved into " +
         std::string(configName) +
         ", read as an import reads\r\n"
         "% them. Lines deleted, moved or left as they are change nothing. A setting shown\r\n"
         "% as a comment is kept as it is unless you add a line for it. To leave the\r\n"
         "% configuration unchanged, leave the editor without saving.\r\n"
         "%";
}
inline constexpr std::size_t kEditHeadLines = 6;
// A setting the text cannot carry, in place of its line: why, and its value with every control
// character in caret notation. `breaker` is the CR, LF or Ctrl-Z it holds, or 0 for a value an
// import would not take back as written.
inline std::string NotShown(int keyword, char breaker, std::string_view value) {
  std::string line = "% " + detail::KeywordName(keyword) + " is not shown, ";
  switch (breaker) {
    case '\r':
      line += "it holds a CR";
      break;
    case '\n':
      line += "it holds an LF";
      break;
    case '\x1A':
      line += "it holds a Ctrl-Z";
      break;
    default:
      line += "it would not come back as written";
      break;
  }
  line += ": ";
  text::AppendCaretControls(value, line);
  return line;
}

// The kept text, when an edit ends without saving what the user changed; alone where the file of
// the changed lines could not be written.
inline std::string EditKeptText(std::string_view text) {
  return "dravlo: your edit is kept in " + std::string(text) + "\n";
}
// The same with its two files, and the command that applies the changes (its words quoted for
// the shell already).
inline std::string EditKept(std::string_view text, std::string_view changes,
                            std::string_view command) {
  return EditKeptText(text) + "dravlo: the lines you changed are in " + std::string(changes) +
         "\n" + "dravlo: to save them: " + std::string(command) + "\n";
}
// On standard error when neither VISUAL nor EDITOR names an editor and there is no terminal.
inline constexpr std::string_view kNoEditor = "dravlo: no editor: set VISUAL or EDITOR";
// Why an edit ends without its save, when the step that stopped it does not say it already.
inline constexpr std::string_view kConflicts =
    "Settings changed meanwhile: configuration unchanged";
inline constexpr std::string_view kNoAnswer = "No answer: configuration unchanged";

// Messages that end the edit.
inline constexpr std::string_view kUnchanged = "Configuration unchanged";
inline std::string EditorExited(int status) {
  return "The editor ended with status " + std::to_string(status) + ": configuration unchanged";
}
inline std::string EditorSignalled(int signal) {
  return "The editor was ended by signal " + std::to_string(signal) + ": configuration unchanged";
}
inline constexpr std::string_view kEditorNotStarted =
    "The editor could not be started: configuration unchanged";
inline std::string EditTextNotMade(std::string_view directory) {
  return "Cannot make the text to edit in " + std::string(directory);
}
inline std::string EditTextNotWritten(std::string_view path) {
  return "Cannot write the text to edit: " + std::string(path);
}
inline std::string EditTextNotRead(std::string_view path) {
  return "Cannot read the edited text: " + std::string(path);
}

// --- The merge of the git kit: lines on standard error after `MergePlace`, each ended by a line
// feed. Values are shown as the export writes them, in quotes. ---
inline std::string MergePlace(std::string_view typedName) {
  return "dravlo: " + std::string(typedName) + ": ";
}
// A setting both sides changed to different bytes.
inline std::string MergeConflict(std::string_view keyword, std::string_view base,
                                 std::string_view ours, std::string_view theirs) {
  std::string line = std::string(keyword) + " changed on both sides: base " + detail::Quoted(base) +
                     ", ours " + detail::Quoted(ours) + ", theirs " + detail::Quoted(theirs);
  if (base == ours || ours == theirs || base == theirs) line += " (the same text in other bytes)";
  return line;
}
namespace detail {
// A word as a POSIX shell reads it back: as it is when it holds only characters the shell
// leaves alone, else in single quotes.
inline std::string ShellWord(std::string_view word) {
  const bool plain = !word.empty() && word.find_first_not_of(
                                          "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz"
                                          "0123456789_-+.,/:=@%") == std::string_view::npos;
  if (plain) return std::string(word);
  std::string quoted = "'";
  for (char c : word) quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
  return quoted + "'";
}
// `head` and then the words, each as the shell reads it back; after a `--` when one of them
// starts with a hyphen, so that it is not taken for an option.
inline std::string ShellCommand(std::string_view head,
                                std::initializer_list<std::string_view> words) {
  std::string command(head);
  if (std::any_of(words.begin(), words.end(),
                  [](std::string_view word) { return word.starts_with('-'); }))
    command += " --";
  for (std::string_view word : words) command.append(" ").append(ShellWord(word));
  return command;
}
}  // namespace detail
// The command that gives the merged configuration theirs' value of a conflicting setting (the
// value in the console's character set, as the set reads it).
inline std::string TakeTheirs(std::string_view keyword, std::string_view value,
                              std::string_view typedName) {
  return "  to take theirs: " +
         detail::ShellCommand("dravlo set",
                              {typedName, std::string(keyword) + "=" + std::string(value)});
}
// The command that saves the kept changes file of an edit into the configuration.
inline std::string SaveChanges(bool utf8, std::string_view typedName, std::string_view changes) {
  return detail::ShellCommand(utf8 ? "dravlo --encoding=UTF-8 I" : "dravlo --encoding=CP865 I",
                              {typedName, changes});
}
inline constexpr std::string_view kNoLineTakesTheirs =
    "  no text line gives theirs' value exactly: settle it by hand";
// A run of bytes that no setting names, for UnmergedBytes: "970" or "970-973".
inline std::string ByteRun(std::size_t offset, std::size_t size) {
  return size == 1 ? std::to_string(offset)
                   : std::to_string(offset) + "-" + std::to_string(offset + size - 1);
}
inline std::string UnmergedBytes(std::size_t count, std::string_view runs) {
  return "theirs changed " + detail::Count(count, "byte", "bytes") +
         " that no setting names, not merged (ours kept): at " + std::string(runs);
}
inline std::string MergeConflicts(std::size_t settings) {
  return detail::Count(settings, "setting", "settings") +
         " in conflict, ours' value kept; every other change of both sides is merged";
}

}  // namespace dravlo::app::messages
