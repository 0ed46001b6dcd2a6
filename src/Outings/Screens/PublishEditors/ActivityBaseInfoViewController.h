#pragma once

#include "Controls/Screens/UIBaseTableViewController.h"
#include "Outings/Screens/PublishEditors/ActivityBaseInfoCells.h"
#include "Outings/Logic/PublishEditors/OutingEditorsLogic.h"
#include "Outings/Screens/PublishEditors/QXDatePickerView.h"
#include "Outings/Services/Records/KRActivityInfo.h"

#include <QDateTime>
#include <QList>
#include <QPointer>

#include <functional>
#include <optional>

class ActivityBaseInfoViewController;
class QXActivitySetingGatherSiteViewController;

class ActivityBaseInfoViewControllerDelegate
{
public:
    virtual ~ActivityBaseInfoViewControllerDelegate() = default;
    // After a successful confirm; the outing already holds the new values. The notice is set
    // only when a published outing was edited and something changed.
    virtual void baseInfoViewControllerIsFinished(ActivityBaseInfoViewController *screen, bool finished,
                                                  const std::optional<QString> &parametersChangedString) = 0;
};

// "基本信息": theme, trip dates, start place, destinations and gather sites of the outing the
// publish form works on. Edits its own copies (gather sites too) until "确定".
class ActivityBaseInfoViewController : public UIBaseTableViewController,
                                      public NameCollectionCellDelegate
{
    Q_OBJECT
public:
    enum CellType : int { ValueCell = 0, DestinationCell = 1, ThemeCell = 2 };
    struct RowDescriptor
    {
        QString cellTitle;
        QString cellSubTitle;
        int cellType = ValueCell;
        std::function<void()> cellActionBlock;
    };
    // What is opened for a start city and a destination; by default the routes. Tests swap them.
    using AreaPicker = std::function<void(ActivityBaseInfoViewController *screen,
                                          std::function<void(qint64 provinceId, qint64 cityId, const QString &provinceName,
                                                             const QString &cityName)> picked)>;
    using PlaceSearch = std::function<void(ActivityBaseInfoViewController *screen,
                                           std::function<void(const QString &city, const QString &name)> picked)>;
    // Hands the opened gather site editor over; by default it is pushed.
    using GatherSiteOpener = std::function<void(ActivityBaseInfoViewController *screen,
                                                QXActivitySetingGatherSiteViewController *editor)>;
    // Shows the date panel with its answer; by default over the window.
    using DatePickerOpener = std::function<void(ActivityBaseInfoViewController *screen, QXDatePickerView *picker,
                                                QXDatePickerView::ActionBlock answer)>;

    explicit ActivityBaseInfoViewController(QObject *parent = nullptr);
    ~ActivityBaseInfoViewController() override;

    // Given by the form in this order, before the push.
    KRActivityInfoPtr activityInfo() const { return m_activityInfo; }
    void setActivityInfo(const KRActivityInfoPtr &outing);
    ActivityBaseInfoViewControllerDelegate *delegate() const { return m_delegate; }
    void setDelegate(ActivityBaseInfoViewControllerDelegate *delegate) { m_delegate = delegate; }
    bool isEditState() const { return m_isEditState; }
    void setIsEditState(bool edit) { m_isEditState = edit; }
    void setOriginalInfos(const ActivityBaseInfoOriginalInfos &original) { m_originalInfos = original; }

    void setAreaPicker(AreaPicker picker) { m_areaPicker = std::move(picker); }
    void setPlaceSearch(PlaceSearch search) { m_placeSearch = std::move(search); }
    void setGatherSiteOpener(GatherSiteOpener opener) { m_gatherSiteOpener = std::move(opener); }
    void setDatePickerOpener(DatePickerOpener opener) { m_datePickerOpener = std::move(opener); }

    // Working values.
    QString activityName() const { return m_activityName; }
    void setActivityNameText(const QString &name);
    QDateTime startTime() const { return m_startTime; }
    QDateTime endTime() const { return m_endTime; }
    QString startAddress() const { return m_startAddress; }
    QString startAddressId() const { return m_startAddressId; }
    QString destination() const { return m_destination; }
    const QList<KRActivityGatherSitePtr> &gatherSites() const { return m_gatherSites; }
    bool hasEditeGatherSite() const { return m_hasEditeGatherSite; }
    const QList<QList<RowDescriptor>> &dataSourceArray() const { return m_dataSourceArray; }
    QString dateText() const;
    QLineEdit *themeField() const;

    // Actions.
    void openDates();
    void takeDates(const std::optional<QDateTime> &start, const std::optional<QDateTime> &end);
    void openStartArea();
    void takeStartArea(qint64 provinceId, qint64 cityId, const QString &provinceName, const QString &cityName);
    void openDestinationSearch();
    void takeDestination(const QString &city, const QString &name);
    // A row index of -1 adds a site.
    void openGatherSite(int index);
    void makeSureButtonClick();
    void backButtonClick();
    // The edge swipe asks as the back button does.
    bool navigationControllerShouldPopBack() override;
    // Whether a typed edit of the theme is allowed (50-character limit).
    bool shouldChangeTheme(int rangeLength, const QString &replacement);

    void collectionCellDidAddButtonClick(NameCollectionCell *cell) override;
    void collectionCellDidUpdateWithNameString(NameCollectionCell *cell, const QString &names) override;

    int numberOfSectionsInTableView(platform::TableView *tableView) override;
    int numberOfRowsInSection(platform::TableView *tableView, int section) override;
    platform::TableViewCell *cellForRowAtIndexPath(platform::TableView *tableView,
                                                   const platform::IndexPath &indexPath) override;
    double heightForRowAtIndexPath(platform::TableView *tableView, const platform::IndexPath &indexPath) override;
    double heightForHeaderInSection(platform::TableView *tableView, int section) override;
    double heightForFooterInSection(platform::TableView *tableView, int section) override;
    QWidget *viewForHeaderInSection(platform::TableView *tableView, int section) override;
    void didSelectRowAtIndexPath(platform::TableView *tableView, const platform::IndexPath &indexPath) override;

protected:
    void viewDidLoad() override;

private:
    void buildDataSource();
    void reloadValues();
    void showToast(const QString &text);
    void close();
    bool unchanged() const;
    std::optional<QString> check() const;
    void takeThemeFromField();

    KRActivityInfoPtr m_activityInfo;
    ActivityBaseInfoViewControllerDelegate *m_delegate = nullptr;
    bool m_isEditState = false;
    ActivityBaseInfoOriginalInfos m_originalInfos;
    QString m_activityName;
    QDateTime m_startTime;
    QDateTime m_endTime;
    QString m_startAddress;
    QString m_startAddressId;
    QString m_destination;
    QList<KRActivityGatherSitePtr> m_gatherSites;
    bool m_hasEditeGatherSite = false;
    QList<QList<RowDescriptor>> m_dataSourceArray;
    AreaPicker m_areaPicker;
    PlaceSearch m_placeSearch;
    GatherSiteOpener m_gatherSiteOpener;
    DatePickerOpener m_datePickerOpener;
    QPointer<NameInputCell> m_themeCell;
    QPointer<QWidget> m_lengthToast;
    bool m_closed = false;
};
