#include "cli/cli_harness.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>

#include "support/config_builder.h"

extern char** environ;

namespace dravlo::testing {
namespace {

void DrainPipes(int outFd, int errFd, std::string& out, std::string& err) {
  std::vector<pollfd> fds;
  if (outFd >= 0) fds.push_back({outFd, POLLIN, 0});
  fds.push_back({errFd, POLLIN, 0});
  while (!fds.empty()) {
    if (poll(fds.data(), fds.size(), -1) < 0) {
      if (errno == EINTR) continue;
      break;
    }
    for (std::size_t i = 0; i < fds.size();) {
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
        fds.erase(fds.begin() + static_cast<std::ptrdiff_t>(i));
      }
    }
  }
}

}  // namespace

void CliTest::SetUp() {
  std::string pattern = (std::filesystem::temp_directory_path() / "dravlo-cli-XXXXXX").string();
  ASSERT_NE(mkdtemp(pattern.data()), nullptr);
  directory_ = pattern;
}

void CliTest::TearDown() {
  std::error_code ignored;
  // Give back write permission that a test took away, so the tree can be removed.
  for (auto& entry : std::filesystem::recursive_directory_iterator(directory_, ignored))
    std::filesystem::permissions(entry.path(), std::filesystem::perms::owner_all,
                                 std::filesystem::perm_options::add, ignored);
  std::filesystem::permissions(directory_, std::filesystem::perms::owner_all,
                               std::filesystem::perm_options::add, ignored);
  std::filesystem::remove_all(directory_, ignored);
}

RunResult CliTest::Run(const std::vector<std::string>& arguments, const RunOptions& options) {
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
  for (const auto& variable : options.environment) {
    const std::string prefix = variable.first + "=";
    std::erase_if(environment, [&prefix](const std::string& e) { return e.starts_with(prefix); });
    environment.push_back(prefix + variable.second);
  }

  std::vector<std::string> argv{DRAVLO_BINARY};
  argv.insert(argv.end(), arguments.begin(), arguments.end());
  std::vector<char*> argvPointers;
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
    if (chdir(directory_.c_str()) != 0) _exit(127);
    int out = options.stdoutPath.empty()
                  ? outPipe[1]
                  : open(options.stdoutPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    dup2(out, STDOUT_FILENO);
    dup2(errPipe[1], STDERR_FILENO);
    if (options.fileSizeLimit >= 0) {
      signal(SIGXFSZ, SIG_DFL);  // the tool itself must turn the limit into a write failure
      rlimit limit{static_cast<rlim_t>(options.fileSizeLimit),
                   static_cast<rlim_t>(options.fileSizeLimit)};
      setrlimit(RLIMIT_FSIZE, &limit);
    }
    execve(argvPointers[0], argvPointers.data(), envPointers.data());
    _exit(127);
  }
  if (outPipe[1] >= 0) close(outPipe[1]);
  close(errPipe[1]);

  RunResult result;
  DrainPipes(outPipe[0], errPipe[0], result.output, result.errors);
  int status = 0;
  waitpid(child, &status, 0);
  result.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
  return result;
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
  std::sort(names.begin(), names.end());
  return names;
}

std::string BannerBytes() {
  const std::string rule(79, '\xC4');
  return "\r" + rule + "\r\n" +
         " DRAVLO \xFE Corvane import/export configuration from/to textfile \xFE Version 1.51\r\n" +
         rule + "\r\n\r\n";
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

}  // namespace dravlo::testing
