#include "app/PrintWrapDialog.h"

#include "base/DialogFolders.h"
#include "base/Prompts.h"
#include "imaging/ImageFiles.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>

PrintWrapDialog::PrintWrapDialog(Prompts &prompts, SettingsStore &settings, int currentModel, QWidget *parent)
    : QDialog(parent), m_prompts(prompts), m_settings(settings)
{
    setObjectName(QStringLiteral("frmPrintWrap"));
    setWindowTitle(QStringLiteral("Book from print cover"));

    m_file = new QLineEdit(this);
    m_file->setObjectName(QStringLiteral("Txt_WrapFile"));
    auto *browse = new QPushButton(QStringLiteral("&Browse..."), this);
    browse->setObjectName(QStringLiteral("Cmd_BrowseWrap"));
    auto *fileRow = new QHBoxLayout;
    fileRow->addWidget(m_file, 1);
    fileRow->addWidget(browse);

    m_trim = new QComboBox(this);
    m_trim->setObjectName(QStringLiteral("Cmb_Trim"));
    m_trim->setEditable(true); // a custom trim is typed, in inches or millimetres
    for (const TrimSize &trim : commonTrimSizes())
        m_trim->addItem(trim.caption);
    m_trim->setCurrentText(QStringLiteral("6 x 9 in"));
    m_trim->setToolTip(QStringLiteral("Width x height of the trimmed book, as 6 x 9 in or 152 x 229 mm."));

    m_pages = new QSpinBox(this);
    m_pages->setObjectName(QStringLiteral("Spn_Pages"));
    m_pages->setRange(1, kMaximumPageCount);
    m_pages->setValue(200);

    m_paper = new QComboBox(this);
    m_paper->setObjectName(QStringLiteral("Cmb_Paper"));
    for (const PaperStock &paper : paperStocks())
        m_paper->addItem(paper.caption, paper.key);

    m_bleed = new QLineEdit(QStringLiteral("0.125in"), this);
    m_bleed->setObjectName(QStringLiteral("Txt_Bleed"));

    m_model = new QComboBox(this);
    m_model->setObjectName(QStringLiteral("Cmb_BookModel"));
    for (const CoverModel &model : coverModels()) {
        if (!bookFacesOf(model))
            continue;
        m_model->addItem(model.caption, model.id);
    }
    if (const int at = m_model->findData(currentModel); at >= 0)
        m_model->setCurrentIndex(at);
    else if (const int bookCover = m_model->findText(QStringLiteral("Book Cover")); bookCover >= 0)
        m_model->setCurrentIndex(bookCover);

    m_report = new QLabel(this);
    m_report->setObjectName(QStringLiteral("Lbl_WrapReport"));
    m_report->setWordWrap(true);
    m_report->setMinimumWidth(360);

    m_buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);

    auto *form = new QFormLayout(this);
    form->addRow(QStringLiteral("Print cover:"), fileRow);
    form->addRow(QStringLiteral("Trim size:"), m_trim);
    form->addRow(QStringLiteral("Pages:"), m_pages);
    form->addRow(QStringLiteral("Paper:"), m_paper);
    form->addRow(QStringLiteral("Bleed:"), m_bleed);
    form->addRow(QStringLiteral("Model:"), m_model);
    form->addRow(m_report);
    form->addRow(m_buttons);

    connect(browse, &QPushButton::clicked, this, &PrintWrapDialog::browse);
    connect(m_file, &QLineEdit::editingFinished, this, [this] {
        if (m_file->text() != m_wrap.text(QStringLiteral("path")))
            loadWrap(m_file->text());
    });
    connect(m_trim, &QComboBox::currentTextChanged, this, &PrintWrapDialog::refresh);
    connect(m_pages, &QSpinBox::valueChanged, this, &PrintWrapDialog::refresh);
    connect(m_paper, &QComboBox::currentIndexChanged, this, &PrintWrapDialog::refresh);
    connect(m_bleed, &QLineEdit::textChanged, this, &PrintWrapDialog::refresh);
    connect(m_model, &QComboBox::currentIndexChanged, this, &PrintWrapDialog::refresh);
    connect(m_buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(m_buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    refresh();
}

void PrintWrapDialog::loadWrap(const QString &path)
{
    m_file->setText(path);
    m_loadError.clear();
    m_wrap = LoadPictureFile(path, &m_loadError);
    if (!m_wrap.isNull())
        m_wrap.setText(QStringLiteral("path"), path); // so that leaving the box does not read it again
    refresh();
}

PrintWrapSpec PrintWrapDialog::spec() const
{
    PrintWrapSpec spec;
    if (const std::optional<TrimSize> trim = parseTrimSize(m_trim->currentText()))
        spec.trim = *trim;
    spec.pages = m_pages->value();
    spec.paper = findPaperStock(m_paper->currentData().toString());
    spec.bleed = parseBleed(m_bleed->text()).value_or(-1);
    return spec;
}

const CoverModel *PrintWrapDialog::model() const
{
    return findCoverModel(m_model->currentData().toInt());
}

void PrintWrapDialog::browse()
{
    if (const std::optional<QString> path =
            chooseFileToOpen(m_prompts, m_settings, DialogKind::FacePicture, OpenFacePictureFilter))
        loadWrap(*path);
}

void PrintWrapDialog::refresh()
{
    QPushButton *ok = m_buttons->button(QDialogButtonBox::Ok);
    const auto refuse = [&](const QString &why) {
        m_report->setText(why);
        ok->setEnabled(false);
    };
    if (m_wrap.isNull()) {
        refuse(m_loadError.isEmpty() ? QStringLiteral("Choose the print-ready full cover: back, spine and front side by "
                                                      "side, with bleed.")
                                     : QStringLiteral("The picture cannot be read: %1").arg(m_loadError));
        return;
    }
    QString why;
    if (!parseTrimSize(m_trim->currentText(), &why))
        return refuse(why);
    if (!parseBleed(m_bleed->text(), &why))
        return refuse(why);
    const PrintWrapSpec choice = spec();
    const std::optional<WrapLayout> layout = planWrap(m_wrap.size(), choice, &why);
    if (!layout)
        return refuse(why);

    QStringList lines;
    lines << QStringLiteral("Spine %1 in at %2 DPI.").arg(layout->spineWidth, 0, 'f', 4).arg(layout->dpi, 0, 'f', 0);
    for (const QString &warning : layout->warnings)
        lines << QStringLiteral("Warning: %1.").arg(warning);
    if (const CoverModel *book = model()) {
        for (const QString &warning : bookScaleFor(*book, choice.trim, layout->spineWidth).warnings)
            lines << QStringLiteral("Warning: %1.").arg(warning);
        if (const std::optional<BookFaces> faces = bookFacesOf(*book); faces && !faces->back)
            lines << QStringLiteral("The %1 model shows its front picture on the back too; the back cover is left out.")
                         .arg(book->caption);
    }
    m_report->setText(lines.join(QLatin1Char('\n')));
    ok->setEnabled(true);
}
