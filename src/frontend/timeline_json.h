// A frame's blocks and the step cursor as one JSON object, for scripts.
#ifndef TIMELINE_JSON_H
#define TIMELINE_JSON_H

#include <string>

#include "recorder.h"
#include "stepping.h"

std::string timelineJson(const FrameRecord& record, const StepCursor& cursor, const StepView& view);

#endif
