/*
 * Collects the points to publish, either a list of interest points or one named coordinate,
 * together with a validity. Each choice ends in a method that stores the value, updates the row
 * text and reloads the table. m_selectionType decides which stored choice counts and whether the
 * name row is shown. Confirming checks the input, uploads chosen points that have no server id,
 * then builds the items and hands them to m_confirmBlock. The rows must exist before a choice
 * arrives, so setupData() has to run first.
 */
#include "Teams/Screens/Command/SettingIssuingPointViewController.h"

#include "Controls/Menus/LYTActionSheet.h"
#include "Controls/Overlays/ViewProgress.h"
#include "Controls/Style/Palette.h"
#include "Map/Services/Location/KRLocationService.h"
#include "Teams/Logic/Command/LeaderOrderLogic.h"
#include "Teams/Screens/Command/SettingEffectiveTimeViewController.h"
#include "Teams/Screens/Command/SettingIssuingTrackViewController.h"
#include "Teams/Screens/Command/SettingPointNameViewController.h"
#include "Platform/Foundation/Clock.h"
#include "Platform/Foundation/Dispatch.h"
#include "Platform/Foundation/Localization.h"
#include "Platform/UI/BarItems.h"
#include "Platform/UI/NavigationController.h"
#include "Platform/UI/ViewUtilities.h"
#include "Navigation/NavigationRoutes.h"
#include "Points/PointsRoutes.h"
#include "Toolbox/ToolboxRoutes.h"

#include <QPointer>

namespace {

constexpr double kPointIssuingRowHeight = 54;
constexpr double kPointIssuingFooterHeight = 25;

AKTableViewCellDataPtr pointIssuingRow(const QString &title)
{
    auto row = AKTableViewCellData::cellDataWithTitle(title, QString(), 1, 1);
    row->height = kPointIssuingRowHeight;
    return row;
}

// Gives the pickers a starting position. Without a known location they start at latitude 0,
// longitude 0.
platform::LocationCoordinate2D issuingUserCoordinate()
{
    const std::optional<platform::Location> here = KRLocationService::sharedService().latestUserLocation();
    return here ? here->coordinate() : platform::LocationCoordinate2D{0, 0};
}

} // namespace

SettingIssuingPointViewController::SettingIssuingPointViewController(QObject *parent)
    : UIBaseTableViewController(parent)
{
}

// The shared uploader outlives this screen, so its pointer back must be cleared. It is left alone
// if another delegate has since taken over, and not touched at all if this screen never used it.
SettingIssuingPointViewController::~SettingIssuingPointViewController()
{
    if (m_uploaderTaken && InterestPointUploader::sharedUploader().delegate() == this)
        InterestPointUploader::sharedUploader().setDelegate(nullptr);
}

// Goes through here for uploads so that the results come back to this screen. The delegate is set
// on each use, since another user of the shared uploader may have replaced it in between.
InterestPointUploader &SettingIssuingPointViewController::uploader()
{
    InterestPointUploader &shared = InterestPointUploader::sharedUploader();
    shared.setDelegate(this);
    m_uploaderTaken = true;
    return shared;
}

void SettingIssuingPointViewController::viewDidLoad()
{
    UIBaseTableViewController::viewDidLoad();
    insetBelowTranslucentNavigationBar();
    setTitle(KRLocalizedString(QStringLiteral("设定要发布的点")));
    QPointer<SettingIssuingPointViewController> self(this);
    navigationItem()->setRightBarButtonItem(new platform::BarButtonItem(
        KRLocalizedString(QStringLiteral("确定")), platform::BarButtonItem::Style::Plain, [self](platform::BarButtonItem *) {
            if (self)
                self->confirmBtnClick();
        }));
    setupData();
    const QColor paper = Palette::color(PaletteRole::Paper);
    platform::setBackgroundColor(view(), paper);
    tableView()->setBackgroundColor(paper);
    tableView()->setTableFooterView(new QWidget);
    tableView()->reloadData();
}

// Builds fresh rows, so text held only in a row, such as the name, starts empty again, while the
// validity is restored from m_selectedTimeData. The small factory turns a member function into a
// row action that does nothing once the screen is gone.
void SettingIssuingPointViewController::setupData()
{
    QPointer<SettingIssuingPointViewController> self(this);
    const auto action = [self](void (SettingIssuingPointViewController::*run)()) {
        return [self, run](platform::TableView *, const platform::IndexPath &) {
            if (self)
                (self->*run)();
        };
    };
    m_selectCellData = pointIssuingRow(KRLocalizedString(QStringLiteral("选择点")));
    m_selectCellData->selectedBlock = action(&SettingIssuingPointViewController::showPointSourceSheet);
    m_nameCellData = pointIssuingRow(KRLocalizedString(QStringLiteral("名称")));
    m_nameCellData->selectedBlock = action(&SettingIssuingPointViewController::editName);
    m_timeCellData = pointIssuingRow(KRLocalizedString(QStringLiteral("生效时长")));
    m_timeCellData->detailText = m_selectedTimeData ? m_selectedTimeData->text : QString();
    m_timeCellData->selectedBlock = action(&SettingIssuingPointViewController::chooseTime);
    m_cellDatas = {m_selectCellData, m_timeCellData};
    // With a position chosen the order is select, name, time; otherwise the name row is left out,
    // though it still exists for later use.
    if (m_selectionType == Position)
        m_cellDatas.insert(1, m_nameCellData);
    updateCellData();
}

void SettingIssuingPointViewController::updateCellData()
{
    // Without rows there is no text to update; setupData() calls this again once they are built.
    if (!m_selectCellData)
        return;
    qint64 count = 0;
    if (m_selectionType == InterestPoints)
        count = m_interestPointDatas.size();
    else if (m_selectionType == Position && m_pointCoordinate.latitude != 0)
        count = 1;
    // The translated text carries a printf-style mark that QString::arg() would not fill, so it is
    // replaced by hand. Three chosen points give "已选3个点", and a count of 0 clears the text.
    m_selectCellData->detailText =
        count > 0 ? KRLocalizedString(QStringLiteral("已选%zd个点")).replace(QLatin1String("%zd"), QString::number(count))
                  : QString();
}

void SettingIssuingPointViewController::reload()
{
    if (isViewLoaded())
        tableView()->reloadData();
}

// ---- choosing

void SettingIssuingPointViewController::showPointSourceSheet()
{
    const QStringList titles{KRLocalizedString(QStringLiteral("选择兴趣点")), KRLocalizedString(QStringLiteral("地图选点")),
                             KRLocalizedString(QStringLiteral("输入经纬度"))};
    auto *sheet = new LYTActionSheet(QString(), KRLocalizedString(QStringLiteral("取消")), titles);
    QPointer<SettingIssuingPointViewController> self(this);
    sheet->showInView(view(), [self](qint64 index) {
        if (!self)
            return;
        // The indexes follow the order of the titles above, so both must change together. Other
        // values do nothing.
        if (index == 0)
            self->chooseInterestPoints();
        else if (index == 1)
            self->pickOnMap();
        else if (index == 2)
            self->enterCoordinates();
    });
}

void SettingIssuingPointViewController::chooseInterestPoints()
{
    PointChoiceRequest request;
    request.multiple = true;
    request.grouped = true;
    // The team's room for points is the chooser's limit, so a tap past it is refused there.
    request.limit = std::max<qint64>(0, m_pointLimitCount);
    // Earlier picks are preselected only while interest points are the current choice, so a list
    // left over from before a map position does not come back. Points with id 0 are not
    // preselected.
    if (m_selectionType == InterestPoints) {
        for (const InterestPointDataPtr &point : std::as_const(m_interestPointDatas)) {
            if (point && point->interestPointID() != 0)
                request.selectedIds.append(point->interestPointID());
        }
    }
    QPointer<SettingIssuingPointViewController> self(this);
    // A missing result is handled as an empty list, which confirmBtnClick() then refuses.
    PointsRoutes::shared().choosePoints(this, request, [self](const std::optional<InterestPointList> &points) {
        if (self)
            self->didChooseInterestPoints(points.value_or(InterestPointList()));
    });
}

// Switches the choice to interest points. The name belongs to a single position, so its text is
// cleared and its row removed; a position chosen afterwards starts without a name.
void SettingIssuingPointViewController::didChooseInterestPoints(const InterestPointList &points)
{
    m_selectionType = InterestPoints;
    m_interestPointDatas = points;
    updateCellData();
    m_nameCellData->detailText.clear();
    m_cellDatas.removeAll(m_nameCellData);
    reload();
}

void SettingIssuingPointViewController::pickOnMap()
{
    QPointer<SettingIssuingPointViewController> self(this);
    NavigationRoutes::shared().pickPositionAt(this, issuingUserCoordinate(), KRLocalizedString(QStringLiteral("地图选点")), QString(),
                                       [self](const platform::LocationCoordinate2D &picked) {
                                           if (!self)
                                               return;
                                           // The position is stored before the pop, so the rows
                                           // are already up to date when this screen returns to
                                           // the front.
                                           self->didChoosePosition(picked);
                                           if (platform::NavigationController *navigation = self->navigationController())
                                               navigation->popToViewController(self, true);
                                       });
}

void SettingIssuingPointViewController::enterCoordinates()
{
    QPointer<SettingIssuingPointViewController> self(this);
    ToolboxRoutes::shared().enterCoordinate(this, issuingUserCoordinate(), [self](const platform::LocationCoordinate2D &entered) {
        if (self)
            self->didChoosePosition(entered);
    });
}

// The coordinate is kept in full for the item built at confirmation. The name row goes back
// between the select and time rows unless it is already there, so picking a second position
// neither doubles the row nor loses the typed name.
void SettingIssuingPointViewController::didChoosePosition(const platform::LocationCoordinate2D &coordinate)
{
    m_selectionType = Position;
    m_pointCoordinate = coordinate;
    updateCellData();
    if (!m_cellDatas.contains(m_nameCellData))
        m_cellDatas.insert(1, m_nameCellData);
    reload();
}

void SettingIssuingPointViewController::editName()
{
    auto *screen = new SettingPointNameViewController;
    screen->setTitle(m_nameCellData->titleText);
    screen->setText(m_nameCellData->detailText);
    screen->setTextMaxLength(kNameMaxLength);
    QPointer<SettingIssuingPointViewController> self(this);
    screen->setTextFinishBlock([self](SettingPointNameViewController *, const QString &text) {
        if (self)
            self->didSetName(text);
    });
    // The new screen has no parent. If there is no navigation controller to push it on, it must be
    // deleted here or it would leak.
    if (platform::NavigationController *navigation = navigationController())
        navigation->pushViewController(screen, true);
    else
        screen->deleteLater();
}

// The row's text doubles as the stored name: editName(), confirmBtnClick() and confirmPoints()
// read it from there.
void SettingIssuingPointViewController::didSetName(const QString &name)
{
    m_nameCellData->detailText = name;
    reload();
}

void SettingIssuingPointViewController::chooseTime()
{
    auto *screen = new SettingEffectiveTimeViewController;
    screen->setTitle(m_timeCellData->titleText);
    screen->setSelectedTimeData(m_selectedTimeData);
    QPointer<SettingIssuingPointViewController> self(this);
    screen->setSelectedTimeBlock([self](SettingEffectiveTimeViewController *, const EffectiveTimeData &chosen) {
        if (self)
            self->didChooseTime(chosen);
    });
    if (platform::NavigationController *navigation = navigationController())
        navigation->pushViewController(screen, true);
    else
        screen->deleteLater();
}

// Keeps the whole choice, as the text is for the row and the time goes into the published items.
// The validity does not start yet; confirmPoints() reads the clock.
void SettingIssuingPointViewController::didChooseTime(const EffectiveTimeData &time)
{
    m_selectedTimeData = time;
    m_timeCellData->detailText = time.text;
    reload();
}

// ---- confirming

InterestPointList SettingIssuingPointViewController::pointsWithoutServerId() const
{
    InterestPointList missing;
    for (const InterestPointDataPtr &point : m_interestPointDatas) {
        if (point && point->upLoadId() == 0)
            missing.append(point);
    }
    return missing;
}

// The checks run in the order points, name, validity, and the first one that fails shows its
// message and stops. The name is asked for only with a position. Interest points lacking a server
// id go to the uploader first, and didUploadPoint() carries on from there.
void SettingIssuingPointViewController::confirmBtnClick()
{
    // An emptied choice of interest points publishes nothing, like no choice at all.
    if (m_selectionType == NothingChosen || (m_selectionType == InterestPoints && m_interestPointDatas.isEmpty())) {
        ViewProgress::showMessage(view(), KRLocalizedString(QStringLiteral("请选择点")));
        return;
    }
    if (m_selectionType == Position && m_nameCellData->detailText.isEmpty()) {
        ViewProgress::showMessage(view(), KRLocalizedString(QStringLiteral("请输入名称")));
        return;
    }
    if (!m_selectedTimeData) {
        ViewProgress::showMessage(view(), KRLocalizedString(QStringLiteral("请设置生效时长")));
        return;
    }
    if (m_selectionType == InterestPoints) {
        const InterestPointList missing = pointsWithoutServerId();
        if (!missing.isEmpty()) {
            uploadInterestPointData(missing);
            return;
        }
    }
    confirmPoints();
}

// Reached straight from the button or after the last upload. The choice may have changed while
// uploads ran, so the validity and the server ids are checked again before items are built.
void SettingIssuingPointViewController::confirmPoints()
{
    if (!m_selectedTimeData)
        return;
    if (m_selectionType == InterestPoints) {
        const InterestPointList missing = pointsWithoutServerId();
        if (!missing.isEmpty()) {
            uploadInterestPointData(missing);
            return;
        }
    }
    // Loading is left running when a block takes the items, so its receiver has to stop it.
    // Without a block it is stopped below.
    ViewControllerProgress::startLoading(this);
    // The validity runs from the moment of building.
    const QDateTime now = platform::Clock::now();
    QList<TeamLeaderCommandData> items;
    if (m_selectionType == InterestPoints) {
        // The moment is read once and passed for the whole list, so points published together
        // count their validity from the same start.
        items = LeaderOrderLogic::interestPointItems(m_interestPointDatas, m_selectedTimeData->time, now);
    } else if (m_selectionType == Position) {
        items.append(LeaderOrderLogic::coordinatePointItem(m_pointCoordinate.latitude, m_pointCoordinate.longitude,
                                                           m_nameCellData->detailText, m_selectedTimeData->time, now,
                                                           m_publishedItems));
    }
    if (m_confirmBlock) {
        // The block is called through a local copy, so the running function survives even if the
        // receiver replaces m_confirmBlock or destroys the screen.
        const ConfirmBlock block = m_confirmBlock;
        block(this, items);
    } else {
        ViewControllerProgress::stopLoading(this);
    }
}

void SettingIssuingPointViewController::uploadInterestPointData(const InterestPointList &points)
{
    if (points.isEmpty())
        return;
    ViewControllerProgress::startLoading(this);
    uploader().uploadPoints(points);
}

// Matches the reported point to the chosen ones by interestPointID and copies its server id, so it
// works even if the uploader passes a different object. With two points missing an id, the first
// report leaves one missing and nothing more happens; the second leaves none and confirmPoints()
// runs. Reports for points outside the choice do not trigger publishing.
void SettingIssuingPointViewController::didUploadPoint(InterestPointUploader &, const InterestPointDataPtr &point)
{
    if (!point)
        return;
    bool ours = false;
    for (const InterestPointDataPtr &chosen : std::as_const(m_interestPointDatas)) {
        if (chosen && chosen->interestPointID() == point->interestPointID()) {
            chosen->setUpLoadId(point->upLoadId());
            ours = true;
        }
    }
    if (ours && m_selectionType == InterestPoints && pointsWithoutServerId().isEmpty())
        confirmPoints();
}

void SettingIssuingPointViewController::interestPointUploadingFailed(InterestPointUploader &, const InterestPointDataPtr &,
                                                                     const std::optional<KRError> &)
{
    QPointer<SettingIssuingPointViewController> self(this);
    // The overlay and the message are interface work, so they are sent to the main thread, and the
    // screen is checked there because it may be gone by then. Nothing is published. Points that
    // did upload keep their server id, so the next confirmation sends just the rest.
    platform::Dispatch::runOnMain([self] {
        if (!self)
            return;
        ViewControllerProgress::stopLoading(self);
        ViewProgress::showMessage(self->view(), KRLocalizedString(QStringLiteral("兴趣点备份失败")));
    });
}

// ---- table

int SettingIssuingPointViewController::numberOfRowsInSection(platform::TableView *, int)
{
    return int(m_cellDatas.size());
}

platform::TableViewCell *SettingIssuingPointViewController::cellForRowAtIndexPath(platform::TableView *tableView,
                                                                                  const platform::IndexPath &indexPath)
{
    // value() yields a null row for an index out of range, which gets a blank cell instead of a
    // crash.
    const AKTableViewCellDataPtr row = m_cellDatas.value(indexPath.row);
    return row ? row->cellForDataInTableView(tableView) : new platform::TableViewCell;
}

double SettingIssuingPointViewController::heightForRowAtIndexPath(platform::TableView *, const platform::IndexPath &)
{
    return kPointIssuingRowHeight;
}

double SettingIssuingPointViewController::heightForFooterInSection(platform::TableView *, int)
{
    return kPointIssuingFooterHeight;
}

QWidget *SettingIssuingPointViewController::viewForFooterInSection(platform::TableView *tableView, int)
{
    return makeIssuingFooterNote(KRLocalizedString(QStringLiteral("生效时长耗尽后，发布的点将自动从地图上消失")), tableView->width());
}

void SettingIssuingPointViewController::didSelectRowAtIndexPath(platform::TableView *tableView,
                                                                const platform::IndexPath &indexPath)
{
    tableView->deselectRowAtIndexPath(indexPath, true);
    const AKTableViewCellDataPtr row = m_cellDatas.value(indexPath.row);
    // The row carries its own action from setupData(), so the tap stays right whether or not the
    // name row is present: row 1 is the name for a position and the validity for interest points.
    if (row && row->selectedBlock)
        row->selectedBlock(tableView, indexPath);
}
