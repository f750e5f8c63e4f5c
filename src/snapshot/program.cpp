#include "program.h"

#include <csignal>
#include <cstdio>

#include "messages.h"
#include "standard_streams.h"
#include "temporary_file.h"

static int say(const char* name, int status, const std::string& message)
{
    fprintf(stderr, "%s: %s\n", name, message.c_str());
    return status;
}

int runProgram(const char* name, const std::function<int(std::string& error)>& body)
{
    openClosedStandardStreams();
    ignoreBrokenPipes();
    signal(SIGXFSZ, SIG_IGN);   // a file-size limit is then a write error (EFBIG)
    removeTemporaryFileOnSignals();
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
