#include "scene/panel/SliderRow.h"

#include "scene/widgets/SliderWidget.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>

SliderRow::SliderRow(int index, const QString &buttonCaption, QWidget *parent)
    : QWidget(parent), m_index(index), m_slider(new SliderWidget(this)), m_numberBox(new QLineEdit(this))
{
    setObjectName(QStringLiteral("Pic_Scroll_%1").arg(index));
    auto *layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(4);
    if (!buttonCaption.isEmpty()) {
        m_reset = new QPushButton(buttonCaption, this);
        m_reset->setObjectName(QStringLiteral("Cmd_Center_%1").arg(index));
        m_reset->setFixedWidth(64);
        connect(m_reset, &QPushButton::clicked, this, [this] { Q_EMIT resetClicked(m_index); });
        layout->addWidget(m_reset);
    }
    m_slider->setObjectName(QStringLiteral("Pic_Slider_%1").arg(index));
    layout->addWidget(m_slider, 1);
    m_numberBox->setObjectName(QStringLiteral("Txt_ControlFactor_%1").arg(index));
    m_numberBox->setFixedWidth(72);
    m_numberBox->installEventFilter(this);
    layout->addWidget(m_numberBox);
}

void SliderRow::showNumber(const QString &text)
{
    m_numberBox->setText(text);
    m_numberBox->selectAll();
}

bool SliderRow::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_numberBox) {
        switch (event->type()) {
        case QEvent::FocusIn:
            // Select everything once the click that gave the focus is through.
            QTimer::singleShot(0, m_numberBox, &QLineEdit::selectAll);
            break;
        case QEvent::FocusOut:
            Q_EMIT numberEntered(m_index, m_numberBox->text());
            break;
        case QEvent::KeyPress: {
            const int key = static_cast<QKeyEvent *>(event)->key();
            if (key == Qt::Key_Return || key == Qt::Key_Enter) {
                Q_EMIT numberEntered(m_index, m_numberBox->text());
                return true;
            }
            break;
        }
        default:
            break;
        }
    }
    return QWidget::eventFilter(watched, event);
}
