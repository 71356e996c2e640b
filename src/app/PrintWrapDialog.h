#pragma once
#include "scene/PrintWrap.h"

#include <QDialog>
#include <QImage>

class Prompts;
class SettingsStore;
class QComboBox;
class QDialogButtonBox;
class QLabel;
class QLineEdit;
class QSpinBox;

// "Book from print cover...": the user picks a paperback's print-ready wrap, its trim,
// page count, paper, bleed and the book model to put it on. What is wrong with the wrap
// shows as the choices change; only a wrap that cannot hold a book at all keeps OK
// disabled, everything else is a warning the user may accept.
class PrintWrapDialog : public QDialog {
    Q_OBJECT
public:
    // currentModel: preselected when it is a book model, else Book Cover is.
    PrintWrapDialog(Prompts &prompts, SettingsStore &settings, int currentModel, QWidget *parent = nullptr);

    // Reads the wrap; an unreadable file leaves none and says why in the dialog.
    void loadWrap(const QString &path);
    // Valid once OK is enabled.
    const QImage &wrap() const { return m_wrap; }
    PrintWrapSpec spec() const;
    const CoverModel *model() const;

private:
    void browse();
    // Checks the choices against the wrap and shows the outcome.
    void refresh();

    Prompts &m_prompts;
    SettingsStore &m_settings;
    QImage m_wrap;
    QString m_loadError;
    QLineEdit *m_file;
    QComboBox *m_trim;
    QSpinBox *m_pages;
    QComboBox *m_paper;
    QLineEdit *m_bleed;
    QComboBox *m_model;
    QLabel *m_report;
    QDialogButtonBox *m_buttons;
};
