/*
 * Creates an offscreen desktop OpenGL 3.3 core context through EGL's surfaceless platform, with no
 * window or surface behind it. create checks client extensions, opens and initialises the display,
 * checks the surfaceless-context extension, binds desktop OpenGL, then creates the context and
 * makes it current. Any step that fails logs a reason and returns a GlContextCreation carrying a
 * DeviceFailure instead of a context. The object owns only its EGLContext, which the destructor
 * destroys after releasing it if it is current.
 */
#include "scene/gl/EglSurfacelessContext.h"

#include "base/Logging.h"

#include <EGL/egl.h>
#include <EGL/eglext.h>

#include <cstring>

namespace {

// Matches whole space-separated names only. For "EGL_EXT_platform_base", a hit inside
// "EGL_EXT_platform_base_x" fails the end check and the search moves on to later hits. A null list
// has no extensions.
bool hasExtension(const char *extensions, const char *name)
{
    if (!extensions)
        return false;
    const std::size_t length = std::strlen(name);
    for (const char *p = extensions; (p = std::strstr(p, name)) != nullptr; p += length) {
        const bool startsWord = p == extensions || p[-1] == ' ';
        const bool endsWord = p[length] == ' ' || p[length] == '\0';
        if (startsWord && endsWord)
            return true;
    }
    return false;
}

GlContextCreation failed(DeviceFailure failure, const QString &reason)
{
    qCWarning(lcScene) << "EGL surfaceless context:" << reason;
    return {nullptr, failure, reason};
}

} // namespace

GlContextCreation EglSurfacelessContext::create()
{
    // Querying with EGL_NO_DISPLAY returns the client extensions, which must be checked before any
    // platform display can be requested.
    const char *clientExtensions = eglQueryString(EGL_NO_DISPLAY, EGL_EXTENSIONS);
    if (!hasExtension(clientExtensions, "EGL_MESA_platform_surfaceless")
        || !hasExtension(clientExtensions, "EGL_EXT_platform_base"))
        return failed(DeviceFailure::NoGraphics, QStringLiteral("EGL has no surfaceless platform"));
    const auto getPlatformDisplay =
        reinterpret_cast<PFNEGLGETPLATFORMDISPLAYEXTPROC>(eglGetProcAddress("eglGetPlatformDisplayEXT"));
    if (!getPlatformDisplay)
        return failed(DeviceFailure::NoGraphics, QStringLiteral("eglGetPlatformDisplayEXT is missing"));

    // The display is process-wide: EGL hands every caller the same one, so it is
    // initialised here and never terminated (terminating it would pull the rug from
    // under any other context still alive).
    EGLDisplay display = getPlatformDisplay(EGL_PLATFORM_SURFACELESS_MESA, EGL_DEFAULT_DISPLAY, nullptr);
    EGLint major = 0, minor = 0;
    if (display == EGL_NO_DISPLAY || !eglInitialize(display, &major, &minor))
        return failed(DeviceFailure::NoGraphics, QStringLiteral("cannot open the surfaceless EGL display"));
    // The display's own extensions are readable only after eglInitialize, so this check comes
    // after it.
    if (!hasExtension(eglQueryString(display, EGL_EXTENSIONS), "EGL_KHR_surfaceless_context"))
        return failed(DeviceFailure::UnsupportedFormat, QStringLiteral("EGL cannot make a context current without a surface"));
    if (!eglBindAPI(EGL_OPENGL_API))
        return failed(DeviceFailure::UnsupportedFormat, QStringLiteral("EGL has no desktop OpenGL"));

    const EGLint configAttributes[] = {EGL_RENDERABLE_TYPE, EGL_OPENGL_BIT, EGL_NONE};
    EGLConfig config = nullptr;
    EGLint configCount = 0;
    if (!eglChooseConfig(display, configAttributes, &config, 1, &configCount) || configCount < 1)
        config = nullptr; // EGL_KHR_no_config_context: a context needs no config here

    const EGLint contextAttributes[] = {
        EGL_CONTEXT_MAJOR_VERSION, 3,
        EGL_CONTEXT_MINOR_VERSION, 3,
        EGL_CONTEXT_OPENGL_PROFILE_MASK, EGL_CONTEXT_OPENGL_CORE_PROFILE_BIT,
        EGL_NONE,
    };
    EGLContext context = eglCreateContext(display, config, EGL_NO_CONTEXT, contextAttributes);
    if (context == EGL_NO_CONTEXT)
        return failed(DeviceFailure::UnsupportedFormat, QStringLiteral("no OpenGL 3.3 core context (EGL error 0x%1)")
                                                            .arg(eglGetError(), 0, 16));
    // Making the context current here surfaces that failure now; on failure, result's destructor
    // destroys the context.
    std::unique_ptr<EglSurfacelessContext> result(new EglSurfacelessContext(display, context));
    if (!result->makeCurrent())
        return failed(DeviceFailure::CreationFailed, QStringLiteral("cannot make the EGL context current"));
    return {std::move(result), DeviceFailure::None, QString()};
}

EglSurfacelessContext::EglSurfacelessContext(void *display, void *context)
    : m_display(display)
    , m_context(context)
{
}

EglSurfacelessContext::~EglSurfacelessContext()
{
    // The context is released from this thread before destruction when it is current here.
    if (eglGetCurrentContext() == m_context)
        eglMakeCurrent(m_display, EGL_NO_SURFACE, EGL_NO_SURFACE, EGL_NO_CONTEXT);
    eglDestroyContext(m_display, m_context);
}

bool EglSurfacelessContext::makeCurrent()
{
    // When the context is already current, no EGL switch is made.
    if (eglGetCurrentContext() == m_context)
        return true;
    return eglMakeCurrent(m_display, EGL_NO_SURFACE, EGL_NO_SURFACE, m_context) == EGL_TRUE;
}

void EglSurfacelessContext::doneCurrent()
{
    if (eglGetCurrentContext() == m_context)
        eglMakeCurrent(m_display, EGL_NO_SURFACE, EGL_NO_SURFACE, EGL_NO_CONTEXT);
}

QString EglSurfacelessContext::description() const
{
    return QStringLiteral("EGL surfaceless");
}
