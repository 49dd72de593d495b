// SPDX-License-Identifier: MIT
// Runs the built dravlo binary in a fresh temporary directory, with LC_ALL=C and a fixed
// SOURCE_DATE_EPOCH, and captures its console bytes and exit code.
#pragma once

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace dravlo::testing {

struct RunResult {
  int exitCode = -1;
  std::string output;  // standard output, bytes as written
  std::string errors;  // standard error
};

struct RunOptions {
  std::vector<std::pair<std::string, std::string>> environment;  // added or replacing
  std::string stdinPath;       // standard input from this file (else the test's own)
  std::string stdoutPath;      // standard output to this file instead of the capture
  bool stdoutAppends = false;  // that file opened for appending (`>>`), not truncated
  long fileSizeLimit = -1;     // RLIMIT_FSIZE in bytes, SIGXFSZ at its default action
  // A command the binary runs under (strace, setpriv ...): its full path first, then its
  // arguments; the binary and its arguments follow.
  std::vector<std::string> wrapper;
  long addressSpaceLimit = -1;         // RLIMIT_AS in bytes
  std::vector<int> closedDescriptors;  // of 0, 1 and 2: closed when the binary starts
  // A session of its own, with standard input from /dev/null: the run has no terminal, even
  // when the tests are run from one.
  bool withoutTerminal = false;
  // Called with the started process's id (strace's, under a wrapper) while it runs, before its
  // output is read: to act at the moment a test needs.
  std::function<void(int pid)> whileRunning;
};

// Whether the tests were built with the address sanitizer, whose shadow memory does not fit
// under an address-space limit.
#if defined(__SANITIZE_ADDRESS__)
inline constexpr bool kAddressSanitizer = true;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
inline constexpr bool kAddressSanitizer = true;
#else
inline constexpr bool kAddressSanitizer = false;
#endif
#else
inline constexpr bool kAddressSanitizer = false;
#endif

// The full path of a program found on PATH; empty when there is none.
std::string ToolPath(const std::string& name);

// The command that runs the binary under strace with one system call fault injected (for
// example "inject=fsync:error=EIO:when=2"); empty when strace is missing or cannot trace here,
// or when the binary is not linked statically.
std::vector<std::string> StraceInjecting(const std::string& injection);

// The children of `pid` (strace's: the binary, and the probes strace starts to learn what the
// kernel offers).
std::vector<int> ChildrenOf(int pid);
// Whether the process `pid` has ended (a zombie, not yet waited for).
bool Ended(int pid);
// Waits until a child of `tracer` has been inside the system call `number` for `held` on end:
// the call that strace holds by a delay, not a quick one of the same kind before it. The
// child's id; -1 when the tracer ended first.
int AwaitSystemCall(int tracer, long number,
                    std::chrono::milliseconds held = std::chrono::milliseconds(200));

// Starts flock(1) holding a lock on `path` (a shared one with `shared`) for a minute, under
// `wrapper` (setpriv, to be another user) when given; its process group once the lock is held,
// -1 when it never got it.
int HoldLock(const std::string& path, bool shared, const std::vector<std::string>& wrapper = {});
// Ends the holder HoldLock started.
void StopHolder(int holder);

// 2 December 2026, 00:00:00 UTC.
inline constexpr const char* kFixedEpoch = "1796169600";

class CliTest : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;

  RunResult Run(const std::vector<std::string>& arguments, const RunOptions& options = {});
  // Starts every run at once and waits for them all.
  std::vector<RunResult> RunTogether(const std::vector<std::vector<std::string>>& runs);

  std::filesystem::path PathOf(const std::string& name) const { return directory_ / name; }
  void WriteFile(const std::string& name, std::string_view bytes) const;
  std::string ReadFile(const std::string& name) const;
  bool Exists(const std::string& name) const { return std::filesystem::exists(PathOf(name)); }
  // The names in the directory, sorted.
  std::vector<std::string> Listing() const;

  // Puts the test's directory, with the files it holds, on a file system that keeps inode flags
  // (chattr's marks): as it is when its own does, else on an ext4 image mounted there for this
  // test's process and its children alone (needs root, mkfs.ext4, mount and a loop device).
  // Empty, or why it could not be done.
  std::string UseFileSystemWithInodeFlags();
  // Puts the test's directory, with the files it holds, on a fresh 16 MB ext4 image made with
  // `mkfsOptions`, mounted for this test's process and its children alone (needs root,
  // mkfs.ext4, mount and a loop device). Empty, or why it could not be done.
  std::string UseExt4Image(const std::string& mkfsOptions);

  std::filesystem::path directory_;
  bool mounted_ = false;

 private:
  struct Started {
    int pid = -1;
    int outFd = -1;
    int errFd = -1;
  };
  Started Start(const std::vector<std::string>& arguments, const RunOptions& options);
  static int ExitCodeOf(int pid);
};

// The import most save tests make: a configuration whose C_Menus colour (offset 333) is 30, and
// a text file that sets it to 31.
class MenusImportTest : public CliTest {
 protected:
  void SetUp() override;

  // A run under strace with `injection`; skips the test when strace cannot inject faults here.
  static RunOptions Injecting(const std::string& injection) {
    RunOptions options;
    options.wrapper = StraceInjecting(injection);
    return options;
  }

  std::string old_;  // the configuration before the import
};

// The banner as the console shows it under LC_ALL=C.
std::string BannerBytes();
// The usage text.
std::string UsageBytes();

// Console lines of a run on the default names.
inline const std::string kReading = "Reading   : CORVANE.CFG\r\n";
inline const std::string kExporting = "Exporting : CONFIG.TXT\r\n";
inline const std::string kImporting = "Importing : CONFIG.TXT      ";  // the counter follows
inline const std::string kCounterWiped = "\b\b\b\b    \r\n";
inline const std::string kWriting = "Writing   : CORVANE.CFG\r\n";

// The import's counter as it moves from line `first` to line `last`: four backspaces, then the
// signed 16-bit count right-aligned in four columns (a longer text keeps its last three
// characters behind a "?").
std::string Counters(int last, int first = 1);
// A one-line text file read by the import: the counter shows 1, then is wiped.
inline const std::string kImportingOneLine = kImporting + "\b\b\b\b   1" + kCounterWiped;

// A message that ends the run: a line end, the message, an empty line.
std::string FatalBytes(const std::string& message);
// "Error opening: " and the name, then the usage text.
std::string OpeningErrorBytes(const std::string& name);

}  // namespace dravlo::testing
