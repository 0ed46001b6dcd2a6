/*
 * Builds and lays out the card for one track result: a title row, a row of three facts and a row
 * of three actions. The constructor makes the child widgets with their styles, and layoutRow
 * places them by hand on each resize, as there is no Qt layout here. Texts and click handlers come
 * from outside through the accessors; this code connects no button itself. A mouse release inside
 * the card runs the stored action with the card as its argument.
 */
#include "Tracks/Screens/Discover/TrackMapSeachItemView.h"

#include "Controls/Style/KitFonts.h"
#include "Controls/Style/Palette.h"
#include "Platform/Foundation/Localization.h"
#include "Platform/UI/ActivityIndicatorView.h"

#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>

namespace {

// The button serves as a plain text label. Being transparent for the mouse, it lets a tap on the
// type, distance or time reach the card instead of swallowing it.
QPushButton *labelButton(QWidget *parent)
{
    auto *button = new QPushButton(parent);
    button->setFlat(true);
    button->setFocusPolicy(Qt::NoFocus);
    button->setAttribute(Qt::WA_TransparentForMouseEvents);
    // Each arg() call fills the lowest number still open, so the font size goes to %1 although %2
    // stands first in the text.
    button->setStyleSheet(QStringLiteral("QPushButton { border: none; background: transparent; color: %2;"
                                         " font-size: %1; padding: 0; }").arg(KitStyle::cssFontSize(FontRole::Caption)).arg(Palette::css(PaletteRole::IconInkSoft)));
    return button;
}

QPushButton *actionButton(const QString &title, QWidget *parent)
{
    auto *button = new QPushButton(title, parent);
    button->setFocusPolicy(Qt::NoFocus);
    button->setStyleSheet(QStringLiteral("QPushButton { border: none; background: transparent; color: %2;"
                                         " font-size: %1; } QPushButton:disabled { color: %3; }").arg(KitStyle::cssFontSize(FontRole::Body)).arg(Palette::css(PaletteRole::Brand), Palette::css(PaletteRole::DisabledText)));
    return button;
}

} // namespace

TrackMapSeachItemView *TrackMapSeachItemView::createViewFromNib()
{
    // The card starts without a parent, so the caller has to give it one or delete it.
    return new TrackMapSeachItemView;
}

TrackMapSeachItemView::TrackMapSeachItemView(QWidget *parent)
    : QWidget(parent)
{
    // A plain QWidget subclass paints a style sheet background only with this attribute. The class
    // name as selector keeps the white rounded box off the child widgets.
    setAttribute(Qt::WA_StyledBackground);
    setStyleSheet(QStringLiteral("TrackMapSeachItemView { background: white; border-radius: 4px; }"));
    m_titleLabel = new QLabel(this);
    m_titleLabel->setStyleSheet(QStringLiteral("color: %2; font-size: %1; background: transparent;").arg(KitStyle::cssFontSize(FontRole::Title)).arg(Palette::css(PaletteRole::Text)));
    m_trackTypeLabel = labelButton(this);
    m_distanceLabel = labelButton(this);
    m_timeLabel = labelButton(this);
    m_separator = new QWidget(this);
    m_separator->setStyleSheet(QStringLiteral("background: %1;").arg(Palette::css(PaletteRole::Fill)));
    m_downloadButton = actionButton(KRLocalizedString(QStringLiteral("下载")), this);
    m_favButton = actionButton(KRLocalizedString(QStringLiteral("收藏")), this);
    m_navButton = actionButton(KRLocalizedString(QStringLiteral("导航")), this);
    m_loadingView = new platform::ActivityIndicatorView(platform::ActivityIndicatorView::Style::Gray, this);
    m_retryButton = new QPushButton(KRLocalizedString(QStringLiteral("重试")), this);
    m_retryButton->setFocusPolicy(Qt::NoFocus);
    m_retryButton->setStyleSheet(QStringLiteral("QPushButton { border: 1px solid %2; border-radius: 12px;"
                                                " color: %2; background: white; font-size: %1; }").arg(KitStyle::cssFontSize(FontRole::Caption)).arg(Palette::css(PaletteRole::Brand)));
    // The retry button shares the top right corner with the spinner, so it starts hidden and is
    // shown from outside through retryButton().
    m_retryButton->hide();
}

void TrackMapSeachItemView::viewTapped()
{
    if (m_action)
        m_action(this);
}

void TrackMapSeachItemView::mouseReleaseEvent(QMouseEvent *event)
{
    QWidget::mouseReleaseEvent(event);
    // The widget pressed keeps receiving the mouse until release, so a finger dragged off the card
    // ends here too; the check stops that from counting as a tap.
    if (rect().contains(event->position().toPoint()))
        viewTapped();
}

void TrackMapSeachItemView::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    layoutRow();
}

void TrackMapSeachItemView::layoutRow()
{
    const int c = width();
    m_titleLabel->setGeometry(10, 10, qMax(0, c - 50), 24);
    m_loadingView->setGeometry(c - 34, 10, 24, 24);
    m_retryButton->setGeometry(c - 54, 10, 44, 24);
    // A text's natural width is capped at 200 so that one long value can't take the whole row.
    auto fit = [](QPushButton *b) { return QSize(qMin(b->sizeHint().width(), 200), 20); };
    const QSize type = fit(m_trackTypeLabel), distance = fit(m_distanceLabel), time = fit(m_timeLabel);
    // What is left after the three widths and a margin of 10 on both sides is split in three. With
    // a width of 320 and labels of 60, 70 and 80 the gap is (320 - 210 - 20) / 3 = 30, which puts
    // the labels at x 10, 100 and 200.
    const int gap = (c - type.width() - distance.width() - time.width() - 20) / 3;
    m_trackTypeLabel->setGeometry(10, 45, type.width(), type.height());
    // QRect::right() is the last pixel inside the rectangle, hence the + 1 before the gap.
    m_distanceLabel->setGeometry(m_trackTypeLabel->geometry().right() + 1 + gap, 45, distance.width(), distance.height());
    m_timeLabel->setGeometry(m_distanceLabel->geometry().right() + 1 + gap, 45, time.width(), time.height());
    m_separator->setGeometry(0, 72, c, 1);
    const int third = c / 3;
    m_downloadButton->setGeometry(0, 74, third, height() - 74);
    m_favButton->setGeometry(third, 74, third, height() - 74);
    // The last button takes the rounding remainder: at a width of 320 the first two get 106 and
    // this one 108, so no strip stays uncovered at the edge.
    m_navButton->setGeometry(2 * third, 74, c - 2 * third, height() - 74);
}
