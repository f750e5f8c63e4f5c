// pixelpipe_bench: the pipeline's own work, timed without a display. Run it in
// the build folder: the textured scenes read the sample textures there.
#include <benchmark/benchmark.h>

#include "bench_setup.h"

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    if (!loadSampleTextures()) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
