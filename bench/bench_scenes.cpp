// Every scene drawn whole, as one frame of the shell (displayCallback), at
// the start-up settings and at pixel size 1.
#include <benchmark/benchmark.h>

#include <initializer_list>
#include <string>

#include "bench_setup.h"
#include "shell.h"
#include "sink_screen.h"

using benchmark::Counter;

static void BM_scene(benchmark::State& state, char letter, int pixelSize, bool perspective)
{
    useWindowAtPixelSize(pixelSize);
    setScene(letter);
    PCTexMap = perspective;
    const long long before = sink::pixels;
    for (auto _ : state) displayCallback();
    const double points = (double)(sink::pixels - before);
    state.counters["points"] = Counter(points, Counter::kAvgIterations);
    state.counters["per_point"] = Counter(points, Counter::kIsRate | Counter::kInvert);
    setScene('i');
    PCTexMap = false;
}

// Scenes A ... H at pixel sizes 20 and 1; the textured ones also with
// perspective-correct texturing (the 't' key).
static bool registerScenes()
{
    for (int pixelSize : {20, 1})
        for (char letter = 'a'; letter <= 'h'; letter++)
            for (bool perspective : {false, true}) {
                bool textured = (letter == 'g' || letter == 'h');
                if (perspective && !textured) continue;
                std::string name = std::string("scene/") + (char)(letter - 'a' + 'A') +
                                   "/pixel_size:" + std::to_string(pixelSize) +
                                   (perspective ? "/perspective" : "");
                benchmark::RegisterBenchmark(name.c_str(), BM_scene, letter, pixelSize, perspective)
                    ->Unit(benchmark::kMicrosecond);
            }
    return true;
}
static const bool ScenesRegistered = registerScenes();
