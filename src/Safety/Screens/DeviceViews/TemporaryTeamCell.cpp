/*
 * Builds and fills one table row that can show four kinds of content with the same widgets. A
 * refresh stores the kind, resets the shared widgets, fills in what that kind needs and then
 * places the switch and date label. Switch states are read from the settings or the team service
 * on each refresh. When the user flips the switch, the cell changes no setting itself but passes
 * the switch and the stored kind to its delegate.
 */
#include "Safety/Screens/DeviceViews/TemporaryTeamCell.h"

#include "Base/Dates/DateUtility.h"
#include "Controls/Icons/Icons.h"
#include "Controls/Style/KitFonts.h"
#include "Core/Setting/SettingManager.h"
#include "Messaging/Services/Teams/KorvaIMTeamInfo.h"
#include "Messaging/Services/Teams/TeamBusinessHandler.h"
#include "Platform/Foundation/Localization.h"
#include "Platform/UI/ImageView.h"
#include "Platform/UI/Switch.h"
#include "Safety/Screens/DeviceViews/DeviceViewsStyle.h"

#include <QLabel>

namespace {

using platform::keytext::text;

// Date style 18 of the date helpers: "yyyy.MM.dd HH:mm".
constexpr int kMemberDateStyle = 18;

} // namespace

// ---- the row

TemporaryTeamCell::TemporaryTeamCell(QWidget *parent) : platform::TableViewCell(Style::Subtitle, kIdentifier, parent)
{
    // The content view is the parent of the switch and the label and deletes them with itself, so
    // the raw members need no cleanup.
    m_switch = new platform::Switch(contentView());
    m_switch->setObjectName(QStringLiteral("temporaryTeamSwitch"));
    connect(m_switch, &platform::Switch::valueChanged, this, [this] { switchValueChange(); });
    m_dateLabel = new QLabel(contentView());
    m_dateLabel->setObjectName(QStringLiteral("temporaryTeamDate"));
    m_dateLabel->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    m_dateLabel->setFont(KitStyle::font(FontRole::Body));
    m_dateLabel->setStyleSheet(QStringLiteral("color: %1;").arg(device_views::greyText().name()));
}

void TemporaryTeamCell::refreshCellWith(int type, const TeamMateDataModel *teamData)
{
    // Stored before the switch is touched, so a change reported to the delegate carries the kind
    // now being shown.
    m_type = type;
    // Every kind sets what it shows and clears the rest, so a reused row keeps nothing.
    textLabel()->setFont(KitStyle::font(type == kUnconnected ? FontRole::Body : FontRole::Headline));
    textLabel()->setText(QString());
    detailTextLabel()->setText(QString());
    detailTextLabel()->setStyleSheet(QStringLiteral("color: %1;").arg(device_views::greyText().name()));
    imageView()->setImage(QImage());
    setStyleSheet(QStringLiteral("background: white;"));
    m_switch->hide();
    m_dateLabel->hide();
    setAccessoryType(AccessoryType::None);
    switch (type) {
    case kUnconnected:
        textLabel()->setText(text("未连接驰峦手麦，无法创建临时队伍"));
        imageView()->setImage(Icons::imageForName(QStringLiteral("unconnect"), 24));
        setStyleSheet(QStringLiteral("background: %1;").arg(device_views::unconnectedBackground().name()));
        setAccessoryType(AccessoryType::DisclosureIndicator);
        break;
    case kTakePart:
        textLabel()->setText(text("允许临时组队"));
        detailTextLabel()->setText(text("开启后可以和周边所有人共享位置"));
        m_switch->show();
        m_switch->setOn(SettingManager::defaultManager().allowTemporaryTeam());
        break;
    case kLoadOnMap:
        textLabel()->setText(text("加载到地图"));
        m_switch->show();
        // On only while the temporary team is the one loaded; loading another team turns it off at
        // the next refresh.
        m_switch->setOn(TeamBusinessHandler::sharedInstance().loadingTeamId() == TemporaryTeamId);
        break;
    case kMember:
        if (teamData) {
            textLabel()->setText(teamData->nickName);
            // The count replaces the placeholder, so 12 points read "12个轨迹点".
            detailTextLabel()->setText(text("%ld个轨迹点").replace(QStringLiteral("%ld"), QString::number(teamData->pointsNum)));
            m_dateLabel->setText(DateUtility::timeDateFormatter(teamData->lastDate, kMemberDateStyle));
        }
        m_dateLabel->show();
        break;
    default:
        break;
    }
    layoutViews();
}

void TemporaryTeamCell::switchValueChange()
{
    // The delegate is not owned. Without one the change goes no further, and whoever sets it must
    // clear it before it is destroyed.
    if (m_delegate)
        m_delegate->temporaryTeamCell(this, m_switch, m_type);
}

void TemporaryTeamCell::resizeEvent(QResizeEvent *event)
{
    platform::TableViewCell::resizeEvent(event);
    layoutViews();
}

// Centres the switch 50 pixels from the right edge: in a row 375 wide, a switch 50 wide starts at
// 375 - 50 - 25 = 300. The date label takes the right half less a margin of 10.
void TemporaryTeamCell::layoutViews()
{
    const int w = width();
    const int h = height();
    m_switch->move(w - 50 - m_switch->width() / 2, (h - m_switch->height()) / 2);
    // The lower bound of 0 avoids negative sizes while the row is still less than 20 pixels high
    // or wide.
    m_dateLabel->setGeometry(w / 2, 10, std::max(0, w / 2 - 10), std::max(0, h - 20));
    m_switch->raise();
    m_dateLabel->raise();
}

