#include "app/ProgressWindow.h"

#include "base/Prompts.h"

#include <QCoreApplication>
#include <QProgressDialog>

ProgressWindow::ProgressWindow(QWidget *parent, QString label, int showAfterMs)
    : m_parent(parent), m_label(std::move(label)), m_showAfterMs(showAfterMs)
{
    m_clock.start();
}

ProgressWindow::~ProgressWindow()
{
    delete m_dialog;
}

void ProgressWindow::advance(int done, int total)
{
    if (!m_dialog) {
        if (m_clock.elapsed() < m_showAfterMs)
            return;
        m_dialog = new QProgressDialog(m_label, QString(), 0, 1, m_parent);
        m_dialog->setObjectName(QStringLiteral("WorkProgress"));
        m_dialog->setWindowTitle(kApplicationTitle);
        // The work cannot be stopped halfway: no Cancel button, and the window stays
        // until the work ends.
        m_dialog->setCancelButton(nullptr);
        m_dialog->setAutoClose(false);
        m_dialog->setAutoReset(false);
        m_dialog->setMinimumDuration(0);
        m_dialog->setWindowModality(Qt::ApplicationModal);
        m_dialog->show();
    }
    m_dialog->setMaximum(std::max(total, 1));
    m_dialog->setValue(std::clamp(done, 0, std::max(total, 1)));
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}
