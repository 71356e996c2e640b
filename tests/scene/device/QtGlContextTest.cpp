// The GUI's device context from Qt (needs a display: runs under Xvfb). Its colour
// texture must be usable from another context sharing with Qt's global share context,
// as the 3D view panel's QOpenGLWidget uses it.
#include "scene/gl/GlDevice.h"
#include "scene/gl/QtGlContext.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QOffscreenSurface>
#include <QOpenGLContext>
#include <QOpenGLFunctions>

namespace {

// Must hold before the application object exists, as it does in the GUI's main().
const bool kSharing = [] {
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    return true;
}();

// Reads pixel (0, 0) of a texture through a framebuffer of the current context.
QRgb firstTexel(QOpenGLFunctions &gl, GLuint texture)
{
    GLuint framebuffer = 0;
    gl.glGenFramebuffers(1, &framebuffer);
    gl.glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
    gl.glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, texture, 0);
    unsigned char rgba[4] = {0, 0, 0, 0};
    if (gl.glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE)
        gl.glReadPixels(0, 0, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, rgba);
    gl.glBindFramebuffer(GL_FRAMEBUFFER, 0);
    gl.glDeleteFramebuffers(1, &framebuffer);
    return qRgba(rgba[0], rgba[1], rgba[2], rgba[3]);
}

TEST(QtGlContext, DeviceRendersAndSharesItsColourTexture)
{
    ASSERT_TRUE(kSharing);
    ASSERT_NE(QOpenGLContext::globalShareContext(), nullptr);
    DeviceCreation creation = createQtDevice(QSize(32, 32));
    ASSERT_TRUE(creation.device && creation.device->isValid());
    auto *device = static_cast<GlDevice *>(creation.device.get());
    EXPECT_EQ(device->context()->description(), QStringLiteral("Qt"));
    device->clear(0xFF10E070u, 1.0f);
    EXPECT_EQ(device->readBack().pixel(5, 5), qRgba(0x10, 0xE0, 0x70, 0xFF));

    // A second context, like the viewport widget's, sees the same texture.
    QOpenGLContext viewer;
    viewer.setShareContext(QOpenGLContext::globalShareContext());
    ASSERT_TRUE(viewer.create());
    QOffscreenSurface surface;
    surface.setFormat(viewer.format());
    surface.create();
    ASSERT_TRUE(viewer.makeCurrent(&surface));
    QOpenGLFunctions *gl = viewer.functions();
    ASSERT_TRUE(gl->glIsTexture(device->colourTexture()));
    EXPECT_EQ(firstTexel(*gl, device->colourTexture()), qRgba(0x10, 0xE0, 0x70, 0xFF));

    // The device takes its own context back for the next frame.
    device->clear(0xFF0000FFu, 1.0f);
    EXPECT_EQ(device->readBack().pixel(5, 5), qRgba(0, 0, 0xFF, 0xFF));
    ASSERT_TRUE(viewer.makeCurrent(&surface));
    EXPECT_EQ(firstTexel(*gl, device->colourTexture()), qRgba(0, 0, 0xFF, 0xFF));
    viewer.doneCurrent();
}

} // namespace
