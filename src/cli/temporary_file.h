// The picture's temporary file: a short name in the folder of the final
// name, so that any name the file system takes can be written, and renamed
// into place once complete. Interrupted by SIGINT, SIGTERM or SIGHUP, the
// program removes it before it ends as the signal ends it.
#ifndef SNAPSHOT_TEMPORARY_FILE_H
#define SNAPSHOT_TEMPORARY_FILE_H

#include <string>

// Installs the handlers that remove the temporary file on those signals.
void removeTemporaryFileOnSignals();

// Creates the temporary file beside `path`, mode 0600; returns its
// descriptor, or -1 with errno set. One at a time.
int createTemporaryFile(const std::string& path);

// Renames the temporary file to `path`: true if done; otherwise false with
// errno set, and the temporary file is removed.
bool commitTemporaryFile(const std::string& path);

// Removes the temporary file.
void discardTemporaryFile();

#endif
