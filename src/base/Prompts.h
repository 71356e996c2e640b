#pragma once
#include <QColor>
#include <QString>
#include <optional>

// Every message box and common dialog of the program goes through this interface, so
// that tests can answer them without a window. The application installs QtPrompts;
// tests use ScriptedPrompts (tests/support).

inline const QString kApplicationTitle = QStringLiteral("Vantrel");

enum class PromptIcon { None, Information, Warning, Critical, Question };
enum class PromptButtons { Ok, OkCancel, YesNo, YesNoCancel };
enum class PromptAnswer { Ok, Cancel, Yes, No };

struct MessageRequest {
    QString text;
    PromptIcon icon = PromptIcon::None;
    PromptButtons buttons = PromptButtons::Ok;
    QString title = kApplicationTitle; // the application's title unless a caller says otherwise
    QString detail;                    // more for the user, shown below text (empty: none)
};

// Filters are given in the program's own form, description and patterns alternating
// with "|": "Portable Network Graphics (*.png)|*.png|Jpeg Compliant (*.Jpg)|*.jpg".
// Filter indices are 1-based, as the program's dialogs count them.
struct FileDialogRequest {
    QString title;
    QString filter;
    int filterIndex = 1;
    QString folder;
    QString fileName;
};

struct FileDialogResult {
    bool accepted = false;
    QString path;
    int filterIndex = 1;
};

// "Desc|*.a;*.b|Other|*.c" -> Qt's "Desc (*.a *.b);;Other (*.c)".
QString qtNameFilters(const QString &pipeFilter);

class Prompts {
public:
    virtual ~Prompts() = default;

    virtual PromptAnswer message(const MessageRequest &request) = 0;
    virtual FileDialogResult openFile(const FileDialogRequest &request) = 0;
    virtual FileDialogResult saveFile(const FileDialogRequest &request) = 0;
    virtual std::optional<QString> chooseFolder(const QString &title, const QString &startFolder) = 0;
    virtual std::optional<QColor> chooseColour(const QColor &initial) = 0;

    // Shorthands for the common boxes.
    void error(const QString &text) { message({text, PromptIcon::Critical, PromptButtons::Ok}); }
    void warning(const QString &text) { message({text, PromptIcon::Warning, PromptButtons::Ok}); }
    void information(const QString &text) { message({text, PromptIcon::Information, PromptButtons::Ok}); }
    PromptAnswer question(const QString &text, PromptButtons buttons = PromptButtons::YesNo)
    {
        return message({text, PromptIcon::Question, buttons});
    }
};

// Answers nothing and shows nothing; used where no user can be asked (the command
// line writes its own errors) - messages are logged instead.
class SilentPrompts final : public Prompts {
public:
    PromptAnswer message(const MessageRequest &request) override;
    FileDialogResult openFile(const FileDialogRequest &) override { return {}; }
    FileDialogResult saveFile(const FileDialogRequest &) override { return {}; }
    std::optional<QString> chooseFolder(const QString &, const QString &) override { return std::nullopt; }
    std::optional<QColor> chooseColour(const QColor &) override { return std::nullopt; }

    QString lastMessage() const { return m_last; }

private:
    QString m_last;
};
