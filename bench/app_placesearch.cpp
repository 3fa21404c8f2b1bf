// The search over the provinces, centres and the whole gazetteer: one keystroke is one search
// of the text typed so far; building the search is what the first keystroke pays once.
#include "app/PlaceFinder.h"
#include "places/Gazetteer.h"
#include "store/Paths.h"

#include <benchmark/benchmark.h>

#include <filesystem>
#include <stdexcept>
#include <string>

using namespace tamril;

namespace {

const Gazetteer& gazetteer()
{
    static const Gazetteer opened = [] {
        auto gazetteer = Gazetteer::open(std::filesystem::path(TAMRIL_TEST_RESOURCES_DIR) / Gazetteer::fileName);
        if (!gazetteer)
            throw std::runtime_error(gazetteer.error().message);
        return std::move(gazetteer).value();
    }();
    return opened;
}

void BM_OpenGazetteer(benchmark::State& state)
{
    for (auto _ : state) {
        auto opened = Gazetteer::open(std::filesystem::path(TAMRIL_TEST_RESOURCES_DIR) / Gazetteer::fileName);
        benchmark::DoNotOptimize(opened);
    }
}
BENCHMARK(BM_OpenGazetteer)->Unit(benchmark::kMillisecond);

void BM_BuildSearch(benchmark::State& state)
{
    for (auto _ : state) {
        PlaceSearch search(PlaceFinder::provincesAndCentres(), &gazetteer());
        benchmark::DoNotOptimize(search);
    }
}
BENCHMARK(BM_BuildSearch)->Unit(benchmark::kMillisecond);

// The answer of «مکان من»: the ten places nearest a fix, on the window's thread. Goal: within a
// frame (16 ms).
void BM_NearestToAFix(benchmark::State& state)
{
    static const PlaceSearch search(PlaceFinder::provincesAndCentres(), &gazetteer());
    for (auto _ : state) {
        auto near = search.nearest(43.70, -79.42, 10);
        benchmark::DoNotOptimize(near);
    }
}
BENCHMARK(BM_NearestToAFix)->Unit(benchmark::kMillisecond);

// A word typed letter by letter: each iteration is one keystroke, as the results list would ask
// for it (the first 50 results, and whether there are more).
void keystrokes(benchmark::State& state, const std::string& word)
{
    static const PlaceSearch search(PlaceFinder::provincesAndCentres(), &gazetteer());
    std::vector<std::string> typed;
    // Whole characters only: a prefix never ends inside one's UTF-8 bytes.
    for (std::size_t i = 1; i <= word.size(); ++i)
        if (i == word.size() || (static_cast<unsigned char>(word[i]) & 0xC0) != 0x80)
            typed.push_back(word.substr(0, i));
    std::size_t k = 0;
    for (auto _ : state) {
        auto results = search.search(typed[k], 50);
        benchmark::DoNotOptimize(results);
        k = (k + 1) % typed.size();
    }
}
BENCHMARK_CAPTURE(keystrokes, Kashan_Persian, std::string("\u0643\u0627\u0634\u0627\u0646"))->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(keystrokes, Hamburg_Latin, std::string("Hamburg"))->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(keystrokes, Goteborg_Accented, std::string("G\u00F6teborg"))->Unit(benchmark::kMicrosecond);
// Nothing matches: the whole index is read every time.
BENCHMARK_CAPTURE(keystrokes, NoMatch, std::string("qzqzqzq"))->Unit(benchmark::kMicrosecond);
// One letter matches most places: the search stops at the first 50.
BENCHMARK_CAPTURE(keystrokes, OneLetter, std::string("a"))->Unit(benchmark::kMicrosecond);

}

BENCHMARK_MAIN();
