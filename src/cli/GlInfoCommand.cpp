// gl-info: makes the render device the way every rendering command does (EGL on Mesa's
// surfaceless platform, no X server) and prints what OpenGL it got.
#include "cli/CliCommands.h"

#include "scene/gl/EglSurfacelessContext.h"
#include "scene/gl/GlDevice.h"

int runGlInfo(const QStringList &arguments, QTextStream &out, QTextStream &err)
{
    if (!arguments.isEmpty())
        return cliFail(err, QStringLiteral("gl-info takes no arguments"));
    GlContextCreation context = EglSurfacelessContext::create();
    if (!context.context)
        return cliFail(err, QStringLiteral("no OpenGL: %1").arg(context.reason));
    GlDevice device(std::move(context.context), QSize(500, 500));
    if (!device.isValid())
        return cliFail(err, QStringLiteral("no usable OpenGL: %1").arg(device.failureReason()));
    out << "renderer: " << device.rendererName() << '\n'
        << "version: " << device.versionText() << '\n'
        << "context: " << device.context()->description() << '\n'
        << "target: " << device.targetSize().width() << " x " << device.targetSize().height() << Qt::endl;
    return 0;
}
