#pragma once

#include "Core/DataBase/KRDirectory.h"
#include "Platform/UI/TableView.h"
#include "Platform/UI/ViewController.h"
#include "Points/List/LocalPointStoreActions.h"
#include "Points/Model/InterestPointData.h"
#include "Points/Store/MyFolder.h"

#include <QPointer>

#include <functional>
#include <memory>

class PreView;
class KDInterestedPointManager;

// Picks the folder the chosen points and folders go to: it opens at the top folder, walks
// down into folders and back up, and moves everything into the folder shown on "sure". A move
// of a folder into itself or below itself, or into the folder the items come from, is refused
// with a message and changes nothing.
class MoveToPointViewController : public platform::ViewController,
                                  public platform::TableViewDataSource,
                                  public platform::TableViewDelegate
{
    Q_OBJECT
public:
    using DidMoveItems = std::function<void(MoveToPointViewController *, const InterestPointList &points)>;

    explicit MoveToPointViewController(QObject *parent = nullptr);
    ~MoveToPointViewController() override;

    KRDirectoryPtr currentDirectory() const { return m_currentDirectory; }
    void setCurrentDirectory(const KRDirectoryPtr &directory);
    KRDirectoryPtr fromDirectory() const { return m_fromDirectory; }
    void setFromDirectory(const KRDirectoryPtr &directory) { m_fromDirectory = directory; }
    void setMoveItems(const QList<MyFolderPtr> &folders, const InterestPointList &points);
    void setDidMoveItems(DidMoveItems block) { m_didMoveItems = std::move(block); }
    KRDirectoryPtr selectedDirectory() const { return m_selectedDirectory; }
    QList<MyFolderPtr> folders() const { return m_folders; }
    platform::TableView *tableView() const { return m_tableView; }

    void walkDown(const MyFolderPtr &folder);
    void preButtonClick();
    // "sure": false when refused (a message says why).
    bool move();
    void cancel();
    LocalPointStoreActions::MoveCheck lastCheck() const { return m_lastCheck; }

    int numberOfRowsInSection(platform::TableView *tableView, int section) override;
    platform::TableViewCell *cellForRowAtIndexPath(platform::TableView *tableView,
                                                   const platform::IndexPath &indexPath) override;
    double heightForRowAtIndexPath(platform::TableView *tableView, const platform::IndexPath &indexPath) override;
    double heightForHeaderInSection(platform::TableView *, int) override { return 10; }
    double heightForFooterInSection(platform::TableView *, int) override { return 69; }
    void didSelectRowAtIndexPath(platform::TableView *tableView, const platform::IndexPath &indexPath) override;

protected:
    void viewDidLoad() override;
    void viewDidLayoutSubviews() override;

private:
    void listDirectory(const KRDirectoryPtr &directory);
    void updateTitleAndBar(bool animated);
    bool isTop(const KRDirectoryPtr &directory) const;

    std::shared_ptr<KDInterestedPointManager> m_store;
    KRDirectoryPtr m_currentDirectory;
    KRDirectoryPtr m_fromDirectory;
    KRDirectoryPtr m_selectedDirectory;
    QList<MyFolderPtr> m_moveFolders;
    InterestPointList m_movePoints;
    QList<MyFolderPtr> m_folders;
    InterestPointList m_points;
    QPointer<platform::TableView> m_tableView;
    PreView *m_preView = nullptr;
    DidMoveItems m_didMoveItems;
    LocalPointStoreActions::MoveCheck m_lastCheck = LocalPointStoreActions::MoveCheck::Ok;
};
