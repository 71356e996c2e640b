#include "base/Prompts.h"

#include "base/Logging.h"
#include "base/WorkProgress.h"

#include <QFileInfo>
#include <QRegularExpression>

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

std::unique_ptr<WorkProgress> Prompts::startProgress(const QString &)
{
    return std::make_unique<NoProgress>();
}

bool Prompts::confirmReplace(const QString &path)
{
    const QFileInfo file(path);
    if (!file.exists() && !file.isSymLink())
        return true;
    const MessageRequest request{QStringLiteral("%1 already exists.\nDo you want to replace it?").arg(file.fileName()),
                                 PromptIcon::Warning, PromptButtons::YesNo, kApplicationTitle, file.absoluteFilePath()};
    return message(request) == PromptAnswer::Yes;
}

QString qtNameFilters(const QString &pipeFilter, FileDialogUse use)
{
    // A description that names its patterns ("Jpeg Compliant (*.Jpg)") would show them
    // twice, and Qt reads the patterns from the last parentheses only.
    static const QRegularExpression ownPatterns(QStringLiteral(R"(\s*\([^()]*\)\s*$)"));
    const QStringList parts = pipeFilter.split(QLatin1Char('|'));
    QStringList filters;
    for (qsizetype i = 0; i + 1 < parts.size(); i += 2) {
        QStringList lower;
        for (const QString &pattern : parts.at(i + 1).split(QLatin1Char(';'), Qt::SkipEmptyParts)) {
            lower << pattern.toLower();
            if (use == FileDialogUse::Open && lower.last() == QLatin1String("*.jpg"))
                lower << QStringLiteral("*.jpeg") << QStringLiteral("*.jpe");
        }
        lower.removeDuplicates();
        QStringList patterns = lower;
        for (const QString &pattern : lower)
            patterns << pattern.toUpper();
        patterns.removeDuplicates();
        QString description = parts.at(i);
        description.remove(ownPatterns);
        filters << description + QStringLiteral(" (") + patterns.join(QLatin1Char(' ')) + QLatin1Char(')');
    }
    return filters.join(QStringLiteral(";;"));
}
