// The whole build step: every centre's days computed and written to a fresh file.
#include "times/CentreList.h"
#include "icons/IconsWriter.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <string>

namespace {

// The build compiles this file by its absolute path, inside the source tree.
std::filesystem::path sourceDir()
{
    return std::filesystem::path(__FILE__).parent_path().parent_path();
}

void GenerateIcons(benchmark::State& state)
{
    auto centres = tamril::CentreList::read(sourceDir() / "data" / "centres.tsv");
    if (!centres) {
        state.SkipWithError(centres.error().message.c_str());
        return;
    }
    std::string pattern = (std::filesystem::temp_directory_path() / "tamril-bench-XXXXXX").string();
    if (!::mkdtemp(pattern.data())) {
        state.SkipWithError("no temporary directory");
        return;
    }
    std::filesystem::path file = std::filesystem::path(pattern) / "Icons";
    std::string error;
    for (auto _ : state) {
        if (!tamril::IconsWriter::write(*centres, file, error)) {
            state.SkipWithError(error.c_str());
            break;
        }
    }
    std::error_code ec;
    state.counters["file_MB"] = static_cast<double>(std::filesystem::file_size(file, ec)) / 1e6;
    std::filesystem::remove_all(pattern, ec);
}
BENCHMARK(GenerateIcons)->Unit(benchmark::kMillisecond)->Iterations(3);

void ComputeTimesOnly(benchmark::State& state)
{
    auto centres = tamril::CentreList::read(sourceDir() / "data" / "centres.tsv");
    if (!centres) {
        state.SkipWithError(centres.error().message.c_str());
        return;
    }
    std::string error;
    for (auto _ : state)
        benchmark::DoNotOptimize(tamril::IconsWriter::computeAll(*centres, error));
}
BENCHMARK(ComputeTimesOnly)->Unit(benchmark::kMillisecond)->Iterations(3);

}

BENCHMARK_MAIN();
