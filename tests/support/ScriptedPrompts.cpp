#include "support/ScriptedPrompts.h"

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
} // namespace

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
