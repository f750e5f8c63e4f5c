// Resets the program's state between tests, so each test starts as the
// program does.
#include "fixture.h"

#include <cstdlib>

#include "keys.h"
#include "libImage.h"
#include "mygl.h"
#include "shell.h"
#include "stepping.h"

static void forgetImages()
{
    while (Image) {
        IMAGE* next = Image->next;
        free(Image->data);
        free(Image);
        Image = next;
    }
    CurrTex = nullptr;
}

void resetProgram(int width, int height)
{
    PixelSize = 20;
    init();   // the screen's point size, as at start-up
    Grid = 1;
    setScene('i');
    PCTexMap = false;
    setWorkbench(false);
    setWorkbenchTools(&stepCursorTools());   // its keys stay off until Workbench is
    resetStepCursor();
    showEveryFrame();
    for (float& c : CurrColor) c = 0;
    CurrTexCoord[0] = CurrTexCoord[1] = 0;
    for (int i = 0; i < 4; i++)
        for (int j = 0; j < 4; j++) ModelviewMatrix[i][j] = ProjectionMatrix[i][j] = 0;
    Vlist = VLIST();
    forgetImages();
    initZbuffer();
    myReshape(width, height);
    canvas::reset();
}

void beginCornerBlock(int type)
{
    myBegin(type);
    myColor(0, 0, 1);
    myVertex(0, 0, 0);
    myColor(0, 1, 0);
    myVertex(0.5f, 0, 0);
    myColor(1, 0, 0);
    myVertex(0.5f, 0.5f, 0);
}

int countOf(const std::string& text, const std::string& line)
{
    int n = 0;
    for (size_t at = text.find(line); at != std::string::npos; at = text.find(line, at + line.size()))
        n++;
    return n;
}
