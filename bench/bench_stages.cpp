// A scene's own stages: scene C's script at pixel size 1 with none, with one
// Lua stage called at every tested pixel (inside), and with four (weights
// at every tested pixel, inside too, depth and colour at every pixel
// inside). The counter "tested" is the pixels tested a display; the time
// over them, less the time without stages, is what the stages cost a
// pixel, the pixel-by-pixel path they move the triangles to included.
#include <benchmark/benchmark.h>

#include <fstream>
#include <sstream>
#include <string>

#include "bench_setup.h"
#include "mygl.h"
#include "scene_script.h"
#include "shell.h"
#include "user_scene.h"

using benchmark::Counter;

namespace {

const char* const Inside = "stage.inside = function(a, b, c) return a >= 0 and b >= 0 and c >= 0 end\n";
const char* const FourStages =
    "stage.weights = function(px, py, ax, ay, bx, by, cx, cy)\n"
    "  local function edge(x0, y0, x1, y1, x, y) return (x1 - x0) * (y - y0) - (y1 - y0) * (x - x0) end\n"
    "  return edge(bx, by, cx, cy, px, py) / edge(bx, by, cx, cy, ax, ay),\n"
    "         edge(cx, cy, ax, ay, px, py) / edge(cx, cy, ax, ay, bx, by),\n"
    "         edge(ax, ay, bx, by, px, py) / edge(ax, ay, bx, by, cx, cy)\n"
    "end\n"
    "stage.inside = function(a, b, c) return a >= 0 and b >= 0 and c >= 0 end\n"
    "stage.depth = function(z, buffer) return z < buffer end\n"
    "stage.colour = function(a, b, c, r0, g0, b0, r1, g1, b1, r2, g2, b2)\n"
    "  return a * r0 + b * r1 + c * r2, a * g0 + b * g1 + c * g2, a * b0 + b * b1 + c * b2\n"
    "end\n";

std::string sceneC()
{
    std::ifstream file(std::string(SCENES_DIR) + "/c.lua");
    std::stringstream text;
    text << file.rdbuf();
    return text.str();
}

void BM_stages(benchmark::State& state, std::string stages)
{
    SceneScript script;
    script.setText("bench.lua", stages + sceneC());
    setUserScene(&script);
    useWindowAtPixelSize(1);
    setScene('s');
    long long tested = TestedPixels;
    for (auto _ : state) displayCallback();
    if (!script.lastError().empty()) state.SkipWithError(script.lastError().c_str());
    state.counters["tested"] = Counter((double)(TestedPixels - tested), Counter::kAvgIterations);
    setScene('i');
    setUserScene(nullptr);
}

bool registerStages()
{
    benchmark::RegisterBenchmark("stages/C/pixel_size:1/none", BM_stages, std::string())
        ->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("stages/C/pixel_size:1/inside", BM_stages, std::string(Inside))
        ->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("stages/C/pixel_size:1/four", BM_stages, std::string(FourStages))
        ->Unit(benchmark::kMillisecond);
    return true;
}
const bool StagesRegistered = registerStages();

}  // namespace
