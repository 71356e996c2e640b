// vantrel-cli template: list, save, extract and delete templates of a library file.
// Every failure is one line on stderr and exit code 1, with the library unchanged.
#include "cli/CliCommands.h"

#include "base/FileHelpers.h"
#include "base/Settings.h"
#include "faces/TemplateLibrary.h"
#include "faces/TemplatePictures.h"
#include "imaging/ImageFiles.h"

#include <QDir>
#include <QLoggingCategory>
#include <QMap>
#include <QTemporaryDir>

namespace {

// Every action returns this one line when its arguments have the wrong shape, and so does an
// unknown action.
const QString kUsage = QStringLiteral(
    "usage: template list LIB | template save LIB NAME [--face N=FILE]... [--yes] | "
    "template extract LIB INDEX DIR [--force] | template delete LIB NAME...");

// Library makes the read use reloadExisting(), and LibraryOrNone makes it use reload(); only save
// passes LibraryOrNone.
enum class Need { Library, LibraryOrNone };

// The library at path, read; nullopt after reporting when it cannot be read, or when it
// is missing and need is Library.
std::optional<TemplateLibrary> openLibrary(const QString &path, const QString &workFolder, Need need, QTextStream &err)
{
    // The work folder varies by action: list passes the system temporary path, save and delete
    // pass a fresh QTemporaryDir, and extract passes the destination folder.
    TemplateLibrary library(path, workFolder);
    const TemplateStatus status = need == Need::Library ? library.reloadExisting() : library.reload();
    if (!status) {
        cliFail(err, status.message);
        return std::nullopt;
    }
    return library;
}

int listTemplates(const QStringList &arguments, QTextStream &out, QTextStream &err)
{
    // The only argument list takes is LIB.
    if (arguments.size() != 1)
        return cliFail(err, kUsage);
    const std::optional<TemplateLibrary> library = openLibrary(arguments[0], QDir::tempPath(), Need::Library, err);
    if (!library)
        return 1;
    // Names come from the file: escaped, so none can steer the terminal or add a column
    // or a line.
    for (qsizetype i = 0; i < library->index().size(); ++i) {
        const TemplateIndexEntry &entry = library->index()[i];
        out << (i + 1) << '\t' << entry.start << '\t' << entry.length << '\t' << printableTemplateText(entry.name) << '\n';
    }
    // Nothing above ends with endl, so the rows are flushed here.
    out.flush();
    return 0;
}

// --face N=FILE: face N gets the picture in FILE, named "Face<N>." + FILE's extension
// as spelled, as a face loaded from disk is.
int saveTemplateFromFiles(const QStringList &arguments, QTextStream &out, QTextStream &err)
{
    // LIB and NAME are required; everything after them is options.
    if (arguments.size() < 2)
        return cliFail(err, kUsage);
    const QString libraryPath = arguments[0];
    const QString name = arguments[1];
    bool overwrite = false;
    QMap<int, QString> files;
    // --yes may appear anywhere. Each --face must be followed by its value, and any other word is
    // a usage error. For example, "save lib X --face 3=a.png --yes" gives face 3 and sets
    // overwrite.
    for (qsizetype i = 2; i < arguments.size(); ++i) {
        if (arguments[i] == QStringLiteral("--yes")) {
            overwrite = true;
            continue;
        }
        if (arguments[i] != QStringLiteral("--face") || i + 1 >= arguments.size())
            return cliFail(err, kUsage);
        // The pre-increment consumes the value, so the loop continues after it.
        const QString value = arguments[++i];
        const std::optional<CliFaceFile> faceFile = cliFaceFile(value);
        if (!faceFile)
            return cliFail(err, QStringLiteral("\"--face %1\": expected N=FILE with N from 1 to 15").arg(value));
        // Giving the same face number twice is refused rather than letting the later value win.
        if (files.contains(faceFile->face))
            return cliFail(err, QStringLiteral("face %1 is given twice").arg(faceFile->face));
        // Because QMap orders by key, faces are built in ascending face number whatever order the
        // options came in.
        files.insert(faceFile->face, faceFile->file);
    }
    // The name is checked only after the options, so a malformed option is reported first.
    if (name.isEmpty())
        return cliFail(err, QStringLiteral("the template name is empty"));
    if (!encodeTemplateText(name))
        return cliFail(err, QStringLiteral("the template name \"%1\" has characters a template cannot store").arg(name));

    QList<FacePicture> faces;
    for (auto it = files.cbegin(); it != files.cend(); ++it) {
        const QString fileName = FileNameOf(it.value());
        const qsizetype dot = fileName.lastIndexOf(QLatin1Char('.'));
        // Only the file name is searched for a dot, so dots in folder names are ignored. For
        // example, face 3 from "/x/photo.JPG" becomes "Face3.JPG". Without a dot the extension is
        // empty, and the next line refuses it.
        const QString pictureName = QStringLiteral("Face%1.%2").arg(it.key()).arg(dot < 0 ? QString() : fileName.mid(dot + 1));
        if (dot < 0 || !FileTypeOfPath(pictureName))
            return cliFail(err, QStringLiteral("%1: only bmp, png, jpg and gif pictures can be stored in a template").arg(it.value()));
        // Every picture is loaded before the library is opened, so a bad file fails before the
        // library is read at all.
        const QImage picture = LoadPictureFile(it.value());
        if (picture.isNull())
            return cliFail(err, QStringLiteral("%1: not a readable picture").arg(it.value()));
        faces.append({it.key(), pictureName, picture});
    }

    // The temporary folder is removed when work goes out of scope, on every return path.
    QTemporaryDir work;
    if (!work.isValid())
        return cliFail(err, QStringLiteral("no temporary folder could be made"));
    std::optional<TemplateLibrary> library = openLibrary(libraryPath, work.path(), Need::LibraryOrNone, err);
    if (!library)
        return 1;
    // positionsNamed can return several positions; an overwrite uses the last of them.
    const QList<int> existing = library->positionsNamed(name);
    if (!existing.isEmpty() && !overwrite)
        return cliFail(err, QStringLiteral("a template named \"%1\" exists; add --yes to overwrite it").arg(name));
    // The JPEG quality comes from the settings. If any face is reported as skipped, its first
    // message fails the command and nothing is stored.
    const PackedTemplate packed = packTemplate(name, faces, work.path(), SettingsStore().jpegQuality());
    if (!packed.skipped.isEmpty())
        return cliFail(err, packed.skipped.first());
    // A position is passed only when overwriting, and the word printed below follows from that
    // same choice.
    const std::optional<int> position = existing.isEmpty() ? std::nullopt : std::optional<int>(existing.last());
    if (TemplateStatus status = library->store(packed.record, position); !status)
        return cliFail(err, status.message);
    // Qt::endl also flushes the stream.
    out << (position ? "overwritten" : "saved") << '\t' << name << Qt::endl;
    return 0;
}

// Faces are written as Face<N>.<ext>, never under the names the library carries; a
// file already there is replaced only with --force, a symbolic link never.
int extractTemplate(const QStringList &arguments, QTextStream &out, QTextStream &err)
{
    // --force is accepted at any position and removed, so exactly LIB INDEX DIR must remain.
    QStringList positional = arguments;
    const bool force = positional.removeAll(QStringLiteral("--force")) > 0;
    if (positional.size() != 3)
        return cliFail(err, kUsage);
    bool isNumber = false;
    // The number is validated only after the library is open, so that the error can give the real
    // count.
    const int number = positional[1].toInt(&isNumber);
    const QString folder = positional[2];
    const std::optional<TemplateLibrary> library = openLibrary(positional[0], folder, Need::Library, err);
    if (!library)
        return 1;
    // Numbers are 1-based. With four templates, "0", "5" or "abc" all fail with "templates 1 to
    // 4"; an empty library reports "1 to 0".
    if (!isNumber || number < 1 || number > library->index().size())
        return cliFail(err, QStringLiteral("\"%1\": the library has templates 1 to %2").arg(positional[1]).arg(library->index().size()));
    TemplateStatus status;
    // readRecord takes the 0-based position.
    const std::optional<TemplateRecord> record = library->readRecord(number - 1, &status);
    if (!record)
        return cliFail(err, status.message);
    // mkpath also creates missing parent folders and succeeds when the folder already exists.
    if (!QDir().mkpath(folder))
        return cliFail(err, QStringLiteral("the folder \"%1\" cannot be made").arg(folder));
    const UnpackedFiles unpacked = unpackTemplateFiles(*record, folder, kTemplateFaceCount,
                                                       force ? ExistingFiles::Replace : ExistingFiles::Keep);
    // Files that were written are listed even when others were skipped. The skip messages then go
    // on one space-joined line with exit code 1.
    for (const UnpackedFile &file : unpacked.files)
        out << file.faceNumber << '\t' << file.path << '\n';
    out.flush();
    if (!unpacked.skipped.isEmpty())
        return cliFail(err, unpacked.skipped.join(QLatin1Char(' ')));
    return 0;
}

int deleteNamedTemplates(const QStringList &arguments, QTextStream &out, QTextStream &err)
{
    if (arguments.size() < 2)
        return cliFail(err, kUsage);
    QTemporaryDir work;
    if (!work.isValid())
        return cliFail(err, QStringLiteral("no temporary folder could be made"));
    std::optional<TemplateLibrary> library = openLibrary(arguments[0], work.path(), Need::Library, err);
    if (!library)
        return 1;
    QList<int> positions;
    // Each name resolves to its first position. Every name is looked up before anything is
    // removed, so one unknown name leaves the library untouched.
    for (const QString &name : arguments.mid(1)) {
        const QList<int> named = library->positionsNamed(name);
        if (named.isEmpty())
            return cliFail(err, QStringLiteral("the library has no template named \"%1\"").arg(name));
        positions.append(named.first());
    }
    // The reported count is the drop in index size, so it reflects what remove actually took out.
    const qsizetype before = library->index().size();
    if (TemplateStatus status = library->remove(positions); !status)
        return cliFail(err, status.message);
    out << "deleted\t" << (before - library->index().size()) << Qt::endl;
    return 0;
}

} // namespace

int runTemplateCommand(const QStringList &arguments, QTextStream &out, QTextStream &err)
{
    // Failures reach the user as the one error line; the libraries' own log lines about
    // them would only repeat it (QT_LOGGING_RULES still turns them back on).
    QLoggingCategory::setFilterRules(QStringLiteral("vantrel.faces.debug=false\nvantrel.imaging.debug=false"));
    // value(0) yields an empty string when there are no arguments; that matches no action and
    // falls through to the usage line.
    const QString action = arguments.value(0);
    const QStringList rest = arguments.mid(1);
    if (action == QStringLiteral("list"))
        return listTemplates(rest, out, err);
    if (action == QStringLiteral("save"))
        return saveTemplateFromFiles(rest, out, err);
    if (action == QStringLiteral("extract"))
        return extractTemplate(rest, out, err);
    if (action == QStringLiteral("delete"))
        return deleteNamedTemplates(rest, out, err);
    return cliFail(err, kUsage);
}
