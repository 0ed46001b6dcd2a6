/*
 * Lays out a length label and three icon buttons in one row and spreads them evenly over the
 * width. The constructor builds the children once, and layoutSubviews places them again on each
 * resize.
 */
#include "Navigation/Kit/RoutePlanning/RoutePointControlView.h"

#include "Controls/Style/KitFonts.h"
#include "Controls/Style/Palette.h"
#include "Controls/Icons/Icons.h"

#include <QIcon>
#include <QPixmap>

RoutePointControlView::RoutePointControlView(const QRect &frame, QWidget *parent)
    : QWidget(parent)
{
    setGeometry(frame);
    m_distanceLabel = new QLabel(QStringLiteral("0m"), this);
    m_distanceLabel->setAlignment(Qt::AlignCenter);
    m_distanceLabel->setStyleSheet(
        QStringLiteral("color: darkgray; font-size: %1; background: %2; border-radius: 3px;").arg(KitStyle::cssFontSize(FontRole::Body)).arg(Palette::css(PaletteRole::FrostGlow)));
    m_deleteButton = makeButton(QStringLiteral("title_back_step_nor.png"), kDeleteTag);
    m_clearButton = makeButton(QStringLiteral("title_delete_nor.png"), kClearTag);
    m_cancelButton = makeButton(QStringLiteral("title_close_nor.png"), kCancelTag);
    // A hidden widget gets its resize event when it is shown, so the children are placed here to
    // have valid positions before that.
    layoutSubviews();
}

QPushButton *RoutePointControlView::makeButton(const QString &image, int tag)
{
    auto *button = new QPushButton(this);
    button->setProperty("tag", tag);
    button->setFlat(true);
    // The glyphs stand dark over the map.
    const QImage picture = Icons::imageForName(image, 30, Palette::color(PaletteRole::Shade));
    // Without a picture the button is still created and tagged, just with no icon.
    if (!picture.isNull()) {
        button->setIcon(QIcon(QPixmap::fromImage(picture)));
        button->setIconSize(QSize(30, 30));
    }
    return button;
}

void RoutePointControlView::layoutSubviews()
{
    // Four gaps between and around the label and the three buttons, and one more at the end.
    const int gap = (width() - 130 - 120) / 5;
    m_distanceLabel->setGeometry(gap, 0, 130, 30);
    // QRect::right() is the last pixel inside, hence the + 1. At width 320 the gap is 14: the
    // label covers 14 to 143, the buttons start at 158, 212 and 266, and 14 pixels remain after
    // the last.
    int x = m_distanceLabel->geometry().right() + 1;
    for (QPushButton *button : {m_deleteButton, m_clearButton, m_cancelButton}) {
        x += gap;
        button->setGeometry(x, 0, 40, 30);
        x += 40;
    }
}

void RoutePointControlView::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    layoutSubviews();
}
