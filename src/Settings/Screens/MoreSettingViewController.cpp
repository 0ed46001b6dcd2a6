/*
 * Shows a menu read from a JSON resource and opens the screen that belongs to a tapped row. The
 * rows from items() feed the table callbacks, and a tap goes through performAction(), which picks
 * a screen by the row's "menuItem" text and hands it to push(). The coordinate format goes beyond
 * plain navigation: its choice screen reports back through didSelectedAtIndex(), which stores the
 * answer in SettingManager.
 */
#include "Settings/Screens/MoreSettingViewController.h"

#include "Controls/Icons/Icons.h"
#include "Controls/Style/Palette.h"
#include "Core/Setting/BroadcastSettingPList.h"
#include "Core/Setting/SettingManager.h"
#include "Platform/Foundation/Localization.h"
#include "Platform/UI/ImageView.h"
#include "Platform/UI/NavigationController.h"
#include "Map/MapRoutes.h"
#include "Settings/Screens/MapSettingViewController.h"
#include "Settings/Screens/MediaSettingViewController.h"
#include "Settings/Screens/TrackLineAndColorViewController.h"

#include <QFile>
#include <QJsonDocument>

using platform::IndexPath;
using platform::TableView;

MoreSettingViewController::MoreSettingViewController(QObject *parent)
    : UIBaseTableViewController(parent)
{
    setStyle(TableView::Style::Grouped);
}

void MoreSettingViewController::viewDidLoad()
{
    UIBaseTableViewController::viewDidLoad();
    insetBelowTranslucentNavigationBar();
    setTitle(KRLocalizedString(QString::fromUtf8("更多设置")));
    tableView()->setBackgroundColor(Palette::color(PaletteRole::Background));
    tableView()->reloadData();
}

// The optional is filled before the file is opened, so a resource that can't be read or parsed
// leaves an empty list that is kept: the table then has no rows and the file is not tried again.
const QVariantList &MoreSettingViewController::items()
{
    if (!m_items) {
        m_items.emplace();
        QFile file(QStringLiteral(":/plist/MoreSetting.json"));
        if (file.open(QIODevice::ReadOnly))
            *m_items = QJsonDocument::fromJson(file.readAll()).toVariant().toList();
    }
    return *m_items;
}

int MoreSettingViewController::numberOfRowsInSection(TableView *, int)
{
    return int(items().size());
}

platform::TableViewCell *MoreSettingViewController::cellForRowAtIndexPath(TableView *tableView, const IndexPath &indexPath)
{
    static const QString identifier = QStringLiteral("cellIdentifier");
    platform::TableViewCell *cell = tableView->dequeueReusableCellWithIdentifier(identifier);
    // The arrow is the same for all rows and set once; icon and text are set on every call because
    // a reused cell still shows its former row.
    if (!cell) {
        cell = new platform::TableViewCell(platform::TableViewCell::Style::Default, identifier);
        cell->setAccessoryType(platform::TableViewCell::AccessoryType::DisclosureIndicator);
    }
    const QVariantMap row = items().value(indexPath.row).toMap();
    // All rows' icons in the brand colour, at one pixel a point: the cell lays its image out by pixels.
    cell->imageView()->setImage(
        Icons::imageForName(row.value(QStringLiteral("icon")).toString(), 23, Palette::color(PaletteRole::Brand), 1));
    cell->textLabel()->setText(KRLocalizedString(row.value(QStringLiteral("name")).toString()));
    return cell;
}

void MoreSettingViewController::didSelectRowAtIndexPath(TableView *tableView, const IndexPath &indexPath)
{
    tableView->deselectRowAtIndexPath(indexPath, true);
    performAction(indexPath);
}

// Takes over the screen: the navigation controller gets it, or it is deleted when there is none. A
// null title leaves the screen's own title, while an empty but non-null one replaces it.
void MoreSettingViewController::push(platform::ViewController *screen, const QString &title)
{
    // A route without its screen has already told the user.
    if (!screen)
        return;
    if (!title.isNull())
        screen->setTitle(title);
    if (platform::NavigationController *navigation = navigationController())
        navigation->pushViewController(screen, true);
    else
        delete screen;
}

// The row is recognised by its "menuItem" text, not its position, so the resource can be reordered
// without touching this code. A path outside the list yields an empty map, so no branch matches
// and nothing opens.
void MoreSettingViewController::performAction(const IndexPath &indexPath)
{
    const QVariantMap row = items().value(indexPath.row).toMap();
    const QString menuItem = row.value(QStringLiteral("menuItem")).toString();
    const QString name = KRLocalizedString(row.value(QStringLiteral("name")).toString());
    if (menuItem == QLatin1String("recording_setting")) {
        // The screen titles itself.
        push(MapRoutes::shared().makeRecordingSettings(), QString());
    } else if (menuItem == QLatin1String("track-display-setting")) {
        push(new TrackLineAndColorViewController, name);
    } else if (menuItem == QLatin1String("map-setting")) {
        auto *screen = new MapSettingViewController;
        screen->setHidesBottomBarWhenPushed(true);
        push(screen, name);
    } else if (menuItem == QLatin1String("format-setting")) {
        auto *choice = new ChoiceViewController;
        BroadcastSettingPList formats(QStringLiteral("JingweiduFormat"));
        choice->setItems(formats.titles());
        // The stored format is a position in titles(): picking the third entry stores 2, which
        // selects the third again on the next visit. Reordering the titles would change what a
        // stored value means.
        choice->setSelectedIndex(SettingManager::defaultManager().jingweduFormat());
        choice->setHeaderTitle(KRLocalizedString(QStringLiteral("set_jingweidu_format_tip")));
        // The path travels with the choice screen and comes back in didSelectedAtIndex(), which
        // uses it to tell which row the answer is for.
        choice->setIndexPath(indexPath);
        choice->setDelegate(this);
        push(choice, name);
    } else if (menuItem == QLatin1String("media-setting")) {
        auto *screen = new MediaSettingViewController;
        screen->setStyle(TableView::Style::Grouped);
        push(screen, KRLocalizedString(QString::fromUtf8("照片与视频")));
    }
}

void MoreSettingViewController::didSelectedAtIndex(ChoiceViewController *screen, quint64 index,
                                                   const std::optional<IndexPath> &indexPath)
{
    // Cleared first, so the choice screen has no delegate left to report a second answer to.
    screen->setDelegate(nullptr);
    if (!indexPath)
        return;
    const QVariantMap row = items().value(indexPath->row).toMap();
    // The index of the chosen entry is what is stored, not the entry's value.
    if (row.value(QStringLiteral("menuItem")).toString() == QLatin1String("format-setting"))
        SettingManager::defaultManager().setJingweduFormat(index);
}
