// SPDX-License-Identifier: MIT
// Throughput of the in-memory export and import of a whole configuration, and of the keyword
// lookup that the import does on every setting line. Run: dravlo_bench --benchmark_min_time=0.05
#include <benchmark/benchmark.h>

#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "config/record.h"
#include "text/strings.h"
#include "textfile/export.h"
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
