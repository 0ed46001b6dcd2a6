#pragma once

#include <QLabel>
#include <QPointF>
#include <QSizeF>

// A red rounded label with a count or a short text: one character gives a circle, longer
// texts a pill, an empty text a plain 8-point dot, and no text (a null string) hides it.
class BadgeView : public QLabel
{
    Q_OBJECT
public:
    explicit BadgeView(QWidget *parent = nullptr);

    // A badge with the text, sized to it and centred on the point.
    static BadgeView *viewWithString(const QString &text, const QPointF &center, QWidget *parent = nullptr);

    QSizeF frameSize() const;
    // A null text hides the badge; any other, the empty one too, shows it at its size.
    void setText(const QString &text);
    void setFont(const QFont &font);
    // The frame, with the corners rounded to half its height.
    void setFrame(const QRectF &frame);

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    void fitToText();
};
