#include "program.h"

#include <sys/mman.h>
#include <unistd.h>

#include <csignal>
#include <cstdint>
#include <cstdio>

#include "messages.h"
#include "mygl.h"
#include "standard_streams.h"
#include "temporary_file.h"

static int say(const char* name, int status, const std::string& message)
{
    fprintf(stderr, "%s: %s\n", name, message.c_str());
    return status;
}

// A command draws a frame or two, and the first touch of the depth buffer's
// 4 MB, page by page, costs it more than the drawing: asked for large pages,
// the kernel maps most of it at once. Only advice: refused, nothing changes.
static void adviseLargeDepthBufferPages()
{
#ifdef MADV_HUGEPAGE
    const uintptr_t page = (uintptr_t)sysconf(_SC_PAGESIZE);
    const uintptr_t start = (uintptr_t)&Zbuf[0][0];
    const uintptr_t first = (start + page - 1) / page * page, end = (start + sizeof Zbuf) / page * page;
    madvise((void*)first, end - first, MADV_HUGEPAGE);
#endif
}

int runProgram(const char* name, const std::function<int(std::string& error)>& body)
{
    openClosedStandardStreams();
    ignoreBrokenPipes();
    signal(SIGXFSZ, SIG_IGN);   // a file-size limit is then a write error (EFBIG)
    removeTemporaryFileOnSignals();
    adviseLargeDepthBufferPages();
    std::string error;
    int status = body(error);
    if (status && !error.empty()) {
        fflush(stdout);   // what was printed comes first, as it happened first
        return say(name, status, error);
    }
    // stdout is closed now
    if (!finishStandardOutput(messageFailure(), error)) return say(name, status ? status : 1, error);
    return status;
}
