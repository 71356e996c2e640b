#pragma once
#include <QColor>
#include <QDialog>
#include <QSize>

class Prompts;
class QLineEdit;
class QPushButton;

// "New Image": the size (1..3000 pixels each way) and background colour of a new image.
// Accepted only with a valid size; anything else says why and stays open.
class frmNew : public QDialog {
    Q_OBJECT
public:
    static constexpr int kMaxSide = 3000;
    static inline const QString kInvalidSizeText = QStringLiteral("Invalid size. Please enter a size between 1 and 3000 pixels.");
    static constexpr QSize kDefaultSize{350, 400};

    explicit frmNew(Prompts &prompts, QWidget *parent = nullptr);

    // Pre-fills the fields (New fills 350 x 400).
    void setImageSize(QSize size);
    // NewImageSize and NewImageColor once accepted.
    QSize imageSize() const { return m_size; }
    QColor colour() const { return m_colour; }

    void accept() override;

private:
    void chooseColour();
    void showColour();

    Prompts &m_prompts;
    QLineEdit *m_width = nullptr;
    QLineEdit *m_height = nullptr;
    QPushButton *m_colourBox = nullptr;
    QSize m_size;
    QColor m_colour = Qt::white;
};
