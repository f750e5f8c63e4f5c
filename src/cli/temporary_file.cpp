#include "temporary_file.h"

#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <cstring>

static const int EndingSignals[] = {SIGINT, SIGTERM, SIGHUP};

// The handler reads the name, so it is only changed with those signals
// blocked.
static char* temporaryName = nullptr;

static void removeAndEnd(int signal)
{
    if (temporaryName) unlink(temporaryName);
    // The handler was reset to the default on entry (SA_RESETHAND), and the
    // signal is delivered again once the handler returns.
    raise(signal);
}

void removeTemporaryFileOnSignals()
{
    struct sigaction action = {};
    action.sa_handler = removeAndEnd;
    action.sa_flags = SA_RESETHAND;
    sigemptyset(&action.sa_mask);
    for (int s : EndingSignals) sigaddset(&action.sa_mask, s);
    for (int s : EndingSignals) sigaction(s, &action, nullptr);
}

// Blocks the ending signals for its lifetime.
class EndingSignalsBlocked {
public:
    EndingSignalsBlocked()
    {
        sigset_t blocked;
        sigemptyset(&blocked);
        for (int s : EndingSignals) sigaddset(&blocked, s);
        sigprocmask(SIG_BLOCK, &blocked, &before);
    }
    ~EndingSignalsBlocked() { sigprocmask(SIG_SETMASK, &before, nullptr); }

private:
    sigset_t before;
};

static void forget()
{
    free(temporaryName);
    temporaryName = nullptr;
}

int createTemporaryFile(const std::string& path)
{
    size_t slash = path.rfind('/');
    std::string name = (slash == std::string::npos ? "" : path.substr(0, slash + 1)) + ".pixelpipe-XXXXXX";
    EndingSignalsBlocked blocked;
    forget();
    temporaryName = strdup(name.c_str());
    if (!temporaryName) {
        errno = ENOMEM;
        return -1;
    }
    int fd = mkstemp(temporaryName);
    if (fd < 0) {
        int failure = errno;
        forget();
        errno = failure;
    }
    return fd;
}

bool commitTemporaryFile(const std::string& path)
{
    EndingSignalsBlocked blocked;
    if (rename(temporaryName, path.c_str()) != 0) {
        int failure = errno;
        unlink(temporaryName);
        forget();
        errno = failure;
        return false;
    }
    forget();
    return true;
}

void discardTemporaryFile()
{
    EndingSignalsBlocked blocked;
    if (temporaryName) unlink(temporaryName);
    forget();
}
