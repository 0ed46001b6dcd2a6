/*
 * Builds three stacked text lines for the top of the sign-in list and fills them from an event and
 * the logged-in account. The constructor creates the labels, setActivityInfo changes just their
 * text and resizeEvent just their places, so those two may run in either order.
 */
#include "Outings/Screens/EventSignIn/ActivitySignInListTableHeaderView.h"

#include "Base/Text/TextSizing.h"
#include "Controls/Style/Palette.h"
#include "Account/Services/AccountManager.h"
#include "Messaging/Services/Users/KorvaIMPositionUserInfo.h"

#include <QLabel>

ActivitySignInListTableHeaderView::ActivitySignInListTableHeaderView(QWidget *parent) : QWidget(parent)
{
    // Qt fills a child widget with its palette's Window colour while this flag is on; without it
    // the colour set below would not show.
    setAutoFillBackground(true);
    QPalette colours = palette();
    colours.setColor(QPalette::Window, Palette::color(PaletteRole::FillPanel));
    setPalette(colours);
    auto make = [this](double size, PaletteRole role, bool bold) {
        auto *label = new QLabel(this);
        label->setFont(bold ? TextSizing::boldSystemFontOfSize(size) : TextSizing::systemFontOfSize(size));
        label->setStyleSheet(QStringLiteral("QLabel { background: transparent; color: %1; }").arg(Palette::css(role)));
        return label;
    };
    m_activityNameLabel = make(18, PaletteRole::Text, true);
    m_groupNameLabel = make(14, PaletteRole::TextSubtle, false);
    m_activityGroupIDLabel = make(14, PaletteRole::TextSubtle, false);
}

ActivitySignInListTableHeaderView *ActivitySignInListTableHeaderView::createViewFromNib()
{
    return new ActivitySignInListTableHeaderView;
}

void ActivitySignInListTableHeaderView::setActivityInfo(const KROutdoorActivityInfoPtr &activityInfo)
{
    m_activityInfo = activityInfo;
    m_activityNameLabel->setText(activityInfo ? activityInfo->name : QString());
    const QString group = activityInfo ? activityInfo->subGroup : QString();
    const QString team = activityInfo ? activityInfo->teamName : QString();
    // Both values go in with one arg call, so a group name that itself contains "%2" is not
    // replaced again. With no event the result is a single space.
    m_groupNameLabel->setText(QStringLiteral("%1 %2").arg(group, team));
    const KorvaIMPositionUserInfoPtr user = AccountManager::loggedInUserInfo();
    m_activityGroupIDLabel->setText(user ? user->displayName() : QString());
}

void ActivitySignInListTableHeaderView::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    // Leaves 20 px on both sides: a header 375 wide gives labels of 335.
    const int w = width() - 40;
    m_activityNameLabel->setGeometry(20, 20, w, 30);
    m_groupNameLabel->setGeometry(20, 58, w, 20);
    m_activityGroupIDLabel->setGeometry(20, 84, w, 20);
}
