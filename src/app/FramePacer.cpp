#include "app/FramePacer.h"

FramePacer::FramePacer(FrameFunction frame, QObject *parent) : QObject(parent), m_frame(std::move(frame))
{
    m_timer.setTimerType(Qt::PreciseTimer);
    m_timer.setInterval(10);
    connect(&m_timer, &QTimer::timeout, this, &FramePacer::tick);
}

void FramePacer::setViewVisible(bool visible)
{
    m_visible = visible;
    if (visible && !m_shutDown)
        m_timer.start();
    else
        m_timer.stop();
}

void FramePacer::wake()
{
    if (m_visible && !m_shutDown && !m_timer.isActive())
        m_timer.start();
}

void FramePacer::shutDown()
{
    m_shutDown = true;
    m_timer.stop();
}

void FramePacer::tick()
{
    if (m_shutDown)
        return;
    if (m_frame && !m_frame())
        m_timer.stop();
}
