/*
 * Keeps one face's picture and paints it scaled smoothly over the whole box; a null picture paints
 * nothing.
 */
#include "faces/widgets/FacePictureBox.h"

#include <QPainter>

FacePictureBox::FacePictureBox(QWidget *parent) : QWidget(parent)
{
}

void FacePictureBox::setPicture(const QImage &picture)
{
    m_picture = picture;
    update();
}

void FacePictureBox::paintEvent(QPaintEvent *)
{
    if (m_picture.isNull())
        return;
    QPainter painter(this);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    // Drawing into rect() stretches the picture to the box's size without keeping its aspect
    // ratio.
    painter.drawImage(rect(), m_picture);
}
