// Start-up care for the three standard streams.
#ifndef STANDARD_STREAMS_H
#define STANDARD_STREAMS_H

// A standard stream closed at start-up would leave its number free for the
// next file the program opens (the window's X connection),
// and console text would be written into it. Each closed one is opened on
// /dev/null instead, so what cannot be shown is lost and nothing else.
void openClosedStandardStreams();

#endif
