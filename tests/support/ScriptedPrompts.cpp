#include "support/ScriptedPrompts.h"

#include "base/WorkProgress.h"

namespace {
template <typename T, typename U>
T takeOr(std::deque<T> &queue, U fallback)
{
    if (queue.empty())
        return T(fallback);
    T value = queue.front();
    queue.pop_front();
    return value;
}

class RecordedProgress final : public WorkProgress {
public:
    RecordedProgress(QList<ScriptedPrompts::ProgressRecord> &records, qsizetype index)
        : m_records(records), m_index(index) {}
    ~RecordedProgress() override { m_records[m_index].ended = true; }
    void advance(int done, int total) override { m_records[m_index].steps.append({done, total}); }

private:
    QList<ScriptedPrompts::ProgressRecord> &m_records;
    qsizetype m_index;
};
} // namespace

std::unique_ptr<WorkProgress> ScriptedPrompts::startProgress(const QString &label)
{
    progress.append({label, {}, false});
    return std::make_unique<RecordedProgress>(progress, progress.size() - 1);
}

PromptAnswer ScriptedPrompts::message(const MessageRequest &request)
{
    messages.append(request);
    const PromptAnswer fallback = request.buttons == PromptButtons::Ok ? PromptAnswer::Ok
                                  : request.buttons == PromptButtons::YesNo ? PromptAnswer::No
                                                                            : PromptAnswer::Cancel;
    return takeOr(answers, fallback);
}

FileDialogResult ScriptedPrompts::openFile(const FileDialogRequest &request)
{
    fileRequests.append(request);
    return takeOr(fileAnswers, FileDialogResult{});
}

FileDialogResult ScriptedPrompts::saveFile(const FileDialogRequest &request)
{
    fileRequests.append(request);
    return takeOr(fileAnswers, FileDialogResult{});
}

std::optional<QString> ScriptedPrompts::chooseFolder(const QString &, const QString &)
{
    ++folderRequests;
    return takeOr(folderAnswers, std::nullopt);
}

std::optional<QColor> ScriptedPrompts::chooseColour(const QColor &)
{
    ++colourRequests;
    return takeOr(colourAnswers, std::nullopt);
}

QStringList ScriptedPrompts::texts() const
{
    QStringList out;
    for (const MessageRequest &m : messages)
        out << m.text;
    return out;
}
