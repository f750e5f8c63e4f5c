/*
 * Keeps one pointer, null until set, and never deletes it.
 */
#include "user_scene.h"

static UserScene* installed = nullptr;

void setUserScene(UserScene* scene)
{
    installed = scene;
}

UserScene* userScene()
{
    return installed;
}
