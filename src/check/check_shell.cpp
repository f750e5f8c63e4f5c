// The shell of the front ends without a window, set up for an exercise.
#include "answer_check.h"
#include "framebuffer.h"
#include "messages.h"

void prepareShell(const CheckSettings& settings)
{
    QuietMessages quiet;
    screenFramebuffer().keepPictures(false, false);
    startFramebufferScreen(settings.width, settings.height);
    for (unsigned char key : settings.keys) pressKey(key);
}
