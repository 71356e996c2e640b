#pragma once
#include <QObject>
#include <QTimer>

class QLabel;
class QStatusBar;

// The status bar's two panels: "Zoom", the active image's zoom text (empty while no
// image window is active), and "Hour", the time of day in the locale's short form,
// turned over at each full minute.
class StatusPanels : public QObject {
    Q_OBJECT
public:
    explicit StatusPanels(QStatusBar &bar);

    QString zoomText() const;
    QString hourText() const;

public Q_SLOTS:
    void setZoomText(const QString &text);
    void showTime();

private:
    QLabel *m_zoom;
    QLabel *m_hour;
    QTimer m_minute;
};
