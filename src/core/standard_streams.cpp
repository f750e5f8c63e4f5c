// Start-up care for the three standard streams.
#include "standard_streams.h"

#include <fcntl.h>
#include <unistd.h>

// open() takes the lowest free number, which is the closed stream's.
void openClosedStandardStreams()
{
    for (int fd = STDIN_FILENO; fd <= STDERR_FILENO; fd++)
        if (fcntl(fd, F_GETFD) < 0 && open("/dev/null", O_RDWR) < 0) return;
}
