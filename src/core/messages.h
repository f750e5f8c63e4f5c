// What the pipeline, the scenes and the shell tell the user, on standard
// output. Everything goes through message(), so that a frame redrawn only to
// examine one of its pixels can be drawn without repeating what the window
// has already printed.
#ifndef MESSAGES_H
#define MESSAGES_H

// printf to standard output, unless a QuietMessages is alive or an earlier
// message could not be written.
void message(const char* format, ...) __attribute__((format(printf, 1, 2)));

// The errno of the first message that could not be written, or 0.
int messageFailure();

// Silences message() for its lifetime; nests.
class QuietMessages {
public:
    QuietMessages();
    ~QuietMessages();
    QuietMessages(const QuietMessages&) = delete;
    QuietMessages& operator=(const QuietMessages&) = delete;
};

#endif
