#include "AppShell/TabBar/MeSettingsEntryViewController.h"

#include "AppShell/TabBar/DeveloperMenu.h"
#include "Base/Navigation/AppRoutes.h"
#include "Controls/Style/Palette.h"
#include "Core/Account/Views/BindThirdPartiesViewController.h"
#include "Map/OfflineViews/OfflineMapTypeViewController.h"
#include "Platform/Foundation/Localization.h"
#include "Platform/UI/GestureRecognizer.h"
#include "Platform/UI/NavigationBar.h"
#include "Platform/UI/NavigationController.h"
#include "Platform/UI/ViewUtilities.h"
#include "Points/List/MainInterestPointViewController.h"
#include "Settings/SettingViewController.h"
#include "Sport/Screens/QXSportHistoryViewController.h"
#include "Tracks/List/TrackListLinks.h"

#include <QCoreApplication>
#include <QLabel>

MeSettingsEntryViewController::MeSettingsEntryViewController(int tabType, const QString &title, QObject *parent)
    : MainTabPlaceholderViewController(tabType, title, parent)
{
}

MeSettingsEntryViewController::~MeSettingsEntryViewController()
{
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
    auto *tripleTap = new platform::TapGestureRecognizer(header);
    tripleTap->setNumberOfTapsRequired(3);
    tripleTap->setAction([this](platform::GestureRecognizer &recognizer) {
        if (recognizer.state() == platform::GestureRecognizer::State::Recognized)
            showDeveloperMenu();
    });
    m_table->setTableHeaderView(header);
    m_header = header;
    viewDidLayoutSubviews();
}

void MeSettingsEntryViewController::showDeveloperMenu()
{
    DeveloperMenu::show(this);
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
    platform::TableViewCell *cell = tableView->dequeueReusableCellWithIdentifier(identifier);
    if (!cell) {
        cell = new platform::TableViewCell(platform::TableViewCell::Style::Default, identifier);
        cell->setAccessoryType(platform::TableViewCell::AccessoryType::DisclosureIndicator);
    }
    static const char *const kTitles[] = {"settings", "我的轨迹", "离线地图", "运动记录", "账号绑定", "兴趣点", "消息"};
    cell->textLabel()->setText(KRLocalizedString(QString::fromUtf8(kTitles[qBound(0, indexPath.row, 6)])));
    return cell;
}

void MeSettingsEntryViewController::didSelectRowAtIndexPath(platform::TableView *tableView,
                                                            const platform::IndexPath &indexPath)
{
    tableView->deselectRowAtIndexPath(indexPath, true);
    if (indexPath.row == 0)
        openSettings();
    else if (indexPath.row == 1)
        openMyTracks();
    else if (indexPath.row == 2)
        openOfflineMaps();
    else if (indexPath.row == 3)
        openSportHistory();
    else if (indexPath.row == 4)
        openAccountBinding();
    else if (indexPath.row == 5)
        openInterestPoints();
    else
        openMessages();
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
