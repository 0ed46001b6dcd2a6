#pragma once

#include "Platform/UI/CollectionView.h"
#include "Platform/UI/TableView.h"
#include "Platform/UI/TableViewCell.h"
#include "Outings/Services/Records/KRActivityBaseInfo.h"

#include <QPointer>

class HotActivityCollectionViewCell;
class HotActivityTableViewCell;

// What a hot card tells the strip holding it.
class HotActivityCollectionViewCellDelegate
{
public:
    virtual ~HotActivityCollectionViewCellDelegate() = default;
    virtual void userHeadClick(HotActivityCollectionViewCell *cell, const KRActivityMemberBriefInfoPtr &user)
    {
        Q_UNUSED(cell);
        Q_UNUSED(user);
    }
};

// What the hot strip tells the page showing it; a page that does not override a call gets
// nothing.
class HotActivityTableViewCellDelegate
{
public:
    virtual ~HotActivityTableViewCellDelegate() = default;
    virtual void didTapActivity(HotActivityTableViewCell *cell, const KRActivityBaseInfoPtr &activity)
    {
        Q_UNUSED(cell);
        Q_UNUSED(activity);
    }
    virtual void didClickUserHead(HotActivityTableViewCell *cell, const KRActivityMemberBriefInfoPtr &user)
    {
        Q_UNUSED(cell);
        Q_UNUSED(user);
    }
};

// The row holding the horizontal strip of hot outings of the outings main page.
class HotActivityTableViewCell : public platform::TableViewCell,
                                 public platform::CollectionViewDataSource,
                                 public platform::CollectionViewDelegate,
                                 public HotActivityCollectionViewCellDelegate
{
    Q_OBJECT
public:
    static inline const QString kReuseIdentifier = QStringLiteral("HotActivityTableViewCell");
    static constexpr double kRowHeight = 230;

    static HotActivityTableViewCell *cellWithTableView(platform::TableView *tableView);
    explicit HotActivityTableViewCell(const QString &reuseIdentifier = kReuseIdentifier, double screenWidth = 0,
                                      QWidget *parent = nullptr);

    // The strip's items for a number of outings: a single outing is followed by the end card.
    static int itemCount(qsizetype outings) { return outings == 1 ? 2 : int(outings); }

    const QList<KRActivityBaseInfoPtr> &activityList() const { return m_activityList; }
    void setActivityList(const QList<KRActivityBaseInfoPtr> &list);
    HotActivityTableViewCellDelegate *delegate() const { return m_delegate; }
    void setDelegate(HotActivityTableViewCellDelegate *delegate) { m_delegate = delegate; }
    platform::CollectionView *collectionView() const { return m_collectionView; }

    // The collection's data source and delegate.
    int numberOfItemsInSection(platform::CollectionView *collectionView, int section) override;
    platform::CollectionViewCell *cellForItemAtIndexPath(platform::CollectionView *collectionView,
                                                         const platform::IndexPath &indexPath) override;
    void didSelectItemAtIndexPath(platform::CollectionView *collectionView, const platform::IndexPath &indexPath) override;
    // A card's avatar tap.
    void userHeadClick(HotActivityCollectionViewCell *cell, const KRActivityMemberBriefInfoPtr &user) override;

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    QList<KRActivityBaseInfoPtr> m_activityList;
    HotActivityTableViewCellDelegate *m_delegate = nullptr;
    platform::CollectionView *m_collectionView = nullptr;
};
