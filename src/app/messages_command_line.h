// SPDX-License-Identifier: MIT
// The texts of the command line: the banner, the usage text and the option list, the version,
// and the lines on standard error that refuse a command line.
//
// Every text the user reads is in the message files, by topic: this one, messages_console.h
// (progress, reports, the messages that end a run), messages_warnings.h and messages_edit.h (the
// edit and the merge). They take plain values (names, numbers, texts); the console texts are the
// program's own and must stay byte for byte as they are; a new message belongs in them.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace dravlo::app::messages {

// --- The banner: a rule, the title with the configuration format's version, a rule. ---
inline constexpr char kBoxLine = '\xC4';  // character 196, a horizontal line
inline constexpr std::size_t kBannerWidth = 79;
std::string BannerTitle();
// The whole banner with its line ends, as a UTF-8 console (`glyphs`) or any other shows it.
std::string_view Banner(bool glyphs);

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
std::string VersionLine();

// --- Why a run failed, on standard error: "dravlo: ", the reason, a line feed. Every run that
// ends with a non-zero exit code writes one at least. ---
std::string Why(std::string_view reason);

// --- A command line refused, on standard error, each line ended by a line feed. ---
std::string UnknownOption(std::string_view option);
std::string OptionNeedsValue(std::string_view option);
std::string OptionTakesNoValue(std::string_view option);
std::string UnknownEncoding(std::string_view value);
std::string OptionDoesNotApply(std::string_view option, std::string_view command);
std::string UnknownCommand(std::string_view word);
std::string ExtraArgument(std::string_view word);
// A usage error ends with this line, as the GNU tools' do.
inline constexpr std::string_view kTryHelp = "Try 'dravlo --help' for more information.\n";
inline constexpr std::string_view kMissingCommand = "dravlo: missing command\n";
inline constexpr std::string_view kMergeNeedsThree =
    "dravlo: merge needs three configurations: base, ours and theirs\n";
inline constexpr std::string_view kGetNeedsMore =
    "dravlo: get needs a configuration and one KEYWORD or more\n";
inline constexpr std::string_view kSetNeedsMore =
    "dravlo: set needs a configuration and one KEYWORD=VALUE or more\n";

}  // namespace dravlo::app::messages
