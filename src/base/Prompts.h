#pragma once
#include <QColor>
#include <QString>
#include <memory>
#include <optional>

class WorkProgress;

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
    // What the user may need beyond the fixed text: the system's reason, a path. Shown
    // under the text; the text itself stays exactly as the program words it.
    QString detail;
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

enum class FileDialogUse { Open, Save };

// "Desc (*.a)|*.a;*.B|Other|*.c" -> Qt's "Desc (*.a *.b *.A *.B);;Other (*.c *.C)": the
// description's own pattern list gives way to the real one, and every pattern is
// offered in lower and upper case (file names are case-sensitive here). Open dialogs
// also list the other JPEG spellings, .jpeg and .jpe, which every reader takes; save
// dialogs offer only what the file-type table writes.
QString qtNameFilters(const QString &pipeFilter, FileDialogUse use);

class Prompts {
public:
    virtual ~Prompts() = default;

    virtual PromptAnswer message(const MessageRequest &request) = 0;
    virtual FileDialogResult openFile(const FileDialogRequest &request) = 0;
    // The save dialog does not ask about replacing a file: the name it shows is not always
    // the one written (the extension follows the chosen filter), so callers ask with
    // confirmReplace about the file they are about to write.
    virtual FileDialogResult saveFile(const FileDialogRequest &request) = 0;
    virtual std::optional<QString> chooseFolder(const QString &title, const QString &startFolder) = 0;
    virtual std::optional<QColor> chooseColour(const QColor &initial) = 0;
    // Progress of work that may take a while, described by `label`; shown only once the
    // work has taken long. Ends when the object is destroyed. Nothing is shown by default.
    virtual std::unique_ptr<WorkProgress> startProgress(const QString &label);

    // Shorthands for the common boxes.
    void error(const QString &text, const QString &detail = {})
    {
        message({text, PromptIcon::Critical, PromptButtons::Ok, kApplicationTitle, detail});
    }
    void warning(const QString &text, const QString &detail = {})
    {
        message({text, PromptIcon::Warning, PromptButtons::Ok, kApplicationTitle, detail});
    }
    void information(const QString &text) { message({text, PromptIcon::Information, PromptButtons::Ok}); }
    PromptAnswer question(const QString &text, PromptButtons buttons = PromptButtons::YesNo)
    {
        return message({text, PromptIcon::Question, buttons});
    }
    // True when path does not exist yet or the user agrees to replace it.
    bool confirmReplace(const QString &path);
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
