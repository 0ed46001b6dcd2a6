#pragma once

#include "Base/Tasks/LongTask.h"
#include "Map/Screens/OfflineViews/TileSourceEditorViewController.h"
#include "Map/Services/Sources/KRMapSource.h"
#include "Platform/UI/TableView.h"
#include "Platform/UI/ViewController.h"

#include <QPointer>

// Every tile source the map knows, system sources and the user's own: "添加" opens the
// editor on a new source, a row opens it on that source, and a swipe deletes a user source
// with its offline map tasks and their tiles.
class MapSourceViewController : public platform::ViewController,
                                public TileSourceEditorViewControllerDelegate,
                                private platform::TableViewDataSource,
                                private platform::TableViewDelegate
{
    Q_OBJECT
public:
    explicit MapSourceViewController(QObject *parent = nullptr);
    ~MapSourceViewController() override;

    QList<KRMapSourcePtr> mapSources() const { return m_mapSources; }
    void setMapSources(const QList<KRMapSourcePtr> &sources) { m_mapSources = sources; m_sourcesSet = true; }
    platform::TableView *tableView() const { return m_tableView; }
    // The delete of a source's maps, with the share of maps done.
    LongTaskPtr deleteTask() const { return m_deleteTask; }
    // Whether a deletion is under way.
    bool isDeleting() const { return m_deleting; }

    void addButtonTapped();
    // Asks first; a system source is refused.
    void askToDeleteMapSource(const KRMapSourcePtr &source);
    // The tasks and their tiles go on a background queue, the source last.
    void deleteMapSource(const KRMapSourcePtr &source);
    void didSaveMapSource(TileSourceEditorViewController *editor, const KRMapSourcePtr &source) override;

protected:
    void viewDidLoad() override;
    void viewDidLayoutSubviews() override;

private:
    int numberOfRowsInSection(platform::TableView *tableView, int section) override;
    platform::TableViewCell *cellForRowAtIndexPath(platform::TableView *tableView,
                                                   const platform::IndexPath &indexPath) override;
    bool canEditRowAtIndexPath(platform::TableView *, const platform::IndexPath &) override { return true; }
    QList<platform::TableViewRowAction> editActionsForRowAtIndexPath(platform::TableView *tableView,
                                                                     const platform::IndexPath &indexPath) override;
    double heightForRowAtIndexPath(platform::TableView *, const platform::IndexPath &) override { return 60; }
    void didSelectRowAtIndexPath(platform::TableView *tableView, const platform::IndexPath &indexPath) override;
    void finishDeletion(const KRMapSourcePtr &source);

    QList<KRMapSourcePtr> m_mapSources;
    bool m_sourcesSet = false;
    QPointer<platform::TableView> m_tableView;
    LongTaskPtr m_deleteTask;
    bool m_deleting = false;
    std::shared_ptr<bool> m_alive = std::make_shared<bool>(true);
};
