// The form of the interest point editor: its rows, the text editors, type and position,
// saving and leaving. The attachment area has a file of its own.

#include "Points/Screens/Editor/PoiEditorViewController.h"

#include "Controls/Alerts/QXAlertView.h"
#include "Controls/Navigation/AKBarButtonItem.h"
#include "Controls/Overlays/ViewProgress.h"
#include "Controls/Screens/NavigationBarConfit.h"
#include "Controls/Style/Palette.h"
#include "Core/Setting/SettingManager.h"
#include "Map/Services/Data/KRMapViewData.h"
#include "Platform/Foundation/Clock.h"
#include "Platform/Foundation/Localization.h"
#include "Platform/UI/BarItems.h"
#include "Platform/UI/NavigationController.h"
#include "Points/Services/Attachments/AttachmentDeletionSender.h"
#include "Points/Services/Backup/AutoUploadInterestPoint.h"
#include "Points/Services/Store/KDInterestedPointManager.h"
#include "Points/Screens/Types/PointTypeSelectViewController.h"
#include "Profile/Services/Experience/ExperiInfo.h"
#include "Profile/Services/Experience/ExperienceAward.h"
#include "Navigation/NavigationRoutes.h"

#include <QCoreApplication>
#include <QFile>

#include <tuple>

namespace {

using platform::keytext::text;

// Both constants are 1 but go into different parameters of cellDataWithTitle, style first and
// accessory second; the switch row passes 0 for both.
constexpr int kValueStyle = 1;
constexpr int kDisclosure = 1;

} // namespace

PoiEditorViewController::PoiEditorViewController(QObject *parent) : KorvaViewController(parent)
{
    setTitle(text("编辑兴趣点"));
}

// The view may never have been loaded, in which case the observer token is still 0 and the table
// pointer null. A table that does exist is detached, because it could otherwise call back into a
// controller that is being destroyed.
PoiEditorViewController::~PoiEditorViewController()
{
    platform::NotificationCenter::defaultCenter().removeObserver(m_typeObserver);
    if (m_tableView) {
        m_tableView->setDataSource(nullptr);
        m_tableView->setTableDelegate(nullptr);
    }
}

// ---- position text

QString PoiEditorViewController::stringFormCoordina(double degrees)
{
    // The sign is dropped here; positionText expresses it as a hemisphere letter instead.
    const double a = qAbs(degrees);
    // Each part is cut off, not rounded, so minutes and seconds stay below 60 and nothing has to
    // be carried. For 5.125 the degrees are 5, the rest gives 7.5 minutes, so 7, and the half
    // minute left gives 30 seconds: 5°07'30".
    const qint64 d = qint64(a);
    const qint64 m = qint64((a - d) * 60);
    const qint64 s = qint64(((a - d) * 60 - m) * 60);
    return QStringLiteral("%1°%2'%3\"").arg(d).arg(m, 2, 10, QLatin1Char('0')).arg(s, 2, 10, QLatin1Char('0'));
}

// Zero counts as north and as east. For example -33.5 and 151.25 give 33°30'00"S,151°15'00"E.
QString PoiEditorViewController::positionText(double latitude, double longitude)
{
    return QStringLiteral("%1%2,%3%4")
        .arg(stringFormCoordina(latitude), latitude >= 0 ? QStringLiteral("N") : QStringLiteral("S"),
             stringFormCoordina(longitude), longitude >= 0 ? QStringLiteral("E") : QStringLiteral("W"));
}

// ---- building

void PoiEditorViewController::viewDidLoad()
{
    KorvaViewController::viewDidLoad();
    // Taken before the form can change anything, so discardRefusedEdit has a state to go back to.
    // It means that setPointData and setIsEdit must be called before the view loads; for a new
    // point no copy is kept.
    if (m_isEdit && m_pointData)
        m_lastStored = m_pointData->copy();
    navigationItem()->setRightBarButtonItem(new platform::BarButtonItem(
        text("确定"), platform::BarButtonItem::Style::Plain, [this](platform::BarButtonItem *) { saveData(); }, navigationItem()));
    // A navigation controller that was itself presented may hold this screen as its root, with
    // nothing beneath to go back to, so it gets a back button of its own. That button runs
    // leave(), the same path navigationControllerShouldPopBack takes.
    platform::NavigationController *navigation = navigationController();
    if (navigation && navigation->presentingViewController())
        navigationItem()->setLeftBarButtonItem(AKBarButtonItem::backButtonItemWithTarget(this, [this] { leave(); }));
    m_tableView = new platform::TableView(platform::TableView::Style::Plain, view());
    m_tableView->setBackgroundColor(Palette::color(PaletteRole::Background));
    m_tableView->setDataSource(this);
    m_tableView->setTableDelegate(this);
    buildCellData();
    reloadScrollerAndScrollToEnd(true);
    // The type screen opened by openRow is given no callback; its choice comes back as this
    // notification. The block holds a guarded pointer, so a note that arrives after the editor is
    // gone does nothing.
    QPointer<PoiEditorViewController> self(this);
    m_typeObserver = platform::NotificationCenter::defaultCenter().observe<HasSelectTypeNote>(
        this, [self](const HasSelectTypeNote &note) {
            if (self)
                self->typeSelected(note.pointType);
        });
    // Layout before the table exists returns at once, so it is run here by hand to give the new
    // table its frame.
    viewDidLayoutSubviews();
}

void PoiEditorViewController::viewDidLayoutSubviews()
{
    if (!m_tableView)
        return;
    m_tableView->setGeometry(NavigationBarConfit::contentRect(this));
    // The footer is built for one particular width, so it is rebuilt when the view's width
    // differs. Testing the width avoids a rebuild at each layout pass, and false leaves the scroll
    // position from being moved to the end.
    if (m_footer && m_footer->width() != view()->width())
        reloadScrollerAndScrollToEnd(false);
}

// The order of sections and rows here is a contract: openRow, heightForRowAtIndexPath and
// typeSelected address rows by fixed numbers, such as section 1, row 0 for the type. Moving or
// inserting a row means changing those as well.
void PoiEditorViewController::buildCellData()
{
    auto row = [this](const QString &title, std::function<QString(const InterestPointData &)> value) {
        auto data = AKTableViewCellData::cellDataWithTitle(title, QString(), kValueStyle, kDisclosure);
        QPointer<PoiEditorViewController> self(this);
        // The text is read from the point whenever this block runs, not when the row is built.
        // That is why the answer methods only change the point and reload the row, without
        // touching the cell data.
        data->configBlock = [self, value](AKTableViewCellData &cell) {
            if (self && self->m_pointData)
                cell.detailText = value(*self->m_pointData);
        };
        return data;
    };
    auto loadOnMap = AKTableViewCellData::cellDataWithTitle<AKSwitchCellData>(text("加载到地图"), QString(), 0, 0);
    // This row is worked by its switch alone; openRow has no branch for section 3, so a tap beside
    // the switch opens nothing.
    loadOnMap->selectionStyle = 0;
    QPointer<PoiEditorViewController> self(this);
    loadOnMap->configBlock = [self](AKTableViewCellData &cell) {
        if (self && self->m_pointData)
            static_cast<AKSwitchCellData &>(cell).on = self->m_pointData->showType() == 1;
    };
    loadOnMap->valueChangedBlock = [self](AKSwitchCellData &cell) {
        if (!self || !self->m_pointData)
            return;
        // The point takes the value at once in both modes, but only an existing point is also
        // stored now; a new one waits for saveData.
        self->m_pointData->setShowType(cell.isOn() ? 1 : 0);
        self->saveEdit();
    };
    m_cellDataArray = {
        {row(text("名称"), [](const InterestPointData &p) { return p.name(); }),
         row(text("描述"), [](const InterestPointData &p) { return p.descriptionStr(); })},
        {row(text("类型"), [](const InterestPointData &p) { return p.typeName(); })},
        {row(text("位置"), [](const InterestPointData &p) { return positionText(p.latitude(), p.longitude()); }),
         row(text("地址"), [](const InterestPointData &p) { return p.locationInfo(); }),
         row(text("电话"), [](const InterestPointData &p) { return p.phoneNum(); })},
        {loadOnMap},
    };
}

AKTableViewCellDataPtr PoiEditorViewController::cellDataAt(const platform::IndexPath &indexPath) const
{
    // An unknown section gives null here, and an unknown row gives null through value() below, so
    // callers test the result instead of the index path.
    if (indexPath.section < 0 || indexPath.section >= m_cellDataArray.size())
        return nullptr;
    return m_cellDataArray.at(indexPath.section).value(indexPath.row);
}

// ---- table

int PoiEditorViewController::numberOfSectionsInTableView(platform::TableView *)
{
    return int(m_cellDataArray.size());
}

int PoiEditorViewController::numberOfRowsInSection(platform::TableView *, int section)
{
    // value() yields an empty list for a section out of range, which makes the count 0.
    return int(m_cellDataArray.value(section).size());
}

platform::TableViewCell *PoiEditorViewController::cellForRowAtIndexPath(platform::TableView *tableView,
                                                                         const platform::IndexPath &indexPath)
{
    const AKTableViewCellDataPtr data = cellDataAt(indexPath);
    return data ? data->cellForDataInTableView(tableView) : new platform::TableViewCell;
}

double PoiEditorViewController::heightForRowAtIndexPath(platform::TableView *, const platform::IndexPath &indexPath)
{
    const AKTableViewCellDataPtr data = cellDataAt(indexPath);
    if (!data)
        return 44;
    // A height set on the cell data wins; zero or less means it is worked out from the content.
    double height = data->height > 0 ? data->height : AKTableViewCellData::heightForCellData(*data);
    // A long description makes its row taller: 5000 characters add 80 points.
    if (indexPath.section == 0 && indexPath.row == 1 && m_pointData)
        height += double(m_pointData->descriptionStr().size()) * 80 / 5000;
    return height;
}

double PoiEditorViewController::heightForFooterInSection(platform::TableView *, int)
{
    return 15;
}

double PoiEditorViewController::heightForHeaderInSection(platform::TableView *, int)
{
    return 0.01;
}

void PoiEditorViewController::didSelectRowAtIndexPath(platform::TableView *tableView, const platform::IndexPath &indexPath)
{
    // Deselected first, so the row is not left highlighted when the user returns from the screen
    // it opens.
    tableView->deselectRowAtIndexPath(indexPath, true);
    openRow(indexPath);
}

// Chooses the screen by row position. The type and position screens take over the current
// navigation, while the four text rows open an editor in a presented navigation controller of its
// own. A row that fits none of the cases is ignored.
void PoiEditorViewController::openRow(const platform::IndexPath &indexPath)
{
    if (!m_pointData)
        return;
    const AKTableViewCellDataPtr data = cellDataAt(indexPath);
    if (!data)
        return;
    const QString title = data->titleText;
    if (indexPath.section == 1) {
        auto *types = new PointTypeSelectViewController;
        types->setTitle(text("选择类型"));
        types->setPointData(m_pointData);
        pushViewController(types);
        return;
    }
    if (indexPath.section == 2 && indexPath.row == 0) {
        // The full picker: the map under a fixed pin, place search, typed coordinates and
        // the user's own points.
        QPointer<PoiEditorViewController> self(this);
        // The picker starts from the point's present position, and its answer goes through
        // didSelectCoordinate, which also closes the picker.
        const platform::LocationCoordinate2D start{m_pointData->latitude(), m_pointData->longitude()};
        NavigationRoutes::shared().pickPositionAt(this, start, text("选择位置"), text("确定"),
                                           [self](const platform::LocationCoordinate2D &picked) {
                                               if (self)
                                                   self->didSelectCoordinate(picked);
                                           });
        return;
    }
    // Single-line rows are the name (0, 0) and the telephone (2, 2); multi-line rows are the
    // description (0, 1) and the address (2, 1). Each pair differs in its section, so below the
    // section alone tells the two fields apart.
    const bool singleLine = (indexPath.section == 0 && indexPath.row == 0) || (indexPath.section == 2 && indexPath.row == 2);
    const bool multiLine = (indexPath.section == 0 && indexPath.row == 1) || (indexPath.section == 2 && indexPath.row == 1);
    if (singleLine) {
        auto *editor = new SettingTitleViewController;
        editor->setTitle(title);
        // The row title doubles as the key of the field: didSaveWithText compares it with the same
        // localized texts to decide which property to set. A title changed in buildCellData but
        // not there would make the answer be dropped.
        editor->setProperty(title);
        const bool name = indexPath.section == 0;
        editor->setText(name ? m_pointData->name() : m_pointData->phoneNum());
        // A name takes up to 50 characters and must not be empty, the rule saveData checks too; a
        // telephone number takes up to 20 and may be cleared.
        editor->setTextMaxLength(name ? 50 : 20);
        editor->setTextCanEmpty(!name);
        if (!name)
            editor->setKeyboardType(5); // the telephone keypad
        // Travels with the editor and comes back in its answer, so just the edited row needs a
        // reload.
        editor->setIndexPath(indexPath);
        editor->setDelegate(this);
        presentViewController(NavigationBarConfit::initWithRootViewController(editor, true), true);
    } else if (multiLine) {
        auto *editor = new SettingTextViewController;
        editor->setTitle(title);
        editor->setProperty(title);
        const bool description = indexPath.section == 0;
        editor->setText(description ? m_pointData->descriptionStr() : m_pointData->locationInfo());
        // The description may hold 5000 characters, the length at which heightForRowAtIndexPath
        // adds its 80 points; the address is held to 50.
        editor->setMaxCount(description ? 5000 : 50);
        editor->setCanEmpty(true);
        editor->setIndexPath(indexPath);
        editor->setDelegate(this);
        presentViewController(NavigationBarConfit::initWithRootViewController(editor, true), true);
    }
}

// ---- answers of the editors

void PoiEditorViewController::didSaveWithText(SettingTitleViewController *screen, const QString &value,
                                              const std::optional<platform::IndexPath> &indexPath)
{
    if (!m_pointData)
        return;
    // An editor with any other property leaves the point untouched and triggers no save.
    const QString property = screen->property();
    if (property == text("名称"))
        m_pointData->setName(value);
    else if (property == text("电话"))
        m_pointData->setPhoneNum(value);
    else
        return;
    // The row is redrawn before the save, so the new text is on screen even when the store refuses
    // it.
    if (indexPath && m_tableView)
        m_tableView->reloadRowsAtIndexPaths({*indexPath});
    saveEdit();
}

void PoiEditorViewController::didSaveWithText(SettingTextViewController *screen, const QString &value,
                                              const std::optional<platform::IndexPath> &indexPath)
{
    // Same course as the overload above, for the two multi-line fields; the type of the editor
    // screen selects the overload.
    if (!m_pointData)
        return;
    const QString property = screen->property();
    if (property == text("描述"))
        m_pointData->setDescriptionStr(value);
    else if (property == text("地址"))
        m_pointData->setLocationInfo(value);
    else
        return;
    if (indexPath && m_tableView)
        m_tableView->reloadRowsAtIndexPaths({*indexPath});
    saveEdit();
}

void PoiEditorViewController::didSelectCoordinate(const platform::LocationCoordinate2D &coordinate)
{
    if (!m_pointData)
        return;
    // Changes the coordinates alone, so an address typed earlier is kept even if it describes the
    // old place.
    m_pointData->setCoordinate(coordinate.latitude, coordinate.longitude);
    if (m_tableView)
        m_tableView->reloadData();
    saveEdit();
    // Pops down to the editor itself instead of one level, so it does not matter how many screens
    // the picker has stacked above it.
    if (platform::NavigationController *navigation = navigationController())
        navigation->popToViewController(this, true);
}

void PoiEditorViewController::typeSelected(qint64 type)
{
    if (!m_pointData)
        return;
    m_pointData->setPointType(type);
    // The type row, by its fixed place in buildCellData.
    if (m_tableView)
        m_tableView->reloadRowsAtIndexPaths({{1, 0}});
    saveEdit();
}

// ---- saving

bool PoiEditorViewController::savePoint()
{
    if (!m_pointData)
        return false;
    // Remembered because the flag has to be cleared before the write, so that the stored row says
    // it differs from the cloud. If the store refuses, nothing has changed there and the old flag
    // is put back.
    const bool wasSynced = m_pointData->isSynced();
    m_pointData->setIsSynced(false);
    KDInterestedPointManager &store = KDInterestedPointManager::sharedManager();
    bool saved = false;
    // The id decides between update and insert, not m_isEdit: 0 stands for a point the store does
    // not hold yet.
    if (m_pointData->interestPointID() != 0) {
        saved = store.updateInterestPointData(m_pointData);
    } else {
        // A record time that the caller has already set is kept; the present time only fills a
        // missing one.
        if (!m_pointData->recordTime().isValid())
            m_pointData->setRecordTime(platform::Clock::now());
        saved = store.addInterestPoint(m_pointData);
        // A new point earns 3, at most 15 a day; editing one earns nothing.
        if (saved && !m_isEdit)
            ExperienceAward::award(ExperienceType::kNewInterestPoint, 0, 0, ExperienceAward::Cap::Type,
                                   ExperienceAward::upTo(3, 15));
    }
    if (!saved) {
        // The stored point still names the removed files: they stay, here and on the server,
        // until a save is taken.
        m_pointData->setIsSynced(wasSynced);
        ViewProgress::showMessage(view(), text("保存失败"));
        return false;
    }
    // This and discardRefusedEdit are the only places that clear the flag, so while it is set the
    // screen holds changes that the store does not.
    m_editRefused = false;
    // Moves the fallback forward: an edit refused later returns to this save, not to the state in
    // which the editor was opened.
    if (m_isEdit)
        m_lastStored = m_pointData->copy();
    // Files go only now, because until the store took the point its row could still name them. The
    // two zeros leave id and type blank, as only the path was kept.
    for (const QString &path : std::as_const(m_toDeletedFilePathArray))
        KDInterestedPointManager::removeUnnamedFiles({{0, 0, path}});
    m_toDeletedFilePathArray.clear();
    // The application is passed instead of the editor, so the request is not tied to a screen that
    // may close right after the save.
    for (const KorvaFileInfoPtr &file : std::as_const(m_toDeletedServerFiles))
        AttachmentDeletionSender::send(*m_pointData, *file, QCoreApplication::instance());
    m_toDeletedServerFiles.clear();
    interestPointLoadOnMap();
    return true;
}

// For a new point the test stops at m_isEdit, so the answer methods can call this after each
// change without storing a form that is not confirmed yet.
void PoiEditorViewController::saveEdit()
{
    // savePoint tells of a refusal; the edit stays on screen, and the next change or leaving
    // saves it again.
    if (m_isEdit && !savePoint())
        m_editRefused = true;
}

// Called by savePoint after the store has accepted the point, and relies on its null check. A
// hidden point is taken off the map, and a shown one is put there in one of two ways.
void PoiEditorViewController::interestPointLoadOnMap()
{
    if (m_pointData->showType() == 0) {
        KRMapViewData::removeInterestPointFromCommonAnnotationsById(m_pointData->interestPointID());
        return;
    }
    SettingManager &settings = SettingManager::defaultManager();
    // With the whole group of common points switched off, adding one alone would leave the others
    // missing, so the setting is turned on and all are reloaded. With it on, swapping this one
    // point is enough.
    if (!settings.shouldDisplayCommonInterestPoints()) {
        settings.setShouldDisplayCommonInterestPoints(true);
        KRMapViewData::reloadAllCommonAnnotations();
    } else {
        // A point already shown is replaced, so a changed position or name shows.
        KRMapViewData::removeInterestPointFromCommonAnnotationsById(m_pointData->interestPointID());
        KRMapViewData::addInterestPointsToCommonAnnotations({m_pointData});
    }
}

void PoiEditorViewController::showStatus(const QString &message, MessageStatus status)
{
    ViewProgress::showMessageWithStatus(view(), message, status);
}

// Confirms the form in both modes. A new point is stored here for the first time, and a failure
// ends the method with the form still open. An existing point was stored after each change, so it
// is written again only if the last save was refused. Receivers are told in either case, even when
// an edit changed nothing.
void PoiEditorViewController::saveData()
{
    // A missing point gives the same message as an empty name. The check is needed although the
    // name editor refuses empty text, since a new point may never have had its name row opened.
    if (!m_pointData || m_pointData->name().isEmpty()) {
        ViewProgress::showMessage(view(), text("名称不能为空"));
        return;
    }
    if (!m_isEdit) {
        if (!savePoint())
            return;
        showStatus(text("已保存兴趣点"), MessageStatus::Success);
    } else if (m_editRefused && !savePoint()) {
        return; // told by savePoint; nothing is saved to report
    }
    didSaveSuccess();
}

void PoiEditorViewController::didSaveSuccess()
{
    // Point and mode are read before outside code runs, so whatever the delegate does to the
    // editor, the block and the uploader still get the same point. Closing the screen is not done
    // here; it is left to the receivers.
    InterestPointDataPtr point = m_pointData;
    const bool newPoint = !m_isEdit;
    if (m_delegate)
        m_delegate->didSavePoi(this, point);
    if (m_savedBlock)
        m_savedBlock(point);
    // Only a new point is handed to the uploader; an edited one just stays marked as not synced by
    // savePoint.
    if (newPoint)
        AutoUploadInterestPoint::sharedInstance().uploadNewSavePoint(point);
}

void PoiEditorViewController::leave()
{
    if (m_isEdit) {
        // Tries a refused save once more, and success clears the flag. A flag still set afterwards
        // means the changes are not in the store, so the user has to decide.
        saveData();
        if (m_editRefused)
            askToLeaveUnsaved();
        return;
    }
    // A new point is asked about each time, even with an untouched form, because nothing of it is
    // stored. The answer comes later through the block, after this method has returned.
    auto *alert = new QXAlertView(text("提示"), text("兴趣点未保存,确定要退出吗?"), text("取消"), text("确定"));
    QPointer<PoiEditorViewController> self(this);
    alert->setOtherButtonAction([self](AlertView *) {
        if (self)
            self->popOrDismiss();
    });
    alert->show();
}

// Cancelling leaves the edit on screen with its flag set, so the next change or the next attempt
// to leave saves it again.
void PoiEditorViewController::askToLeaveUnsaved()
{
    auto *alert = new QXAlertView(text("提示"), text("修改未能保存,确定要退出吗?"), text("取消"), text("确定"));
    QPointer<PoiEditorViewController> self(this);
    alert->setOtherButtonAction([self](AlertView *) {
        if (!self)
            return;
        // Discarding comes before closing, since closing may destroy the editor that holds the
        // stored copy.
        self->discardRefusedEdit();
        self->popOrDismiss();
    });
    alert->show();
}

// Undoes an edit in a fixed order: list the attachments, restore the point, then remove what is no
// longer named. Say the stored point has photo A and the edit replaced it with B. The list holds
// B, the restore brings A back, and only B is removed.
void PoiEditorViewController::discardRefusedEdit()
{
    if (!m_pointData)
        return;
    // Gathered before the restore, because afterwards the point no longer knows the files the edit
    // added. Attachments that were there all along are listed too, but the stored row names them,
    // so they stay.
    QList<FileReferenceRegistry::File> brought;
    QList<KorvaFileInfoPtr> files = m_pointData->pictures();
    // Voice and video are single and may be null, hence the test in the loop.
    files << m_pointData->voiceFileInfo() << m_pointData->vedioFileInfo();
    for (const KorvaFileInfoPtr &file : std::as_const(files)) {
        if (file)
            brought.append({file->fileID(), file->fileType(), file->filePath()});
    }
    // The screens that share the point show it as stored again.
    if (m_lastStored)
        m_pointData->copyPropertiesFromInstance(*m_lastStored);
    // The restored point names these files again, so the removals waiting for a successful save
    // must be forgotten, on the device and on the server.
    m_toDeletedFilePathArray.clear();
    m_toDeletedServerFiles.clear();
    m_editRefused = false;
    // The stored row still names its own files: only what the edit brought goes.
    KDInterestedPointManager::removeUnnamedFiles(brought);
}

// Pops only when the editor is on top with another screen beneath it. As the sole screen of a
// presented controller, a stack of size 1, it cannot be popped, so the whole controller is
// dismissed. Without a navigation controller nothing happens.
void PoiEditorViewController::popOrDismiss()
{
    platform::NavigationController *navigation = navigationController();
    if (navigation && navigation->viewControllers().size() > 1 && navigation->topViewController() == this)
        navigation->popViewController(true);
    else if (navigation)
        navigation->dismissViewController(true);
}

// Refuses the pop each time, because leave() may still have to ask the user; returning true would
// close the screen before the answer.
bool PoiEditorViewController::navigationControllerShouldPopBack()
{
    leave();
    return false;
}
