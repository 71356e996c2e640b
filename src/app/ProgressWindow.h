#pragma once
#include "base/WorkProgress.h"

#include <QElapsedTimer>
#include <QPointer>
#include <QProgressDialog>
#include <QString>


// Progress of blocking work in a small modal window, shown only once the work has taken
// longer than `showAfterMs`: short work shows nothing. While it is up, each step lets the
// window paint (and only paint: input waits until the work is over).
class ProgressWindow final : public WorkProgress {
public:
    static constexpr int kShowAfterMs = 2000;

    ProgressWindow(QWidget *parent, QString label, int showAfterMs = kShowAfterMs);
    ~ProgressWindow() override;
    ProgressWindow(const ProgressWindow &) = delete;
    ProgressWindow &operator=(const ProgressWindow &) = delete;

    void advance(int done, int total) override;

    // The window, once shown (for tests).
    QProgressDialog *window() const { return m_dialog; }

private:
    QPointer<QWidget> m_parent;
    QString m_label;
    int m_showAfterMs;
    QElapsedTimer m_clock;
    QPointer<QProgressDialog> m_dialog;
};
