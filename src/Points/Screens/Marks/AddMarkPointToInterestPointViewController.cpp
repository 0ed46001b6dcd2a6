/*
 * Lists the marks of one track with check boxes and saves the chosen ones as interest points or,
 * when the constructor allowed it, deletes them from the track. The selection is held twice:
 * m_theDic stores "y" or "n" under the row number, and m_selectArray holds the marks themselves,
 * which saving and deleting work on. Every change updates both and then calls reloadSelectedState,
 * which derives the titles and button states. Deleting goes through a check of the track's state
 * and a confirmation before anything is removed, and other screens learn of it by a notification.
 */
#include "Points/Screens/Marks/AddMarkPointToInterestPointViewController.h"

#include "Controls/Overlays/ViewProgress.h"
#include "Controls/Screens/NavigationBarConfit.h"
#include "Controls/Style/KitFonts.h"
#include "Controls/Style/Palette.h"
#include "Navigation/Services/Engine/NavigationManager.h"
#include "Platform/Foundation/Localization.h"
#include "Platform/Foundation/NotificationCenter.h"
#include "Points/Services/Marks/MarkPointNotes.h"
#include "Platform/UI/AlertController.h"
#include "Platform/UI/BarItems.h"
#include "Platform/UI/ImageView.h"
#include "Platform/UI/NavigationController.h"
#include "Platform/UI/ViewUtilities.h"
#include "Points/Services/Model/InterestPointData.h"
#include "Points/Services/Store/KDInterestedPointManager.h"
#include "Tracks/Services/FileFormats/MarkAttachment.h"
#include "Controls/Icons/Icons.h"
#include "Tracks/Services/Recording/TrackRecordingManager.h"
#include "Tracks/Services/Store/TrackDataManager.h"

#include <QImageReader>
#include <QLabel>
#include <QPushButton>

namespace {

using platform::keytext::text;

const QString kCellId = QStringLiteral("Cell");
constexpr int kNameTag = 200;
constexpr int kCheckTag = 100;

// Picks the row picture from the type of the mark's attachment. A mark without one, or with a type
// not handled here, gets the text note icon, and a photo that is missing locally or cannot be read
// gets the photo icon.
QImage iconFor(const TrackPointData &mark)
{
    const std::optional<MarkAttachment> file = MarkAttachment::fromFileInfo(mark.fileInfo());
    if (!mark.fileInfo() || !file)
        return Icons::image(IconId::TextNote, 60);
    switch (file->fileType) {
    case 0: {
        const QString path = file->localExistFilePath();
        if (path.isEmpty())
            return Icons::image(IconId::PhotoNote, 60);
        QImageReader reader(path);
        // The reader is asked for a 74 by 74 image, so a row does not hold on to a full-size photo
        // just to show it at 40 points.
        reader.setScaledSize(QSize(74, 74));
        const QImage photo = reader.read();
        return photo.isNull() ? Icons::image(IconId::PhotoNote, 60) : photo;
    }
    case 1:
        return Icons::image(IconId::Sound, 40);
    case 2:
        return Icons::image(IconId::VideoCamera, 40);
    default:
        return Icons::image(IconId::TextNote, 60);
    }
}

} // namespace

AddMarkPointToInterestPointViewController::AddMarkPointToInterestPointViewController(bool allowDelete, QObject *parent)
    : KorvaViewController(parent), m_allowDelete(allowDelete)
{
}

AddMarkPointToInterestPointViewController::~AddMarkPointToInterestPointViewController()
{
    // The table belongs to the view and may still exist once this object is being torn down.
    // Clearing both pointers keeps it from calling back into a destroyed controller.
    if (m_tableView) {
        m_tableView->setDataSource(nullptr);
        m_tableView->setTableDelegate(nullptr);
    }
}

// Takes the list of marks from the track; null data gives an empty list. Call it before the view
// loads, because the table and the empty label are filled from m_array there and are not refreshed
// here.
void AddMarkPointToInterestPointViewController::setTrackData(const KorvaTrackDataPtr &data)
{
    m_trackData = data;
    m_array = data ? data->placeMarks() : TrackPointDataList();
}

// A mark's own name wins. An unnamed mark is called after its position in the track, found by
// pointNum and counted from zero: the third mark becomes "标注点2". If no mark matches, the index
// stays 0.
QString AddMarkPointToInterestPointViewController::getPointNameWithPoint(const TrackPointData &mark, const KorvaTrackData &track)
{
    if (!mark.name().isEmpty())
        return mark.name();
    const TrackPointDataList marks = track.placeMarks();
    qint64 index = 0;
    for (qint64 i = 0; i < marks.size(); ++i) {
        if (marks.at(i) && marks.at(i)->pointNum() == mark.pointNum()) {
            index = i;
            break;
        }
    }
    // The text carries a printf-style placeholder that QString does not format, so it is replaced
    // as plain text. The other counted messages here do the same.
    return text("标注点%zd").replace(QStringLiteral("%zd"), QString::number(index));
}

void AddMarkPointToInterestPointViewController::viewDidLoad()
{
    KorvaViewController::viewDidLoad();
    platform::setBackgroundColor(view(), Palette::color(PaletteRole::Background));
    navigationItem()->setRightBarButtonItem(new platform::BarButtonItem(
        text("全选"), platform::BarButtonItem::Style::Plain, [this](platform::BarButtonItem *) { selectAllPoint(); }, this));
    m_tableView = new platform::TableView(platform::TableView::Style::Plain, view());
    m_tableView->setDataSource(this);
    m_tableView->setTableDelegate(this);
    m_emptyLabel = new QLabel(view());
    m_emptyLabel->setAlignment(Qt::AlignCenter);
    m_emptyLabel->setStyleSheet(QStringLiteral("font-size: %1; color: %2; background: transparent;").arg(KitStyle::cssFontSize(FontRole::Headline)).arg(Palette::css(PaletteRole::SecondaryTextDark)));
    m_emptyLabel->setText(text("没有可选择的标注点"));
    // The label covers the same area as the table and is only shown when there is nothing to list.
    m_emptyLabel->setVisible(m_array.isEmpty());

    m_doneButton = new QPushButton(view());
    connect(m_doneButton, &QPushButton::clicked, this, [this] { confirmToSaveTheMarkPointsAsInterestPoint(); });
    if (m_allowDelete) {
        m_doneButton->setText(text("存为兴趣点"));
        // The first arg call fills the lowest placeholder, %1, with the font size wherever it
        // stands in the text. The second call then fills %2 and %3 with the normal and the
        // disabled colour.
        m_doneButton->setStyleSheet(QStringLiteral("QPushButton { background: white; color: %2; font-size: %1; "
                                                   "text-align: left; padding-left: 15px; border: none; }"
                                                   "QPushButton:disabled { color: %3; }").arg(KitStyle::cssFontSize(FontRole::Body)).arg(Palette::css(PaletteRole::SecondaryTextDark), Palette::css(PaletteRole::DisabledText)));
        m_deletePointButton = new QPushButton(text("删除"), view());
        m_deletePointButton->setStyleSheet(QStringLiteral("QPushButton { background: white; color: %1; border: none; }"
                                                          "QPushButton:disabled { color: %2; }").arg(Palette::css(PaletteRole::SecondaryTextDark), Palette::css(PaletteRole::DisabledText)));
        connect(m_deletePointButton, &QPushButton::clicked, this, [this] { deleteSelectedPoints(); });
    } else {
        // This variant gets no style here: its background depends on the selection, so
        // reloadSelectedState sets it.
        m_doneButton->setText(text("确定"));
    }
    // Comes after the buttons are made, since it skips those that do not exist yet. With nothing
    // selected they start disabled.
    reloadSelectedState();
    m_tableView->reloadData();
    viewDidLayoutSubviews();
}

void AddMarkPointToInterestPointViewController::viewDidLayoutSubviews()
{
    // Layout can be asked for before viewDidLoad has created the table and the other widgets.
    if (!m_tableView)
        return;
    const QRect area = NavigationBarConfit::contentRect(this);
    m_tableView->setGeometry(area.adjusted(0, 0, 0, -kBarHeight));
    m_emptyLabel->setGeometry(m_tableView->geometry());
    // QRect's bottom() and right() are the last pixel inside, one less than the edge, hence the +
    // 1. In an area 375 wide starting at 0, the delete button begins at 374 + 1 - 100 = 275,
    // exactly where the save button ends.
    const int barY = area.bottom() + 1 - kBarHeight;
    if (m_deletePointButton) {
        m_doneButton->setGeometry(area.x(), barY, area.width() - 100, kBarHeight);
        m_deletePointButton->setGeometry(area.right() + 1 - 100, barY, 100, kBarHeight);
    } else {
        m_doneButton->setGeometry(area.x(), barY, area.width(), kBarHeight);
    }
}

QString AddMarkPointToInterestPointViewController::rightButtonTitle()
{
    platform::BarButtonItem *item = navigationItem()->rightBarButtonItem();
    return item ? item->title() : QString();
}

// Brings the titles and buttons in line with m_selectArray, so it has to run after every change of
// the selection or of m_array.
void AddMarkPointToInterestPointViewController::reloadSelectedState()
{
    const bool some = !m_selectArray.isEmpty();
    if (platform::BarButtonItem *item = navigationItem()->rightBarButtonItem())
        item->setTitle(m_selectArray.size() < m_array.size() ? text("全选") : text("取消"));
    setTitle(some ? text("已选择%lu个标注点").replace(QStringLiteral("%lu"), QString::number(m_selectArray.size()))
                  : text("选择标注点"));
    if (m_doneButton)
        m_doneButton->setEnabled(some);
    if (m_deletePointButton)
        m_deletePointButton->setEnabled(some);
    // The style sheet has no rule for the disabled state, so the colour is set again on each
    // change: the bar colour with a selection, the divider colour without.
    if (m_doneButton && !m_allowDelete)
        m_doneButton->setStyleSheet(QStringLiteral("QPushButton { background: %2; color: white; border: none; font-size: %1; }")
                                        .arg(KitStyle::cssFontSize(FontRole::Title))
                                        .arg(some ? QStringLiteral("%1").arg(Palette::css(PaletteRole::NavigationBar)) : QStringLiteral("%1").arg(Palette::css(PaletteRole::Divider))));
}

int AddMarkPointToInterestPointViewController::numberOfRowsInSection(platform::TableView *, int)
{
    return int(m_array.size());
}

platform::TableViewCell *AddMarkPointToInterestPointViewController::cellForRowAtIndexPath(platform::TableView *tableView,
                                                                                          const platform::IndexPath &indexPath)
{
    platform::TableViewCell *cell = tableView->dequeueReusableCellWithIdentifier(kCellId);
    // The labels are created once per cell and found again by object name. A reused cell still
    // shows its former row, so everything that depends on the row is set below on every call.
    if (!cell) {
        cell = new platform::TableViewCell(platform::TableViewCell::Style::Default, kCellId);
        cell->setSelectionStyle(platform::TableViewCell::SelectionStyle::None);
        auto *name = new QLabel(cell->contentView());
        name->setProperty("tag", kNameTag);
        name->setObjectName(QStringLiteral("markName"));
        name->setWordWrap(true);
        name->setStyleSheet(QStringLiteral("font-size: %1; background: transparent;").arg(KitStyle::cssFontSize(FontRole::Text)));
        auto *check = new QLabel(cell->contentView());
        check->setObjectName(QStringLiteral("markCheck"));
        check->setProperty("tag", kCheckTag);
    }
    const int width = tableView->width();
    // value() gives null for a row outside the list, and such a row is drawn with no icon and no
    // name.
    const TrackPointDataPtr mark = m_array.value(indexPath.row);
    const QImage icon = mark ? iconFor(*mark) : QImage();
    cell->imageView()->setImage(icon.isNull() ? icon : icon.scaled(40, 40, Qt::KeepAspectRatio, Qt::SmoothTransformation));
    auto *name = cell->contentView()->findChild<QLabel *>(QStringLiteral("markName"));
    auto *check = cell->contentView()->findChild<QLabel *>(QStringLiteral("markCheck"));
    // The name starts at 80 and is width - 115 wide, so it ends at width - 35, where the check box
    // begins. At a width of 375 both meet at 340.
    name->setGeometry(80, 0, width - 115, kRowHeight);
    name->setText(mark && m_trackData ? getPointNameWithPoint(*mark, *m_trackData) : QString());
    check->setGeometry(width - 35, 9, 22, 22);
    const QImage box = Icons::image(isSelected(indexPath.row) ? IconId::CheckOn : IconId::CheckOff, 22);
    check->setPixmap(QPixmap::fromImage(box).scaled(22, 22, Qt::KeepAspectRatio, Qt::SmoothTransformation));
    return cell;
}

void AddMarkPointToInterestPointViewController::didSelectRowAtIndexPath(platform::TableView *tableView,
                                                                        const platform::IndexPath &indexPath)
{
    // The check box shows the choice, so the table's own selection is dropped at once and the same
    // row can be tapped again.
    tableView->deselectRowAtIndexPath(indexPath, false);
    toggleRow(indexPath.row);
}

void AddMarkPointToInterestPointViewController::toggleRow(int row)
{
    // A row outside the list is ignored, so the at() calls below stay within bounds.
    if (row < 0 || row >= m_array.size())
        return;
    const QString key = QString::number(row);
    if (isSelected(row)) {
        m_theDic.insert(key, QStringLiteral("n"));
        m_selectArray.removeAll(m_array.at(row));
    } else {
        m_theDic.insert(key, QStringLiteral("y"));
        m_selectArray.append(m_array.at(row));
    }
    // Only the tapped row is drawn again; the list has a single section, 0.
    if (m_tableView)
        m_tableView->reloadRowsAtIndexPaths({{0, row}});
    reloadSelectedState();
}

// Selects everything while at least one mark is unselected, otherwise clears the selection.
void AddMarkPointToInterestPointViewController::selectAllPoint()
{
    const bool selectAll = m_selectArray.size() < m_array.size();
    for (int row = 0; row < m_array.size(); ++row) {
        const QString key = QString::number(row);
        // Rows already selected are skipped, so no mark enters m_selectArray twice. With rows 0
        // and 3 of 5 selected, rows 1, 2 and 4 are appended after them.
        if (selectAll && !isSelected(row)) {
            m_theDic.insert(key, QStringLiteral("y"));
            m_selectArray.append(m_array.at(row));
        } else if (!selectAll && m_theDic.value(key) != QLatin1String("n")) {
            m_theDic.insert(key, QStringLiteral("n"));
            m_selectArray.removeAll(m_array.at(row));
        }
    }
    reloadSelectedState();
    if (m_tableView)
        m_tableView->reloadData();
}

void AddMarkPointToInterestPointViewController::confirmToSaveTheMarkPointsAsInterestPoint()
{
    // The button is disabled without a selection, but the method can also be called directly.
    if (m_selectArray.isEmpty()) {
        ViewProgress::showMessage(view(), text("请选择标注点"));
        return;
    }
    // Null marks are skipped, so the number reported at the end is that of the points handed to
    // the store, not of the selection.
    InterestPointList points;
    for (const TrackPointDataPtr &mark : m_selectArray)
        if (mark)
            points.append(InterestPointData::initWithTrackPoint(*mark, m_trackData.get()));
    const auto store = KDInterestedPointManager::manager();
    // On failure the screen stays open with its selection, and the user can try again.
    if (!store || !store->addInterestPoints(points)) {
        ViewProgress::showMessage(view(), text("保存失败"));
        return;
    }
    platform::NavigationController *navigation = navigationController();
    if (!navigation)
        return;
    // This view leaves the screen with the pop, so the success message is attached to the
    // navigation controller's view, which stays.
    navigation->popViewController(true);
    ViewProgress::showMessageWithStatus(navigation->view(),
                                        text("已保存%d个兴趣点").replace(QStringLiteral("%d"), QString::number(points.size())), MessageStatus::Success);
}

// Checks whether the marks may be deleted and asks the user; deleteSelectedPointsNow does the work
// after the confirmation. A track that is loaded on the map or being navigated is refused with a
// message that says what to cancel first.
void AddMarkPointToInterestPointViewController::deleteSelectedPoints()
{
    if (!m_allowDelete || m_selectArray.isEmpty() || !m_trackData)
        return;
    const KorvaTrackInfoPtr info = m_trackData->trackInfo();
    if (info->mapState() == TrackMapState::Shown) {
        ViewProgress::showMessage(view(), text("此轨迹已经加载地图，取消加载才能进行其他操作"));
        return;
    }
    if (isNavigating(*info)) {
        ViewProgress::showMessage(view(), text("请先取消轨迹导航再进行其他操作"));
        return;
    }
    auto *alert = new platform::AlertController(
        text("确定要删除这%lu个标注点吗？").replace(QStringLiteral("%lu"), QString::number(m_selectArray.size())), QString(),
        platform::AlertController::Style::Alert);
    alert->addAction({text("取消"), platform::AlertAction::Style::Cancel, nullptr});
    // The alert's action may run after this controller is gone. The guarded pointer turns null
    // then, and the action does nothing.
    QPointer<AddMarkPointToInterestPointViewController> self(this);
    alert->addAction({text("确定"), platform::AlertAction::Style::Default, [self](const platform::AlertAction &) {
                          if (self)
                              self->deleteSelectedPointsNow();
                      }});
    presentViewController(alert, true);
}

void AddMarkPointToInterestPointViewController::deleteSelectedPointsNow()
{
    if (!m_trackData)
        return;
    const KorvaTrackInfoPtr info = m_trackData->trackInfo();
    // Only the marks the store let go leave the list; the others stay and the user is told.
    TrackPointDataList deleted;
    // Marks of a track still being recorded are removed through the recording manager. The store
    // pointer stays null for it, which also skips the saving of the backup status below.
    const std::shared_ptr<TrackDataManager> store = info->isRecording() ? nullptr : TrackDataManager::manager();
    for (const TrackPointDataPtr &mark : std::as_const(m_selectArray)) {
        // The && binds tighter than the conditional, so the last branch reads as "there is a store
        // and it deleted the mark". With no store each mark counts as refused.
        const bool gone = info->isRecording() ? TrackRecordingManager::sharedManager().deletePlaceMark(mark)
                                              : store && store->deletePlaceMark(mark, info);
        if (gone)
            deleted.append(mark);
    }
    if (store && !deleted.isEmpty()) {
        // The marks are gone either way; a refused status only leaves the backup unaware of it.
        info->setTrackBackUpMarkStatus(0);
        std::ignore = store->saveTrackRecord(info);
    }
    // The track data is updated before the note is posted, so listeners that read it no longer
    // find the deleted marks.
    m_trackData->removePlaceMarks(deleted);
    // The note carries an empty store ID for a track still being recorded.
    const PlaceMarksDeletedNote note{deleted, info->isRecording() ? QString() : info->storeID()};
    // Some marks were refused. If 2 of 5 were deleted, the note names those 2 and the screen stays
    // open with the error; if none were, no note is sent.
    if (deleted.size() != m_selectArray.size()) {
        if (!deleted.isEmpty())
            platform::NotificationCenter::defaultCenter().post(note);
        // The list shows what is stored: the refused marks, none of them selected.
        m_array = m_trackData->placeMarks();
        // The keys are row numbers, and rows move up when marks leave the list. Old entries would
        // tick the wrong marks.
        m_theDic.clear();
        m_selectArray.clear();
        reloadSelectedState();
        if (m_tableView)
            m_tableView->reloadData();
        ViewControllerProgress::showMessageWithStatus(this, text("删除失败"), MessageStatus::Error);
        return;
    }
    platform::NotificationCenter::defaultCenter().post(note);
    // Pops only while this screen is on top; otherwise the call would remove whichever screen lies
    // above it.
    if (navigationController() && navigationController()->topViewController() == this)
        navigationController()->popViewController(true);
}
