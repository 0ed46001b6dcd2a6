#pragma once

#include "Platform/UI/CollectionView.h"
#include "Profile/Logic/Medals/AwardOfLevelArchivement.h"

#include <QList>
#include <QWidget>

#include <functional>

class QLabel;

// The titled strip of awards of the level-up popup and the medal card; its host sets the
// title's text. Setting the awards reloads it, one item per award in list order.
class AwardsView : public QWidget,
                   private platform::CollectionViewDataSource,
                   private platform::CollectionViewDelegate
{
    Q_OBJECT
public:
    static constexpr double kItemSide = 2135.0 / 37.0;
    static constexpr double kItemSpacing = 15;
    static constexpr double kStripTop = 20;
    static constexpr double kStripHeight = 2875.0 / 37.0;
    static constexpr double kHeight = 3615.0 / 37.0;

    explicit AwardsView(QWidget *parent = nullptr);

    QLabel *awardLab() const { return m_awardLab; }
    platform::CollectionView *collectionView() const { return m_collectionView; }
    const QList<AwardPtr> &awards() const { return m_awards; }
    void setAwards(const QList<AwardPtr> &awards);

    std::function<void(const AwardPtr &award)> awardClick;

    // Where the title sits in a strip of the width.
    QRectF titleFrame(double width) const;
    void layoutSubviews();

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    int numberOfItemsInSection(platform::CollectionView *collectionView, int section) override;
    platform::CollectionViewCell *cellForItemAtIndexPath(platform::CollectionView *collectionView,
                                                         const platform::IndexPath &indexPath) override;
    void didSelectItemAtIndexPath(platform::CollectionView *collectionView, const platform::IndexPath &indexPath) override;

    QLabel *m_awardLab = nullptr;
    platform::CollectionView *m_collectionView = nullptr;
    QList<AwardPtr> m_awards;
};
