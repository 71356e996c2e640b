#include "scene/DrkSliderClass.h"

#include <QPainter>

#include <algorithm>
#include <cmath>

namespace {

// Pixel coordinates are rounded to nearest, halves to even, so a thumb at a half pixel
// lands where the slider's own layout arithmetic expects it.
// A value left outside the range (Min or Max changed after it was set) can put the
// thumb far off the picture; keep it within what a pixel coordinate can hold.
int toPixel(float v)
{
    return static_cast<int>(std::clamp(std::nearbyint(v), -1.0e6f, 1.0e6f));
}

int toLevel(double v)
{
    return std::clamp(static_cast<int>(std::nearbyint(v)), 0, 255);
}

} // namespace

void DrkSliderClass::setValue(float v)
{
    if (std::isnan(v))
        v = m_min;
    if (v > m_max)
        v = m_max;
    if (v < m_min)
        v = m_min;
    m_value = v;
}

float DrkSliderClass::pixelOf(float value) const
{
    const float p = (value - m_min) * static_cast<float>(m_target.width()) / (m_max - m_min);
    return std::isfinite(p) ? p : 0.0f;
}

float DrkSliderClass::valueAt(float x) const
{
    if (m_target.width() <= 0)
        return m_min;
    return (m_max - m_min) * x / static_cast<float>(m_target.width()) + m_min;
}

void DrkSliderClass::InitSlider()
{
    if (m_value < m_min || m_value > m_max || std::isnan(m_value))
        m_value = m_min;
    prepareTrack();
}

void DrkSliderClass::prepareTrack()
{
    const int g = 2 * std::max(0, m_target.width());
    const int h = std::max(0, m_target.height());
    if (g == 0 || h == 0) {
        m_gradient = QImage();
        return;
    }
    // Outside the track the picture is transparent, so the target's own background
    // shows above and below it.
    m_gradient = QImage(g, h, QImage::Format_ARGB32_Premultiplied);
    m_gradient.fill(Qt::transparent);

    // The track fills the middle third of the height; it runs from GradientFrom at the
    // left end to GradientTo in the middle and back, so that once the middle is put
    // under the thumb the brightest grey follows it.
    const int top = std::max(0, toPixel(h / 3.0f));
    const int bottom = std::min(h, toPixel(2.0f * h / 3.0f));
    const double half = g / 2.0;
    auto column = [&](int c, int level) {
        if (c < 0 || c >= g)
            return;
        const QRgb grey = qRgb(level, level, level);
        for (int y = top; y < bottom; ++y)
            reinterpret_cast<QRgb *>(m_gradient.scanLine(y))[c] = grey;
    };
    for (int c = 0; c <= g / 2; ++c) {
        const double t = c / half;
        column(c, toLevel((1 - t) * m_gradientFrom + t * m_gradientTo));
    }
    for (int c = g / 2; c <= g; ++c) {
        const double t = (c - half) / half;
        column(c, toLevel((1 - t) * m_gradientTo + t * m_gradientFrom));
    }
}

void DrkSliderClass::Render(QPainter &painter, const SliderColours &colours) const
{
    const int w = m_target.width();
    const int h = m_target.height();
    if (w <= 0 || h <= 0)
        return;
    const float p = pixelOf(m_value);

    painter.fillRect(QRect(0, 0, w, h), painter.background());
    if (!m_gradient.isNull())
        painter.drawImage(QPoint(toPixel(p - m_gradient.width() / 2.0f), 0), m_gradient);

    // A raised box: face colour, shadow on the right and bottom edges, highlight on the
    // left and top edges drawn last. Edges end one pixel short of their end point, as
    // the platform's lines did.
    const float halfThumb = m_pointerWidth / 2.0f;
    const int left = toPixel(p - halfThumb);
    const int right = toPixel(p + halfThumb);
    painter.fillRect(QRect(left, 0, right - left, h), colours.face);
    painter.fillRect(QRect(right, 0, 1, h), colours.shadow);
    painter.fillRect(QRect(left, h - 1, right - left, 1), colours.shadow);
    painter.fillRect(QRect(left, 0, 1, h), colours.highlight);
    painter.fillRect(QRect(left, 0, right - left, 1), colours.highlight);
}

bool DrkSliderClass::MouseDown(int button, float x, float /*y*/)
{
    if (m_dragging || m_fineAdjusting)
        return false;
    const float p = pixelOf(m_value);
    const float halfThumb = m_pointerWidth / 2.0f;
    bool beside = false;
    if (x < p - halfThumb || x > p + halfThumb) {
        beside = true;
        if (button == 1) {
            if (p < x)
                m_value += m_largeChange;
            else if (p > x)
                m_value -= m_largeChange;
        } else if (button == 2) {
            m_value = valueAt(x);
        }
    } else if (button == 1) {
        m_dragging = true;
    } else if (button == 2) {
        m_fineAdjusting = true;
    }
    setValue(m_value);
    return beside;
}

bool DrkSliderClass::Scroll(float x, float /*y*/)
{
    const float p = pixelOf(m_value);
    if (m_dragging) {
        m_value = valueAt(x);
    } else if (m_fineAdjusting) {
        if (x > p)
            m_value += m_smallChange;
        else if (x < p)
            m_value -= m_smallChange;
    }
    setValue(m_value);
    return m_dragging || m_fineAdjusting;
}

void DrkSliderClass::MouseUp()
{
    m_dragging = false;
    m_fineAdjusting = false;
}
