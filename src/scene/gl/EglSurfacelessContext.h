#pragma once
#include "scene/gl/GlContext.h"

// An OpenGL 3.3 core context on Mesa's surfaceless EGL platform: needs no X server and
// no window, so the command line and display-free tests can render.
class EglSurfacelessContext final : public GlContext {
public:
    static GlContextCreation create();
    ~EglSurfacelessContext() override;

    bool makeCurrent() override;
    void doneCurrent() override;
    QString description() const override;

private:
    EglSurfacelessContext(void *display, void *context);

    void *m_display; // EGLDisplay
    void *m_context; // EGLContext
};
