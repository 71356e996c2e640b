#pragma once
#include <QImage>
#include <QOpenGLWidget>

// Pic_Viewport: shows the last frame of the scene scaled smoothly to the widget's size
// in device pixels. The frame stays 500 pixels whatever the viewport's size: drawing it
// at 1000 costs 2.2 to 3 times as much on llvmpipe (the frame bench's FasterAt1000
// against Faster), well beyond the live view's 10 ms.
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
