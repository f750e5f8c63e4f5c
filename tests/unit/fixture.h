// Test helpers: put the whole program back into its start-up state, and
// capture what it prints.
#ifndef FIXTURE_H
#define FIXTURE_H

#include <gtest/gtest.h>

#include <string>

#include "canvas.h"

// Start-up values of every global, an empty image list, the start-up window
// (600 x 400 at pixel size 20, as after GLUT's first reshape) and a blank
// canvas.
void resetProgram(int width = 600, int height = 400);

// Starts a block of `type` with the corners most scenes use: blue (0, 0, 0),
// green (0.5, 0, 0) and red (0.5, 0.5, 0). The caller ends it.
void beginCornerBlock(int type);

// Runs `body` and returns what it printed on standard output.
template <typename Body>
std::string printedBy(Body body)
{
    testing::internal::CaptureStdout();
    body();
    fflush(stdout);
    return testing::internal::GetCapturedStdout();
}

// Number of times `line` occurs in `text`.
int countOf(const std::string& text, const std::string& line);

// A fixture for tests that start from the start-up state.
class Program : public testing::Test {
protected:
    void SetUp() override { resetProgram(); }
};

#endif
