#pragma once
#include "faces/TemplatePictures.h"

#include <QDialog>
#include <QList>
#include <QString>

class Prompts;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QScrollBar;
class QWidget;
class TemplateLibrary;

// The templates dialog: lists the library's templates, previews the first face of the
// clicked one, stores the current faces under a typed name ("SAVE" mode) or hands the
// chosen template's pictures to the caller ("SELECT" mode), and deletes templates in
// both modes. It changes the library file only; putting pictures on the face slots is
// the caller's job, done in answer to faceAssigned().
class frmTemplates : public QDialog {
    Q_OBJECT
public:
    struct Context {
        TemplateLibrary &library;
        QList<FacePicture> faces; // the filled face slots, stored by "&Save"
        int faceCount = 0;        // slots of the current model: "&Select" fills 1..faceCount
        QString workFolder;       // for the unpacked pictures and the library's backup
        int jpegQuality = 100;    // 0..100, for faces named .jpg
        Prompts &prompts;
    };

    // Preview viewing area, in pixels.
    static constexpr int kPreviewWidth = 240;
    static constexpr int kPreviewHeight = 200;

    explicit frmTemplates(Context context, QWidget *parent = nullptr);

    // The mode, set before the dialog is shown: "SAVE", anything else selects.
    void setTag(const QString &tag);
    const QString &tag() const { return m_tag; }
    bool isSaveMode() const { return m_tag == QLatin1String("SAVE"); }

    // The save/select button `Cmd_Save` (also run by a double click in the list).
    void pressSaveSelect();
    void pressDelete();

signals:
    // Emitted in select mode just before the dialog closes: face i of faces.faces goes
    // on slot i (an entry without a picture empties its slot).
    void faceAssigned(const AssignedFaces &faces);
    // Emitted in save mode when the template has been stored, before the dialog closes.
    void templateSaved();

protected:
    void showEvent(QShowEvent *event) override;
    bool event(QEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void fillList();
    void refillWhenChanged();
    void enableDelete();
    QStringList listedNames() const;
    void applyMode();
    void listClick(int row);
    void showPreview(const QImage &picture);
    void hidePreview();
    void onCurrentRowChanged(int row);
    void onItemPressed(int row);

    Context m_context;
    QString m_tag;
    bool m_currentJustChanged = false;

    QLineEdit *m_name;
    QListWidget *m_list;
    QWidget *m_scroll;
    QLabel *m_preview;
    QScrollBar *m_vscroll;
    QScrollBar *m_hscroll;
    QPushButton *m_delete;
    QPushButton *m_saveSelect;
    QPushButton *m_close;
};
