#include "AppShell/TabBar/MeSettingsEntryViewController.h"

#include "Base/Navigation/AppRoutes.h"
#include "Controls/Cells/QXTableViewCell.h"
#include "Controls/Style/Palette.h"
#include "Core/Account/AccountManager.h"
#include "Core/Account/LoginManager.h"
#include "Core/Account/Views/BindThirdPartiesViewController.h"
#include "Map/OfflineViews/OfflineMapTypeViewController.h"
#include "Platform/Foundation/Dispatch.h"
#include "Platform/Foundation/Localization.h"
#include "Platform/Foundation/NotificationCenter.h"
#include "Platform/Foundation/UserDefaults.h"
#include "Platform/UI/NavigationBar.h"
#include "Platform/UI/NavigationController.h"
#include "Platform/UI/ViewUtilities.h"
#include "Points/List/MainInterestPointViewController.h"
#include "Settings/SettingViewController.h"
#include "Sport/Screens/QXSportHistoryViewController.h"
#include "Support/Feedback/FeedbackNames.h"
#include "Tracks/List/TrackListLinks.h"

#include <QCoreApplication>
#include <QLabel>

MeSettingsEntryViewController::MeSettingsEntryViewController(int tabType, const QString &title, QObject *parent)
    : MainTabPlaceholderViewController(tabType, title, parent)
{
}

MeSettingsEntryViewController::~MeSettingsEntryViewController()
{
    platform::NotificationCenter::defaultCenter().removeObserver(this);
    if (m_table) {
        m_table->setDataSource(nullptr);
        m_table->setTableDelegate(nullptr);
    }
}

void MeSettingsEntryViewController::viewDidLoad()
{
    MainTabPlaceholderViewController::viewDidLoad();
    m_table = new platform::TableView(platform::TableView::Style::Grouped, view());
    m_table->setDataSource(this);
    m_table->setTableDelegate(this);
    m_table->setBackgroundColor(Palette::color(PaletteRole::Background));

    auto *header = new QLabel(QStringLiteral("%1 %2").arg(QCoreApplication::applicationName(),
                                                          QCoreApplication::applicationVersion()));
    header->setAlignment(Qt::AlignCenter);
    header->setStyleSheet(QStringLiteral("color: %1; font-size: 13px;").arg(Palette::css(PaletteRole::PlaceholderText)));
    header->resize(view()->width(), 44);
    m_table->setTableHeaderView(header);
    m_header = header;

    // A reply push arrives on the socket's queue; the history's closing comes on the main thread.
    auto &center = platform::NotificationCenter::defaultCenter();
    const QPointer<MeSettingsEntryViewController> self(this);
    const auto refresh = [self](const platform::Notification &) {
        platform::Dispatch::runOnMain([self] {
            if (self)
                self->refreshFeedbackMark();
        });
    };
    center.addObserver(this, kDidReceiveFeedBackInfoMsgNotition, nullptr, refresh);
    center.addObserver(this, kFeedBackHistoryPopBackNotification, nullptr, refresh);
    viewDidLayoutSubviews();
}

bool MeSettingsEntryViewController::isFeedbackMarked() const
{
    return platform::UserDefaults::standardUserDefaults().integerForKey(kReceiveFeedBackInfoKey) != 0;
}

void MeSettingsEntryViewController::refreshFeedbackMark()
{
    if (!m_table)
        return;
    if (auto *cell = qobject_cast<QXTableViewCell *>(m_table->cellForRowAtIndexPath({0, FeedbackRow})))
        cell->setShowBadge(isFeedbackMarked());
}

void MeSettingsEntryViewController::viewDidLayoutSubviews()
{
    MainTabPlaceholderViewController::viewDidLayoutSubviews();
    if (!m_table)
        return;
    // The row starts below a see-through bar rather than under it.
    int top = 0;
    if (platform::NavigationController *navigation = navigationController();
        navigation && !navigation->isNavigationBarHidden() && navigation->navigationBar()->isTranslucent())
        top = platform::kStatusBarHeight + platform::kNavigationBarHeight;
    m_table->setGeometry(view()->rect().adjusted(0, top, 0, 0));
}

platform::TableViewCell *MeSettingsEntryViewController::cellForRowAtIndexPath(platform::TableView *tableView,
                                                                              const platform::IndexPath &indexPath)
{
    static const QString identifier = QStringLiteral("settingsEntry");
    auto *cell = qobject_cast<QXTableViewCell *>(tableView->dequeueReusableCellWithIdentifier(identifier));
    if (!cell) {
        cell = new QXTableViewCell(platform::TableViewCell::Style::Default, identifier);
        cell->setAccessoryType(platform::TableViewCell::AccessoryType::DisclosureIndicator);
    }
    static const char *const kTitles[RowCount] = {"settings", "我的轨迹", "离线地图", "运动记录", "账号绑定",
                                                  "兴趣点",   "消息",     "意见反馈", "户外课堂", "关于岚宝与帮助"};
    cell->textLabel()->setText(KRLocalizedString(QString::fromUtf8(kTitles[qBound(0, indexPath.row, RowCount - 1)])));
    cell->setShowBadge(indexPath.row == FeedbackRow && isFeedbackMarked());
    return cell;
}

void MeSettingsEntryViewController::didSelectRowAtIndexPath(platform::TableView *tableView,
                                                            const platform::IndexPath &indexPath)
{
    tableView->deselectRowAtIndexPath(indexPath, true);
    switch (indexPath.row) {
    case SettingsRow: openSettings(); break;
    case MyTracksRow: openMyTracks(); break;
    case OfflineMapsRow: openOfflineMaps(); break;
    case SportHistoryRow: openSportHistory(); break;
    case AccountBindingRow: openAccountBinding(); break;
    case InterestPointsRow: openInterestPoints(); break;
    case MessagesRow: openMessages(); break;
    case FeedbackRow: openFeedback(); break;
    case ClassroomRow: openOutdoorClassroom(); break;
    default: openAbout(); break;
    }
}

void MeSettingsEntryViewController::pushHidingTheTabBar(platform::ViewController *screen)
{
    platform::NavigationController *navigation = navigationController();
    if (!navigation) {
        delete screen;
        return;
    }
    screen->setHidesBottomBarWhenPushed(true);
    navigation->pushViewController(screen, true);
}

void MeSettingsEntryViewController::openMyTracks()
{
    if (navigationController())
        pushHidingTheTabBar(TrackListLinks::makeMyTrackList());
}

void MeSettingsEntryViewController::openAccountBinding()
{
    if (navigationController())
        pushHidingTheTabBar(new BindThirdPartiesViewController);
}

void MeSettingsEntryViewController::openSettings()
{
    if (!navigationController())
        return;
    auto *settings = new SettingViewController;
    settings->setTitle(KRLocalizedString(QStringLiteral("settings")));
    pushHidingTheTabBar(settings);
}

void MeSettingsEntryViewController::openOfflineMaps()
{
    if (navigationController())
        pushHidingTheTabBar(new OfflineMapTypeViewController);
}

void MeSettingsEntryViewController::openSportHistory()
{
    if (navigationController())
        pushHidingTheTabBar(new QXSportHistoryViewController);
}

void MeSettingsEntryViewController::openInterestPoints()
{
    if (navigationController())
        pushHidingTheTabBar(new MainInterestPointViewController);
}

void MeSettingsEntryViewController::openMessages()
{
    if (navigationController())
        AppRoutes::shared().openRecentChats(this);
}

void MeSettingsEntryViewController::openFeedback()
{
    if (!navigationController())
        return;
    if (!AccountManager::hasLoggedIn()) {
        LoginManager::showUnLoggedAlert(QString(), [](bool yes) {
            if (yes)
                LoginManager::presentLoginScreen();
        });
        return;
    }
    AppRoutes::shared().openFeedbackForm(this);
}

void MeSettingsEntryViewController::openOutdoorClassroom()
{
    if (navigationController())
        AppRoutes::shared().openOutdoorClassroom(this, QString());
}

void MeSettingsEntryViewController::openAbout()
{
    if (navigationController())
        AppRoutes::shared().openAboutPage(this);
}
