// A frame's blocks and the step cursor as one JSON object, for scripts.
#ifndef TIMELINE_JSON_H
#define TIMELINE_JSON_H

#include <functional>
#include <string>

#include "recorder.h"
#include "stepping.h"

// The text goes to `write` in parts of some 64 KB, so that a frame of many
// blocks is never held whole.
void writeTimelineJson(const FrameRecord& record, const StepCursor& cursor, const StepView& view,
                       const std::function<void(const std::string&)>& write);

#endif
