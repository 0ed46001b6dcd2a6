/*
 * Declares a base screen, an embeddable table and a search view that all show albums page by page.
 * The base screen holds table, array and paging state but sends no requests, so a subclass fills
 * the array and reloads the table. The other two own their assist object, take its answers into
 * m_items and let the load-more control ask for the next page. Their table callbacks use one
 * section per album with a single row, and the section index selects the album.
 */
#pragma once

#include "Controls/Lists/BaseSearchView.h"
#include "Controls/Lists/BaseTableView.h"
#include "Controls/Screens/KorvaViewController.h"
#include "Tracks/TracksRoutes.h"
#include "Tracks/Services/Cloud/AlbumAssistObject.h"
#include "Tracks/Services/Cloud/SearchAssistObject.h"
#include "Tracks/Kit/CloudViews/AlbumCells.h"
#include "Tracks/Screens/CloudViews/TrackAlbumDetailViewController.h"

#include <memory>

// Table, rows and paging arithmetic shared by album lists that do their own requests: ten
// albums a page, each row opening the album.
class BasicTrackAlbumsViewController : public KorvaViewController,
                                       public platform::TableViewDataSource,
                                       public platform::TableViewDelegate
{
    Q_OBJECT
public:
    // Fixed row height, returned for each row whatever the width; the other two classes derive
    // theirs from the width.
    static constexpr int kRowHeight = 193;
    static inline const QString kNothingFoundText = QStringLiteral("未找到任何专辑");

    explicit BasicTrackAlbumsViewController(QObject *parent = nullptr);
    ~BasicTrackAlbumsViewController() override;

    platform::TableView *tableView() const { return m_tableView; }
    // Gives direct write access to the array. Neither this nor setAlbumArray() reloads the table,
    // so the caller has to call reloadData() after a change to keep rows and array in step.
    QList<TrackAlbumDataPtr> &albumArray() { return m_albumArray; }
    void setAlbumArray(const QList<TrackAlbumDataPtr> &albums) { m_albumArray = albums; }
    // The base class just stores the request page and the end flag. It doesn't advance or reset
    // them, which is left to the code that sends the requests.
    qint64 requestPage() const { return m_requestPage; }
    void setRequestPage(qint64 page) { m_requestPage = page; }
    bool reachEnd() const { return m_reachEnd; }
    void setReachEnd(bool reachEnd) { m_reachEnd = reachEnd; }
    // pageIndex() divides by this value, so it must stay above 0 and match the size a subclass
    // requests.
    int pageSize() const { return 10; }
    // Pages held: 0 without albums, 1 for 1 to 10, 2 for 11 to 20 ...
    int pageIndex() const;

    // The nothing-found footer; a subclass puts the empty footer back when albums arrive.
    void haveNoSearchData();
    QLabel *nothingFoundLabel() const;
    // The control has to be inside the table, because its position is mapped through its parent
    // widgets up to the table.
    void albumUserButtonTapped(QWidget *control);

    int numberOfRowsInSection(platform::TableView *tableView, int section) override;
    platform::TableViewCell *cellForRowAtIndexPath(platform::TableView *tableView,
                                                   const platform::IndexPath &indexPath) override;
    double heightForRowAtIndexPath(platform::TableView *, const platform::IndexPath &) override { return kRowHeight; }
    void didSelectRowAtIndexPath(platform::TableView *tableView, const platform::IndexPath &indexPath) override;

protected:
    void viewDidLoad() override;
    void viewDidLayoutSubviews() override;

private:
    // Null before viewDidLoad() and again once the table is deleted, so code that can run at those
    // times checks it first.
    QPointer<platform::TableView> m_tableView;
    QList<TrackAlbumDataPtr> m_albumArray;
    qint64 m_requestPage = 0;
    bool m_reachEnd = false;
};

// One user's albums, ten at a time, to embed in another screen; the chosen album goes to the
// delegate as a TrackAlbumDataPtr.
class AlbumTableView : public BaseTableView, public AlbumAssistObjectDelegate
{
    Q_OBJECT
public:
    // Used both as the requested size and as the test for the last page; if the two differed,
    // loading would stop too early or go on too long.
    static constexpr int kPageSize = 10;
    explicit AlbumTableView(qint64 userId, const QRect &frame = {}, QWidget *parent = nullptr);

    const QList<TrackAlbumDataPtr> &items() const { return m_items; }
    // Loads on the first call only, so a host may call it whenever the view comes into sight. Use
    // tryToReloadData() to force a new load.
    void startLoadData() override;
    void tryToReloadData();
    void updateData();
    // Pages count from 1. Page 1 replaces the list and higher pages are appended, so asking twice
    // for the same later page would add its albums twice.
    void loadDataAtIndex(quint64 page);
    void loadDataMore();
    QRectF hudFrame() const;

    // Both callbacks end the waiting state that a request began: the loading indicator for page 1,
    // the load-more control for later pages.
    void requestTrackAlbumListFinished(AlbumAssistObject &object, const std::optional<TrackAlbumList> &albums,
                                       quint64 currentPage) override;
    void responseWithErrorType(AlbumAssistObject &object, qint32 errorType, const QString &errMsg, quint64 page,
                               const QString &url) override;

    void korvaneLoadMoreControlDidTriggerLoadMore(KorvaneLoadMoreControl *) override { loadDataMore(); }
    // One section per album, so that the header height can set the distance between albums.
    int numberOfSectionsInTableView(platform::TableView *) override { return int(m_items.size()); }
    int numberOfRowsInSection(platform::TableView *, int) override { return 1; }
    platform::TableViewCell *cellForRowAtIndexPath(platform::TableView *tableView,
                                                   const platform::IndexPath &indexPath) override;
    double heightForRowAtIndexPath(platform::TableView *, const platform::IndexPath &) override;
    // The first album sits at the top with almost no header and later ones get a gap of 10, so
    // three albums have two gaps.
    double heightForHeaderInSection(platform::TableView *, int section) override { return section == 0 ? 0.01 : 10; }
    double heightForFooterInSection(platform::TableView *, int) override { return 0.01; }
    void didSelectRowAtIndexPath(platform::TableView *tableView, const platform::IndexPath &indexPath) override;

private:
    AlbumAssistObject *albumAssistObject();

    // Indexed by table section, so a change needs a reload before the table asks for cells again.
    QList<TrackAlbumDataPtr> m_items;
    // Empty until the first request; albumAssistObject() creates it.
    std::unique_ptr<AlbumAssistObject> m_albumAssistObject;
};

// The album page of the search screen: albums matching the search text, twenty at a time.
class AlbumSearchView : public BaseSearchView,
                        public AlbumCellDelegate,
                        public TrackAlbumDetailViewControllerDelegate,
                        public AlbumSearchPanel
{
    Q_OBJECT
public:
    // Sent with each search and compared with the size of the answer, where a smaller page means
    // the end of the results.
    static constexpr int kPageSize = 20;
    explicit AlbumSearchView(const QRect &frame = {}, platform::TableView::Style style = platform::TableView::Style::Grouped,
                             QWidget *parent = nullptr);

    QString key() const { return m_key; }
    const QList<TrackAlbumDataPtr> &items() const { return m_items; }
    // The view is its own panel, so the result has the same lifetime as this object.
    QWidget *panelWidget() override { return this; }
    // The caller trims the text of white space and line ends.
    void startToSearchKey(const QString &text) override;
    // Searches for the stored text, so startToSearchKey() has to come first. It neither shows
    // progress nor changes the searching flag.
    void searchTrackAlbumsAtPageIndex(quint64 page);
    void updateData() { searchTrackAlbumsAtPageIndex(1); }
    void loadMore();
    // Gives -1 for an album that isn't in the results; check it before using it as an index.
    int indexOfAlbumId(qint64 albumId) const;
    // Does nothing for a null album or without a hosting screen that has a navigation controller.
    void showTrackAlbumDetailViewController(const TrackAlbumDataPtr &album);
    void searchTrackAlbumsResponseItems(const QList<TrackAlbumDataPtr> &items, quint64 currentPage);
    // Ends the search state for any page and shows the message if there is one; the error code
    // itself isn't used.
    void responseWithErrorType(qint32 errorType, const QString &errMsg, quint64 page);

    void detailViewControllerIsLikeWithType(TrackAlbumDetailViewController *screen, qint32 type, qint64 albumId) override;
    // The owner's avatar of a row: the owner's home page, over the search screen.
    void albumCellUserButtonClick(AlbumCell *cell, QPushButton *button) override;
    void korvaneLoadMoreControlDidTriggerLoadMore(KorvaneLoadMoreControl *) override { loadMore(); }
    int numberOfSectionsInTableView(platform::TableView *) override { return int(m_items.size()); }
    int numberOfRowsInSection(platform::TableView *, int) override { return 1; }
    platform::TableViewCell *cellForRowAtIndexPath(platform::TableView *tableView,
                                                   const platform::IndexPath &indexPath) override;
    double heightForRowAtIndexPath(platform::TableView *, const platform::IndexPath &) override;
    double heightForHeaderInSection(platform::TableView *, int section) override { return section == 0 ? 0.01 : 10; }
    double heightForFooterInSection(platform::TableView *, int) override { return 0.01; }
    void didSelectRowAtIndexPath(platform::TableView *tableView, const platform::IndexPath &indexPath) override;

private:
    // Has to run after m_items, m_key or m_searching has changed, as it decides from these three
    // whether the no-result text is shown.
    void updateEmptyState();

    // The text of the latest search. It also marks which answers are current, since an answer made
    // for another text is dropped.
    QString m_key;
    // True from the start of a new search until its answer or failure. It tells a list that is
    // empty because the search is still running from one that found nothing.
    bool m_searching = false;
    SearchAssistObject m_searchAssistObject;
    // Holds no null entries, since they are filtered out as pages are added.
    QList<TrackAlbumDataPtr> m_items;
};
