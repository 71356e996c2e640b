#pragma once
#include "scene/gl/GlContext.h"

#include <memory>

class QOpenGLContext;
class QOffscreenSurface;

// An OpenGL 3.3 core context from Qt for the GUI. It shares objects with Qt's global
// share context (the application sets Qt::AA_ShareOpenGLContexts before it starts), so a
// QOpenGLWidget in the 3D view panel can show the device's colour texture directly.
// Needs a QGuiApplication on a platform with OpenGL (xcb; Qt's offscreen platform has
// none). Use on the GUI thread only.
class QtGlContext final : public GlContext {
public:
    static GlContextCreation create();
    ~QtGlContext() override;

    bool makeCurrent() override;
    void doneCurrent() override;
    QString description() const override;

    QOpenGLContext *context() const { return m_context.get(); }

private:
    QtGlContext(std::unique_ptr<QOpenGLContext> context, std::unique_ptr<QOffscreenSurface> surface);

    std::unique_ptr<QOpenGLContext> m_context;
    std::unique_ptr<QOffscreenSurface> m_surface;
};
