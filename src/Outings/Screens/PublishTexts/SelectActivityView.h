#pragma once

#include "Controls/Lists/KorvaneLoadMoreControl.h"
#include "Platform/UI/TableView.h"
#include "Outings/Screens/PublishTexts/ActivityModelSelectViewController.h"

#include <QPointer>
#include <QWidget>

class QPushButton;
class SelectActivityView;
class YesOrCancelButtonsView;

namespace platform {
class ImageView;
}

class SelectActivityViewDelegate
{
public:
    virtual ~SelectActivityViewDelegate() = default;
    // The overlay stays on screen after either; the delegate decides.
    virtual void viewDidTapCancelButton(SelectActivityView *view, QPushButton *button) {}
    // selectedActivity is null when no row is marked.
    virtual void viewDidTapImportButton(SelectActivityView *view, QPushButton *button,
                                        const KRActivityBaseInfoPtr &selectedActivity) {}
};

// The compact choice of a starting point for a new outing, laid over a screen: the saved draft
// (marked at first) and the outings the user published (from the local store, 10 a page, newest
// first), with "导入" and "取消" under the list. One row at most is marked.
class SelectActivityView : public QWidget,
                           public platform::TableViewDataSource,
                           public platform::TableViewDelegate,
                           public KorvaneLoadMoreControlDelegate
{
    Q_OBJECT
public:
    static constexpr int kPageSize = 10;
    static constexpr double kRowHeight = 60;
    static constexpr double kHeaderHeight = 30;
    static constexpr double kButtonsHeight = 40;

    // Builds the overlay and loads the first page of published outings.
    explicit SelectActivityView(
        ActivityModelSelectViewController::PublishedSource source = ActivityModelSelectViewController::PublishedSource::standard(),
        QWidget *parent = nullptr);
    ~SelectActivityView() override;

    // Not owned.
    void setSelectDelegate(SelectActivityViewDelegate *delegate) { m_selectDelegate = delegate; }
    SelectActivityViewDelegate *selectDelegate() const { return m_selectDelegate; }

    // Covers view on top of what it shows and installs the load-more footer.
    void showInview(QWidget *view);
    // Takes the overlay away for good (also a tap on the dimmed ground).
    void dissmisView();

    // The sections shown: the draft's when there is one, then the published outings'.
    QList<QList<KRActivityBaseInfoPtr>> dataSourceArray();
    const QList<KRActivityBaseInfoPtr> &publishedSectionArray() const { return m_publishedSectionArray; }
    KRActivityBaseInfoPtr selectedActivity() const { return m_selectedActivity; }
    bool hasDraft() const { return m_hasDraft; }
    qint64 currentPageIndex() const { return m_currentPageIndex; }
    bool allLoaded() const { return m_allLoaded; }
    QString titleForSection(int section) const;

    // A tap on a row: a marked one is unmarked, another one becomes the only marked row.
    void selectRow(const platform::IndexPath &indexPath);
    bool loadActivityWithPageIndex(qint64 pageIndex);

    platform::TableView *tableView() const { return m_tableView; }
    QWidget *contentView() const { return m_contentView; }
    QPushButton *importButton() const;
    QPushButton *cancelButton() const;
    KorvaneLoadMoreControl *loadMoreControl() const { return m_loadMore; }

    int numberOfSectionsInTableView(platform::TableView *tableView) override;
    int numberOfRowsInSection(platform::TableView *tableView, int section) override;
    platform::TableViewCell *cellForRowAtIndexPath(platform::TableView *tableView,
                                                   const platform::IndexPath &indexPath) override;
    double heightForRowAtIndexPath(platform::TableView *, const platform::IndexPath &) override { return kRowHeight; }
    double heightForHeaderInSection(platform::TableView *, int) override { return kHeaderHeight; }
    double heightForFooterInSection(platform::TableView *, int) override { return 0.1; }
    QWidget *viewForHeaderInSection(platform::TableView *tableView, int section) override;
    void didSelectRowAtIndexPath(platform::TableView *tableView, const platform::IndexPath &indexPath) override;
    void scrollViewWillBeginDragging(platform::ScrollView *scrollView) override;
    void scrollViewDidScroll(platform::ScrollView *scrollView) override;
    void korvaneLoadMoreControlDidTriggerLoadMore(KorvaneLoadMoreControl *control) override;

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    void buildDataSource();
    const QList<KRActivityBaseInfoPtr> *sectionAt(int section) const;
    void layoutViews();

    SelectActivityViewDelegate *m_selectDelegate = nullptr;
    ActivityModelSelectViewController::PublishedSource m_source;
    bool m_dataSourceBuilt = false;
    KRActivityInfoPtr m_draft;
    QList<KRActivityBaseInfoPtr> m_publishedSectionArray;
    KRActivityBaseInfoPtr m_selectedActivity;
    bool m_hasDraft = false;
    qint64 m_currentPageIndex = 1;
    bool m_allLoaded = false;
    QPointer<QWidget> m_backgroundView;
    QWidget *m_contentView = nullptr;
    platform::TableView *m_tableView = nullptr;
    platform::ImageView *m_headerView = nullptr;
    YesOrCancelButtonsView *m_buttons = nullptr;
    QPointer<KorvaneLoadMoreControl> m_loadMore;
};
