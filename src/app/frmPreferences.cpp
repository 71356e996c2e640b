#include "app/frmPreferences.h"

#include "base/Prompts.h"
#include "base/Settings.h"

#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSlider>
#include <QTabWidget>
#include <QVBoxLayout>

#include <filesystem>
#include <system_error>

namespace {

const std::array<QString, 4> kFormatCaptions = {QStringLiteral(".Bmp"), QStringLiteral(".Jpg"), QStringLiteral(".Gif"),
                                                QStringLiteral(".Png")};

// The folder box's text without one trailing separator; the root stays "/".
QString storableFolder(const QString &typed)
{
    QString folder = typed;
    if (folder.size() > 1 && folder.endsWith(QLatin1Char('/')))
        folder.chop(1);
    return folder;
}

// True when folder is a folder now, made with its parents if need be; otherwise why
// holds the system's reason.
bool makeFolder(const QString &folder, QString *why)
{
    const QFileInfo info(folder);
    if (info.isDir())
        return true;
    if (info.exists()) {
        *why = QStringLiteral("a file of that name is in the way");
        return false;
    }
    std::error_code error;
    std::filesystem::create_directories(std::filesystem::path(folder.toStdString()), error);
    if (!error && QFileInfo(folder).isDir())
        return true;
    *why = error ? QString::fromStdString(error.message()) : QStringLiteral("the folder could not be made");
    return false;
}

} // namespace

frmPreferences::frmPreferences(Context context, QWidget *parent)
    : QDialog(parent), m_context(std::move(context)), m_tabs(new QTabWidget(this)), m_folder(new QLineEdit(this)),
      m_browse(new QPushButton(QStringLiteral("..."), this)), m_compression(new QSlider(Qt::Horizontal, this)),
      m_compressionValue(new QLabel(this)), m_antiAliasing(new QComboBox(this)), m_ok(new QPushButton(QStringLiteral("&OK"), this)),
      m_cancel(new QPushButton(QStringLiteral("C&ancel"), this))
{
    setObjectName(QStringLiteral("frmPreferences"));
    setWindowTitle(kApplicationTitle + QStringLiteral(" Preferences"));
    setModal(true);
    m_tabs->setObjectName(QStringLiteral("TabStrip1"));

    // Page "Templates".
    auto *templates = new QWidget(m_tabs);
    templates->setObjectName(QStringLiteral("Pic_Tab_0"));
    auto *templatesLayout = new QVBoxLayout(templates);
    templatesLayout->addWidget(new QLabel(QStringLiteral("Default folder"), templates));
    m_folder->setObjectName(QStringLiteral("Txt_TempFolder"));
    m_folder->setToolTip(QStringLiteral("Default folder for saving templates."));
    m_browse->setObjectName(QStringLiteral("Cmd_Browse"));
    m_browse->setToolTip(QStringLiteral("Browse..."));
    m_browse->setAutoDefault(false);
    m_browse->setFixedWidth(m_browse->fontMetrics().horizontalAdvance(QStringLiteral("....")) + 16);
    auto *folderRow = new QHBoxLayout;
    folderRow->addWidget(m_folder, 1);
    folderRow->addWidget(m_browse);
    templatesLayout->addLayout(folderRow);
    templatesLayout->addWidget(
        new QLabel(QStringLiteral("Default skin format (Applicable for untitled face images)"), templates));
    auto *formatRow = new QHBoxLayout;
    for (size_t i = 0; i < m_formats.size(); ++i) {
        auto *option = new QRadioButton(kFormatCaptions[i], templates);
        option->setObjectName(QStringLiteral("Opt_TempDefaultFormat_%1").arg(i));
        option->setToolTip(QStringLiteral("Set default skin format for untitled face images."));
        formatRow->addWidget(option);
        m_formats[i] = option;
    }
    templatesLayout->addLayout(formatRow);
    templatesLayout->addStretch(1);
    m_tabs->addTab(templates, QStringLiteral("Templates"));

    // Page "Files Format".
    auto *files = new QWidget(m_tabs);
    files->setObjectName(QStringLiteral("Pic_Tab_1"));
    auto *filesLayout = new QVBoxLayout(files);
    auto *saving = new QGroupBox(QStringLiteral("Saving"), files);
    auto *savingLayout = new QGridLayout(saving);
    savingLayout->addWidget(new QLabel(QStringLiteral("JPEG Compression"), saving), 0, 0, 1, 2);
    m_compression->setObjectName(QStringLiteral("SL_FileCompression"));
    m_compression->setToolTip(QStringLiteral("Set JPEG compression value"));
    m_compression->setRange(0, 100);
    m_compression->setTickPosition(QSlider::TicksBelow);
    m_compression->setTickInterval(10);
    m_compressionValue->setObjectName(QStringLiteral("Lbl_FileCompression"));
    m_compressionValue->setMinimumWidth(m_compressionValue->fontMetrics().horizontalAdvance(QStringLiteral("100")) + 4);
    savingLayout->addWidget(m_compression, 1, 0, 1, 2);
    savingLayout->addWidget(m_compressionValue, 1, 2);
    savingLayout->addWidget(new QLabel(QStringLiteral("Less quality"), saving), 2, 0, Qt::AlignLeft);
    savingLayout->addWidget(new QLabel(QStringLiteral("Higher quality"), saving), 2, 1, Qt::AlignRight);
    filesLayout->addWidget(saving);
    auto *picture = new QGroupBox(QStringLiteral("Final picture"), files);
    auto *pictureLayout = new QHBoxLayout(picture);
    auto *aaLabel = new QLabel(QStringLiteral("Anti-aliasing"), picture);
    m_antiAliasing->setParent(picture);
    m_antiAliasing->setObjectName(QStringLiteral("Cbo_AntiAliasing"));
    m_antiAliasing->setToolTip(QStringLiteral("Smooths the edges of the final picture; Off gives the live view's picture."));
    m_antiAliasing->addItem(QStringLiteral("Off"), 1);
    m_antiAliasing->addItem(QStringLiteral("2\u00d7"), 2);
    m_antiAliasing->addItem(QStringLiteral("4\u00d7"), 4);
    aaLabel->setBuddy(m_antiAliasing);
    pictureLayout->addWidget(aaLabel);
    pictureLayout->addWidget(m_antiAliasing, 1);
    filesLayout->addWidget(picture);
    filesLayout->addStretch(1);
    m_tabs->addTab(files, QStringLiteral("Files Format"));

    m_cancel->setObjectName(QStringLiteral("Cmd_Cancel"));
    m_cancel->setToolTip(QStringLiteral("Close window without saving changes."));
    m_cancel->setAutoDefault(false);
    m_ok->setObjectName(QStringLiteral("Cmd_Ok"));
    m_ok->setToolTip(QStringLiteral("Save changes and close window."));
    m_ok->setDefault(true);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(m_cancel);
    buttons->addWidget(m_ok);

    auto *column = new QVBoxLayout(this);
    column->addWidget(m_tabs);
    column->addLayout(buttons);

    connect(m_compression, &QSlider::valueChanged, this,
            [this](int value) { m_compressionValue->setText(QString::number(value)); });
    connect(m_browse, &QPushButton::clicked, this, &frmPreferences::pressBrowse);
    connect(m_ok, &QPushButton::clicked, this, &frmPreferences::pressOk);
    connect(m_cancel, &QPushButton::clicked, this, &QDialog::reject);

    load();
    setFixedSize(sizeHint());
}

void frmPreferences::load()
{
    const SettingsStore &settings = m_context.settings;
    m_folder->setText(settings.templateFolder(m_context.paths));
    int format = settings.readInt(SettingKeys::DefaultTempFormat, SettingDefaults::DefaultTempFormatInPreferences);
    // A number outside 0..3 selects no option; show the dialog's default instead.
    if (format < 0 || format >= int(m_formats.size()))
        format = SettingDefaults::DefaultTempFormatInPreferences;
    m_formats[size_t(format)]->setChecked(true);
    m_compression->setValue(settings.jpegQuality());
    m_compressionValue->setText(QString::number(m_compression->value()));
    m_antiAliasing->setCurrentIndex(m_antiAliasing->findData(settings.antiAliasing()));
}

void frmPreferences::pressBrowse()
{
    const std::optional<QString> chosen = m_context.prompts.chooseFolder(QStringLiteral("Browse..."), m_folder->text());
    if (chosen && !chosen->isEmpty())
        m_folder->setText(*chosen);
}

void frmPreferences::pressOk()
{
    SettingsStore &settings = m_context.settings;
    if (!m_folder->text().isEmpty()) {
        m_folder->setText(storableFolder(m_folder->text()));
        // Stored absolute, so it names the same folder whatever the working directory is
        // when the library is next opened.
        const QString folder = QDir::cleanPath(QFileInfo(m_folder->text()).absoluteFilePath());
        // A folder that is not there yet is made, so the next template can be saved in it;
        // one that cannot be made (or a file of that name, which would make every template
        // save fail) is refused, and the dialog stays open for another choice.
        QString why;
        if (!makeFolder(folder, &why)) {
            m_context.prompts.warning(kTemplateFolderRefusedText, folder + QStringLiteral(": ") + why);
            m_folder->setFocus();
            return;
        }
        settings.writeText(SettingKeys::DefaultTempFolder, folder);
    }
    for (size_t i = 0; i < m_formats.size(); ++i) {
        if (m_formats[i]->isChecked())
            settings.writeInt(SettingKeys::DefaultTempFormat, int(i));
    }
    settings.writeInt(SettingKeys::DefaultSaveFileJPGCompression, m_compression->value());
    settings.writeInt(SettingKeys::AntiAliasing, m_antiAliasing->currentData().toInt());
    QString reason;
    if (!settings.sync(&reason))
        m_context.prompts.warning(reason);
    if (m_context.LoadTemplateIndex)
        m_context.LoadTemplateIndex();
    accept();
}
