// What the reference program's GL process costs before it draws anything:
// Mesa's driver and LLVM loaded, a context made current and, given a grid
// size, the replay's program compiled and its offscreen target made. Timed
// as a whole process beside pixelpipe-snapshot, it is the floor under the
// comparison's start-up (docs/benchmarks.md).
//
//     gl_startup [COLUMNS ROWS]
#include <cstdio>
#include <cstdlib>
#include <string>

#include "gl_context.h"
#include "gl_replay.h"

int main(int argc, char** argv)
{
    if (argc != 1 && argc != 3) {
        fprintf(stderr, "usage: gl_startup [COLUMNS ROWS]\n");
        return 2;
    }
    std::string error;
    GlContext context;
    if (!context.open(error)) {
        fprintf(stderr, "gl_startup: %s\n", error.c_str());
        return 1;
    }
    if (argc == 3) {
        GlReplay replay;
        if (!replay.open(atoi(argv[1]), atoi(argv[2]), error)) {
            fprintf(stderr, "gl_startup: %s\n", error.c_str());
            return 1;
        }
    }
    printf("%s\n", context.renderer().c_str());
    return 0;
}
