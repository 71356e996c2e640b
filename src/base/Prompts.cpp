#include "base/Prompts.h"

#include "base/Logging.h"

PromptAnswer SilentPrompts::message(const MessageRequest &request)
{
    m_last = request.text;
    qCWarning(lcBase).noquote() << request.text;
    switch (request.buttons) {
    case PromptButtons::Ok:
        return PromptAnswer::Ok;
    case PromptButtons::OkCancel:
    case PromptButtons::YesNoCancel:
        return PromptAnswer::Cancel;
    case PromptButtons::YesNo:
        return PromptAnswer::No;
    }
    return PromptAnswer::Cancel;
}
