#include "app/help/frmAbout.h"

#include "app/help/SystemInfo.h"
#include "base/Prompts.h"

#include <QDialogButtonBox>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

// The libraries the program links, each with its licence. Qt's version is the running one.
QString librariesText()
{
    return QStringLiteral("Built with Qt %1 (LGPL-3.0), Assimp (BSD-3-Clause), libepoxy (MIT), "
                          "libjpeg-turbo (IJG, BSD-3-Clause), giflib (MIT), libimagequant (GPL-3.0-or-later) "
                          "and libwmf (LGPL-2.0-or-later).")
        .arg(QString::fromLatin1(qVersion()));
}

} // namespace

frmAbout::frmAbout(Context context, QWidget *parent) : QDialog(parent), m_context(std::move(context))
{
    setObjectName(QStringLiteral("frmAbout"));
    setWindowTitle(QStringLiteral("About ") + kApplicationTitle);
    auto *layout = new QVBoxLayout(this);

    auto *title = new QLabel(kApplicationTitle, this);
    title->setObjectName(QStringLiteral("Lbl_Title"));
    QFont big = title->font();
    big.setPointSizeF(big.pointSizeF() * 1.8);
    big.setBold(true);
    title->setFont(big);
    layout->addWidget(title);

    const auto line = [this, layout](const QString &name, const QString &text) {
        auto *label = new QLabel(text, this);
        label->setObjectName(name);
        label->setWordWrap(true);
        label->setTextInteractionFlags(Qt::TextSelectableByMouse);
        layout->addWidget(label);
    };
    line(QStringLiteral("Lbl_Version"), QStringLiteral("Version %1").arg(QStringLiteral(VANTREL_VERSION)));
    line(QStringLiteral("Lbl_Description"), QStringLiteral("Photographic 3D product shots from flat artwork."));
    line(QStringLiteral("Lbl_Licence"),
         QStringLiteral("Free software under the GNU General Public License, version 3 or any later version. "
                        "It comes with no warranty."));
    line(QStringLiteral("Lbl_Libraries"), librariesText());

    auto *buttons = new QDialogButtonBox(this);
    QPushButton *info = buttons->addButton(QStringLiteral("System Info..."), QDialogButtonBox::ActionRole);
    info->setObjectName(QStringLiteral("Cmd_SysInfo"));
    QPushButton *ok = buttons->addButton(QDialogButtonBox::Ok);
    ok->setObjectName(QStringLiteral("Cmd_OK"));
    ok->setDefault(true);
    connect(info, &QPushButton::clicked, this, &frmAbout::showSystemInfo);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    layout->addWidget(buttons);
    layout->setSizeConstraint(QLayout::SetFixedSize);
}

QDialog *frmAbout::showSystemInfo()
{
    const QString openGl = m_context.openGl ? m_context.openGl() : QString();
    const SystemInfo facts = SystemInfo::collect(m_context.paths, m_context.settings, openGl);

    auto *box = new QDialog(this);
    box->setObjectName(QStringLiteral("frmSystemInfo"));
    box->setAttribute(Qt::WA_DeleteOnClose);
    box->setWindowTitle(QStringLiteral("System Info"));
    auto *layout = new QVBoxLayout(box);
    auto *text = new QPlainTextEdit(facts.toText(), box);
    text->setObjectName(QStringLiteral("Txt_SystemInfo"));
    text->setReadOnly(true);
    text->setLineWrapMode(QPlainTextEdit::NoWrap);
    text->setMinimumSize(560, 220);
    layout->addWidget(text);
    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Close, box);
    connect(buttons, &QDialogButtonBox::rejected, box, &QDialog::reject);
    layout->addWidget(buttons);
    box->open();
    return box;
}
