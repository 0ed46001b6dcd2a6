#pragma once

#include "Messaging/Kit/Chat/Cells/KorvaIMProfileButton.h"

#include <QColor>
#include <QFont>
#include <QString>

// An avatar with its title under it (a member's card name or nickname): picture and title
// stacked and centred in the button, the picture rounded to its own size and without a ring.
class KorvaIMTitledProfileButton : public KorvaIMProfileButton
{
    Q_OBJECT
public:
    explicit KorvaIMTitledProfileButton(QWidget *parent = nullptr);

    // Zero: the button's width.
    QSizeF imageViewSize() const { return m_imageViewSize; }
    void setImageViewSize(const QSizeF &size);

    QString title() const { return m_title; }
    void setTitle(const QString &title);
    QFont titleFont() const { return m_titleFont; }
    void setTitleFont(const QFont &font);
    void setTitleColor(const QColor &color);
    double titleTopInset() const { return m_titleTopInset; }
    void setTitleTopInset(double inset);
    // 0 for as many lines as the title needs.
    void setTitleNumberOfLines(int lines);

    double cornerRadius() const override;
    // Where the title is drawn, in the button's coordinates.
    QRectF titleRect() const;
    QRectF imageRect() const override;

protected:
    void roundAffect() override;
    void paintEvent(QPaintEvent *event) override;

private:
    QSizeF titleSize() const;
    QSizeF shownImageSize() const;
    QRectF contentBlock() const;

    QSizeF m_imageViewSize;
    QString m_title;
    QFont m_titleFont;
    QColor m_titleColor;
    double m_titleTopInset = 0;
    int m_titleLines = 1;
};
