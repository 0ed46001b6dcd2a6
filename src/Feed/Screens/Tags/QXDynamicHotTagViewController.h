#pragma once

#include "Controls/Collections/QXEquipmentContentViewLayout.h"
#include "Controls/Lists/KorvaneLoadMoreControl.h"
#include "Controls/Lists/VBRefreshControl.h"
#include "Controls/Screens/KorvaViewController.h"
#include "Feed/Logic/Tags/QXDynamicTagPages.h"
#include "Platform/UI/CollectionView.h"

#include <QPointer>

#include <functional>

class QLineEdit;

// The server's hot tags as chips under "热门标签", for a new post's topic: the root of a
// presented navigation stack. A chosen chip goes to didSelectedTag and the flow closes; its
// search bar opens the tag search, whose choice closes the flow too. The grid pages on, ten
// tags a page, until it is full and then as it is scrolled to its end.
class QXDynamicHotTagViewController : public KorvaViewController,
                                      public platform::CollectionViewDataSource,
                                      public platform::CollectionViewDelegate,
                                      public VBRefreshControlDelegate,
                                      public KorvaneLoadMoreControlDelegate
{
    Q_OBJECT
public:
    using SelectedTagBlock = std::function<void(const TagInfoPtr &tag)>;
    static constexpr qint64 kPageSize = 10;
    static inline const QString kHeaderIdentifier = QStringLiteral("titleCollectionReusbleView");

    explicit QXDynamicHotTagViewController(QObject *parent = nullptr);
    ~QXDynamicHotTagViewController() override;

    SelectedTagBlock didSelectedTag() const { return m_didSelectedTag; }
    void setDidSelectedTag(SelectedTagBlock block) { m_didSelectedTag = std::move(block); }

    const QXDynamicTagPages &pages() const { return m_pages; }
    QXEquipmentContentView *contentView() const { return m_contentView; }
    VBSunRefreshControl *refreshControl() const { return m_refreshControl; }
    KorvaneLoadMoreControl *loadMoreControl() const { return m_loadMoreControl; }
    QLineEdit *searchBar() const { return m_searchBar; }

    void cancelClick();
    // The search bar was tapped: the tag search opens instead of editing here.
    bool searchBarShouldBeginEditing();
    bool shouldShowPopButton() override { return false; }

    void refreshData();
    void loadMoreData();

    int numberOfItemsInSection(platform::CollectionView *collectionView, int section) override;
    platform::CollectionViewCell *cellForItemAtIndexPath(platform::CollectionView *collectionView,
                                                         const platform::IndexPath &indexPath) override;
    QWidget *viewForSupplementaryElementOfKind(platform::CollectionView *collectionView, const QString &kind,
                                               const platform::IndexPath &indexPath) override;
    void didSelectItemAtIndexPath(platform::CollectionView *collectionView, const platform::IndexPath &indexPath) override;
    QSizeF sizeForItemAtIndexPath(platform::CollectionView *collectionView, const platform::IndexPath &indexPath) override;
    QSizeF referenceSizeForHeaderInSection(platform::CollectionView *collectionView, int section) override;
    QSizeF referenceSizeForFooterInSection(platform::CollectionView *collectionView, int section) override;

    void scrollViewWillBeginDragging(platform::ScrollView *scrollView) override;
    void scrollViewDidScroll(platform::ScrollView *scrollView) override;
    void scrollViewDidEndDragging(platform::ScrollView *scrollView, bool willDecelerate) override;

    void refreshControlDidTriggerRefresh(VBRefreshControl *control) override;
    void korvaneLoadMoreControlDidTriggerLoadMore(KorvaneLoadMoreControl *control) override;

    void viewWillAppear(bool animated) override;

protected:
    void viewDidLoad() override;
    void viewDidLayoutSubviews() override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void setupNavbarView();
    void setupContentView();
    void setupData();
    void requestDataWithTicket(const QXDynamicTagPages::Ticket &ticket);
    void requestDataFinished(const QXDynamicTagPages::Ticket &ticket, qint32 code, const QString &message,
                             const QList<TagInfoPtr> &tags);
    void reloadContent();
    void endRefreshing();
    // Under the last chips, or at the bottom of a short grid.
    void placeLoadMoreControl();
    // The chips reach past the visible grid.
    bool fillsGrid() const;

    SelectedTagBlock m_didSelectedTag;
    QXDynamicTagPages m_pages{kPageSize};
    QPointer<QLineEdit> m_searchBar;
    QPointer<QXEquipmentContentView> m_contentView;
    QPointer<VBSunRefreshControl> m_refreshControl;
    QPointer<KorvaneLoadMoreControl> m_loadMoreControl;
};
