// SPDX-License-Identifier: MIT
// The command line as a Linux user types it: options anywhere before `--`, bundled and
// shortened, help and version, quiet runs, and command words that must be what they say.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <string>
#include <vector>

#include "cli/cli_harness.h"
#include "support/config_builder.h"
#include "support/generators.h"

namespace dravlo::testing {
namespace {

// What a call did to the files: a directory holding CORVANE.CFG (C_Menus 12) and CHANGES.TXT
// (C_Menus 31).
enum class Effect {
  Untouched,      // nothing created, nothing changed
  Exported,       // CONFIG.TXT made, nothing else changed
  ExportedOther,  // OUT.TXT made, nothing else changed
  Imported,       // CORVANE.CFG holds C_Menus 31, nothing else changed
};

// One row of the table: the arguments, then what the run must give back. Both streams are compared
// byte for byte, so a stray line on either fails the row. The environment has a default so that
// rows can stop after the effect; one row sets POSIXLY_CORRECT, under which getopt by custom stops
// at the first name, and still expects the -q after E to count.
struct Case {
  std::vector<std::string> arguments;
  int exitCode;
  std::string output;
  std::string errors;
  Effect effect;
  std::vector<std::pair<std::string, std::string>> environment = {};
};

// C_Menus lives in byte 333, so Config(12) is what `get` reads back as 12. The same builder gives
// the expected file after a change: comparing with Config(31) proves that byte 333 changed and
// that no other byte did.
std::string Config(std::uint8_t menus) {
  return BytesOf(ConfigBuilder().Separators().Byte(333, menus).Build());
}

// A single line, which is why the import's counter is expected to stop at 1.
const std::string kChanges = "C_Menus 31\r\n";

// The part of the help that follows the usage, expected byte for byte. Its lines end in CR LF like
// the rest of the console text, so a change in the program's wording or spacing must be repeated
// here.
std::string OptionsBytes() {
  return "Options:  -h, --help             show this help and exit\r\n"
         "          -V, --version          show the version of dravlo and exit\r\n"
         "          -q, --quiet            no banner, progress lines or line counter\r\n"
         "          -n, --dry-run          do everything but write a file\r\n"
         "              --strict           (import, edit, set) refuse a line that warns\r\n"
         "              --encoding=CODE    the text file in CP865 (default) or UTF-8\r\n"
         "          --                     ends the options\r\n"
         "          txt -                  standard input (I) or standard output (E)\r\n"
         "          edit [cfg]             change settings in $VISUAL, else $EDITOR, else vi\r\n"
         "          merge base ours theirs merge by setting into ours (git's merge driver)\r\n"
         "          get cfg KEYWORD...     print the values of settings, one a line\r\n"
         "          set cfg KEYWORD=VALUE...  change settings; -n shows the changes\r\n"
         "\r\n"
         "Examples: dravlo -q e CORVANE.CFG - | grep C_Menus\r\n"
         "          dravlo --encoding=UTF-8 import CORVANE.CFG CONFIG.TXT\r\n"
         "          dravlo set CORVANE.CFG C_Menus=31 C_MenuLine=23\r\n"
         "\r\n";
}

// A usage error's lines on standard error: why, then where to read more.
std::string Tried(const std::string& why) {
  // Plain LF here, unlike the CR LF of the console text on standard output. The reason is passed
  // without a prefix or a line end, as both are added here.
  return "dravlo: " + why + "\nTry 'dravlo --help' for more information.\n";
}

class CommandLineTest : public CliTest {
 protected:
  // Runs one row in a directory built afresh and compares the exit code, both streams and the
  // files left behind. The checks are EXPECT, not ASSERT, so one wrong row reports all its
  // differences and the rows after it still run.
  void Check(const Case& c) {
    // The rows share the same checks, so without the arguments in the trace a failure would not
    // tell which row it came from.
    SCOPED_TRACE(::testing::PrintToString(c.arguments));
    // Clears what the row before left: a CONFIG.TXT from an earlier export would otherwise count
    // as made by this call.
    for (const std::string& name : Listing()) std::filesystem::remove_all(PathOf(name));
    WriteFile("CORVANE.CFG", Config(12));
    WriteFile("CHANGES.TXT", kChanges);
    RunOptions options;
    options.environment = c.environment;
    const RunResult result = Run(c.arguments, options);
    EXPECT_EQ(result.exitCode, c.exitCode);
    EXPECT_EQ(result.output, c.output);
    EXPECT_EQ(result.errors, c.errors);

    // The full list of names expected afterwards, so a leftover temporary file fails the row as
    // much as a missing export does.
    std::vector<std::string> names = {"CHANGES.TXT", "CORVANE.CFG"};
    if (c.effect == Effect::Exported) names.push_back("CONFIG.TXT");
    if (c.effect == Effect::ExportedOther) names.push_back("OUT.TXT");
    // The export's name was added at the end, but the listing is compared in sorted order:
    // CONFIG.TXT belongs between CHANGES.TXT and CORVANE.CFG.
    std::sort(names.begin(), names.end());
    EXPECT_EQ(Listing(), names);
    EXPECT_EQ(ReadFile("CORVANE.CFG"), Config(c.effect == Effect::Imported ? 31 : 12));
    EXPECT_EQ(ReadFile("CHANGES.TXT"), kChanges);
    // An export is recognised here by its first line alone, a bare %; the rest of its text is not
    // compared.
    if (c.effect == Effect::Exported) {
      EXPECT_TRUE(ReadFile("CONFIG.TXT").starts_with("%\r\n"));
    } else if (c.effect == Effect::ExportedOther) {
      EXPECT_TRUE(ReadFile("OUT.TXT").starts_with("%\r\n"));
    }
  }
};

// Output is put together from the banner and the usage so that rows show which part -q removes:
// `--help` expects both, `-qh` the usage without the banner, and so does `-qx`, where the q counts
// although the x after it is refused.
TEST_F(CommandLineTest, EachCallDoesWhatItSaysAndNothingElse) {
  const std::string banner = BannerBytes();
  const std::string usage = UsageBytes();
  const std::string exported = banner + kReading + kExporting + "\r\n";
  // The counter is drawn in place: six spaces after the name, four backspaces over the last four
  // of them, then the count right-aligned in those four columns, "   1" for the one line of
  // CHANGES.TXT.
  const std::string imported = banner + kReading + "Importing : CHANGES.TXT      \b\b\b\b   1" +
                               kCounterWiped + kWriting + "\r\n";
  // Rows that name no files rest on the defaults: `e` alone reads CORVANE.CFG and writes
  // CONFIG.TXT. Names are found in any case, as the row with corvane.cfg and changes.txt shows.
  // `get` and `set` expect no banner even without -q when they succeed.
  const std::vector<Case> cases = {
      // Command words: a non-empty prefix of EXPORT or IMPORT in any case, nothing else.
      {{"e"}, 0, exported, "", Effect::Exported},
      {{"Exp"}, 0, exported, "", Effect::Exported},
      {{"export"}, 0, exported, "", Effect::Exported},
      {{"imp", "CORVANE.CFG", "CHANGES.TXT"}, 0, imported, "", Effect::Imported},
      {{"IMPORT", "corvane.cfg", "changes.txt"}, 0, imported, "", Effect::Imported},
      {{"info", "CORVANE.CFG"},
       1,
       banner + usage,
       Tried("unknown command info"),
       Effect::Untouched},
      {{"inspect", "CORVANE.CFG", "CHANGES.TXT"},
       1,
       banner + usage,
       Tried("unknown command inspect"),
       Effect::Untouched},
      {{"exports"}, 1, banner + usage, Tried("unknown command exports"), Effect::Untouched},
      {{"x"}, 1, banner + usage, Tried("unknown command x"), Effect::Untouched},
      {{"\x82"},
       1,
       banner + usage,
       Tried("unknown command \x82"),
       Effect::Untouched},  // é in the code page
      {{"\xC3\xA9"},
       1,
       banner + usage,
       Tried("unknown command \xC3\xA9"),
       Effect::Untouched},  // é in UTF-8
      {{"help"}, 1, banner + usage, Tried("unknown command help"), Effect::Untouched},
      {{}, 1, banner + usage, Tried("missing command"), Effect::Untouched},
      {{"E", "a", "b", "c"}, 1, banner + usage, Tried("extra argument c"), Effect::Untouched},
      {{"edit", "a", "b"}, 1, banner + usage, Tried("extra argument b"), Effect::Untouched},
      // get and set: the whole word in any case, a configuration and one setting or more.
      {{"get", "CORVANE.CFG", "C_Menus"}, 0, "12\n", "", Effect::Untouched},
      {{"GeT", "-q", "CORVANE.CFG", "c_menus", "C_Menus"}, 0, "12\n12\n", "", Effect::Untouched},
      {{"ge", "CORVANE.CFG", "C_Menus"},
       1,
       banner + usage,
       Tried("unknown command ge"),
       Effect::Untouched},
      {{"get", "CORVANE.CFG"},
       1,
       banner + usage,
       Tried("get needs a configuration and one KEYWORD or more"),
       Effect::Untouched},
      {{"set", "CORVANE.CFG", "C_Menus=31"}, 0, "", "", Effect::Imported},
      {{"SET", "CORVANE.CFG", "--", "C_Menus=31"}, 0, "", "", Effect::Imported},
      {{"set", "CORVANE.CFG", "C_Menus", "=31"},
       1,
       "",
       "dravlo: missing '=' in C_Menus\n",
       Effect::Untouched},
      {{"set"},
       1,
       banner + usage,
       Tried("set needs a configuration and one KEYWORD=VALUE or more"),
       Effect::Untouched},
      {{"--strict", "get", "CORVANE.CFG", "C_Menus"},
       1,
       banner + usage,
       Tried("option --strict does not apply to get"),
       Effect::Untouched},

      // Help and version succeed and ignore the rest of the line.
      {{"--help"}, 0, banner + usage + OptionsBytes(), "", Effect::Untouched},
      {{"-h", "info", "a", "b", "c"}, 0, banner + usage + OptionsBytes(), "", Effect::Untouched},
      {{"I", "--he"}, 0, banner + usage + OptionsBytes(), "", Effect::Untouched},
      {{"-qh"}, 0, usage + OptionsBytes(), "", Effect::Untouched},
      {{"-V"}, 0, "dravlo 1.1.0\n", "", Effect::Untouched},
      {{"--version", "E"}, 0, "dravlo 1.1.0\n", "", Effect::Untouched},
      {{"-V", "-h"}, 0, banner + usage + OptionsBytes(), "", Effect::Untouched},  // -h first

      // Errors in options win over everything and touch nothing.
      {{"--frobnicate"},
       1,
       banner + usage,
       Tried("unknown option --frobnicate"),
       Effect::Untouched},
      {{"E", "--frobnicate=3", "-h"},
       1,
       banner + usage,
       Tried("unknown option --frobnicate"),
       Effect::Untouched},
      {{"-qx", "E"}, 1, usage, Tried("unknown option -x"), Effect::Untouched},
      {{"--quiet=yes", "E"},
       1,
       banner + usage,
       Tried("option --quiet takes no value"),
       Effect::Untouched},
      {{"E", "--encoding"},
       1,
       banner + usage,
       Tried("option --encoding needs a value"),
       Effect::Untouched},
      {{"--encoding=latin1", "E"},
       1,
       banner + usage,
       Tried("unknown encoding latin1 (CP865 or UTF-8)"),
       Effect::Untouched},
      {{"--strict", "E"},
       1,
       banner + usage,
       Tried("option --strict does not apply to the export"),
       Effect::Untouched},

      // -q before, between and after the names; `--` ends the options.
      {{"-q", "E"}, 0, "", "", Effect::Exported},
      {{"E", "--quiet"}, 0, "", "", Effect::Exported},
      {{"E", "CORVANE.CFG", "--qu", "OUT.TXT"}, 0, "", "", Effect::ExportedOther},
      {{"E", "-q"}, 0, "", "", Effect::Exported, {{"POSIXLY_CORRECT", "1"}}},
      {{"I", "CORVANE.CFG", "CHANGES.TXT", "-q"}, 0, "", "", Effect::Imported},
      {{"-q", "--", "I", "CORVANE.CFG", "CHANGES.TXT"}, 0, "", "", Effect::Imported},
      {{"--", "-q", "E"},
       1,
       banner + usage,
       Tried("unknown command -q"),
       Effect::Untouched},  // -q is the command word
      {{"-q"}, 1, usage, Tried("missing command"), Effect::Untouched},
      {{"-q", "E", "NONE.CFG"},
       1,
       OpeningErrorBytes("NONE.CFG"),
       "dravlo: NONE.CFG: No such file or directory\n",
       Effect::Untouched},
      {{"-q", "I", "CORVANE.CFG", "NONE.TXT"},
       1,
       OpeningErrorBytes("NONE.TXT"),
       "dravlo: NONE.TXT: No such file or directory\n",
       Effect::Untouched},
  };
  // Check rebuilds the directory for each row, so rows don't depend on their order and can be
  // added anywhere.
  for (const Case& c : cases) Check(c);
}

TEST_F(CommandLineTest, QuietKeepsEveryLineButTheProgress) {
  WriteFile("CORVANE.CFG", Config(12));
  WriteFile("CONFIG.TXT", "% a comment\r\nC_Menus 31\r\nNoSuchKeyword 1\r\n");
  const RunResult refused = Run({"-q", "I"});
  EXPECT_EQ(refused.exitCode, 1);
  EXPECT_EQ(refused.output, "\r\nError in Line 3:\r\nNoSuchKeyword 1\r\n" +
                                FatalBytes("Correct error(s) and run DRAVLO again"));
  EXPECT_EQ(ReadFile("CORVANE.CFG"), Config(12));

  // The fingerprint warning stays; the export's lines go.
  std::string foreign = BytesOf(ConfigBuilder().Byte(333, 12).Fingerprint("XYZ").Build());
  // The same setting under a fingerprint that doesn't match. This is a warning, not an error: the
  // export goes on and the exit code stays 0.
  WriteFile("CORVANE.CFG", foreign);
  const RunResult warned = Run({"-q", "E"});
  EXPECT_EQ(warned.exitCode, 0);
  EXPECT_EQ(warned.output, "Finger print mismatch, not a Corvane configuration\r\n");
}

TEST_F(CommandLineTest, ADashExportsToStandardOutputWithTheConsoleOnStandardError) {
  WriteFile("CORVANE.CFG", Config(12));
  // An ordinary export to a file supplies the expected text. ASSERT, because without X.TXT there
  // is nothing to compare with below.
  ASSERT_EQ(Run({"-q", "E", "CORVANE.CFG", "X.TXT"}).exitCode, 0);
  std::string expected = ReadFile("X.TXT");
  // The exported text quotes the command that would import it, with its own file name. That name
  // is the one difference allowed between the two exports, so it is replaced by the dash.
  const std::string named = "DRAVLO15 I CORVANE.CFG X.TXT";
  // Must stop the test on failure: replace() called with npos as its position would throw.
  ASSERT_NE(expected.find(named), std::string::npos);
  expected.replace(expected.find(named), named.size(), "DRAVLO15 I CORVANE.CFG -");
  // Removed so that the listing below can show that exporting to the dash made no file, not even
  // one named "-".
  std::filesystem::remove(PathOf("X.TXT"));

  const RunResult exported = Run({"E", "CORVANE.CFG", "-"});
  EXPECT_EQ(exported.exitCode, 0);
  EXPECT_EQ(exported.output, expected);
  // The console lines move to standard error, so that standard output carries the text alone and
  // can be piped.
  EXPECT_EQ(exported.errors, BannerBytes() + kReading + "Exporting : -\r\n\r\n");
  // After `--` the dash still means standard output; it is a file argument, not an option.
  const RunResult quiet = Run({"E", "-q", "--", "CORVANE.CFG", "-"});
  EXPECT_EQ(quiet.exitCode, 0);
  EXPECT_EQ(quiet.output, expected);
  EXPECT_EQ(quiet.errors, "");
  EXPECT_EQ(Listing(), std::vector<std::string>{"CORVANE.CFG"});

  // Standard output appended to the configuration itself: refused, nothing appended.
  RunOptions intoConfig;
  intoConfig.stdoutPath = PathOf("CORVANE.CFG").string();
  // Appending keeps the configuration's bytes when the stream is opened, so the run can still read
  // it, and any text written by mistake would show at its end.
  intoConfig.stdoutAppends = true;
  const RunResult refused = Run({"E", "CORVANE.CFG", "-"}, intoConfig);
  EXPECT_EQ(refused.exitCode, 1);
  // The message is expected twice, once as console text, which is on standard error in this run,
  // and once as the plain diagnostic line.
  EXPECT_EQ(refused.errors,
            BannerBytes() + kReading +
                FatalBytes("Text file and configuration file are the same file: -") +
                "dravlo: Text file and configuration file are the same file: -\n");
  EXPECT_EQ(ReadFile("CORVANE.CFG"), Config(12));
}

TEST_F(CommandLineTest, ADashImportsFromStandardInputAndAConfigurationNamedDashIsAFile) {
  WriteFile("CORVANE.CFG", Config(12));
  WriteFile("INPUT", "C_Menus 31\r\n");
  RunOptions fromInput;
  fromInput.stdinPath = PathOf("INPUT").string();
  const RunResult imported = Run({"I", "CORVANE.CFG", "-"}, fromInput);
  EXPECT_EQ(imported.exitCode, 0);
  EXPECT_EQ(imported.output, BannerBytes() + kReading + "Importing : -      \b\b\b\b   1" +
                                 kCounterWiped + kWriting + "\r\n");
  EXPECT_EQ(ReadFile("CORVANE.CFG"), Config(31));

  // In the configuration's place the dash is an ordinary file name. It starts at 40, so that the
  // 31 read back afterwards can only come from INPUT.
  WriteFile("-", Config(40));
  const RunResult named = Run({"-q", "I", "-", "INPUT"});
  EXPECT_EQ(named.exitCode, 0);
  EXPECT_EQ(ReadFile("-"), Config(31));
  // The extra parentheses keep the commas inside the braces from being taken as separators of the
  // macro's arguments.
  EXPECT_EQ(Listing(), (std::vector<std::string>{"-", "CORVANE.CFG", "INPUT"}));
}

// EXPECT rather than ASSERT, because ASSERT returns without a value and can't be used in a
// function that returns one.
ino_t InodeOf(const std::filesystem::path& path) {
  struct stat info {};
  EXPECT_EQ(stat(path.c_str(), &info), 0);
  return info.st_ino;
}

TEST_F(CommandLineTest, AnExportPipedIntoAnImportChangesNothing) {
  const std::string sh = ToolPath("sh");
  if (sh.empty()) GTEST_SKIP() << "needs sh to build the pipe";
  // Fixed seeds, so a failing configuration can be generated again; the trace names the seed.
  for (std::uint64_t seed : {1u, 2u, 3u}) {
    SCOPED_TRACE(seed);
    const std::string original = BytesOf(ConfigGenerator(seed).Clean());
    WriteFile("A.CFG", original);
    WriteFile("B.CFG", original);
    RunOptions pipe;
    // The harness puts the program after the wrapper, where `sh -c` takes it as $0, so both ends
    // of the pipe run the binary under test. The shell returns the status of the last command, the
    // import; a complaint from the export would show in the empty errors expected below.
    pipe.wrapper = {sh, "-c", "\"$0\" -q E A.CFG - | \"$0\" -q I B.CFG -"};
    // The bytes are meant to come out the same, so they can't tell a saved file from one never
    // written. A new inode can: the import puts a new file in place of the old one.
    const ino_t before = InodeOf(PathOf("B.CFG"));
    const RunResult result = Run({}, pipe);
    EXPECT_NE(InodeOf(PathOf("B.CFG")), before);  // saved anew, not left alone
    EXPECT_EQ(result.exitCode, 0) << result.errors;
    EXPECT_EQ(result.output, "");
    EXPECT_EQ(result.errors, "");
    EXPECT_EQ(ReadFile("B.CFG"), original);
    EXPECT_EQ(ReadFile("A.CFG"), original);
  }
}

}  // namespace
}  // namespace dravlo::testing
