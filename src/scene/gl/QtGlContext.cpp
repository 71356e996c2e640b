/*
 * Makes a Qt OpenGL 3.3 core context that shares objects with Qt's global share context, paired
 * with an offscreen surface on which it is made current. create checks each step and returns the
 * context only once it is current. Every failure is logged through failed and returned with its
 * DeviceFailure kind and no context.
 */
#include "scene/gl/QtGlContext.h"

#include "base/Logging.h"

#include <QGuiApplication>
#include <QOffscreenSurface>
#include <QOpenGLContext>

namespace {

GlContextCreation failed(DeviceFailure failure, const QString &reason)
{
    qCWarning(lcScene) << "Qt OpenGL context:" << reason;
    return {nullptr, failure, reason};
}

QSurfaceFormat requestedFormat()
{
    QSurfaceFormat format;
    format.setRenderableType(QSurfaceFormat::OpenGL);
    format.setVersion(3, 3);
    format.setProfile(QSurfaceFormat::CoreProfile);
    format.setRedBufferSize(8);
    format.setGreenBufferSize(8);
    format.setBlueBufferSize(8);
    format.setAlphaBufferSize(8);
    format.setDepthBufferSize(24);
    return format;
}

} // namespace

GlContextCreation QtGlContext::create()
{
    if (!qGuiApp)
        return failed(DeviceFailure::NoGraphics, QStringLiteral("no GUI application"));
    auto context = std::make_unique<QOpenGLContext>();
    context->setFormat(requestedFormat());
    // Set before create(), since sharing is fixed when the context is made.
    context->setShareContext(QOpenGLContext::globalShareContext());
    if (!context->create())
        return failed(DeviceFailure::NoGraphics, QStringLiteral("the platform gives no OpenGL context"));
    const QSurfaceFormat actual = context->format();
    // The platform may give another version or profile than the one asked for; anything below 3.3,
    // or a compatibility profile, is refused.
    if (actual.version() < qMakePair(3, 3) || actual.profile() == QSurfaceFormat::CompatibilityProfile)
        return failed(DeviceFailure::UnsupportedFormat, QStringLiteral("OpenGL %1.%2 is not 3.3 core")
                                                            .arg(actual.majorVersion())
                                                            .arg(actual.minorVersion()));
    auto surface = std::make_unique<QOffscreenSurface>();
    // The surface takes the context's actual format so that the two can be made current together.
    surface->setFormat(actual);
    surface->create();
    if (!surface->isValid())
        return failed(DeviceFailure::CreationFailed, QStringLiteral("no offscreen surface"));
    std::unique_ptr<QtGlContext> result(new QtGlContext(std::move(context), std::move(surface)));
    if (!result->makeCurrent())
        return failed(DeviceFailure::CreationFailed, QStringLiteral("cannot make the context current"));
    return {std::move(result), DeviceFailure::None, QString()};
}

QtGlContext::QtGlContext(std::unique_ptr<QOpenGLContext> context, std::unique_ptr<QOffscreenSurface> surface)
    : m_context(std::move(context))
    , m_surface(std::move(surface))
{
}

// Releases the context from this thread before the unique pointers delete it and its surface.
QtGlContext::~QtGlContext()
{
    doneCurrent();
}

bool QtGlContext::makeCurrent()
{
    // Skips a needless switch when this context is already current; doneCurrent likewise acts only
    // on this context and leaves any other current context alone.
    if (QOpenGLContext::currentContext() == m_context.get())
        return true;
    return m_context->makeCurrent(m_surface.get());
}

void QtGlContext::doneCurrent()
{
    if (QOpenGLContext::currentContext() == m_context.get())
        m_context->doneCurrent();
}

QString QtGlContext::description() const
{
    return QStringLiteral("Qt");
}
