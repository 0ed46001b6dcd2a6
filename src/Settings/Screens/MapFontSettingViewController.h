#pragma once

#include "Controls/Screens/UIBaseTableViewController.h"
#include "Map/Services/Sources/KRMapSource.h"

#include <optional>

// The tile sources whose lettering size can be chosen: those that load online tiles.
class MapFontSettingViewController : public UIBaseTableViewController
{
    Q_OBJECT
public:
    explicit MapFontSettingViewController(QObject *parent = nullptr);

    // Built on first use and kept for the screen's lifetime.
    QList<KRMapSourcePtr> mapSources();

    int numberOfRowsInSection(platform::TableView *tableView, int section) override;
    platform::TableViewCell *cellForRowAtIndexPath(platform::TableView *tableView,
                                                   const platform::IndexPath &indexPath) override;
    double heightForRowAtIndexPath(platform::TableView *, const platform::IndexPath &) override { return 60; }
    void didSelectRowAtIndexPath(platform::TableView *tableView, const platform::IndexPath &indexPath) override;

protected:
    void viewDidLoad() override;

private:
    std::optional<QList<KRMapSourcePtr>> m_mapSources;
};
