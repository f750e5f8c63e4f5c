// Why a pixel differs, in words, from the tests both pipelines made there.
// The goal's side names its blocks, verdicts, weights and depths, never a
// line of its script.
#ifndef PIXEL_WHY_H
#define PIXEL_WHY_H

#include <string>
#include <vector>

#include "check_settings.h"
#include "listener.h"
#include "pixel_difference.h"

// `goal` and `yours` are the tests at the pixel in drawing order; with
// Reveal::Picture only what the answer did is told.
std::string whyText(const PixelDifference& pixel, const std::vector<PixelEvent>& goal,
                    const std::vector<PixelEvent>& yours, Reveal reveal, float pointSize);

// The goal's side alone: what the goal's pipeline decided at a pixel, as
// a click on the page shows it.
std::string goalVerdictText(const std::vector<PixelEvent>& goal, float pointSize);

#endif
