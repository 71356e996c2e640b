#pragma once
#include <QWidget>

class FaceManager;
class QCheckBox;
class QComboBox;
class QPushButton;

// The face editor panel's content: the step groups "1. 3D Model selection" (model list),
// "2. Template selection" (template choice, face list, face history buttons), "3. Model
// View" (the 3D view toggle) and "4. Save template". It only lays the controls out; the
// main window wires them.
class FacePanel : public QWidget {
    Q_OBJECT
public:
    explicit FacePanel(QWidget *parent = nullptr);

    QComboBox &models() const { return *m_models; }
    FaceManager &faces() const { return *m_faces; }
    QPushButton &undo() const { return *m_undo; }
    QPushButton &redo() const { return *m_redo; }
    QPushButton &view3D() const { return *m_view3D; }
    QPushButton &updateFace() const { return *m_updateFace; }
    QPushButton &editFace() const { return *m_editFace; }
    QPushButton &clearFace() const { return *m_clearFace; }
    // "Update faces without prompting": unchecked at start, not stored.
    QCheckBox &updateWithoutPrompting() const { return *m_prompt; }
    QPushButton &loadTemplate() const { return *m_loadTemplate; }
    QPushButton &saveTemplate() const { return *m_saveTemplate; }

    static const QString kView3DCaption;
    static const QString kBackTo2DCaption;

private:
    QComboBox *m_models;
    FaceManager *m_faces;
    QPushButton *m_undo;
    QPushButton *m_redo;
    QPushButton *m_view3D;
    QPushButton *m_updateFace;
    QPushButton *m_editFace;
    QPushButton *m_clearFace;
    QCheckBox *m_prompt;
    QPushButton *m_loadTemplate;
    QPushButton *m_saveTemplate;
};
