// What a step costs: one step key and the frame it asks for, as the window
// and the page run them (keyCallback, then displayCallback), on the sink
// screen; and the frame recorder's redraw.
#include <benchmark/benchmark.h>

#include "bench_setup.h"
#include "keys.h"
#include "messages.h"
#include "recorder.h"
#include "shell.h"
#include "stepping.h"

namespace {

// From the cursor `from`, key `key` and the step it draws.
void BM_step(benchmark::State& state, char letter, int pixelSize, StepCursor from, char key)
{
    useWindowAtPixelSize(pixelSize);
    setScene(letter);
    turnWorkbenchOn();
    QuietMessages quiet;
    for (auto _ : state) {
        restoreStep(from);
        keyCallback((unsigned char)key, 0, 0);
        displayCallback();
    }
    resetStepCursor();
    setWorkbench(false);
    setScene('i');
}

void BM_recordFrame(benchmark::State& state, char letter, int pixelSize)
{
    useWindowAtPixelSize(pixelSize);
    setScene(letter);
    long blocks = 0;
    for (auto _ : state) blocks += (long)recordFrame(0).blocks.size();
    benchmark::DoNotOptimize(blocks);
    setScene('i');
}

const StepCursor WholeFrame = {};
const StepCursor InBlockOne = {true, 0, 1, 50, false};

// ']' from the whole frame ends block 1; '=' moves one test inside block 1.
bool registerSteps()
{
    for (int size : {20, 1})
        for (char letter : {'c', 'd', 'f', 'g'}) {
            std::string name = std::string("step/") + (char)(letter - 'a' + 'A') + "/pixel_size:" + std::to_string(size);
            benchmark::RegisterBenchmark((name + "/next_block").c_str(), BM_step, letter, size, WholeFrame, ']')
                ->Unit(benchmark::kMillisecond);
            benchmark::RegisterBenchmark((name + "/next_test").c_str(), BM_step, letter, size, InBlockOne, '=')
                ->Unit(benchmark::kMillisecond);
            benchmark::RegisterBenchmark((name + "/depth_view").c_str(), BM_step, letter, size, WholeFrame, 'z')
                ->Unit(benchmark::kMillisecond);
            benchmark::RegisterBenchmark(("record/" + name.substr(5)).c_str(), BM_recordFrame, letter, size)
                ->Unit(benchmark::kMillisecond);
        }
    return true;
}
const bool StepsRegistered = registerSteps();

}  // namespace
