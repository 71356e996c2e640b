#include "faces/widgets/frmTemplates.h"

#include "base/BusyPointer.h"
#include "base/Logging.h"
#include "faces/TemplateActions.h"
#include "faces/TemplateLibrary.h"

#include <QEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QItemSelectionModel>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QScrollBar>
#include <QVBoxLayout>

#include <cmath>
#include <optional>

namespace {

constexpr int kNameMaxLength = 50;

// The template list. A list view that gets the focus without a current item makes its
// first item current; here the list keeps no current item until one is clicked, so
// "&Select" does nothing until the user has chosen.
class TemplateList final : public QListWidget {
public:
    using QListWidget::QListWidget;

protected:
    void focusInEvent(QFocusEvent *event) override
    {
        const bool hadCurrent = currentIndex().isValid();
        {
            const QSignalBlocker block(this);
            QListWidget::focusInEvent(event);
            if (!hadCurrent)
                selectionModel()->setCurrentIndex(QModelIndex(), QItemSelectionModel::NoUpdate);
        }
    }
};

// For the life of a save or delete: the busy pointer while it waits for another
// program to finish with the library.
class LockWaitPointer {
public:
    explicit LockWaitPointer(TemplateLibrary &library)
        : m_library(library)
    {
        library.setLockWaitHook([this](bool waiting) {
            if (waiting)
                m_pointer.emplace();
            else
                m_pointer.reset();
        });
    }
    ~LockWaitPointer() { m_library.setLockWaitHook({}); }
    LockWaitPointer(const LockWaitPointer &) = delete;
    LockWaitPointer &operator=(const LockWaitPointer &) = delete;

private:
    TemplateLibrary &m_library;
    std::optional<BusyPointer> m_pointer;
};

QStringList indexNames(const TemplateLibrary &library)
{
    QStringList names;
    for (const TemplateIndexEntry &entry : library.index())
        names << entry.name;
    return names;
}

// A scroll bar whose value runs from 0 at its start down to a negative number, the
// preview's offset: the thumb moves away from the start as the picture moves the
// other way. Disabled (at 0) when the picture fits.
void setOffsetRange(QScrollBar &bar, int areaSize, int pictureSize)
{
    const int overhang = int(std::lround(double(areaSize) - double(pictureSize)));
    bar.setValue(0);
    if (overhang < 0) {
        bar.setRange(overhang, 0);
        bar.setPageStep(areaSize);
        bar.setSingleStep(std::max(1, areaSize / 10));
        bar.setEnabled(true);
    } else {
        bar.setRange(0, 0);
        bar.setEnabled(false);
    }
}

} // namespace

frmTemplates::frmTemplates(Context context, QWidget *parent)
    : QDialog(parent), m_context(std::move(context)), m_name(new QLineEdit(this)), m_list(new TemplateList(this)),
      m_scroll(new QWidget(this)), m_preview(new QLabel(m_scroll)), m_vscroll(new QScrollBar(Qt::Vertical, this)),
      m_hscroll(new QScrollBar(Qt::Horizontal, this)), m_delete(new QPushButton(QStringLiteral("&Delete"), this)),
      m_saveSelect(new QPushButton(QStringLiteral("&Select"), this)),
      m_close(new QPushButton(QStringLiteral("&Close"), this))
{
    setObjectName(QStringLiteral("frmTemplates"));
    setWindowTitle(QStringLiteral("Templates"));
    setModal(true);

    m_name->setObjectName(QStringLiteral("Txt_Name"));
    m_name->setMaxLength(kNameMaxLength);
    m_name->installEventFilter(this);

    m_list->setObjectName(QStringLiteral("Lst_Templates"));
    m_list->setSelectionMode(QAbstractItemView::ExtendedSelection);
    m_list->viewport()->installEventFilter(this);

    m_scroll->setObjectName(QStringLiteral("Pic_Scroll"));
    m_scroll->setFixedSize(kPreviewWidth, kPreviewHeight);
    m_scroll->setAutoFillBackground(true);
    QPalette grey = m_scroll->palette();
    grey.setColor(QPalette::Window, QColor(192, 192, 192));
    m_scroll->setPalette(grey);
    m_preview->setObjectName(QStringLiteral("Pic_Preview"));
    m_preview->hide();

    m_vscroll->setObjectName(QStringLiteral("VScroll1"));
    m_hscroll->setObjectName(QStringLiteral("HScroll1"));
    // Value 0 sits at the bar's start (top, left) although it is the range's maximum.
    m_vscroll->setInvertedAppearance(true);
    m_vscroll->setInvertedControls(true);
    m_hscroll->setInvertedAppearance(true);
    m_hscroll->setInvertedControls(true);
    for (QScrollBar *bar : {m_vscroll, m_hscroll}) {
        bar->setTracking(true);
        bar->setRange(0, 0);
        bar->setEnabled(false);
    }
    m_vscroll->setFixedHeight(kPreviewHeight);
    m_hscroll->setFixedWidth(kPreviewWidth);

    m_delete->setObjectName(QStringLiteral("Cmd_Delete"));
    m_delete->setToolTip(QStringLiteral("Delete selected template."));
    m_saveSelect->setObjectName(QStringLiteral("Cmd_Save"));
    m_saveSelect->setDefault(true);
    m_close->setObjectName(QStringLiteral("Command2"));
    m_close->setToolTip(QStringLiteral("Cancel selected template."));
    m_close->setAutoDefault(false);
    m_delete->setAutoDefault(false);

    auto *nameRow = new QHBoxLayout;
    nameRow->addWidget(new QLabel(QStringLiteral("Template name"), this));
    nameRow->addWidget(m_name, 1);

    auto *preview = new QGridLayout;
    preview->setSpacing(0);
    preview->addWidget(m_scroll, 0, 0);
    preview->addWidget(m_vscroll, 0, 1);
    preview->addWidget(m_hscroll, 1, 0);

    auto *middle = new QHBoxLayout;
    middle->addWidget(m_list, 1);
    middle->addLayout(preview);

    auto *buttons = new QHBoxLayout;
    buttons->addWidget(m_delete);
    buttons->addStretch(1);
    buttons->addWidget(m_saveSelect);
    buttons->addWidget(m_close);

    auto *column = new QVBoxLayout(this);
    column->addLayout(nameRow);
    column->addLayout(middle, 1);
    column->addLayout(buttons);

    connect(m_hscroll, &QScrollBar::valueChanged, this, [this](int value) { m_preview->move(value, m_preview->y()); });
    connect(m_vscroll, &QScrollBar::valueChanged, this, [this](int value) { m_preview->move(m_preview->x(), value); });
    connect(m_list, &QListWidget::currentRowChanged, this, &frmTemplates::onCurrentRowChanged);
    connect(m_list, &QListWidget::itemPressed, this, [this](QListWidgetItem *item) { onItemPressed(m_list->row(item)); });
    connect(m_list, &QListWidget::itemDoubleClicked, this, [this] { pressSaveSelect(); });
    connect(m_saveSelect, &QPushButton::clicked, this, &frmTemplates::pressSaveSelect);
    connect(m_delete, &QPushButton::clicked, this, &frmTemplates::pressDelete);
    connect(m_close, &QPushButton::clicked, this, &QDialog::reject);
    // The list's own signals are blocked while it is refilled or loses its current item
    // to typing; its selection model still tells.
    connect(m_list->selectionModel(), &QItemSelectionModel::currentChanged, this, &frmTemplates::enableDelete);
    connect(m_list->selectionModel(), &QItemSelectionModel::selectionChanged, this, &frmTemplates::enableDelete);

    fillList();
    applyMode();
}

void frmTemplates::setTag(const QString &tag)
{
    m_tag = tag;
    applyMode();
}

void frmTemplates::fillList()
{
    // Filling moves the current item; that is no click.
    const QSignalBlocker block(m_list);
    m_list->clear();
    m_list->addItems(indexNames(m_context.library));
    m_list->selectionModel()->setCurrentIndex(QModelIndex(), QItemSelectionModel::Clear);
    enableDelete();
}

void frmTemplates::enableDelete()
{
    // A delete goes by the current item and the selection marks: without both it could
    // only ask and then refuse, so it is not offered.
    m_delete->setEnabled(m_list->currentRow() >= 0 && !m_list->selectedItems().isEmpty());
}

void frmTemplates::applyMode()
{
    if (isSaveMode()) {
        m_saveSelect->setText(QStringLiteral("&Save"));
        m_saveSelect->setToolTip(QStringLiteral("Save selected template."));
        m_name->setEnabled(true);
        m_name->setFocus();
    } else {
        m_saveSelect->setText(QStringLiteral("&Select"));
        m_saveSelect->setToolTip(QStringLiteral("Assign selected template."));
        m_name->setEnabled(false);
        m_list->setFocus();
    }
}

void frmTemplates::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    applyMode();
}

bool frmTemplates::event(QEvent *event)
{
    if (event->type() == QEvent::WindowActivate)
        applyMode();
    return QDialog::event(event);
}

bool frmTemplates::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_list->viewport() && event->type() == QEvent::MouseButtonPress)
        m_currentJustChanged = false;
    // Any key typed in the name box leaves the list without a current item (its
    // selection marks stay), so a typed name is never taken for a clicked template.
    if (watched == m_name && event->type() == QEvent::KeyPress) {
        const auto *key = static_cast<QKeyEvent *>(event);
        const bool acceptsDialog = key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter;
        if (!acceptsDialog) {
            const QSignalBlocker block(m_list);
            m_list->selectionModel()->setCurrentIndex(QModelIndex(), QItemSelectionModel::NoUpdate);
        }
    }
    return QDialog::eventFilter(watched, event);
}

// A mouse press first moves the current item (currentRowChanged) and then reports the
// press; pressing the item that is already current only reports the press. Either way
// the item is "clicked" exactly once. Moving the current item with the keys counts as
// a click too.
void frmTemplates::onCurrentRowChanged(int row)
{
    m_currentJustChanged = true;
    listClick(row);
}

void frmTemplates::onItemPressed(int row)
{
    if (!m_currentJustChanged)
        listClick(row);
    m_currentJustChanged = false;
}

void frmTemplates::listClick(int row)
{
    if (row < 0 || row >= m_list->count())
        return;
    m_name->setText(m_list->item(row)->text());
    TemplateStatus status;
    const std::optional<TemplateRecord> record = m_context.library.readRecord(row, &status);
    if (!record) {
        qCDebug(lcFaces) << "no preview for template" << row << status.message;
        hidePreview();
        return;
    }
    const TemplateFace &first = record->face(1);
    if (first.fileName.isEmpty()) {
        hidePreview();
        return;
    }
    showPreview(pictureOfTemplateFace(first, m_context.workFolder));
}

void frmTemplates::showPreview(const QImage &picture)
{
    if (picture.isNull()) {
        // Stored bytes that do not read as a picture show nothing rather than an old
        // preview under the new name.
        hidePreview();
        return;
    }
    m_preview->setPixmap(QPixmap::fromImage(picture));
    m_preview->resize(picture.size());
    m_preview->move(0, 0);
    m_preview->show();
    setOffsetRange(*m_hscroll, m_scroll->width(), picture.width());
    setOffsetRange(*m_vscroll, m_scroll->height(), picture.height());
}

void frmTemplates::hidePreview()
{
    m_preview->hide();
    m_preview->clear();
    setOffsetRange(*m_hscroll, m_scroll->width(), 0);
    setOffsetRange(*m_vscroll, m_scroll->height(), 0);
}

void frmTemplates::pressSaveSelect()
{
    if (isSaveMode()) {
        bool stored = false;
        {
            BusyPointer busy;
            const LockWaitPointer waiting(m_context.library);
            stored = saveTemplate(m_context.library, m_name->text(), m_context.faces, m_context.workFolder,
                                  m_context.jpegQuality, m_context.prompts);
        }
        if (stored) {
            emit templateSaved();
            accept();
        } else {
            refillWhenChanged();
        }
        return;
    }
    const int row = m_list->currentRow();
    if (row < 0)
        return;
    std::optional<AssignedFaces> faces;
    {
        BusyPointer busy;
        faces = assignTemplate(m_context.library, row, m_context.faceCount, m_context.workFolder, m_context.prompts);
    }
    if (!faces)
        return;
    emit faceAssigned(*faces);
    accept();
}

void frmTemplates::pressDelete()
{
    QList<int> selected;
    for (int i = 0; i < m_list->count(); ++i) {
        if (m_list->item(i)->isSelected())
            selected << i;
    }
    // A delete that went through refills the list; a refused one may still have re-read
    // the library, which the list then follows.
    bool deleted = false;
    {
        const LockWaitPointer waiting(m_context.library);
        deleted = deleteTemplates(m_context.library, selected, m_list->currentRow(), m_context.prompts);
    }
    if (deleted)
        fillList();
    else
        refillWhenChanged();
}

QStringList frmTemplates::listedNames() const
{
    QStringList shown;
    for (int i = 0; i < m_list->count(); ++i)
        shown << m_list->item(i)->text();
    return shown;
}

void frmTemplates::refillWhenChanged()
{
    if (listedNames() != indexNames(m_context.library))
        fillList();
}
