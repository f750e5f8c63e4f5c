/*
 * Keeps one pointer, null until set and never deleted here.
 */
#include "workbench.h"

static WorkbenchTools* installed = nullptr;

void setWorkbenchTools(WorkbenchTools* tools)
{
    installed = tools;
}

WorkbenchTools* workbenchTools()
{
    return installed;
}
