#pragma once

#include "Controls/Forms/NSLineInfo.h"
#include "Controls/Forms/NSSettingObject.h"
#include "Controls/Screens/UIBaseTableViewController.h"
#include "Settings/Screens/SelectColorPickerViewController.h"
#include "Settings/Screens/SettingLineWidthViewController.h"

#include <QMap>
#include <optional>

// How track lines are drawn: the navigation and other line widths, the navigation, recording
// and history colours and the ten colours of tracks loaded on the map. Every answer is stored
// at once and announced so the maps redraw.
class TrackLineAndColorViewController : public UIBaseTableViewController,
                                       public SettingLineWidthViewControllerDelegate,
                                       public SelectColorPickerViewControllerDelegate
{
    Q_OBJECT
public:
    explicit TrackLineAndColorViewController(QObject *parent = nullptr);

    // "part1", "part2", ... each a list of rows, built on first use from "TrackLineAndColor".
    const QMap<int, QList<NSSettingObjectPtr>> &itemsDictionary();
    void setItemsDictionary(std::nullopt_t) { m_items.reset(); }
    QList<NSSettingObjectPtr> itemsForSection(int section);
    NSSettingObjectPtr itemAtIndexPath(const platform::IndexPath &indexPath);
    static NSLineInfo contentForMenuId(const QString &menuId);
    void postNotification();

    void lineWidthViewControllerDidSelectedWithValue(SettingLineWidthViewController *screen, float value) override;
    void setTrackColorAtIndexPath(const platform::IndexPath &indexPath, const QString &color) override;
    // The bar button's alert; "确定" (index 1) restores the defaults.
    void restoreDefaults();
    void restoreDefaultsAnswered(int buttonIndex);

    int numberOfSectionsInTableView(platform::TableView *tableView) override;
    int numberOfRowsInSection(platform::TableView *tableView, int section) override;
    platform::TableViewCell *cellForRowAtIndexPath(platform::TableView *tableView,
                                                   const platform::IndexPath &indexPath) override;
    double heightForRowAtIndexPath(platform::TableView *tableView, const platform::IndexPath &indexPath) override;
    double heightForHeaderInSection(platform::TableView *, int) override { return 40; }
    double heightForFooterInSection(platform::TableView *tableView, int section) override;
    QString titleForHeaderInSection(platform::TableView *tableView, int section) override;
    void didSelectRowAtIndexPath(platform::TableView *tableView, const platform::IndexPath &indexPath) override;

protected:
    void viewDidLoad() override;

private:
    std::optional<QMap<int, QList<NSSettingObjectPtr>>> m_items;
};
