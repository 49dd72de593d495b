// SPDX-License-Identifier: MIT
// Times whole processes against a floor, interleaved: each round runs the floor and every other
// command once, in an order that alternates and turns from round to round, so that a machine that
// slows down or speeds up meanwhile affects them alike. A run's time is from its spawn to its exit,
// with standard output and standard error on /dev/null. Prints each command's median and
// fastest time and the median over the rounds of its time divided by the floor's in the same
// round.
//
//   whole_runs [--terminal] ROUNDS WARMUP -- FLOOR ARGS... -- COMMAND ARGS... [-- ...]
//
// Exit code 1 when a run does not exit with 0 (its command is named), 2 on a bad command line.
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

extern char** environ;

namespace {

using Command = std::vector<char*>;  // null-terminated

double Now() {
  timespec at{};
  clock_gettime(CLOCK_MONOTONIC, &at);
  return static_cast<double>(at.tv_sec) + static_cast<double>(at.tv_nsec) * 1e-9;
}

std::string Shown(const Command& command) {
  std::string shown;
  for (char* word : command) {
    if (word == nullptr) break;
    if (shown.empty()) {
      const std::string_view program = word;  // without its directory
      shown = program.substr(program.rfind('/') + 1);
    } else {
      shown += ' ';
      shown += word;
    }
  }
  return shown;
}

// Seconds from the spawn of `command` to its exit.
double TimeOne(const Command& command, const posix_spawn_file_actions_t& actions) {
  const double start = Now();
  pid_t pid = 0;
  if (posix_spawn(&pid, command[0], &actions, nullptr, command.data(), environ) != 0) {
    std::fprintf(stderr, "whole_runs: cannot run %s\n", command[0]);
    std::exit(1);
  }
  int status = 0;
  while (waitpid(pid, &status, 0) < 0) {
  }
  const double took = Now() - start;
  if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
    std::fprintf(stderr, "whole_runs: %s failed (status %d)\n", Shown(command).c_str(), status);
    std::exit(1);
  }
  return took;
}

double Median(std::vector<double> values) {
  std::sort(values.begin(), values.end());
  const std::size_t n = values.size();
  return n % 2 == 1 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

}  // namespace

int main(int argc, char** argv) {
  // --terminal: the runs write to this program's standard output (a terminal, under script(1)),
  // except those whose command starts with the word null:, and the figures go to standard error.
  bool terminal = false;
  int first = 1;
  if (argc > 1 && std::string_view(argv[1]) == "--terminal") {
    terminal = true;
    ++first;
  }
  if (argc - first < 5 || std::string_view(argv[first + 2]) != "--") {
    std::fprintf(stderr,
                 "usage: whole_runs [--terminal] ROUNDS WARMUP -- FLOOR ARGS... -- COMMAND "
                 "ARGS... [-- ...]\n");
    return 2;
  }
  const int rounds = std::atoi(argv[first]);
  const int warmup = std::atoi(argv[first + 1]);
  std::vector<Command> commands;
  std::vector<bool> toNull;
  for (int i = first + 2; i < argc; ++i) {
    if (std::string_view(argv[i]) == "--") {
      commands.emplace_back();
      toNull.push_back(!terminal);
      continue;
    }
    if (commands.back().empty() && std::string_view(argv[i]) == "null:") {
      toNull.back() = true;
      continue;
    }
    commands.back().push_back(argv[i]);
  }
  for (Command& command : commands) {
    if (command.empty()) {
      std::fprintf(stderr, "whole_runs: an empty command\n");
      return 2;
    }
    command.push_back(nullptr);
  }
  if (rounds < 1 || commands.size() < 2) return 2;

  posix_spawn_file_actions_t quiet;  // standard output and error on /dev/null
  posix_spawn_file_actions_init(&quiet);
  posix_spawn_file_actions_addopen(&quiet, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
  posix_spawn_file_actions_addopen(&quiet, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
  posix_spawn_file_actions_t shown;  // standard output as it is
  posix_spawn_file_actions_init(&shown);
  posix_spawn_file_actions_addopen(&shown, STDERR_FILENO, "/dev/null", O_WRONLY, 0);

  const std::size_t n = commands.size();
  std::vector<std::vector<double>> times(n);
  std::vector<std::vector<double>> ratios(n);
  std::vector<double> round(n);
  for (int r = -warmup; r < rounds; ++r) {
    // Forwards and backwards by turns, and turned round by one place every two rounds, so that
    // each command takes every place in the order: with three or more, the middle one would
    // otherwise always run between the same two.
    const auto turn = static_cast<std::size_t>(r + warmup);
    for (std::size_t k = 0; k < n; ++k) {
      const std::size_t i = ((turn % 2 == 0 ? k : n - 1 - k) + turn / 2) % n;
      round[i] = TimeOne(commands[i], toNull[i] ? quiet : shown);
    }
    if (r < 0) continue;
    for (std::size_t i = 0; i < n; ++i) {
      times[i].push_back(round[i]);
      ratios[i].push_back(round[i] / round[0]);
    }
  }

  std::FILE* report = terminal ? stderr : stdout;
  std::fprintf(report, "%d rounds (after %d warm-up rounds)    median     fastest   median ratio\n",
               rounds, warmup);
  for (std::size_t i = 0; i < n; ++i) {
    const std::string name = (toNull[i] && terminal ? "(to /dev/null) " : "") + Shown(commands[i]);
    std::fprintf(report, "  %-54s %7.3f ms  %7.3f ms  %6.3f\n", name.c_str(),
                 Median(times[i]) * 1e3, *std::min_element(times[i].begin(), times[i].end()) * 1e3,
                 Median(ratios[i]));
  }
  return 0;
}
