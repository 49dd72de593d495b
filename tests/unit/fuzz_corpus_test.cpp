// SPDX-License-Identifier: MIT
// The fuzz targets' committed corpora (seeds and every finding kept as a regression input),
// replayed through the same checks the targets run.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "../../fuzz/fuzz_command_line_check.h"
#include "../../fuzz/fuzz_dry_run_check.h"
#include "../../fuzz/fuzz_edit_check.h"
#include "../../fuzz/fuzz_export_check.h"
#include "../../fuzz/fuzz_import_check.h"
#include "../../fuzz/fuzz_load_check.h"
#include "../../fuzz/fuzz_merge_check.h"
#include "../../fuzz/fuzz_utf8_check.h"

namespace dravlo {
namespace {

// The files of a target's corpus, in name order.
std::vector<std::filesystem::path> CorpusOf(const std::string& target) {
  std::vector<std::filesystem::path> files;
  // The path starts from DRAVLO_SOURCE_DIR, set at compile time. A missing directory makes the
  // iterator below throw, so the test fails before Replay can look at the list.
  const std::filesystem::path directory =
      std::filesystem::path(DRAVLO_SOURCE_DIR) / "fuzz" / "corpus" / target;
  for (const auto& entry : std::filesystem::directory_iterator(directory))
    if (entry.is_regular_file()) files.push_back(entry.path());
  // Directory iteration has no specified order; sorting makes failures appear in the same order on
  // every run.
  std::sort(files.begin(), files.end());
  return files;
}

// Binary mode keeps CR LF and Ctrl-Z bytes as they are on platforms that translate text files.
std::vector<std::uint8_t> BytesOfFile(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// `check` takes a file's bytes and returns a text that is empty when the input passes; otherwise
// the mismatch is printed with the file's name, and the remaining files still run.
template <typename Check>
void Replay(const std::string& target, Check check) {
  const std::vector<std::filesystem::path> files = CorpusOf(target);
  // Without this, a corpus with no files would pass with nothing checked.
  ASSERT_FALSE(files.empty()) << "no corpus for " << target;
  for (const auto& file : files)
    EXPECT_EQ(check(BytesOfFile(file)), "") << file.filename().string();
}

TEST(FuzzCorpus, ImportInputs) {
  Replay("fuzz_import", fuzzing::CheckImport);
}

TEST(FuzzCorpus, LoadInputs) {
  // One checker serves the whole corpus, captured by reference, so it must outlive the Replay
  // call.
  fuzzing::LoadChecker checker;
  Replay("fuzz_load",
         [&checker](const std::vector<std::uint8_t>& data) { return checker.Check(data); });
}

TEST(FuzzCorpus, ExportInputs) {
  Replay("fuzz_export", fuzzing::CheckExport);
}

TEST(FuzzCorpus, MergeInputs) {
  Replay("fuzz_merge", fuzzing::CheckMerge);
}

TEST(FuzzCorpus, EditInputs) {
  Replay("fuzz_edit", fuzzing::CheckEdit);
}

TEST(FuzzCorpus, Utf8Inputs) {
  Replay("fuzz_utf8", fuzzing::CheckUtf8);
}

TEST(FuzzCorpus, CommandLineInputs) {
  Replay("fuzz_command_line", fuzzing::CheckCommandLine);
}

TEST(FuzzCorpus, DryRunInputs) {
  // As with the load inputs, a single checker object sees the files one after another, in name
  // order.
  fuzzing::DryRunChecker checker;
  Replay("fuzz_dry_run",
         [&checker](const std::vector<std::uint8_t>& data) { return checker.Check(data); });
}

}  // namespace
}  // namespace dravlo
