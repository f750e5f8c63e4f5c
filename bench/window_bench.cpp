// window_bench: what a frame costs in the real window. For every scene at
// pixel sizes 20 and 1 it times the shell's displayCallback through the
// program's own screen code, then the same number of GL points, grid lines,
// clears and swaps without the pipeline, so that the difference, the
// pipeline's share of the frame, is visible; then what a step key and the
// frame it asks for take. Run it in the build folder.
#include <GL/glut.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <initializer_list>
#include <vector>

#include "bench_setup.h"
#include "keys.h"
#include "messages.h"
#include "scenario.h"
#include "screen.h"
#include "shell.h"
#include "stepping.h"

namespace {

// A virtual pixel that reached GL.
struct Point {
    int x, y;
};

// What one displayCallback sends to GL.
struct FrameWork {
    std::vector<Point> points;   // in the order they were sent
    long lines = 0;
    long grids = 0;   // DrawPixelGrid calls
    int swaps = 0;    // each with a clear before it
};

double MinSeconds = 1.0;   // time spent on each figure, at least
const size_t MinRuns = 7;

// Back from window coordinates to the virtual pixel: ScreenProject maps
// -0.5 ... VirtWidth across the window's width, and likewise upwards.
Point virtualPixel(GLfloat wx, GLfloat wy)
{
    double x = wx * (VirtWidth + 0.5) / RealWidth - 0.5;
    double y = wy * (VirtHeight + 0.5) / RealHeight - 0.5;
    return {(int)std::lround(x), (int)std::lround(y)};
}

// Tallies GL's feedback record: a point token has one 2D vertex after it,
// a line token two.
FrameWork tally(const std::vector<GLfloat>& record, GLint used)
{
    FrameWork work;
    for (GLint i = 0; i < used;) {
        GLint token = (GLint)record[i];
        if (token == GL_POINT_TOKEN) {
            work.points.push_back(virtualPixel(record[i + 1], record[i + 2]));
            i += 3;
        } else if (token == GL_LINE_TOKEN || token == GL_LINE_RESET_TOKEN) {
            work.lines++;
            i += 5;
        } else {
            fprintf(stderr, "window_bench: unexpected feedback token %d\n", token);
            exit(1);
        }
    }
    return work;
}

// Runs `draw` in GL's feedback mode, which records instead of drawing, and
// tallies the record; it grows until it fits. What lies wholly outside the
// view is culled before the record, so it counts only what GL draws.
template <typename Draw>
FrameWork feedbackOf(Draw draw)
{
    std::vector<GLfloat> record(1 << 20);
    for (;;) {
        glFeedbackBuffer((GLsizei)record.size(), GL_2D, record.data());
        glRenderMode(GL_FEEDBACK);
        draw();
        GLint used = glRenderMode(GL_RENDER);
        if (used >= 0) return tally(record, used);
        record.resize(record.size() * 2);
    }
}

// The work of one frame of the current scene. The animated scenes F, G and
// H swap once for each of their frames and once more at the end.
FrameWork countWork()
{
    FrameWork work = feedbackOf(displayCallback);
    work.grids = work.lines / std::max(1L, feedbackOf(DrawPixelGrid).lines);
    bool animated = (CurrScenario >= 'f' && CurrScenario <= 'h');
    work.swaps = animated ? AnimationFrames + 1 : 1;
    return work;
}

// The same GL work without the pipeline: the same points in the same order,
// each through the screen's setpixel, shared evenly among the swaps, and the
// same number of grids.
void drawWorkAlone(const FrameWork& work)
{
    const size_t count = work.points.size();
    size_t drawn = 0;
    for (int s = 0; s < work.swaps; s++) {
        ScreenClear();
        for (size_t until = count * (s + 1) / work.swaps; drawn < until; drawn++) {
            float shade = (float)(drawn % 256) / 255.0f;
            setpixel(work.points[drawn].x, work.points[drawn].y, shade, 0.5f, 0.2f);
        }
        if (s < work.grids) DrawPixelGrid();
        ScreenSwap();
    }
}

// Milliseconds that `frame` takes, finished with glFinish inside the timed
// span.
template <typename Frame>
double millisecondsOf(Frame frame)
{
    using Clock = std::chrono::steady_clock;
    Clock::time_point start = Clock::now();
    frame();
    glFinish();
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

double median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    size_t n = values.size();
    return (n % 2) ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

// The median frame and the median of the same GL work alone, timed in turns
// so that a slow spell of the machine falls on both, after one untimed run
// of each.
void timeFrameAndAlone(const FrameWork& work, double* frame, double* alone)
{
    auto drawAlone = [&] { drawWorkAlone(work); };
    millisecondsOf(displayCallback);
    millisecondsOf(drawAlone);
    std::vector<double> frames, alones;
    double spent = 0;
    while (frames.size() < MinRuns || spent < MinSeconds * 1000) {
        frames.push_back(millisecondsOf(displayCallback));
        alones.push_back(millisecondsOf(drawAlone));
        spent += frames.back() + alones.back();
    }
    *frame = median(frames);
    *alone = median(alones);
}

void measureScene(char letter, int pixelSize)
{
    useWindowAtPixelSize(pixelSize);
    setScene(letter);
    FrameWork work = countWork();
    double frame, alone;
    timeFrameAndAlone(work, &frame, &alone);
    printf("%-5c %5d %7d %9ld %7ld %11.3f %11.3f %9.1f%%\n", letter - 'a' + 'A', pixelSize,
           work.swaps, (long)work.points.size(), work.lines, frame, alone, 100.0 * (frame - alone) / frame);
    fflush(stdout);
}

// A step key in the window, from key to finished picture: '=' and '-' in
// turn inside block 1, each followed by the frame it asks for.
void measureSteps(char letter, int pixelSize)
{
    useWindowAtPixelSize(pixelSize);
    setScene(letter);
    turnWorkbenchOn();
    QuietMessages quiet;
    restoreStep({true, 0, 1, 10, false});
    int turn = 0;
    auto step = [&] {
        keyCallback((unsigned char)"=-"[turn++ % 2], 0, 0);
        displayCallback();
    };
    millisecondsOf(step);
    std::vector<double> steps;
    double spent = 0;
    while (steps.size() < MinRuns || spent < MinSeconds * 1000) {
        steps.push_back(millisecondsOf(step));
        spent += steps.back();
    }
    printf("%-5c %5d   step key %9.3f ms\n", letter - 'a' + 'A', pixelSize, median(steps));
    fflush(stdout);
    resetStepCursor();
    setWorkbench(false);
}

// Runs once, when the window is first shown, and ends the process.
void runBenchmarks()
{
    printf("OpenGL renderer: %s; window %d x %d\n", (const char*)glGetString(GL_RENDERER),
           RealWidth, RealHeight);
    printf("scene  size  swaps    points   lines    frame ms  GL alone ms  pipeline\n");
    for (int pixelSize : {20, 1})
        for (char letter = 'a'; letter <= 'h'; letter++) measureScene(letter, pixelSize);
    printf("scene  size  a step key and its frame (median)\n");
    for (int pixelSize : {20, 1})
        for (char letter : {'c', 'd', 'f', 'g'}) measureSteps(letter, pixelSize);
    exit(0);
}

// The optional argument: seconds for each figure, 0 ... 60.
bool parseSeconds(int argc, char** argv)
{
    if (argc == 1) return true;
    char* end = nullptr;
    MinSeconds = strtod(argv[1], &end);
    return argc == 2 && end != argv[1] && *end == '\0' && MinSeconds >= 0 && MinSeconds <= 60;
}

}  // namespace

int main(int argc, char** argv)
{
    glutInit(&argc, argv);
    if (!parseSeconds(argc, argv)) {
        fprintf(stderr, "usage: window_bench [seconds for each figure, 0 ... 60]\n");
        return 1;
    }
    if (!loadSampleTextures()) return 1;
    glutInitDisplayMode(GLUT_DOUBLE | GLUT_RGB);
    glutInitWindowSize(RealWidth, RealHeight);
    glutCreateWindow("window_bench");
    glutDisplayFunc(runBenchmarks);
    glutMainLoop();
    return 0;
}
