#include "base/Prompts.h"

#include "base/Logging.h"

PromptAnswer SilentPrompts::message(const MessageRequest &request)
{
    m_last = request.detail.isEmpty() ? request.text : request.text + QLatin1Char(' ') + request.detail;
    qCWarning(lcBase).noquote() << m_last;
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

QString qtNameFilters(const QString &pipeFilter)
{
    const QStringList parts = pipeFilter.split(QLatin1Char('|'));
    QStringList filters;
    for (qsizetype i = 0; i + 1 < parts.size(); i += 2) {
        // Patterns are matched case-sensitively on Linux: offer each as written, in lower
        // and in upper case, so "*.Jpg" finds photo.jpg and PHOTO.JPG alike.
        QStringList patterns;
        for (const QString &pattern : parts.at(i + 1).split(QLatin1Char(';'), Qt::SkipEmptyParts))
            patterns << pattern << pattern.toLower() << pattern.toUpper();
        patterns.removeDuplicates();
        filters << parts.at(i) + QStringLiteral(" (") + patterns.join(QLatin1Char(' ')) + QLatin1Char(')');
    }
    return filters.join(QStringLiteral(";;"));
}
