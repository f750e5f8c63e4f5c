/*
 * Holds the pointer to the user's scene, which is never deleted here.
 */
#include "user_scene.h"

#include "shell.h"

static UserScene* installed = nullptr;

void setUserScene(UserScene* scene)
{
    installed = scene;
}

UserScene* userScene()
{
    return installed;
}

void startWithUserScene(UserScene* scene)
{
    installed = scene;
    setScene('s');
}
