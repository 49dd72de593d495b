// SPDX-License-Identifier: MIT
// Throughput of the in-memory export and import of a whole configuration, of the keyword lookup
// that the import does on every setting line, and of the floor the import is held against: the
// same text cut into lines, each line's first word looked up in a hash table, nothing stored.
// Run: dravlo_bench --benchmark_min_time=0.05
#include <benchmark/benchmark.h>

#include <cstring>
#include <fstream>
#include <iterator>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "config/container.h"
#include "config/record.h"
#include "text/strings.h"
#include "textfile/export.h"
#include "textfile/export_check.h"
#include "textfile/import.h"
#include "textfile/keyword_names.h"
#include "textfile/keywords.h"

namespace {

using dravlo::config::ConfigRecord;

constexpr dravlo::platform::Date kDate{2, 12, 2026};

// The bundled sample: a full configuration with every section filled.
const ConfigRecord* Sample() {
  static const ConfigRecord* const sample = [] {
    std::ifstream file(DRAVLO_SOURCE_DIR "/examples/CORVANE.CFG", std::ios::binary);
    const std::string bytes{std::istreambuf_iterator<char>(file), {}};
    if (bytes.size() != dravlo::config::kConfigSize) return static_cast<ConfigRecord*>(nullptr);
    auto* record = new ConfigRecord;
    std::copy(bytes.begin(), bytes.end(), record->Bytes().begin());
    return record;
  }();
  return sample;
}

void BM_ExportFullConfiguration(benchmark::State& state) {
  const ConfigRecord* sample = Sample();
  if (sample == nullptr) return state.SkipWithError("examples/CORVANE.CFG not readable");
  std::size_t bytes = 0;
  for (auto _ : state) {
    std::string text = dravlo::textfile::ExportText(*sample, "CORVANE.CFG", "CONFIG.TXT", kDate);
    bytes = text.size();
    benchmark::DoNotOptimize(text.data());
  }
  state.SetItemsProcessed(state.iterations());
  state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(bytes));
}
BENCHMARK(BM_ExportFullConfiguration);

void BM_ImportFullText(benchmark::State& state) {
  const ConfigRecord* sample = Sample();
  if (sample == nullptr) return state.SkipWithError("examples/CORVANE.CFG not readable");
  const std::string text =
      dravlo::textfile::ExportText(*sample, "CORVANE.CFG", "CONFIG.TXT", kDate);
  ConfigRecord record;
  for (auto _ : state) {
    record = *sample;
    bool allFound = dravlo::textfile::ImportText(record, text, nullptr);
    benchmark::DoNotOptimize(allFound);
    benchmark::ClobberMemory();
  }
  if (record != *sample) state.SkipWithError("the import of the exported text changed the block");
  state.SetItemsProcessed(state.iterations());
  state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(text.size()));
}
BENCHMARK(BM_ImportFullText);

// An observer as the import run has one: it asks for the warnings (and counts them).
class WarningsWanted final : public dravlo::textfile::ImportObserver {
 public:
  void LineRead(std::int16_t) override {}
  void UnknownKeyword(std::int16_t, std::string_view) override { ++count; }
  void FieldlessKeyword(int) override {}
  bool WantsWarnings() const override { return true; }
  void Warned(const dravlo::textfile::LineWarning&) override { ++count; }
  int count = 0;
};

void BM_ImportFullTextWithWarnings(benchmark::State& state) {
  const ConfigRecord* sample = Sample();
  if (sample == nullptr) return state.SkipWithError("examples/CORVANE.CFG not readable");
  const std::string text =
      dravlo::textfile::ExportText(*sample, "CORVANE.CFG", "CONFIG.TXT", kDate);
  ConfigRecord record;
  WarningsWanted observer;
  for (auto _ : state) {
    record = *sample;
    bool allFound = dravlo::textfile::ImportText(record, text, &observer);
    benchmark::DoNotOptimize(allFound);
    benchmark::ClobberMemory();
  }
  if (record != *sample) state.SkipWithError("the import of the exported text changed the block");
  if (observer.count != 0) state.SkipWithError("the exported text gave warnings");
  state.SetItemsProcessed(state.iterations());
  state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(text.size()));
}
BENCHMARK(BM_ImportFullTextWithWarnings);

// The export's own check of every line it writes: a dravlo E runs it once.
void BM_ExportWarnings(benchmark::State& state) {
  const ConfigRecord* sample = Sample();
  if (sample == nullptr) return state.SkipWithError("examples/CORVANE.CFG not readable");
  for (auto _ : state) {
    auto warnings = dravlo::textfile::ExportWarnings(*sample);
    benchmark::DoNotOptimize(warnings.data());
  }
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_ExportWarnings);

// The floor of the in-memory import, done the plain way: the text cut at its line feeds (the CR
// before one dropped), the first word of each line (blanks and tabs skipped, a blank ending it)
// looked up in a standard hash table of the keywords as the export spells them. It copies the
// block as the import benchmarks do, and stores nothing.
void BM_SplitAndLookupFloor(benchmark::State& state) {
  const ConfigRecord* sample = Sample();
  if (sample == nullptr) return state.SkipWithError("examples/CORVANE.CFG not readable");
  const std::string text =
      dravlo::textfile::ExportText(*sample, "CORVANE.CFG", "CONFIG.TXT", kDate);
  std::unordered_map<std::string_view, int> keywords;
  int index = 0;
  for (std::string_view name : dravlo::textfile::kKeywordNames) keywords.emplace(name, ++index);
  ConfigRecord record;
  long found = 0;
  for (auto _ : state) {
    record = *sample;
    found = 0;
    const char* at = text.data();
    const char* const end = at + text.size();
    while (at < end) {
      const char* stop = static_cast<const char*>(std::memchr(at, '\n', end - at));
      if (stop == nullptr) stop = end;
      std::string_view line(at, stop - at);
      at = stop + 1;
      if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
      const std::size_t start = line.find_first_not_of(" \t");
      if (start == std::string_view::npos) continue;
      const std::size_t stopWord = line.find(' ', start);
      const auto word =
          line.substr(start, stopWord == std::string_view::npos ? stopWord : stopWord - start);
      if (const auto hit = keywords.find(word); hit != keywords.end()) found += hit->second;
    }
    benchmark::DoNotOptimize(found);
    benchmark::ClobberMemory();
  }
  if (found == 0) state.SkipWithError("no keyword found");
  state.SetItemsProcessed(state.iterations());
  state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(text.size()));
}
BENCHMARK(BM_SplitAndLookupFloor);

// The check value over bytes 4 to 16776 (zlib's crc32), which a load computes once and an
// import's save once more.
void BM_ComputeCheck(benchmark::State& state) {
  const ConfigRecord* sample = Sample();
  if (sample == nullptr) return state.SkipWithError("examples/CORVANE.CFG not readable");
  for (auto _ : state) benchmark::DoNotOptimize(dravlo::config::ComputeCheck(*sample));
  state.SetItemsProcessed(state.iterations());
  state.SetBytesProcessed(state.iterations() *
                          static_cast<std::int64_t>(dravlo::config::kConfigSize - 4));
}
BENCHMARK(BM_ComputeCheck);

void BM_LookupEveryKeyword(benchmark::State& state) {
  std::vector<std::string> words;
  for (std::string_view name : dravlo::textfile::kKeywordNames)
    if (!name.empty()) words.push_back(dravlo::text::UpperText(name));
  for (auto _ : state) {
    int sum = 0;
    for (const std::string& word : words) sum += dravlo::textfile::LookupKeyword(word);
    benchmark::DoNotOptimize(sum);
  }
  state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(words.size()));
}
BENCHMARK(BM_LookupEveryKeyword);

}  // namespace
