#include "app/frame/StatusPanels.h"

#include <QLabel>
#include <QLocale>
#include <QStatusBar>
#include <QTime>

StatusPanels::StatusPanels(QStatusBar &bar) : QObject(&bar), m_zoom(new QLabel(&bar)), m_hour(new QLabel(&bar))
{
    bar.setObjectName(QStringLiteral("StatusBar1"));
    m_zoom->setObjectName(QStringLiteral("StatusBar1_Zoom"));
    m_hour->setObjectName(QStringLiteral("StatusBar1_Hour"));
    bar.addWidget(m_zoom, 1);
    bar.addPermanentWidget(m_hour);
    m_minute.setSingleShot(true);
    m_minute.setTimerType(Qt::PreciseTimer); // a coarse one may wake seconds early, in the old minute
    connect(&m_minute, &QTimer::timeout, this, &StatusPanels::showTime);
    showTime();
}

QString StatusPanels::zoomText() const
{
    return m_zoom->text();
}

QString StatusPanels::hourText() const
{
    return m_hour->text();
}

void StatusPanels::setZoomText(const QString &text)
{
    m_zoom->setText(text);
}

void StatusPanels::showTime()
{
    const QTime now = QTime::currentTime();
    m_hour->setText(QLocale().toString(now, QLocale::ShortFormat));
    // Wakes just after the next minute starts, rather than polling.
    const int untilNextMinute = 60000 - (now.second() * 1000 + now.msec());
    m_minute.start(untilNextMinute + 50);
}
