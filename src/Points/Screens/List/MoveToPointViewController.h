#pragma once

#include "Points/Logic/List/LocalPointStoreActions.h"
#include "Points/Services/Model/InterestPointData.h"
#include "Tracks/Kit/List/MoveToFolderViewController.h"

#include <functional>
#include <memory>

class KDInterestedPointManager;

// Picks the folder the chosen points and folders go to, from the top folder of the points. A
// move of a folder into itself or below itself, or into the folder the items come from, is
// refused with a message and changes nothing.
class MoveToPointViewController : public MoveToFolderViewController
{
    Q_OBJECT
public:
    using DidMoveItems = std::function<void(MoveToPointViewController *, const InterestPointList &points)>;

    explicit MoveToPointViewController(QObject *parent = nullptr);

    void setMoveItems(const QList<MyFolderPtr> &folders, const InterestPointList &points);
    void setDidMoveItems(DidMoveItems block) { m_didMoveItems = std::move(block); }
    LocalPointStoreActions::MoveCheck lastCheck() const { return m_lastCheck; }

protected:
    KRDirectoryPtr topDirectory() const override;
    QString titleForFolder(const KRDirectoryPtr &directory) const override;
    void listItems(const KRDirectoryPtr &directory, QList<MyFolderPtr> &folders) override;
    int itemCount() const override { return int(m_points.size()); }
    platform::TableViewCell *cellForItem(platform::TableView *tableView, int index) override;
    double heightForItem(int index) override;
    bool moveChosenItems(const KRDirectoryPtr &target) override;

private:
    MoveToPointViewController(std::shared_ptr<KDInterestedPointManager> store, QObject *parent);

    std::shared_ptr<KDInterestedPointManager> m_store;
    InterestPointList m_movePoints;
    InterestPointList m_points;
    DidMoveItems m_didMoveItems;
    LocalPointStoreActions::MoveCheck m_lastCheck = LocalPointStoreActions::MoveCheck::Ok;
};
