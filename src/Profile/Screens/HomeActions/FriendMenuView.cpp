/*
 * Draws the bottom bar of a user's home and moves it in and out with the list. The friend status
 * sets the button's text, colour and whether it can be pressed; the click itself is only passed on
 * as a signal. The position is always the rest frame plus a slide offset, so layout and animation
 * can change independently. A drag must be announced with menuViewBeginScroll before
 * menuViewDidScroll can measure from the right place.
 */
#include "Profile/Screens/HomeActions/FriendMenuView.h"

#include "Controls/Style/KitFonts.h"
#include "Controls/Style/Palette.h"
#include "Platform/Foundation/Localization.h"
#include "Platform/UI/Animation.h"
#include "Platform/UI/ScrollView.h"
#include "Profile/Logic/HomeActions/UserHomeFriendActionsLogic.h"
#include "Profile/Screens/ProfileStyle.h"

#include <QPushButton>

#include <cmath>

namespace {

// The first arg call fills %1, the lowest marker, with the font size; the second fills %2 and %3
// with the background and the text colour.
QString friendMenuButtonSheet(PaletteRole background)
{
    return QStringLiteral("QPushButton { border: none; background: %2; color: %3; font-size: %1; }")
        .arg(KitStyle::cssFontSize(FontRole::Title))
        .arg(Palette::css(background), Palette::css(PaletteRole::OnBrand));
}

} // namespace

FriendMenuView::FriendMenuView(QWidget *parent)
    : QWidget(parent)
{
    // The layer's light grey shadow has no opacity on the phone, so it shows nothing; no
    // shadow is drawn here either.
    m_backgroundView = new QWidget(this);
    m_backgroundView->setAttribute(Qt::WA_StyledBackground);
    m_backgroundView->setStyleSheet(QStringLiteral("background: %1;").arg(Palette::css(ProfileStyle::friendBarPlate())));

    m_secretButton = new QPushButton(KRLocalizedString(QStringLiteral("secret_message")), this);
    m_secretButton->setFocusPolicy(Qt::NoFocus);
    connect(m_secretButton, &QPushButton::clicked, this, &FriendMenuView::secretButtonClicked);

    m_lineView = new QWidget(this);
    m_lineView->setAttribute(Qt::WA_StyledBackground);
    m_lineView->setStyleSheet(QStringLiteral("background: %1;").arg(Palette::css(ProfileStyle::friendBarLine())));

    // Replaces the text given to the button above and gives it its first style sheet, so the bar
    // is complete before an owner sets a status.
    setUserStatus(UserHomeFriendActionsLogic::NotFriend);
    resize(parent ? parent->width() : 375, kHeight);
}

void FriendMenuView::setUserStatus(qint64 status)
{
    m_userStatus = status;
    switch (status) {
    case UserHomeFriendActionsLogic::NotFriend:
        m_secretButton->setStyleSheet(friendMenuButtonSheet(PaletteRole::Brand));
        m_secretButton->setText(KRLocalizedString(QStringLiteral("加好友")));
        m_secretButton->setEnabled(true);
        break;
    case UserHomeFriendActionsLogic::RequestSent:
        m_secretButton->setStyleSheet(friendMenuButtonSheet(PaletteRole::SystemGrey));
        m_secretButton->setText(KRLocalizedString(QStringLiteral("等待对方同意")));
        m_secretButton->setEnabled(false);
        break;
    // Friend and any unknown value end here, so an unexpected status offers the chat and not a
    // friend request.
    default:
        m_secretButton->setStyleSheet(friendMenuButtonSheet(PaletteRole::Brand));
        m_secretButton->setText(KRLocalizedString(QStringLiteral("发消息")));
        m_secretButton->setEnabled(true);
        break;
    }
}

void FriendMenuView::menuViewBeginScroll(platform::ScrollView *scrollView)
{
    if (scrollView)
        m_curContentOffset = scrollView->contentOffset();
}

void FriendMenuView::menuViewDidScroll(platform::ScrollView *scrollView)
{
    if (!scrollView)
        return;
    // Measured from the start of the drag, not from the last event: a drag begun at 100 that has
    // reached 140 gives 40, past the 30 points needed to slide out.
    const float dy = float(scrollView->contentOffset().y()) - float(m_curContentOffset.y());
    switch (UserHomeFriendActionsLogic::slideFor(dy)) {
    case UserHomeFriendActionsLogic::Slide::Out: showWriteViewWithAnimated(true, true); break;
    case UserHomeFriendActionsLogic::Slide::In: showWriteViewWithAnimated(true, false); break;
    case UserHomeFriendActionsLogic::Slide::None: break;
    }
}

void FriendMenuView::showWriteViewWithAnimated(bool animated, bool hide)
{
    m_slidOut = hide;
    const double target = hide ? height() : 0;
    // The running slide is stopped first, so that two animations do not write slideOffset at once;
    // the new one starts from wherever the bar is now.
    platform::Animation::stop(this, "slideOffset");
    if (animated)
        platform::Animation::animate(this, "slideOffset", target, kSlideDuration);
    else
        setSlideOffset(target);
}

void FriendMenuView::setRestFrame(const QRect &frame)
{
    m_restFrame = frame;
    // A bar that is slid out stays out when its frame changes. With a rest frame at y 560 and
    // height 40 the offset becomes 40 and the bar is placed at y 600, just below its resting
    // place.
    if (m_slidOut)
        m_slideOffset = frame.height();
    setGeometry(frame.translated(0, int(std::lround(m_slideOffset))));
}

void FriendMenuView::setSlideOffset(double offset)
{
    m_slideOffset = offset;
    // Without a valid rest frame the offset is only stored; setRestFrame applies it later.
    if (m_restFrame.isValid())
        move(m_restFrame.x(), m_restFrame.y() + int(std::lround(offset)));
}

void FriendMenuView::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    m_backgroundView->setGeometry(rect());
    m_secretButton->setGeometry(rect());
    // The line lies over the top pixel of the button, which fills the whole bar, so it has to be
    // raised to be seen.
    m_lineView->setGeometry(0, 0, width(), 1);
    m_lineView->raise();
}
