#pragma once

#include "Controls/Containers/UISlideSwitchView.h"
#include "Controls/Screens/KorvaViewController.h"
#include "Controls/Style/KitFonts.h"
#include "Platform/UI/TableView.h"
#include "Feedback/Logic/Classroom/OutdoorStudyLogic.h"

#include <QHash>
#include <QPointer>
#include <QStringList>

class EmptyDataSetView;

// "户外课堂": tabs of lesson titles (resources of the application), each title opening its
// page of the downloaded package in the web page screen, offline and without remote access.
// Without a package it asks on a mobile network, downloads under the progress view and offers
// a retry after any failure; leaving during the download asks first.
class OutdoorStudyViewController : public KorvaViewController,
                                   public UISlideSwitchViewDataSouce,
                                   public UISlideSwitchViewDelegate,
                                   public platform::TableViewDataSource,
                                   public platform::TableViewDelegate
{
    Q_OBJECT
public:
    static constexpr double kTopBarsHeight = 64;
    static constexpr double kRowHeight = 44;
    static constexpr double kSectionHeaderHeight = 20;
    static constexpr double kTitleFontSize = KitStyle::fontSize(FontRole::Title);
    static inline const QString kCellIdentifier = QStringLiteral("cellIdentifier");
    static inline const QString kRetryButtonName = QStringLiteral("outdoorStudyRetry");

    explicit OutdoorStudyViewController(QObject *parent = nullptr);
    ~OutdoorStudyViewController() override;

    OutdoorStudyLogic *logic() const { return m_logic; }
    bool isDownloading() const { return m_logic->isDownloading(); }
    QStringList tabTitles() const { return m_tabTitles; }
    // Resource "Study<i + 1>"; a missing resource is an empty list.
    QStringList itemsAtIndex(quint64 index);
    QString itemStringAtIndex(quint64 index, qint64 row);
    UISlideSwitchView *switchView() const { return m_switchView; }
    platform::TableView *tableViewForIndex(quint64 index);
    // The failure's text with its retry button, while a failure shows.
    EmptyDataSetView *failureView();

    // Opens row `row` of tab `tab` as a tap would.
    void openLesson(quint64 tab, qint64 row);

    // UISlideSwitchViewDataSouce / UISlideSwitchViewDelegate
    quint64 numberOfTab(UISlideSwitchView *view) override;
    QString titleOfTab(UISlideSwitchView *view, quint64 index) override;
    QWidget *indexOfTab(UISlideSwitchView *view, quint64 index) override;
    void didSelectedTab(UISlideSwitchView *view, quint64 index) override;

    // TableViewDataSource / TableViewDelegate
    int numberOfRowsInSection(platform::TableView *tableView, int section) override;
    platform::TableViewCell *cellForRowAtIndexPath(platform::TableView *tableView,
                                                   const platform::IndexPath &indexPath) override;
    double heightForRowAtIndexPath(platform::TableView *tableView, const platform::IndexPath &indexPath) override;
    double heightForHeaderInSection(platform::TableView *tableView, int section) override;
    void didSelectRowAtIndexPath(platform::TableView *tableView, const platform::IndexPath &indexPath) override;

    // While the package downloads, the back button asks "确定要退出吗" first.
    bool navigationControllerShouldPopBack() override;

protected:
    void viewDidLoad() override;
    void viewDidLayoutSubviews() override;

private:
    void onStateChanged(OutdoorStudyLogic::State state);
    void setupDataAndView();
    QRectF switchViewFrame();
    void showMobileNetworkQuestion();
    void showFailure(OutdoorStudyLogic::Failure failure);
    void hideFailure();
    void leave();

    OutdoorStudyLogic *m_logic = nullptr;
    QPointer<UISlideSwitchView> m_switchView;
    QStringList m_tabTitles;
    QHash<QString, QStringList> m_itemsDictionary;
    QPointer<QWidget> m_failureHost;
};
