// SPDX-License-Identifier: MIT
// What the command line does with its two files, through the built binary: sizes and versions,
// damaged and foreign configurations, files that cannot be opened, the fields an import changes,
// failed saves, permission bits and links, names found whatever their case, and a console or a
// text file that cannot be written.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <functional>
#include <map>
#include <random>
#include <string>
#include <vector>

#include "cli/cli_harness.h"
#include "config/container.h"
#include "support/config_builder.h"

namespace dravlo::testing {
namespace {

namespace fs = std::filesystem;

// This one carries its own line end because the run goes on after the warning. The two messages
// below have none, as the tests pass them through FatalBytes.
const std::string kFingerprintWarning = "Finger print mismatch, not a Corvane configuration\r\n";
const std::string kCrcError = "CRC error in configuration, run CORVANE to create new";
const std::string kEncrypted = "Security violation, you cannot export an encrypted configuration";

// C_Menus is 12 here, while the tests' text files set 31, so an import that took effect shows up
// in byte 333.
config::ConfigRecord PlainRecord() {
  return ConfigBuilder().Lines("C_Menus 12\n").Build();
}

// Every byte from offset 5 on filled with noise, the header kept valid: a save that touched any
// byte it should not would show.
config::ConfigRecord NoisyRecord() {
  // The seed is fixed and the standard defines the generator's sequence, so each run tests the
  // same bytes and a failure can be repeated.
  ConfigBuilder builder;
  std::minstd_rand noise(1796169600);
  // Bytes 0 to 3 hold the check value and byte 4 the encryption mark. Noise in byte 4 could get
  // the record refused as encrypted before a test reaches its save.
  for (std::size_t offset = 5; offset < config::kConfigSize; ++offset)
    builder.Byte(offset, static_cast<std::uint8_t>(noise() & 0xFF));
  // These calls must follow the loop, which would otherwise overwrite them with noise. Byte 333
  // gets 200 so that importing 31 is sure to be a change.
  builder.Fingerprint("KRW").Version("1.51").Byte(333, 200);
  return builder.Build();
}

// The cast keeps bytes from 128 up from comparing as negative numbers where char is signed. A file
// shorter than the offset makes at() throw, so the test fails instead of reading past the end.
std::uint8_t ByteAt(const std::string& bytes, std::size_t offset) {
  return static_cast<std::uint8_t>(bytes.at(offset));
}

// Adds a before-and-after comparison of the test directory to the harness. A test takes a Snapshot
// just before a run and hands it to ChangesSince afterwards; an empty result means that no
// difference was seen.
class FilesTest : public CliTest {
 protected:
  // Every entry under the directory with its inode, mode and content (a link's target).
  std::map<std::string, std::string> Snapshot() const {
    std::map<std::string, std::string> entries;
    for (const auto& entry : fs::recursive_directory_iterator(directory_)) {
      struct stat info;
      // lstat describes a link itself rather than what it points to, so a link whose target is
      // missing does not fail here.
      EXPECT_EQ(lstat(entry.path().c_str(), &info), 0);
      // The inode number shows a file that was replaced by another with the same bytes and mode.
      // Times are left out, so merely reading a file is no change. A directory's state stays the
      // same when a file is added to it; the new file counts through its own entry.
      std::string state = std::to_string(info.st_ino) + " " + std::to_string(info.st_mode) + " ";
      if (S_ISLNK(info.st_mode)) {
        state += fs::read_symlink(entry.path()).string();
      } else if (S_ISREG(info.st_mode)) {
        state += ReadFileBytes(entry.path().string());
      }
      entries[fs::relative(entry.path(), directory_).string()] = state;
    }
    return entries;
  }

  // The names of the entries that appeared, vanished or changed since `before`.
  std::string ChangesSince(const std::map<std::string, std::string>& before) const {
    // Removed and changed names come first, in name order, then the created ones, each ended by ";
    // ". One rewritten and one new file give "changed A.CFG; created B.TXT; ", and a renamed file
    // counts as removed and created. Tests compare the whole string, so the format matters.
    const std::map<std::string, std::string> after = Snapshot();
    std::string changes;
    for (const auto& [name, state] : before)
      if (!after.contains(name)) {
        changes += "removed " + name + "; ";
      } else if (after.at(name) != state) {
        changes += "changed " + name + "; ";
      }
    for (const auto& [name, state] : after)
      if (!before.contains(name)) changes += "created " + name + "; ";
    return changes;
  }

  // Empties the directory between the rounds of a test, so that nothing left by one case is found
  // by the next. The owner's permissions are added first, because a directory without its write
  // bit could not be emptied. A failure to add them is ignored, but a failure to remove an entry
  // throws.
  void Clear() const {
    for (const auto& entry : fs::directory_iterator(directory_)) {
      std::error_code ignored;
      fs::permissions(entry.path(), fs::perms::owner_all,
                      fs::perm_options::add | fs::perm_options::nofollow, ignored);
      fs::remove_all(entry.path());
    }
  }

  // Runs the export with no text file present, then the export and the import with one: each
  // must show `console` after the banner, end with exit code 1 and leave every file as it was.
  void ExpectRefused(const std::string& console) {
    // An earlier call leaves its CONFIG.TXT behind, and the first round needs it gone. The caller
    // must have put the configuration in place, as this method never writes it.
    fs::remove(PathOf("CONFIG.TXT"));
    for (bool textPresent : {false, true}) {
      if (textPresent) WriteFile("CONFIG.TXT", "C_Menus 31\r\n");
      for (const char* command : {"E", "I"}) {
        if (!textPresent && *command == 'I') continue;
        SCOPED_TRACE(std::string(command) + (textPresent ? " with a text file" : ""));
        // Taken after the text file is written, so that the file belongs to the starting state and
        // does not count as created.
        const auto before = Snapshot();
        RunResult result = Run({command});
        EXPECT_EQ(result.exitCode, 1);
        EXPECT_EQ(result.output, BannerBytes() + console);
        // This also catches an export that creates or empties its text file before it has judged
        // the configuration, and a temporary or lock file left behind.
        EXPECT_EQ(ChangesSince(before), "");
      }
    }
  }
};

TEST_F(FilesTest, SizesOfOtherVersionsAreRefusedByName) {
  const std::string valid = BytesOf(PlainRecord());
  const std::string older = "This is a Corvane configuration version ";
  const std::string foreign = "This is not a Corvane configuration version 1.51";
  // An older version is recognised by its exact size: 14141 bytes is version 1.0, while 14142 is
  // foreign. 16776 and 16778 lie one byte to either side of the right size, 16777, and 0 is an
  // empty file.
  const std::vector<std::pair<std::size_t, std::string>> cases = {
      {14141, older + "1.0 need a 1.51"},
      {15357, older + "1.1 need a 1.51"},
      {15580, older + "1.2 need a 1.51"},
      {15702, older + "1.3, 1.4, 1.41 need a 1.51"},
      {16776, foreign},
      {16778, foreign},
      {0, foreign},
      {14142, foreign},
  };
  for (const auto& [size, message] : cases) {
    SCOPED_TRACE(size);
    std::string bytes = valid;
    // Cuts the valid record short or, for 16778, adds one zero byte. In that last case the whole
    // valid record is still there, so the size alone must cause the refusal.
    bytes.resize(size, '\0');
    WriteFile("CORVANE.CFG", bytes);
    ExpectRefused(kReading + FatalBytes(message));
  }

  // The size is that of the file the name is found as.
  Clear();
  // The directory has to be cleared first: names are found in any case, so the CORVANE.CFG of the
  // last round could be taken instead of this file.
  WriteFile("corvane.cfg", valid.substr(0, 15580));
  ExpectRefused(kReading + FatalBytes(older + "1.2 need a 1.51"));
}

TEST_F(FilesTest, DamagedConfigurationsAreRefused) {
  struct Case {
    std::string what;
    std::function<void(config::ConfigRecord&)> damage;  // applied after the check value is set
    std::string console;
  };
  // The expected consoles fix the order of the checks. A foreign fingerprint warns first, then
  // encryption is reported ahead of a wrong check value, so a record with both faults shows the
  // encryption message. Bytes 0 and 3 are the ends of the stored check value, 5 and 16776 the ends
  // of the data after the encryption mark. XOR with a nonzero number changes a byte whatever it
  // held.
  const std::vector<Case> cases = {
      {"check value one off", [](config::ConfigRecord& r) { r.SetDword(0, r.Dword(0) + 1); },
       FatalBytes(kCrcError)},
      {"byte 0 changed", [](config::ConfigRecord& r) { r.SetByte(0, r.Byte(0) ^ 0x01); },
       FatalBytes(kCrcError)},
      {"byte 3 changed", [](config::ConfigRecord& r) { r.SetByte(3, r.Byte(3) ^ 0x80); },
       FatalBytes(kCrcError)},
      {"byte 5 changed", [](config::ConfigRecord& r) { r.SetByte(5, r.Byte(5) ^ 0x01); },
       FatalBytes(kCrcError)},
      {"last byte changed", [](config::ConfigRecord& r) { r.SetByte(16776, r.Byte(16776) ^ 0x01); },
       FatalBytes(kCrcError)},
      {"encrypted, right check value",
       [](config::ConfigRecord& r) {
         r.SetByte(4, 1);
         // Storing the check value again leaves the encryption mark as the one reason to refuse
         // this record.
         config::StoreCheck(r);
       },
       FatalBytes(kEncrypted)},
      {"encrypted, wrong check value", [](config::ConfigRecord& r) { r.SetByte(4, 1); },
       FatalBytes(kEncrypted)},
      {"encryption mark 255",
       [](config::ConfigRecord& r) {
         r.SetByte(4, 255);
         config::StoreCheck(r);
       },
       FatalBytes(kEncrypted)},
      {"foreign fingerprint, wrong check value",
       [](config::ConfigRecord& r) { r.SetText(config::kFingerprintOffset, 3, "ABC"); },
       kFingerprintWarning + FatalBytes(kCrcError)},
      {"foreign fingerprint, encrypted",
       [](config::ConfigRecord& r) {
         r.SetText(config::kFingerprintOffset, 3, "ABC");
         r.SetByte(4, 1);
       },
       kFingerprintWarning + FatalBytes(kEncrypted)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Each case damages a fresh record, so the damage of one case does not carry over to the next.
    config::ConfigRecord record = PlainRecord();
    c.damage(record);
    WriteFile("CORVANE.CFG", BytesOf(record));
    ExpectRefused(kReading + c.console);
  }
}

TEST_F(FilesTest, AConfigurationThatCannotBeOpenedShowsTheUsage) {
  const std::string valid = BytesOf(PlainRecord());
  const std::vector<std::pair<std::string, std::function<void()>>> cases = {
      {"missing", [] {}},
      {"a directory", [this] { fs::create_directory(PathOf("CORVANE.CFG")); }},
  };
  for (const auto& [what, setup] : cases) {
    SCOPED_TRACE(what);
    // The previous round leaves CONFIG.TXT behind, and an old CORVANE.CFG would get in the way of
    // the setup. The "missing" case relies on this call alone.
    Clear();
    setup();
    ExpectRefused(kReading + OpeningErrorBytes("CORVANE.CFG"));
  }
}

TEST_F(FilesTest, AReadOnlyConfigurationIsExportedButNotImportedInto) {
  // No write bit at all: read-only to the import, even for root who could open it.
  const std::string valid = BytesOf(PlainRecord());
  for (unsigned mode : {0444u, 0400u}) {
    SCOPED_TRACE(mode);
    // The file of the previous round has no write bit, so WriteFile could not open it again unless
    // root runs the test; Clear removes it.
    Clear();
    WriteFile("CORVANE.CFG", valid);
    fs::permissions(PathOf("CORVANE.CFG"), fs::perms(mode));
    RunResult exported = Run({"E"});
    EXPECT_EQ(exported.exitCode, 0);
    EXPECT_EQ(exported.output, BannerBytes() + kReading + "Exporting : CONFIG.TXT\r\n\r\n");

    // Replaces the text that the export has just written, so the import has a real change to make
    // and its refusal can come only from the configuration's mode.
    WriteFile("CONFIG.TXT", "C_Menus 31\r\n");
    const auto before = Snapshot();
    RunResult imported = Run({"I"});
    EXPECT_EQ(imported.exitCode, 1);
    EXPECT_EQ(imported.output, BannerBytes() + kReading + OpeningErrorBytes("CORVANE.CFG"));
    EXPECT_EQ(imported.errors, "dravlo: CORVANE.CFG: Permission denied\n");
    // The mode is part of the snapshot, so this also shows that the import did not add a write bit
    // to get its way.
    EXPECT_EQ(ChangesSince(before), "");
  }
}

TEST_F(FilesTest, AForeignFingerprintOnlyWarns) {
  WriteFile("CORVANE.CFG", BytesOf(PlainRecord()));
  ASSERT_EQ(Run({"E"}).exitCode, 0);
  // The text exported from a record with the right fingerprint is the model: the foreign ones
  // below must give the same text, with only the warning added on the console.
  const std::string expectedText = ReadFile("CONFIG.TXT");

  // "krw" shows that the comparison minds the case of the letters, and "KR" that a beginning of
  // the right fingerprint is not enough.
  for (const std::string fingerprint : {"ABC", "krw", "KR", ""}) {
    SCOPED_TRACE(fingerprint);
    Clear();
    WriteFile("CORVANE.CFG",
              BytesOf(ConfigBuilder().Lines("C_Menus 12\n").Fingerprint(fingerprint).Build()));
    RunResult exported = Run({"E"});
    EXPECT_EQ(exported.exitCode, 0);
    EXPECT_EQ(exported.output,
              BannerBytes() + kReading + kFingerprintWarning + "Exporting : CONFIG.TXT\r\n\r\n");
    EXPECT_EQ(ReadFile("CONFIG.TXT"), expectedText);

    WriteFile("CONFIG.TXT", "C_Menus 31\r\n");
    RunResult imported = Run({"I"});
    EXPECT_EQ(imported.exitCode, 0);
    EXPECT_EQ(imported.output, BannerBytes() + kReading + kFingerprintWarning + kImportingOneLine +
                                   kWriting + "\r\n");
    EXPECT_EQ(ByteAt(ReadFile("CORVANE.CFG"), 333), 31);
  }
}

TEST_F(FilesTest, AnImportChangesOnlyTheNamedFieldsAndTheCheckValue) {
  struct Case {
    std::string text;
    std::vector<std::pair<std::size_t, std::uint8_t>> changes;
  };
  // The first text sets nothing, yet the run still has to reach its writing line and end with 0.
  // The second spells the keyword in small letters, which must still find the field at byte 333.
  const std::vector<Case> cases = {
      {"% nothing but comments\r\n\r\n; and empty lines\r\n", {}},
      {"c_menus 31\r\n", {{333, 31}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    const config::ConfigRecord old = NoisyRecord();
    config::ConfigRecord expected = old;
    // The expected record is the old one with just the listed bytes changed. Since the rest is
    // noise, a field that the import reset or rounded would differ.
    for (const auto& [offset, value] : c.changes) expected.SetByte(offset, value);
    WriteFile("CORVANE.CFG", BytesOf(old));
    WriteFile("CONFIG.TXT", c.text);

    RunResult result = Run({"I"});
    EXPECT_EQ(result.exitCode, 0);
    EXPECT_TRUE(result.output.ends_with(kWriting + "\r\n"));
    const std::string written = ReadFile("CORVANE.CFG");
    ASSERT_EQ(written.size(), config::kConfigSize);
    // The check value is stored lowest byte first: 78 56 34 12 reads as 0x12345678. The top byte
    // is widened before its shift because a uint8_t becomes an int, and 128 or more shifted by 24
    // would not fit into one.
    const std::uint32_t check = static_cast<std::uint32_t>(
        ByteAt(written, 0) | ByteAt(written, 1) << 8 | ByteAt(written, 2) << 16 |
        static_cast<std::uint32_t>(ByteAt(written, 3)) << 24);
    EXPECT_EQ(check, config::ComputeCheck(expected));
    config::StoreCheck(expected);
    // Comparing inside EXPECT_TRUE keeps a failure from printing both blocks of 16777 bytes.
    EXPECT_TRUE(written == BytesOf(expected)) << "the block differs from the expected one";
    EXPECT_EQ(Listing(), (std::vector<std::string>{"CONFIG.TXT", "CORVANE.CFG"}));
  }
}

TEST_F(FilesTest, AFailedSaveLeavesTheOldFileAndNoTemporaryFile) {
  const std::string old = BytesOf(NoisyRecord());
  // The limit stops the write at its first byte, in the middle, and one byte short of the end.
  for (long limit : {0L, 8192L, 16776L}) {
    SCOPED_TRACE(limit);
    WriteFile("CORVANE.CFG", old);
    WriteFile("CONFIG.TXT", "C_Menus 31\r\n");
    RunOptions options;
    options.fileSizeLimit = limit;
    RunResult result = Run({"I"}, options);
    // A failed save of the configuration ends with 1, not with the system's error number as a
    // failed text file or console does.
    EXPECT_EQ(result.exitCode, 1);
    EXPECT_EQ(result.output, BannerBytes() + kReading + kImportingOneLine + kWriting +
                                 FatalBytes("Error writing CORVANE.CFG"));
    EXPECT_TRUE(ReadFile("CORVANE.CFG") == old) << "the old bytes were changed";
    EXPECT_EQ(Listing(), (std::vector<std::string>{"CONFIG.TXT", "CORVANE.CFG"}));
  }
}

TEST_F(FilesTest, AnUnwritableDirectoryGivesAnOpeningErrorOnSave) {
  const std::string old = BytesOf(PlainRecord());
  fs::create_directory(PathOf("SUB"));
  WriteFile("SUB/CORVANE.CFG", old);
  WriteFile("CONFIG.TXT", "C_Menus 31\r\n");
  // Root writes into a directory whatever its mode; an immutable directory stops root too.
  const std::string sub = PathOf("SUB").string();
  const bool root = geteuid() == 0;
  if (root) {
    // chattr fails where the file system has no such mark or the process may not set it. Root
    // could then write into the directory anyway, so there would be nothing to test.
    if (std::system(("chattr +i '" + sub + "' 2>/dev/null").c_str()) != 0)
      GTEST_SKIP() << "running as root on a file system without the immutable mark";
  } else {
    fs::permissions(PathOf("SUB"), fs::perms(0555));
  }
  RunResult result = Run({"I", "sub/corvane.cfg"});
  // The directory is opened up again before the results are judged, as it could not be emptied
  // afterwards while still protected.
  if (root) {
    EXPECT_EQ(std::system(("chattr -i '" + sub + "'").c_str()), 0);
  } else {
    fs::permissions(PathOf("SUB"), fs::perms::owner_all, fs::perm_options::add);
  }
  // No writers' lock file can be made there either, so the run ends before it imports.
  EXPECT_EQ(result.exitCode, 1);
  EXPECT_EQ(result.output, BannerBytes() + "Reading   : SUB/CORVANE.CFG\r\n" +
                               OpeningErrorBytes("SUB/CORVANE.CFG"));
  // The reason after the colon is left open, since an immutable directory and a missing write bit
  // give different system errors.
  EXPECT_TRUE(result.errors.starts_with("dravlo: SUB/.CORVANE.CFG.dravlo-lock: ")) << result.errors;
  EXPECT_TRUE(ReadFile("SUB/CORVANE.CFG") == old);
  // Counts the entries, names that start with a dot included: only the configuration is there, so
  // no lock or temporary file stayed behind.
  EXPECT_EQ(std::distance(fs::directory_iterator(PathOf("SUB")), fs::directory_iterator()), 1);
}

TEST_F(FilesTest, TheReplacedFileKeepsItsPermissionBits) {
  // The mask belongs to the process and is inherited by the program under test. With 022 a newly
  // made file would usually get 0644, and even a requested 0666 would be cut to that, so none of
  // the three modes below survives unless the save sets it explicitly. The old mask is put back at
  // the end for the other tests.
  const mode_t oldMask = umask(022);
  for (unsigned mode : {0640u, 0666u, 0604u}) {
    SCOPED_TRACE(mode);
    WriteFile("CORVANE.CFG", BytesOf(PlainRecord()));
    fs::permissions(PathOf("CORVANE.CFG"), fs::perms(mode));
    WriteFile("CONFIG.TXT", "C_Menus 31\r\n");
    EXPECT_EQ(Run({"I"}).exitCode, 0);
    EXPECT_EQ(ByteAt(ReadFile("CORVANE.CFG"), 333), 31);
    EXPECT_EQ(static_cast<unsigned>(fs::status(PathOf("CORVANE.CFG")).permissions()), mode);
    fs::remove(PathOf("CORVANE.CFG"));
  }
  umask(oldMask);
}

TEST_F(FilesTest, ASymbolicLinkKeepsPointingAtItsTarget) {
  fs::create_directory(PathOf("store"));
  WriteFile("store/REAL.CFG", BytesOf(PlainRecord()));
  fs::create_symlink("store/REAL.CFG", PathOf("CORVANE.CFG"));
  WriteFile("CONFIG.TXT", "C_Menus 31\r\n");

  RunResult result = Run({"I"});
  EXPECT_EQ(result.exitCode, 0);
  // Renaming a new file over CORVANE.CFG would turn the link into a plain file. The check is an
  // ASSERT because read_symlink throws on anything but a link.
  ASSERT_TRUE(fs::is_symlink(PathOf("CORVANE.CFG")));
  EXPECT_EQ(fs::read_symlink(PathOf("CORVANE.CFG")), "store/REAL.CFG");
  EXPECT_EQ(ByteAt(ReadFile("store/REAL.CFG"), 333), 31);
  EXPECT_EQ(Listing(), (std::vector<std::string>{"CONFIG.TXT", "CORVANE.CFG", "store"}));
  // The save must not leave a temporary file beside the target either; the listing above shows the
  // directory but not what is in it.
  EXPECT_EQ(std::distance(fs::directory_iterator(PathOf("store")), fs::directory_iterator()), 1);
}

TEST_F(FilesTest, NamesAreFoundWhateverTheCaseOfTheirLetters) {
  const std::string config = BytesOf(PlainRecord());
  struct Case {
    std::string configOnDisk;
    std::vector<std::string> directories;  // made before the run
    std::string textOnDisk;                // an old text file, when not empty
    std::vector<std::string> arguments;
    std::string console;      // after the banner
    std::string textWritten;  // where the export's text must land
  };
  // The console shows names in capitals, but the disk decides what is used. An existing name is
  // found in any case, so OUT.TXT writes into out.txt. A new file gets its name as typed, while
  // its directory is still looked up: texts/new.txt lands in Texts/new.txt.
  const std::vector<Case> cases = {
      {"corvane.cfg", {}, "", {"E"}, kReading + "Exporting : CONFIG.TXT\r\n", "CONFIG.TXT"},
      {"Sub/MyConf.cfg",
       {"Sub"},
       "",
       {"E", "sub/myconf.cfg"},
       "Reading   : SUB/MYCONF.CFG\r\nExporting : CONFIG.TXT\r\n",
       "CONFIG.TXT"},
      {"CORVANE.CFG",
       {},
       "",
       {"E", "corvane.cfg", "out.txt"},
       kReading + "Exporting : OUT.TXT\r\n",
       "out.txt"},
      {"CORVANE.CFG",
       {},
       "out.txt",
       {"E", "CORVANE.CFG", "OUT.TXT"},
       kReading + "Exporting : OUT.TXT\r\n",
       "out.txt"},
      {"CORVANE.CFG",
       {"Texts"},
       "",
       {"E", "CORVANE.CFG", "texts/new.txt"},
       kReading + "Exporting : TEXTS/NEW.TXT\r\n",
       "Texts/new.txt"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::PrintToString(c.arguments));
    Clear();
    for (const std::string& directory : c.directories) fs::create_directory(PathOf(directory));
    WriteFile(c.configOnDisk, config);
    if (!c.textOnDisk.empty()) WriteFile(c.textOnDisk, "old text\r\n");
    const auto before = Snapshot();

    RunResult result = Run(c.arguments);
    EXPECT_EQ(result.exitCode, 0);
    EXPECT_EQ(result.output, BannerBytes() + c.console + "\r\n");
    EXPECT_TRUE(ReadFile(c.textWritten).starts_with("%\r\n"));
    // Expects exactly one difference: "changed out.txt; " where the old text file was there before
    // the run, otherwise for example "created Texts/new.txt; ". A second file that differs only in
    // case would add another entry.
    EXPECT_EQ(ChangesSince(before),
              (before.contains(c.textWritten) ? "changed " : "created ") + c.textWritten + "; ");
  }
}

TEST_F(FilesTest, TheImportWritesBackUnderTheNameFoundOnDisk) {
  WriteFile("corvane.cfg", BytesOf(PlainRecord()));
  WriteFile("config.txt", "C_Menus 31\r\n");
  RunResult result = Run({"i"});
  EXPECT_EQ(result.exitCode, 0);
  EXPECT_EQ(result.output, BannerBytes() + kReading + kImportingOneLine + kWriting + "\r\n");
  EXPECT_EQ(ByteAt(ReadFile("corvane.cfg"), 333), 31);
  // A save under the name shown on the console would have left a second file, CORVANE.CFG, beside
  // the old one.
  EXPECT_EQ(Listing(), (std::vector<std::string>{"config.txt", "corvane.cfg"}));
}

TEST_F(FilesTest, TheExportRefusesToWriteOverItsOwnConfiguration) {
  const std::string config = BytesOf(PlainRecord());
  const std::string same = "Text file and configuration file are the same file: ";
  struct Case {
    std::function<void()> setup;
    std::vector<std::string> arguments;
    std::string message;
  };
  // Comparing names would find the first two cases but not the hard link or the symbolic link,
  // which reach the same file under another name. The message names the text file argument in
  // capitals, so the hard link case ends in TWIN.TXT.
  const std::vector<Case> cases = {
      {[] {}, {"E", "corvane.cfg", "corvane.cfg"}, same + "CORVANE.CFG"},
      {[] {}, {"E", "CORVANE.CFG", "corvane.cfg"}, same + "CORVANE.CFG"},
      {[this] { fs::create_hard_link(PathOf("CORVANE.CFG"), PathOf("TWIN.TXT")); },
       {"E", "CORVANE.CFG", "twin.txt"},
       same + "TWIN.TXT"},
      {[this] { fs::create_symlink("CORVANE.CFG", PathOf("LINK.TXT")); },
       {"E", "CORVANE.CFG", "LINK.TXT"},
       same + "LINK.TXT"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::PrintToString(c.arguments));
    Clear();
    WriteFile("CORVANE.CFG", config);
    // The setup runs after the configuration is written, because a hard link needs an existing
    // file.
    c.setup();
    const auto before = Snapshot();
    RunResult result = Run(c.arguments);
    EXPECT_EQ(result.exitCode, 1);
    // There is no "Exporting" line: the run stops before it announces the text file, and so before
    // it could empty the configuration.
    EXPECT_EQ(result.output, BannerBytes() + kReading + FatalBytes(c.message));
    EXPECT_EQ(ChangesSince(before), "");
  }
}

TEST_F(FilesTest, ATextFileThatCannotBeOpenedShowsTheUsage) {
  const std::string config = BytesOf(PlainRecord());
  struct Case {
    std::function<void()> setup;
    std::vector<std::string> arguments;
    std::string name;
  };
  // A missing text file is an error for the import but not for the export, which creates it. The
  // export fails here because a directory has the name or because the parent directory is missing.
  const std::vector<Case> cases = {
      {[this] { fs::create_directory(PathOf("CONFIG.TXT")); }, {"E"}, "CONFIG.TXT"},
      {[] {}, {"E", "CORVANE.CFG", "nowhere/out.txt"}, "NOWHERE/OUT.TXT"},
      {[] {}, {"I"}, "CONFIG.TXT"},
      {[this] { fs::create_directory(PathOf("CONFIG.TXT")); }, {"I"}, "CONFIG.TXT"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::PrintToString(c.arguments));
    Clear();
    WriteFile("CORVANE.CFG", config);
    c.setup();
    const auto before = Snapshot();
    RunResult result = Run(c.arguments);
    EXPECT_EQ(result.exitCode, 1);
    EXPECT_EQ(result.output, BannerBytes() + kReading + OpeningErrorBytes(c.name));
    EXPECT_EQ(ChangesSince(before), "");
  }
}

TEST_F(FilesTest, ALostConsoleEndsTheRunWithTheErrorNumber) {
  WriteFile("CORVANE.CFG", BytesOf(PlainRecord()));
  for (bool textPresent : {false, true}) {
    if (textPresent) WriteFile("CONFIG.TXT", "C_Menus 31\r\n");
    for (const char* command : {"E", "I"}) {
      SCOPED_TRACE(std::string(command) + (textPresent ? " with a text file" : ""));
      const auto before = Snapshot();
      RunOptions options;
      // Each write to /dev/full fails with error 28, no space left, and that number becomes the
      // exit code.
      options.stdoutPath = "/dev/full";
      RunResult result = Run({command}, options);
      EXPECT_EQ(result.exitCode, 28);
      EXPECT_NE(result.errors.find("I/O error 28"), std::string::npos) << result.errors;
      // The lost console must end the run before it does its work: the export makes no CONFIG.TXT,
      // and the import does not save.
      EXPECT_EQ(ChangesSince(before), "");
    }
  }
}

TEST_F(FilesTest, AFailingTextFileWriteEndsTheRunWithTheErrorNumber) {
  const std::string config = BytesOf(PlainRecord());
  WriteFile("CORVANE.CFG", config);
  // The file size limit is met without a trap for SIGXFSZ: the run reports it as an I/O error.
  // A new text file is not made at all, an old one keeps its bytes.
  for (bool oldText : {false, true}) {
    SCOPED_TRACE(oldText ? "over an old text file" : "a new text file");
    if (oldText) WriteFile("CONFIG.TXT", "% my own notes\r\nC_Menus 31\r\n");
    RunOptions options;
    // The exported text is longer than 100 bytes, so its beginning still fits and the write fails
    // later. Writing straight into an old CONFIG.TXT would already have destroyed the notes in it.
    options.fileSizeLimit = 100;
    RunResult result = Run({"E"}, options);
    EXPECT_EQ(result.exitCode, 27);  // EFBIG
    EXPECT_EQ(result.output, BannerBytes() + kReading +
                                 "Exporting : CONFIG.TXT\r\n\r\nI/O error 27: File too large\r\n");
    if (oldText) {
      EXPECT_EQ(ReadFile("CONFIG.TXT"), "% my own notes\r\nC_Menus 31\r\n");
      EXPECT_EQ(Listing(), (std::vector<std::string>{"CONFIG.TXT", "CORVANE.CFG"}));
    } else {
      EXPECT_EQ(Listing(), std::vector<std::string>{"CORVANE.CFG"});
    }
    EXPECT_TRUE(ReadFile("CORVANE.CFG") == config);
  }
}

}  // namespace
}  // namespace dravlo::testing
