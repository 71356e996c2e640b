#pragma once
#include <QImage>
#include <QOpenGLWidget>

// Pic_Viewport: shows the last frame of the scene stretched into the widget.
class SceneViewport : public QOpenGLWidget {
    Q_OBJECT
public:
    explicit SceneViewport(QWidget *parent = nullptr);
    void setFrame(const QImage &frame);

protected:
    void paintGL() override;

private:
    QImage m_frame;
};
