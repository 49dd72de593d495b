// SPDX-License-Identifier: MIT
#include "cli/cli_harness.h"

#include <fcntl.h>
#include <linux/fs.h>
#include <poll.h>
#include <sched.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/ioctl.h>
#include <sys/mount.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <map>
#include <thread>

#include "support/config_builder.h"

// Runs the command-line binary for tests as a child process in a temporary directory and turns its
// console bytes and exit status into a result to compare. Start prepares the environment,
// arguments and pipes and forks. Run and RunTogether then read the pipes to their end and only
// afterwards wait for the process, because a child blocked on a full pipe would never exit. Around
// this stand helpers that put the directory on a mounted ext4 image, hold a file lock from another
// process, and watch traced processes through /proc. The last functions build the expected console
// bytes.
extern char** environ;

namespace dravlo::testing {
namespace {

// Reads both pipes as data arrives, so that the child cannot block on one while the other is being
// read. An `outFd` of -1 means that standard output is not captured. Takes over the descriptors:
// each is closed when its read returns end of file or an error.
void DrainPipes(int outFd, int errFd, std::string& out, std::string& err) {
  std::vector<pollfd> fds;
  if (outFd >= 0) fds.push_back({outFd, POLLIN, 0});
  fds.push_back({errFd, POLLIN, 0});
  while (!fds.empty()) {
    if (poll(fds.data(), fds.size(), -1) < 0) {
      // A signal handled during the wait is no reason to lose the rest of the output.
      if (errno == EINTR) continue;
      break;
    }
    for (std::size_t i = 0; i < fds.size();) {
      // Tests for no event at all rather than for POLLIN, since poll also reports POLLHUP and
      // POLLERR unasked. A hang-up then reaches the read below, which returns the remaining bytes
      // and finally 0.
      if (fds[i].revents == 0) {
        ++i;
        continue;
      }
      char buffer[65536];
      ssize_t got = read(fds[i].fd, buffer, sizeof buffer);
      if (got > 0) {
        (fds[i].fd == outFd ? out : err).append(buffer, static_cast<std::size_t>(got));
        ++i;
      } else {
        close(fds[i].fd);
        // The next entry moves into place `i`, so the index stays where it is.
        fds.erase(fds.begin() + static_cast<std::ptrdiff_t>(i));
      }
    }
  }
}

}  // namespace

void CliTest::SetUp() {
  // mkdtemp writes the generated name over the six X characters, hence a string of its own that
  // may be modified.
  std::string pattern = (std::filesystem::temp_directory_path() / "dravlo-cli-XXXXXX").string();
  ASSERT_NE(mkdtemp(pattern.data()), nullptr);
  directory_ = pattern;
}

void CliTest::TearDown() {
  std::error_code ignored;
  // The unmount comes before the removal: a directory that is still a mount point cannot be
  // removed.
  if (mounted_) {
    // Marks that would keep the files on the image do not matter: it goes with the mount.
    umount2(directory_.c_str(), MNT_DETACH);
    mounted_ = false;
  }
  // Give back write permission that a test took away, so the tree can be removed.
  for (auto& entry : std::filesystem::recursive_directory_iterator(directory_, ignored))
    std::filesystem::permissions(entry.path(), std::filesystem::perms::owner_all,
                                 std::filesystem::perm_options::add, ignored);
  // The walk above visits what is inside the directory but not the directory itself.
  std::filesystem::permissions(directory_, std::filesystem::perms::owner_all,
                               std::filesystem::perm_options::add, ignored);
  std::filesystem::remove_all(directory_, ignored);
}

// Everything that allocates for the command line and environment is done before the fork, so the
// child has little left to do. The caller owns the process and the returned read ends; `outFd` is
// -1 when standard output goes to a file.
CliTest::Started CliTest::Start(const std::vector<std::string>& arguments,
                                const RunOptions& options) {
  std::vector<std::string> environment;
  for (char** entry = environ; *entry != nullptr; ++entry) {
    std::string_view text = *entry;
    if (text.starts_with("LC_") || text.starts_with("LANG=") ||
        text.starts_with("SOURCE_DATE_EPOCH="))
      continue;
    environment.emplace_back(text);
  }
  environment.push_back("LC_ALL=C");
  environment.push_back(std::string("SOURCE_DATE_EPOCH=") + kFixedEpoch);
  // Applied after the fixed values, so a test can replace them: for LC_ALL the prefix is
  // "LC_ALL=", which removes "LC_ALL=C" before the new entry is added. The "=" in the prefix keeps
  // variables with longer names untouched.
  for (const auto& variable : options.environment) {
    const std::string prefix = variable.first + "=";
    std::erase_if(environment, [&prefix](const std::string& e) { return e.starts_with(prefix); });
    environment.push_back(prefix + variable.second);
  }

  std::vector<std::string> argv = options.wrapper;
  argv.push_back(DRAVLO_BINARY);
  argv.insert(argv.end(), arguments.begin(), arguments.end());
  std::vector<char*> argvPointers;
  // These pointers lead into the strings of `argv`, which must not change from here until the
  // execve. The same holds for `environment` below.
  for (auto& a : argv) argvPointers.push_back(a.data());
  argvPointers.push_back(nullptr);
  std::vector<char*> envPointers;
  for (auto& e : environment) envPointers.push_back(e.data());
  envPointers.push_back(nullptr);

  int outPipe[2] = {-1, -1};
  int errPipe[2];
  if (options.stdoutPath.empty()) {
    EXPECT_EQ(pipe(outPipe), 0);
  }
  EXPECT_EQ(pipe(errPipe), 0);

  pid_t child = fork();
  if (child == 0) {
    // Comes first, so that relative names in the options and arguments are looked up in the test
    // directory. _exit ends the child without running the exit handlers and flushing the stream
    // buffers it copied from the test process.
    if (chdir(directory_.c_str()) != 0) _exit(127);
    if (options.withoutTerminal) {
      // A new session has no controlling terminal. setsid fails for a process group leader, which
      // a freshly forked child is not.
      setsid();
      const int none = open("/dev/null", O_RDONLY);
      dup2(none, STDIN_FILENO);
    }
    int out = options.stdoutPath.empty()
                  ? outPipe[1]
                  : open(options.stdoutPath.c_str(),
                         O_WRONLY | O_CREAT | (options.stdoutAppends ? O_APPEND : O_TRUNC), 0644);
    dup2(out, STDOUT_FILENO);
    dup2(errPipe[1], STDERR_FILENO);
    // Comes after the /dev/null case, so a given input file wins when both options are set.
    if (!options.stdinPath.empty()) {
      const int in = open(options.stdinPath.c_str(), O_RDONLY);
      if (in < 0) _exit(127);
      dup2(in, STDIN_FILENO);
    }
    if (outPipe[0] >= 0) close(outPipe[0]);
    close(errPipe[0]);
    // An ignored signal stays ignored across execve, so the way the tests were launched could
    // otherwise change how the binary reacts.
    for (int sig : {SIGINT, SIGTERM, SIGHUP, SIGQUIT, SIGXFSZ, SIGPIPE}) signal(sig, SIG_DFL);
    rlimit noCore{0, 0};
    setrlimit(RLIMIT_CORE, &noCore);
    if (options.fileSizeLimit >= 0) {
      rlimit limit{static_cast<rlim_t>(options.fileSizeLimit),
                   static_cast<rlim_t>(options.fileSizeLimit)};
      setrlimit(RLIMIT_FSIZE, &limit);
    }
    if (options.addressSpaceLimit >= 0) {
      rlimit limit{static_cast<rlim_t>(options.addressSpaceLimit),
                   static_cast<rlim_t>(options.addressSpaceLimit)};
      setrlimit(RLIMIT_AS, &limit);
    }
    // Has to follow the dup2 calls, which would open these descriptors again.
    for (int fd : options.closedDescriptors) close(fd);
    execve(argvPointers[0], argvPointers.data(), envPointers.data());
    _exit(127);
  }
  // The parent must give up its write ends: while it held one, DrainPipes would never see the end
  // of that pipe.
  if (outPipe[1] >= 0) close(outPipe[1]);
  close(errPipe[1]);
  return {child, outPipe[0], errPipe[0]};
}

// Reaps the process, so it can be called once per child. A death by signal is reported as shells
// do it: SIGTERM, number 15, gives 143.
int CliTest::ExitCodeOf(int pid) {
  int status = 0;
  waitpid(pid, &status, 0);
  return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}

RunResult CliTest::Run(const std::vector<std::string>& arguments, const RunOptions& options) {
  const Started started = Start(arguments, options);
  // Nothing reads the pipes until this callback returns, so a child that fills one meanwhile stays
  // blocked.
  if (options.whileRunning) options.whileRunning(started.pid);
  RunResult result;
  DrainPipes(started.outFd, started.errFd, result.output, result.errors);
  result.exitCode = ExitCodeOf(started.pid);
  return result;
}

// Starts all the runs before collecting any. Results are in the order of `runs`, whichever process
// ends first.
std::vector<RunResult> CliTest::RunTogether(const std::vector<std::vector<std::string>>& runs) {
  // Each run's console goes to a file of its own outside the test directory, so that no run
  // waits on a full pipe while another waits for it.
  std::string scratch = (std::filesystem::temp_directory_path() / "dravlo-out-XXXXXX").string();
  EXPECT_NE(mkdtemp(scratch.data()), nullptr);
  std::vector<Started> started;
  for (std::size_t i = 0; i < runs.size(); ++i) {
    RunOptions options;
    options.stdoutPath = scratch + "/" + std::to_string(i);
    started.push_back(Start(runs[i], options));
  }
  std::vector<RunResult> results(runs.size());
  for (std::size_t i = 0; i < runs.size(); ++i) {
    std::string ignored;
    DrainPipes(-1, started[i].errFd, ignored, results[i].errors);
    results[i].exitCode = ExitCodeOf(started[i].pid);
    // Read after the process has been waited for, when its output is complete.
    results[i].output = ReadFileBytes(scratch + "/" + std::to_string(i));
  }
  std::filesystem::remove_all(scratch);
  return results;
}

namespace {

// Whether a file in `directory` can be given the nodump flag.
bool KeepsInodeFlags(const std::filesystem::path& directory) {
  const std::filesystem::path probe = directory / ".flags-probe";
  const int fd = open(probe.c_str(), O_RDONLY | O_CREAT, 0600);
  int flags = 0;
  bool kept = fd >= 0 && ioctl(fd, FS_IOC_GETFLAGS, &flags) == 0;
  // The set call replaces the whole flag word, so the new flag is added to those just read.
  flags |= FS_NODUMP_FL;
  kept = kept && ioctl(fd, FS_IOC_SETFLAGS, &flags) == 0;
  if (fd >= 0) close(fd);
  unlink(probe.c_str());
  return kept;
}

// PATH is tried first; the two sbin directories serve when it does not list them.
std::string SystemTool(const std::string& name) {
  std::string path = ToolPath(name);
  for (const char* directory : {"/usr/sbin/", "/sbin/"})
    if (path.empty() && access((directory + name).c_str(), X_OK) == 0) path = directory + name;
  return path;
}

}  // namespace

// Tries the directory as it is first, which needs no root. After mounting, the probe is repeated,
// since a successful mount alone does not show that flags can be set.
std::string CliTest::UseFileSystemWithInodeFlags() {
  if (KeepsInodeFlags(directory_)) return {};
  if (std::string why = UseExt4Image(""); !why.empty()) return why;
  return KeepsInodeFlags(directory_) ? "" : "the ext4 image keeps no inode flags either";
}

std::string CliTest::UseExt4Image(const std::string& mkfsOptions) {
  if (geteuid() != 0) return "needs root to mount an ext4 image";
  const std::string mkfs = SystemTool("mkfs.ext4");
  const std::string mount = SystemTool("mount");
  if (mkfs.empty() || mount.empty())
    return "needs mkfs.ext4 (e2fsprogs) and mount, for an ext4 image";
  // The files the test has made so far, to be put on the image.
  std::vector<std::pair<std::string, std::string>> files;
  // Must be done before the mount, which hides the directory's former contents. Names and bytes of
  // regular files are kept, and they are written back once the image is in place.
  for (const auto& entry : std::filesystem::directory_iterator(directory_))
    if (entry.is_regular_file())
      files.emplace_back(entry.path().filename().string(), ReadFileBytes(entry.path().string()));
  std::string image = (std::filesystem::temp_directory_path() / "dravlo-ext4-XXXXXX").string();
  const int fd = mkstemp(image.data());
  // 16 << 20 is 16,777,216 bytes; ftruncate sets the length without writing the data.
  if (fd < 0 || ftruncate(fd, 16 << 20) != 0) return "no room for an ext4 image";
  close(fd);
  // The order matters: the process gets a mount namespace of its own, then makes its mounts
  // private, and only then mounts the image. Without the private step, a shared mount would pass
  // the new one on to the rest of the system. The shell started by system inherits the namespace,
  // so its mount is visible here.
  const bool made =
      std::system(
          ("'" + mkfs + "' -q -F " + mkfsOptions + " '" + image + "' >/dev/null 2>&1").c_str()) ==
          0 &&
      unshare(CLONE_NEWNS) == 0 &&
      ::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) == 0 &&
      std::system(
          ("'" + mount + "' -o loop '" + image + "' '" + directory_.string() + "' >/dev/null 2>&1")
              .c_str()) == 0;
  // Only the name goes: a mounted image stays in use through its loop device.
  unlink(image.c_str());
  if (!made) return "no ext4 image could be mounted (a loop device is needed)";
  mounted_ = true;
  // mkfs creates this directory; without it Listing shows just the test's own files.
  rmdir((directory_ / "lost+found").c_str());
  // The image brings its own root directory, so the mode mkdtemp gave the covered one is set
  // again.
  chmod(directory_.c_str(), 0700);
  for (const auto& [name, bytes] : files) WriteFileBytes((directory_ / name).string(), bytes);
  return {};
}

namespace {

// Gives an empty string when the file cannot be opened, as for a process that has gone; the
// callers below rely on that.
std::string FirstLine(const std::string& path) {
  std::ifstream in(path);
  std::string line;
  std::getline(in, line);
  return line;
}

}  // namespace

std::vector<int> ChildrenOf(int pid) {
  std::ifstream in("/proc/" + std::to_string(pid) + "/task/" + std::to_string(pid) + "/children");
  std::vector<int> children;
  for (int child; in >> child;) children.push_back(child);
  return children;
}

// The state letter follows the command name, which stands in parentheses and may itself hold
// blanks or a ")". Searching from the end handles this: in "42 (a) b) Z 1" the last ")" is the one
// after b, and two characters on stands "Z". A process without a stat line counts as ended too.
bool Ended(int pid) {
  const std::string stat = FirstLine("/proc/" + std::to_string(pid) + "/stat");
  const std::size_t close = stat.rfind(')');
  return close == std::string::npos || stat.substr(close + 2, 1) == "Z";
}

int AwaitSystemCall(int tracer, long number, std::chrono::milliseconds held) {
  // The blank ends the number, so that call 7 does not match a line beginning "74 ".
  const std::string prefix = std::to_string(number) + " ";
  // When each child was first seen in the call, in this stretch of looks.
  std::map<int, std::chrono::steady_clock::time_point> since;
  while (!Ended(tracer)) {
    const auto now = std::chrono::steady_clock::now();
    // Built afresh at each look: a child not found in the call is left out and so loses its start
    // time, and its next stretch counts from zero.
    std::map<int, std::chrono::steady_clock::time_point> still;
    for (int child : ChildrenOf(tracer)) {
      if (!FirstLine("/proc/" + std::to_string(child) + "/syscall").starts_with(prefix)) continue;
      const auto found = since.find(child);
      still[child] = found == since.end() ? now : found->second;
      if (now - still[child] >= held) return child;
    }
    since = std::move(still);
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  return -1;
}

void StopHolder(pid_t holder) {
  // A negative id signals the whole process group. The holder made itself a group leader in
  // HoldLock, so its `sleep`, which would otherwise keep the lock open, ends with it.
  kill(-holder, SIGTERM);
  waitpid(holder, nullptr, 0);
}

pid_t HoldLock(const std::string& path, bool shared, const std::vector<std::string>& wrapper) {
  std::vector<std::string> command = wrapper;
  command.insert(command.end(), {ToolPath("flock")});
  if (shared) command.push_back("-s");
  command.insert(command.end(), {path, "sleep", "60"});
  const pid_t holder = fork();
  if (holder == 0) {
    setpgid(0, 0);  // flock and its sleep end together
    const int null = open("/dev/null", O_RDWR);
    dup2(null, STDOUT_FILENO);
    dup2(null, STDERR_FILENO);
    std::vector<char*> argv;
    for (std::string& part : command) argv.push_back(part.data());
    argv.push_back(nullptr);
    execv(argv[0], argv.data());
    _exit(127);
  }
  // Wait until the holder has the lock (or has given up).
  for (int tries = 0; tries < 2000; ++tries) {
    const int probe = open(path.c_str(), O_RDONLY);
    // An exclusive request conflicts with shared and exclusive locks alike, so one probe serves
    // both kinds. If it succeeds, closing the descriptor releases the lock again at once.
    const bool held = probe >= 0 && flock(probe, LOCK_EX | LOCK_NB) != 0;
    if (probe >= 0) close(probe);
    if (held) return holder;
    // The holder ended without getting the lock. This call has reaped it, so StopHolder must not
    // be used on it.
    if (waitpid(holder, nullptr, WNOHANG) == holder) return -1;
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  // Reached after 2000 tries 5 ms apart, about ten seconds.
  StopHolder(holder);
  return -1;
}

std::string ToolPath(const std::string& name) {
  const char* path = std::getenv("PATH");
  std::string_view rest = path != nullptr ? path : "/usr/bin:/bin";
  while (!rest.empty()) {
    const std::size_t colon = rest.find(':');
    const std::string directory(rest.substr(0, colon));
    rest = colon == std::string_view::npos ? std::string_view() : rest.substr(colon + 1);
    const std::string candidate = directory + "/" + name;
    if (access(candidate.c_str(), X_OK) == 0) return candidate;
  }
  return {};
}

std::vector<std::string> StraceInjecting(const std::string& injection) {
  // Worked out on the first call and kept for the process. The trial run on `true` shows whether
  // tracing is permitted here, which finding the program does not.
  static const bool usable = [] {
    // The faults are placed by counting system calls: a dynamically linked binary (the sanitizer
    // builds) makes calls of its own loader and runtime that would be counted too.
    if (!DRAVLO_STATIC_BINARY) return false;
    const std::string strace = ToolPath("strace");
    return !strace.empty() &&
           std::system(("'" + strace + "' -f -qq -o /dev/null true 2>/dev/null").c_str()) == 0;
  }();
  if (!usable) return {};
  // The trace goes to /dev/null because strace would otherwise write it to standard error, where
  // it would mix with the captured messages.
  return {ToolPath("strace"), "-f", "-qq", "-o", "/dev/null", "-e", injection};
}

void CliTest::WriteFile(const std::string& name, std::string_view bytes) const {
  WriteFileBytes(PathOf(name).string(), bytes);
}

std::string CliTest::ReadFile(const std::string& name) const {
  return ReadFileBytes(PathOf(name).string());
}

std::vector<std::string> CliTest::Listing() const {
  std::vector<std::string> names;
  for (auto& entry : std::filesystem::directory_iterator(directory_))
    names.push_back(entry.path().filename().string());
  // Directory iteration has no defined order, so sorting lets tests compare the whole list.
  std::sort(names.begin(), names.end());
  return names;
}

// The rule and the squares are single bytes, not UTF-8. The blank after each \xFE also ends the
// escape: a "C" directly behind it would be read as another hex digit.
std::string BannerBytes() {
  const std::string rule(79, '\xC4');
  return "\r" + rule + "\r\n" +
         " DRAVLO \xFE Corvane import/export configuration from/to textfile \xFE Version 1.51\r\n" +
         rule + "\r\n\r\n";
}

std::string Counters(int last, int first) {
  std::string out;
  for (int n = first; n <= last; ++n) {
    const int counter = static_cast<std::int16_t>(static_cast<std::uint16_t>(n));
    std::string digits = std::to_string(counter);
    if (digits.size() > 4) digits = std::string("?").append(digits, digits.size() - 3);
    out.append("\b\b\b\b").append(4 - digits.size(), ' ').append(digits);
  }
  return out;
}

std::string FatalBytes(const std::string& message) {
  return "\r\n" + message + "\r\n\r\n";
}

std::string OpeningErrorBytes(const std::string& name) {
  return "\r\nError opening: " + name + "\r\n" + UsageBytes();
}

std::string UsageBytes() {
  return "\r\n"
         "Syntax:   DRAVLO command [.cfg [.txt]]\r\n"
         "\r\n"
         "          DRAVLO E [cfg [txt]] - Export config to textfile\r\n"
         "          DRAVLO I [cfg [txt]] - Import text to configfile\r\n"
         "\r\n"
         "Default   cfg-file: CORVANE.CFG\r\n"
         "          txt-file: CONFIG.TXT\r\n"
         "\r\n"
         "Examples: DRAVLO E CORVANE.CFG EXPORT.TXT\r\n"
         "          DRAVLO I CORVANE.CFG IMPORT.TXT\r\n"
         "\r\n";
}

void MenusImportTest::SetUp() {
  // The base class makes the directory that WriteFile needs, so it goes first.
  CliTest::SetUp();
  old_ = BytesOf(ConfigBuilder().Byte(333, 30).Build());
  WriteFile("CORVANE.CFG", old_);
  WriteFile("CONFIG.TXT", "C_Menus 31\r\n");
}

}  // namespace dravlo::testing
