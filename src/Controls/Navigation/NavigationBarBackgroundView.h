#pragma once

#include "Platform/UI/ImageView.h"

#include <QLabel>
#include <QPointer>
#include <QString>

// A darker green title background: a picture kept at its own size against the left edge and
// a centred white title.
class NavigationBarBackgroundView : public platform::ImageView
{
    Q_OBJECT
public:
    explicit NavigationBarBackgroundView(QWidget *parent = nullptr);

    // Also aligns the picture to the left edge, at its own size.
    void setImage(const QImage &image);
    QString title() const { return m_title; }
    void setTitle(const QString &title);
    // Made on first use.
    QLabel *titleLabel();

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    QString m_title;
    QPointer<QLabel> m_titleLabel;
    bool m_leftAligned = false;
};
