// The test scenes, each a fixed sequence of pipeline calls. Keys 'a' ... 'h'
// choose A ... H; I, shown at start-up, draws nothing.
#ifndef SCENARIO_H
#define SCENARIO_H

const int AnimationFrames = 40;

// The scene shown at start-up, before any scene key: I, which no key selects.
const char StartupScene = 'i';

// Whether scene `letter` is one of the animations F, G and H.
bool isAnimation(char letter);

// Frames scene `letter` draws: AnimationFrames for an animation, else 1.
int frameCount(char letter);

// Each animation frame starts on a white screen with the grid beneath the
// geometry, an empty depth buffer and identity matrices. `frame` counts from
// 1 to `frames`, the frames of the display.
void beginAnimationFrame(int frame, int frames);

// Draws the built-in scene `letter` ('a' ... 'i'); any other draws nothing.
void drawBuiltinScene(char letter);

void scenario_A();
void scenario_B();
void scenario_C();
void scenario_D();
void scenario_E();
void scenario_F();
void scenario_G();
void scenario_H();
void scenario_I();

#endif
