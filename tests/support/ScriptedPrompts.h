#pragma once
#include "base/Prompts.h"

#include <QList>
#include <deque>

// Prompts for tests: records every message and dialog, and answers from queues the
// test fills. An empty queue answers like a user who cancels (or OK for plain boxes).
class ScriptedPrompts final : public Prompts {
public:
    PromptAnswer message(const MessageRequest &request) override;
    FileDialogResult openFile(const FileDialogRequest &request) override;
    FileDialogResult saveFile(const FileDialogRequest &request) override;
    std::optional<QString> chooseFolder(const QString &title, const QString &startFolder) override;
    std::optional<QColor> chooseColour(const QColor &initial) override;
    std::unique_ptr<WorkProgress> startProgress(const QString &label) override;

    std::deque<PromptAnswer> answers;
    std::deque<FileDialogResult> fileAnswers;
    std::deque<std::optional<QString>> folderAnswers;
    std::deque<std::optional<QColor>> colourAnswers;

    // Every progress started, with the steps it reported as (done, total).
    struct ProgressRecord {
        QString label;
        QList<std::pair<int, int>> steps;
        bool ended = false;
    };
    QList<ProgressRecord> progress;

    QList<MessageRequest> messages;
    QList<FileDialogRequest> fileRequests;
    int folderRequests = 0;
    int colourRequests = 0;

    QStringList texts() const;
};
