#include "scene/panel/SceneViewport.h"

#include <QPainter>

SceneViewport::SceneViewport(QWidget *parent) : QOpenGLWidget(parent)
{
    setObjectName(QStringLiteral("Pic_Viewport"));
}

void SceneViewport::setFrame(const QImage &frame)
{
    m_frame = frame;
    update();
}

void SceneViewport::paintGL()
{
    QPainter painter(this);
    if (m_frame.isNull()) {
        painter.fillRect(rect(), palette().window());
        return;
    }
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.drawImage(rect(), m_frame);
}
