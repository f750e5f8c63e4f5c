// Start-up and end care for the three standard streams.
#include "standard_streams.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstring>

// open() takes the lowest free number, which is the closed stream's.
void openClosedStandardStreams()
{
    for (int fd = STDIN_FILENO; fd <= STDERR_FILENO; fd++)
        if (fcntl(fd, F_GETFD) < 0 && open("/dev/null", O_RDONLY) < 0) return;
}

void ignoreBrokenPipes()
{
    signal(SIGPIPE, SIG_IGN);
}

void printLineByLine()
{
    setvbuf(stdout, nullptr, _IOLBF, 0);
}

// errno is only meaningful right after the call that failed, so each step
// keeps its own and the first one counts.
bool finishStandardOutput(int earlierFailure, std::string& error)
{
    int failure = earlierFailure;
    if (fflush(stdout) != 0 && !failure) failure = errno;
    if (fclose(stdout) != 0 && !failure) failure = errno;
    if (!failure || failure == EPIPE) return true;
    error = std::string("cannot write standard output: ") + strerror(failure);
    return false;
}
