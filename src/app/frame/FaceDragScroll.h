#pragma once
#include <QList>
#include <QObject>

class QScrollArea;
class QWidget;

// Scrolls the face panel by dragging its surface: with the left button held on the clip
// frame, the content frame or a step group (not on a control), the content follows the
// pointer up and down, never past its top or bottom edge. The wheel scrolls it as any
// scroll area does. All three carry a tip that says so.
class FaceDragScroll : public QObject {
    Q_OBJECT
public:
    static const QString kTip;

    // clip's widget is the content frame; groups are widgets inside it.
    FaceDragScroll(QScrollArea &clip, const QList<QWidget *> &groups);

    // The content frame's top in the clip frame: 0 or less.
    int contentTop() const;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QScrollArea &m_clip;
    bool m_dragging = false;
    double m_lastY = 0;
};
