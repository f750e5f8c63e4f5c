#include "screen_start.h"

#include "framebuffer.h"
#include "messages.h"
#include "shell.h"

void startScreen(const Options& options)
{
    startFramebufferScreen(options.width, options.height);
    if (!options.pixelSize) return;
    QuietMessages quiet;   // "pixel size now N" belongs to the keys
    setPixelSize(options.pixelSize);
}
