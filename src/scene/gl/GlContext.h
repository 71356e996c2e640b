#pragma once
#include "scene/SceneDevice.h"

#include <QString>

// An OpenGL 3.3 core context that the GL device renders with. The device never draws
// into the context's own surface (there may be none): it renders into a framebuffer
// object of its own, so any current context of the right version will do.
class GlContext {
public:
    virtual ~GlContext() = default;

    // Makes the context current on this thread; cheap when it already is. False when
    // the context cannot be made current (then nothing may be drawn).
    virtual bool makeCurrent() = 0;
    virtual void doneCurrent() = 0;
    // Where the context comes from, for diagnostics ("EGL surfaceless", "Qt").
    virtual QString description() const = 0;
};

// The result of making a context: the context, or why there is none.
struct GlContextCreation {
    std::unique_ptr<GlContext> context;
    DeviceFailure failure = DeviceFailure::None;
    QString reason; // for the log and the command line
};
