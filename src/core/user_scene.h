// A scene the user brings (a script), shown by the key 's' once a front end
// has installed one. The shell knows it only through this interface: the
// script binding implements the drawing, the front end where its text
// comes from.
#ifndef USER_SCENE_H
#define USER_SCENE_H

#include <string>

class UserScene {
public:
    virtual ~UserScene() = default;

    // How messages and the pixel history name it, e.g. "floor.lua".
    virtual const std::string& name() const = 0;

    // The key 's': take the scene's text afresh from where it comes from
    // (a file is read again), before it is drawn.
    virtual void reload() = 0;

    // One display: draws the scene into the frame the shell has begun. An
    // animation begins each of its frames with beginAnimationFrame(frame, frames) and
    // ends it with FrameSwap().
    virtual void draw() = 0;

    // Frames the last display drew: 1 for a still scene.
    virtual int frames() const = 0;
};

// The scene 's' shows, or null: then 's' does nothing, as any key the
// key table does not name.
void setUserScene(UserScene* scene);
UserScene* userScene();

// For a front end given a scene at start-up: installs it and makes it the
// scene shown first.
void startWithUserScene(UserScene* scene);

#endif
