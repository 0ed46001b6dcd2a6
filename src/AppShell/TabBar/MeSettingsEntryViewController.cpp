#include "AppShell/TabBar/MeSettingsEntryViewController.h"

#include "Core/Account/Views/BindThirdPartiesViewController.h"
#include "Platform/Foundation/Localization.h"
#include "Platform/UI/NavigationBar.h"
#include "Platform/UI/NavigationController.h"
#include "Platform/UI/ViewUtilities.h"
#include "Settings/SettingViewController.h"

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
    m_table->setBackgroundColor(QColor(239, 239, 244));
    viewDidLayoutSubviews();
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
    cell->textLabel()->setText(KRLocalizedString(indexPath.row == 0 ? QStringLiteral("settings") : QStringLiteral("账号绑定")));
    return cell;
}

void MeSettingsEntryViewController::didSelectRowAtIndexPath(platform::TableView *tableView,
                                                            const platform::IndexPath &indexPath)
{
    tableView->deselectRowAtIndexPath(indexPath, true);
    if (indexPath.row == 0)
        openSettings();
    else
        openAccountBinding();
}

void MeSettingsEntryViewController::openAccountBinding()
{
    platform::NavigationController *navigation = navigationController();
    if (!navigation)
        return;
    auto *binding = new BindThirdPartiesViewController;
    binding->setHidesBottomBarWhenPushed(true);
    navigation->pushViewController(binding, true);
}

void MeSettingsEntryViewController::openSettings()
{
    platform::NavigationController *navigation = navigationController();
    if (!navigation)
        return;
    auto *settings = new SettingViewController;
    settings->setTitle(KRLocalizedString(QStringLiteral("settings")));
    settings->setHidesBottomBarWhenPushed(true);
    navigation->pushViewController(settings, true);
}
