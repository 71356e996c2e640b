#pragma once
#include "base/Prompts.h"

class QWidget;

// Prompts shown with Qt's message boxes and dialogs, parented to the main window.
class QtPrompts final : public Prompts {
public:
    explicit QtPrompts(QWidget *parent = nullptr) : m_parent(parent) {}
    void setParent(QWidget *parent) { m_parent = parent; }

    PromptAnswer message(const MessageRequest &request) override;
    FileDialogResult openFile(const FileDialogRequest &request) override;
    FileDialogResult saveFile(const FileDialogRequest &request) override;
    std::optional<QString> chooseFolder(const QString &title, const QString &startFolder) override;
    std::optional<QColor> chooseColour(const QColor &initial) override;
    std::unique_ptr<WorkProgress> startProgress(const QString &label) override;

private:
    QWidget *m_parent;
};
