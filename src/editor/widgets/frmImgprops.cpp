/*
 * Builds a read-only dialog from an ImageProperties: one named, mouse-selectable label per value
 * in a form, and an OK button that accepts.
 */
#include "editor/widgets/frmImgprops.h"

#include "editor/ImageDocumentSaving.h"

#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

frmImgprops::frmImgprops(const ImageProperties &properties, QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("frmImgprops"));
    setWindowTitle(QStringLiteral("Image Properties"));
    auto *form = new QFormLayout;
    // Each row's label gets an object name so it can be found by name, and can be selected so its
    // text can be copied.
    const auto row = [this, form](const QString &caption, const QString &name, const QString &value) {
        auto *label = new QLabel(value, this);
        label->setObjectName(name);
        label->setTextInteractionFlags(Qt::TextSelectableByMouse);
        form->addRow(caption, label);
    };
    row(QStringLiteral("Title :"), QStringLiteral("Lbl_Title"), properties.title);
    row(QStringLiteral("Path :"), QStringLiteral("Lbl_Path"), properties.path);
    row(QStringLiteral("Original File Size :"), QStringLiteral("Lbl_OriginalSize"), properties.originalFileSize);
    row(QStringLiteral("Current File Size :"), QStringLiteral("Lbl_CurrentSize"), properties.currentFileSize);
    row(QStringLiteral("Image Height :"), QStringLiteral("Lbl_Height"), properties.imageHeight);
    row(QStringLiteral("Image Width :"), QStringLiteral("Lbl_Width"), properties.imageWidth);
    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Ok, this);
    buttons->button(QDialogButtonBox::Ok)->setText(QStringLiteral("OK"));
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addWidget(buttons);
}
