#pragma once
#include <QImage>
#include <QWidget>

// The picture of one face, stretched to the box's size. An empty (null) picture paints
// nothing, so the white tile behind it shows.
class FacePictureBox : public QWidget {
public:
    explicit FacePictureBox(QWidget *parent = nullptr);

    const QImage &picture() const { return m_picture; }
    void setPicture(const QImage &picture);

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QImage m_picture;
};
