// A frame's blocks as lines for a student to read.
#ifndef TIMELINE_TEXT_H
#define TIMELINE_TEXT_H

#include <string>

#include "recorder.h"

std::string timelineText(const FrameRecord& record);

#endif
