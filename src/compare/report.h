// The comparison told as text for people and as JSON for scripts, and one
// pixel's reference entry for its history.
#ifndef REFERENCE_REPORT_H
#define REFERENCE_REPORT_H

#include <string>

#include "comparison.h"

std::string comparisonText(const std::string& renderer, const ComparedFrame& frame, const Comparison& c);
std::string comparisonJson(const std::string& renderer, const ComparedFrame& frame, const Comparison& c);

// GL's side of one pixel: what each replay drew there and the cause.
std::string referenceText(const std::string& renderer, const Replays& gl, const DifferingPixel& p);
std::string referenceJson(const std::string& renderer, const Replays& gl, const DifferingPixel& p);

// causeLegend's colours as JSON: [{"cause": "sample_point", "colour": [0, 114, 178]}, ...].
std::string causeLegendJson();

#endif
