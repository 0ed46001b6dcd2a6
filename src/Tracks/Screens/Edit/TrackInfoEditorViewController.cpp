// The track information editor: its rows, the text, type and tag screens, place names by
// reverse geocoding, extra marks, and leaving. Saving has a file of its own.

#include "Tracks/Screens/Edit/TrackInfoEditorViewController.h"

#include "Controls/Alerts/QXAlertView.h"
#include "Controls/Choices/KOEditTableViewController.h"
#include "Controls/Editors/SettingTextViewController.h"
#include "Controls/Editors/SettingTitleViewController.h"
#include "Controls/Navigation/AKBarButtonItem.h"
#include "Controls/Overlays/ViewProgress.h"
#include "Controls/Screens/NavigationBarConfit.h"
#include "Controls/Style/Palette.h"
#include "Core/Files/KorvaFileInfo.h"
#include "Tracks/Services/TrackPhotos/PhotoImportMessage.h"
#include "Navigation/Services/Districts/KRDistrict.h"
#include "Platform/Foundation/Clock.h"
#include "Platform/Foundation/Localization.h"
#include "Platform/UI/BarItems.h"
#include "Platform/UI/NavigationController.h"
#include "Core/Files/LocalFileManager.h"
#include "Tracks/Screens/Detail/TrackTagEditViewController.h"
#include "Tracks/Screens/Edit/TrackAddPlaceMarkHelper.h"
#include "Tracks/Services/FileFormats/MarkAttachment.h"
#include "Controls/Icons/Icons.h"
#include "Tracks/Services/Types/TypeModelsManager.h"

#include <QFile>
#include <QFileInfo>

namespace {

using platform::keytext::text;

// The local date as year-month-day. It stands in as the name of a track that has none and closes
// the names that composedName builds.
QString today()
{
    return platform::Clock::now().toLocalTime().toString(QStringLiteral("yyyy-MM-dd"));
}

constexpr int kValueStyle = 1;
constexpr int kSubtitleStyle = 3;
constexpr int kDisclosure = 1;

} // namespace

TrackInfoEditorViewController::TrackInfoEditorViewController(QObject *parent) : KorvaViewController(parent)
{
    m_markPointsToAdd.reserve(20);
}

// The search and the table were given this editor in viewDidLoad. Taking it back keeps a late
// geocoding answer or a table query from reaching an object being destroyed. Both members are
// empty if viewDidLoad left early for want of a track.
TrackInfoEditorViewController::~TrackInfoEditorViewController()
{
    if (m_geoCodeSearch)
        m_geoCodeSearch->setDelegate(nullptr);
    if (m_tableView) {
        m_tableView->setDataSource(nullptr);
        m_tableView->setTableDelegate(nullptr);
    }
}

// Returns null when there is no track or it has no summary, so callers must check before pushing
// or presenting. The caller's completion is wrapped: finishWithSaved reports a summary, while the
// caller gets back the whole track data it passed in, held by the block until then.
platform::ViewController *TrackInfoEditorViewController::makeEditor(const KorvaTrackDataPtr &data,
                                                                    TrackInfoEditCompletion completion,
                                                                    bool savesStoppedRecording)
{
    if (!data || !data->trackInfo())
        return nullptr;
    auto *editor = new TrackInfoEditorViewController;
    editor->setTrackData(data);
    editor->setSavesStoppedRecording(savesStoppedRecording);
    editor->setCompletionBlock([data, completion](const KorvaTrackInfoPtr &, bool saved) {
        if (completion)
            completion(data, saved);
    });
    return editor;
}

// The working copy behind the rows and edits, made from the track's summary on first use and the
// same object from then on. Null without a track. Edits stay here until saveNewTrack copies the
// changed properties over, so leaving unsaved does not touch the track with them.
KorvaTrackInfoPtr TrackInfoEditorViewController::changedTrackInfo()
{
    if (!m_changedTrackInfo && m_trackData && m_trackData->trackInfo()) {
        m_changedTrackInfo = m_trackData->trackInfo()->copy();
        // The copy carries no store id. Saving does not read one from it: the id comes from the
        // track's own summary or from the recording being continued.
        m_changedTrackInfo->setStoreID(QString());
    }
    return m_changedTrackInfo;
}

// True when this editor is the root of a navigation controller that was itself presented, false
// when it was pushed onto one. The answer decides whether there is a cancel button and whether
// leaving dismisses the controller or pops the screen.
bool TrackInfoEditorViewController::isPresented() const
{
    platform::NavigationController *navigation = navigationController();
    return navigation && navigation->presentingViewController() && !navigation->viewControllers().isEmpty()
        && navigation->viewControllers().first() == this;
}

// ---- building

void TrackInfoEditorViewController::viewDidLoad()
{
    KorvaViewController::viewDidLoad();
    navigationItem()->setRightBarButtonItem(new platform::BarButtonItem(
        text("确定"), platform::BarButtonItem::Style::Plain, [this](platform::BarButtonItem *) { saveTheTrackInfo(); },
        navigationItem()));
    if (isPresented())
        navigationItem()->setLeftBarButtonItem(new platform::BarButtonItem(
            text("取消"), platform::BarButtonItem::Style::Plain, [this](platform::BarButtonItem *) { cancelButtonTapped(); },
            navigationItem()));
    setTitle(m_editingTrack ? text("编辑轨迹") : text("保存轨迹"));
    // Without a track the screen ends at its title and bar buttons, with no search and no table.
    // The checks of m_tableView and m_geoCodeSearch in other methods rely on this being possible.
    if (!m_trackData || !m_trackData->trackInfo())
        return;

    const KorvaTrackInfoPtr &info = m_trackData->trackInfo();
    // A name that is already there counts as entered by hand, so a geocoding answer does not
    // replace it. For a stored track this holds even when the name is empty.
    if (m_editingTrack) {
        m_trackNameEditedManualy = true;
    } else if (!info->trackName().isEmpty()) {
        m_trackNameEditedManualy = true;
    } else {
        // Goes into the track's own summary because the working copy is taken from there. With the
        // date in place the track passes the empty name check on saving, and the flag left false
        // lets composedName improve on it later.
        info->setTrackName(today());
        m_trackNameEditedManualy = false;
    }

    m_geoCodeSearch = std::make_unique<KRGeoCodeSearch>();
    m_geoCodeSearch->setDelegate(this);
    // One place is asked for at a time. With the start missing, the end waits for the start's
    // answer in onGetReverseGeoCodeResult; with just the end missing it is asked for directly.
    // When both names are there, no request is made.
    if (info->startPosName().isEmpty()) {
        if (const auto first = m_trackData->firstPoint())
            resolveCoordinate({first->coordinate().latitude(), first->coordinate().longitude()}, true);
    } else if (info->endPosName().isEmpty()) {
        if (const auto last = m_trackData->lastPoint())
            resolveCoordinate({last->coordinate().latitude(), last->coordinate().longitude()}, false);
    }

    m_tableView = new platform::TableView(platform::TableView::Style::Grouped, view());
    m_tableView->setBackgroundColor(Palette::color(PaletteRole::Background));
    m_tableView->setDataSource(this);
    m_tableView->setTableDelegate(this);
    buildTableViewDataSource();
    m_tableView->reloadData();
    // The table has only now been created, so it gets its frame here instead of waiting for the
    // next layout pass.
    viewDidLayoutSubviews();
}

void TrackInfoEditorViewController::viewDidLayoutSubviews()
{
    if (m_tableView)
        m_tableView->setGeometry(NavigationBarConfit::contentRect(this));
}

// The order is that of the rows in the type picker. editType turns the chosen row back into a type
// through the same list, so row 0 stores 8 and row 1 stores 1.
QList<qint8> TrackInfoEditorViewController::offeredTrackTypes()
{
    return {8, 1, 2, 3, 4, 5, 6, 7};
}

void TrackInfoEditorViewController::buildTableViewDataSource()
{
    // The row blocks are kept by the row data and run later. The QPointer turns null once the
    // editor is destroyed, and the blocks then do nothing.
    QPointer<TrackInfoEditorViewController> self(this);
    auto valueRow = [self](const QString &title, std::function<QString(const KorvaTrackInfo &)> value) {
        auto data = AKTableViewCellData::cellDataWithTitle(title, QString(), kValueStyle, kDisclosure);
        // The detail text is read from the working copy whenever the block runs, not when the row
        // is built. An edit therefore needs a reload of the row, not a new list.
        data->configBlock = [self, value](AKTableViewCellData &cell) {
            if (self && self->changedTrackInfo())
                cell.detailText = value(*self->changedTrackInfo());
        };
        return data;
    };
    auto actionRow = [](const QString &title, const QString &subtitle) {
        return AKTableViewCellData::cellDataWithTitle(title, subtitle, kSubtitleStyle, kDisclosure);
    };

    auto publicRow = AKTableViewCellData::cellDataWithTitle<AKSwitchCellData>(
        text("公开"), text("关闭后轨迹将备份成私有轨迹"), kSubtitleStyle, 0);
    // The row cannot be opened: its switch is the control. It works through valueChangedBlock, and
    // openRow has no case for its position.
    publicRow->selectionStyle = 0;
    publicRow->configBlock = [self](AKTableViewCellData &cell) {
        // The switch shows the opposite of the stored flag: a private track has it off. setPublic
        // inverts it again on the way back.
        if (self && self->changedTrackInfo())
            static_cast<AKSwitchCellData &>(cell).on = !self->changedTrackInfo()->privacy();
    };
    publicRow->valueChangedBlock = [self](AKSwitchCellData &cell) {
        if (self)
            self->setPublic(cell.isOn());
    };

    auto tagRow = valueRow(text("标签"), [](const KorvaTrackInfo &info) { return info.trackTag().join(QStringLiteral("、")); });
    // The colour goes on a copy of the appearance. The original is held through a shared pointer,
    // so colouring it directly would also change whatever else uses that object.
    tagRow->detailAppearence = std::make_shared<AKLabelAppearence>(*tagRow->detailAppearence);
    tagRow->detailAppearence->textColor = Palette::color(PaletteRole::NavigationBar);

    // Positions in this list are written out elsewhere: the cases in openRow, the description's
    // extra height in heightForRowAtIndexPath, and the index paths {0, 1}, {1, 0}, {2, 0} and {2,
    // 1} that the edits reload. Moving or inserting a row means changing those too.
    m_tableViewDataSource = {
        {valueRow(text("名称"), [](const KorvaTrackInfo &info) { return info.trackName(); }),
         valueRow(text("类型"), [](const KorvaTrackInfo &info) { return info.trackTypeName(); }),
         valueRow(text("起点"), [](const KorvaTrackInfo &info) { return info.startPosName(); }),
         valueRow(text("终点"), [](const KorvaTrackInfo &info) { return info.endPosName(); })},
        {publicRow},
        {tagRow, valueRow(text("描述"), [](const KorvaTrackInfo &info) { return info.trackPs(); })},
        {actionRow(text("添加照片标注点"), text("从手机一次添加多张照片，按照片的时间自动匹配")),
         actionRow(text("添加文字标注点"), text("从轨迹地图上自由选择点添加")),
         actionRow(text("导入兴趣点为标注点"), text("可将兴趣点批量转换为文字标注点"))},
    };
}

// Null for a position outside the list. The section is checked by hand because at() requires a
// valid index, while value() returns a null pointer for a row out of range. Callers have to handle
// the null.
AKTableViewCellDataPtr TrackInfoEditorViewController::cellDataAt(const platform::IndexPath &indexPath) const
{
    if (indexPath.section < 0 || indexPath.section >= m_tableViewDataSource.size())
        return nullptr;
    return m_tableViewDataSource.at(indexPath.section).value(indexPath.row);
}

// ---- table

int TrackInfoEditorViewController::numberOfSectionsInTableView(platform::TableView *)
{
    return int(m_tableViewDataSource.size());
}

int TrackInfoEditorViewController::numberOfRowsInSection(platform::TableView *, int section)
{
    return int(m_tableViewDataSource.value(section).size());
}

platform::TableViewCell *TrackInfoEditorViewController::cellForRowAtIndexPath(platform::TableView *tableView,
                                                                              const platform::IndexPath &indexPath)
{
    const AKTableViewCellDataPtr data = cellDataAt(indexPath);
    // A position without data still gets a cell, an empty one, so the table is not handed a null.
    return data ? data->cellForDataInTableView(tableView) : new platform::TableViewCell;
}

double TrackInfoEditorViewController::heightForRowAtIndexPath(platform::TableView *, const platform::IndexPath &indexPath)
{
    const AKTableViewCellDataPtr data = cellDataAt(indexPath);
    if (!data)
        return 44;
    // The height is measured from the row's texts, so the block has to bring the detail text up to
    // date first. Otherwise the height would belong to the value before the edit.
    if (data->configBlock)
        data->configBlock(*data);
    // The 44 points are a minimum, and the description's share is added on top of the result. A
    // description of half kDescriptionMaxLength adds 25 points.
    double height = qMax(44.0, AKTableViewCellData::heightForCellData(*data));
    // A full description adds 50 points.
    if (indexPath.section == 2 && indexPath.row == 1 && changedTrackInfo())
        height += 50.0 * double(changedTrackInfo()->trackPs().size()) / kDescriptionMaxLength;
    return height;
}

double TrackInfoEditorViewController::heightForHeaderInSection(platform::TableView *, int)
{
    return 20;
}

double TrackInfoEditorViewController::heightForFooterInSection(platform::TableView *, int)
{
    return 0.01;
}

void TrackInfoEditorViewController::didSelectRowAtIndexPath(platform::TableView *tableView,
                                                            const platform::IndexPath &indexPath)
{
    tableView->deselectRowAtIndexPath(indexPath, true);
    openRow(indexPath);
}

void TrackInfoEditorViewController::reloadRow(const platform::IndexPath &indexPath)
{
    // There is no table before viewDidLoad has built it, and none for an editor without a track.
    if (m_tableView)
        m_tableView->reloadRowsAtIndexPaths({indexPath});
}

void TrackInfoEditorViewController::openRow(const platform::IndexPath &indexPath)
{
    // The edit methods below use the working copy without checking it, so this check has to stay
    // ahead of them.
    if (!changedTrackInfo())
        return;
    // Section and row are folded into one number: section 2, row 1 gives 21, the description. This
    // stays unambiguous while a section has at most ten rows. The switch row gives 10 and falls
    // through to the default.
    switch (indexPath.section * 10 + indexPath.row) {
    case 0:
        // Set on opening the text screen, not on finishing it. A geocoding answer that arrives
        // meanwhile leaves the name alone, and so does a later one, even if the user returns
        // without typing.
        m_trackNameEditedManualy = true;
        editText(indexPath, text("名称"), QStringLiteral("trackName"));
        break;
    case 1:
        editType();
        break;
    case 2:
        editText(indexPath, text("起点"), QStringLiteral("startPosName"));
        break;
    case 3:
        editText(indexPath, text("终点"), QStringLiteral("endPosName"));
        break;
    case 20:
        editTags();
        break;
    case 21:
        editDescription();
        break;
    case 30:
        addPhotoMarks();
        break;
    case 31:
        addTextMarks();
        break;
    case 32:
        addInterestPointMarks();
        break;
    default:
        break;
    }
}

// ---- edits

void TrackInfoEditorViewController::applyEdit(const QString &property, const std::function<void(KorvaTrackInfo &)> &set,
                                              const platform::IndexPath &indexPath)
{
    const KorvaTrackInfoPtr info = changedTrackInfo();
    if (!info)
        return;
    set(*info);
    // Saving copies the properties named here into the track. A name may be in the list twice,
    // which merely copies the same value again. A name that copyProperty does not know is ignored
    // there without notice, so a new property needs a branch in it.
    m_changedPropertyArray.append(property);
    reloadRow(indexPath);
    writeIfEditing();
}

// For a new track this returns true without storing anything; its edits wait for the confirm
// button. For a stored track each call saves at once. After a refusal m_editNotStored makes
// saveTheTrackInfo try again, and a later successful edit makes up for it, since the changed names
// and queued marks are kept and go along with the next save.
bool TrackInfoEditorViewController::writeIfEditing()
{
    if (!m_editingTrack)
        return true;
    m_editNotStored = !saveNewTrack();
    if (m_editNotStored)
        ViewControllerProgress::showMessageWithStatus(this, text("保存失败"), MessageStatus::Error);
    return !m_editNotStored;
}

void TrackInfoEditorViewController::editText(const platform::IndexPath &indexPath, const QString &title,
                                             const QString &property)
{
    const KorvaTrackInfoPtr info = changedTrackInfo();
    auto *editor = new SettingTitleViewController;
    editor->setTitle(title);
    editor->setProperty(property);
    // Three properties are handled here. Whatever is neither trackName nor startPosName is treated
    // as the end place, both in this read and in the write below, so another property needs its
    // own branch in both.
    editor->setText(property == QLatin1String("trackName")      ? info->trackName()
                    : property == QLatin1String("startPosName") ? info->startPosName()
                                                                : info->endPosName());
    editor->setTextCanEmpty(false);
    editor->setTextMaxLength(kNameMaxLength);
    editor->setIndexPath(indexPath);
    QPointer<TrackInfoEditorViewController> self(this);
    editor->setTextFinishBlock([self, property, indexPath](SettingTitleViewController *, const QString &value) {
        // An empty value is dropped, so the previous name stays and nothing is saved.
        if (!self || value.isEmpty())
            return;
        self->applyEdit(
            property,
            [property, value](KorvaTrackInfo &info) {
                if (property == QLatin1String("trackName"))
                    info.setTrackName(value);
                else if (property == QLatin1String("startPosName"))
                    info.setStartPosName(value);
                else
                    info.setEndPosName(value);
            },
            indexPath);
    });
    pushViewController(editor);
}

void TrackInfoEditorViewController::editType()
{
    QList<KOEditTableItem> items;
    // Stays -1, meaning no current row, when the track's type is not among those offered.
    qint64 current = -1;
    const QList<qint8> types = offeredTrackTypes();
    TypeModelsManager &typeModels = TypeModelsManager::shareTypeModelsManager();
    for (int i = 0; i < types.size(); ++i) {
        const QString imageName = typeModels.imageNameWithType(quint64(types.at(i)), QStringLiteral("TrackConfig"));
        items.append({KorvaTrackInfo::nameOfTrackType(types.at(i)),
                      imageName.isEmpty() ? QImage() : Icons::imageForName(imageName, 36)});
        if (types.at(i) == changedTrackInfo()->trackType())
            current = i;
    }
    QPointer<TrackInfoEditorViewController> self(this);
    KOEditTableViewController::showEditTableBy(this, text("选择轨迹类型"), items, current,
                                               [self, types](KOEditTableViewController *, qint64 row) {
                                                   // The row is checked against the list captured when
                                                   // the picker opened, the same one its items were
                                                   // built from, so row and type cannot drift apart.
                                                   if (!self || row < 0 || row >= types.size())
                                                       return;
                                                   const qint8 type = types.at(int(row));
                                                   self->applyEdit(
                                                       QStringLiteral("trackType"),
                                                       [type](KorvaTrackInfo &info) { info.setTrackType(type); }, {0, 1});
                                               });
}

// The switch says public and the summary stores private, hence the inversion: on is stored as
// privacy false.
void TrackInfoEditorViewController::setPublic(bool on)
{
    applyEdit(QStringLiteral("privacy"), [on](KorvaTrackInfo &info) { info.setPrivacy(!on); }, {1, 0});
}

void TrackInfoEditorViewController::editTags()
{
    auto *tags = new TrackTagEditViewController;
    // The tag screen gets the working copy itself, not a copy of its tags. Its save block brings
    // no value back, so applyEdit is not used: what remains is to note the property, reload the
    // row and write.
    tags->setTrackInfo(changedTrackInfo());
    QPointer<TrackInfoEditorViewController> self(this);
    tags->setDidSaveBlock([self] {
        if (!self)
            return;
        self->m_changedPropertyArray.append(QStringLiteral("trackTag"));
        self->reloadRow({2, 0});
        self->writeIfEditing();
    });
    pushViewController(tags);
}

void TrackInfoEditorViewController::editDescription()
{
    auto *editor = new SettingTextViewController;
    editor->setTitle(text("描述"));
    editor->setText(changedTrackInfo()->trackPs());
    editor->setMaxCount(kDescriptionMaxLength);
    QPointer<TrackInfoEditorViewController> self(this);
    editor->setTextFinishBlock([self](SettingTextViewController *, const QString &value) {
        if (!self)
            return;
        // Unlike the names, an empty text is accepted here and clears the description.
        self->applyEdit(QStringLiteral("trackPs"), [value](KorvaTrackInfo &info) { info.setTrackPs(value); }, {2, 1});
        // The height of this row depends on the length of its text, so the whole table is laid out
        // again after the single row was reloaded.
        if (self->m_tableView)
            self->m_tableView->reloadData();
    });
    pushViewController(editor);
}

// Marks are queued, and the queue is emptied only by a successful saveNewTrack. If a stored track
// refuses three marks and two more follow, the next save carries all five. True for a new track
// means queued, not stored. An empty list counts as success and triggers no save.
bool TrackInfoEditorViewController::addMarkPoints(const TrackPointDataList &marks)
{
    if (marks.isEmpty())
        return true;
    m_markPointsToAdd.append(marks);
    return writeIfEditing();
}

// ---- photo marks

void TrackInfoEditorViewController::addPhotoMarks()
{
    if (!m_trackData)
        return;
    // The photos are placed by the working copy's times, which the track takes on saving.
    const KorvaTrackDataPtr working = KorvaTrackData::create(m_trackData->trackSegments(), std::nullopt, changedTrackInfo());
    QPointer<TrackInfoEditorViewController> self(this);
    TrackAddPlaceMarkHelper::pushPhotoPicker(this, working, [self](const TrackPointDataList &marks, int skipped) {
        if (self)
            self->didSelectPhotos(marks, skipped);
    });
}

void TrackInfoEditorViewController::didSelectPhotos(const TrackPointDataList &marks, int skipped)
{
    // Returns to the editor first, since the messages below are shown on it.
    if (navigationController())
        navigationController()->popToViewController(this, true);
    if (!m_trackData)
        return;
    if (marks.isEmpty()) {
        ViewControllerProgress::showMessageWithStatus(this, photoImportMessage(0, skipped), MessageStatus::Warning);
        return;
    }
    if (!m_editingTrack) {
        // Pictures made for a track not stored yet; they go again if the editor is left unsaved.
        for (const TrackPointDataPtr &mark : marks) {
            // A mark without file info, or whose archive yields no path, has no picture to clean
            // up. The paths noted here are deleted by finishWithSaved(false) and merely forgotten
            // after a save.
            if (const auto file = mark->fileInfo()) {
                if (const KorvaFileInfoPtr copy = KorvaFileInfo::fromArchive(*file); copy && !copy->filePath().isEmpty())
                    m_unsavedPhotoCopies.append(copy->filePath());
            }
        }
    }
    // A stored track that refused the marks keeps its "保存失败"; they are tried again on saving.
    if (!addMarkPoints(marks))
        return;
    ViewControllerProgress::showMessageWithStatus(this, photoImportMessage(marks.size(), skipped), MessageStatus::Success);
}

// ---- text marks and interest points

void TrackInfoEditorViewController::addTextMarks()
{
    TrackAddPlaceMarkHelper::pushTextMarkPicker(this, m_trackData, this);
}

void TrackInfoEditorViewController::addMarkPointViewControllerDidGeneratedNewPoint(SplitTrackViewController *,
                                                                                   const TrackPointDataPtr &mark)
{
    if (mark) // a refusal is shown by the write itself
        std::ignore = addMarkPoints({mark});
}

void TrackInfoEditorViewController::addInterestPointMarks()
{
    QPointer<TrackInfoEditorViewController> self(this);
    TrackAddPlaceMarkHelper::presentInterestPointChoice(this, [self](const std::optional<InterestPointList> &points) {
        if (self)
            self->didSelectPoints(points);
    });
}

void TrackInfoEditorViewController::didSelectPoints(const std::optional<InterestPointList> &points)
{
    TrackPointDataList marks;
    // No answer and an empty list are treated alike: both leave marks empty and lead to the
    // message that there is nothing to add. The list value_or returns is a temporary that the loop
    // keeps alive until it ends.
    for (const InterestPointDataPtr &point : points.value_or(InterestPointList())) {
        if (!point)
            continue;
        // The track gets new mark objects, not the interest points themselves. No file info is set
        // on them, and addExpForNewTrackAndMarkPoint counts marks without it as text marks.
        auto mark = std::make_shared<TrackPointData>();
        mark->setCoordinate(point->coordinate());
        mark->setAltitude(point->altitude());
        mark->setCreateTime(point->createTime());
        mark->setPointType(TrackPointData::kMarkPointType);
        mark->setName(point->name());
        marks.append(mark);
    }
    if (marks.isEmpty()) {
        ViewControllerProgress::showMessageWithStatus(this, text("没有可添加的兴趣点"), MessageStatus::Plain);
    } else if (addMarkPoints(marks)) {
        // The placeholder is part of the localized key and is replaced as plain text, so a
        // translation has to keep "%lu" for the number to appear. When the marks are refused
        // neither branch shows a message, because writeIfEditing has already shown one.
        ViewControllerProgress::showMessageWithStatus(
            this, text("成功添加%lu个兴趣点到轨迹").replace(QStringLiteral("%lu"), QString::number(marks.size())), MessageStatus::Success);
    }
    if (navigationController())
        navigationController()->popToViewController(this, true);
}

// ---- place names

void TrackInfoEditorViewController::resolveCoordinate(const platform::LocationCoordinate2D &coordinate, bool isStartPoint)
{
    if (!m_geoCodeSearch)
        return;
    // This flag and the request id describe a single outstanding request. A new call overwrites
    // both, and an answer to the earlier one is then dropped by its id instead of being filed
    // under the wrong end.
    m_resolvingStart = isStartPoint;
    KRReverseGeoCodeOption option;
    option.reverseGeoPoint = coordinate;
    m_pendingRequestId = m_geoCodeSearch->reverseGeoCode(option);
}

// Builds a track name from both addresses and the date. The same city and district give city,
// district, date; the same city with two districts gives 杭州市西湖区到余杭区 and the date; two cities give
// 杭州市到上海市 and the date, without districts. If either city is missing the result is empty, and the
// caller keeps the current name.
QString TrackInfoEditorViewController::composedName(const KRAddressComponent &start, const KRAddressComponent &end,
                                                    const QString &date)
{
    if (start.city.isEmpty() || end.city.isEmpty())
        return {};
    if (start.city == end.city) {
        if (start.district == end.district)
            return start.city + start.district + date;
        return start.city + start.district + QStringLiteral("到") + end.district + date;
    }
    return start.city + QStringLiteral("到") + end.city + date;
}

// Files the answer under the start or the end, improves the automatic name if it can, and asks for
// the end after the start. The error is not looked at: a missing result gives an empty place and
// district 0, and the sequence goes on all the same.
void TrackInfoEditorViewController::onGetReverseGeoCodeResult(KRGeoCodeSearch *search, const KRReverseGeoCodeResultPtr &result,
                                                              const std::optional<KRError> &)
{
    const KorvaTrackInfoPtr info = changedTrackInfo();
    if (!info)
        return;
    // Only the answer to the request outstanding now names a place.
    if (search && search->answeringRequestId() != m_pendingRequestId)
        return;
    // The request is answered, so a repeated answer with its id no longer matches.
    m_pendingRequestId = 0;
    QString place;
    qint64 district = 0;
    std::optional<KRAddressComponent> address;
    if (result) {
        // The name of the first point of interest is preferred; without one, the address as a
        // whole serves as the place name.
        if (!result->poiList.isEmpty() && result->poiList.first() && !result->poiList.first()->name().isEmpty())
            place = result->poiList.first()->name();
        else
            place = result->address;
        if (result->addressDetail) {
            address = *result->addressDetail;
            district = KRDistrict::initWithProvince(address->province, address->city, address->district).districtIndex();
        }
    }
    const bool start = m_resolvingStart;
    if (start) {
        info->setStartPosName(place);
        info->setStartDistrictId(qint32(district));
        m_startAddress = address;
        m_changedPropertyArray << QStringLiteral("startPosName") << QStringLiteral("startDistrictId");
    } else {
        info->setEndPosName(place);
        info->setEndDistrictId(qint32(district));
        m_endAddress = address;
        m_changedPropertyArray << QStringLiteral("endPosName") << QStringLiteral("endDistrictId");
    }
    // Both addresses must have come from answers in this editor. If the start name was already
    // stored, the start is not asked for, its address stays unset and the track keeps its present
    // name. So does a summary whose source type is 1.
    if (!m_trackNameEditedManualy && m_startAddress && m_endAddress && info->sourceType() != 1) {
        const QString name = composedName(*m_startAddress, *m_endAddress, today());
        if (!name.isEmpty()) {
            info->setTrackName(name);
            m_changedPropertyArray << QStringLiteral("trackName");
        }
    }
    // A stored track takes the resolved names at once, like an edit by hand; for a new one they
    // wait in the working copy.
    writeIfEditing();
    if (m_tableView)
        m_tableView->reloadData();
    // The second half of the sequence begun in viewDidLoad. An end name that is already there is
    // kept, and the answer for the end does not pass this test, so the chain stops after it.
    if (start && info->endPosName().isEmpty() && m_trackData) {
        if (const auto last = m_trackData->lastPoint())
            resolveCoordinate({last->coordinate().latitude(), last->coordinate().longitude()}, false);
    }
}

// ---- leaving

void TrackInfoEditorViewController::cancelButtonTapped()
{
    auto *alert = new QXAlertView(text("提示"), text("未保存返回会将会删除本次记录，确定要返回吗？"), text("取消"), text("确定"));
    QPointer<TrackInfoEditorViewController> self(this);
    alert->setOtherButtonAction([self](AlertView *) {
        if (!self)
            return;
        // The opener is told, and the copied photos are removed, before the screen starts to
        // close. The first button of the alert has no action here, so the editor stays as it is.
        self->finishWithSaved(false);
        self->dismissViewController();
    });
    alert->show();
}

void TrackInfoEditorViewController::cancelSaveTapped()
{
    // A stored track's back is its save: the opener hears of it once, as saved.
    if (m_editingTrack) {
        // An empty name keeps the editor open with a message. Otherwise saveTheTrackInfo closes
        // the screen itself, even when the store refuses the edits a second time.
        saveTheTrackInfo();
        return;
    }
    finishWithSaved(false);
    dismissViewController();
}

bool TrackInfoEditorViewController::navigationControllerShouldPopBack()
{
    cancelSaveTapped();
    // The pop is declined because cancelSaveTapped does the leaving, or keeps the editor open when
    // the name is empty. Returning true would let the navigation controller pop as well.
    return false;
}

void TrackInfoEditorViewController::finishWithSaved(bool saved)
{
    if (m_finished)
        return;
    // Set before the completion runs, so a call made from inside it, or a later way out of the
    // screen, does not report a second time.
    m_finished = true;
    // Pictures copied for a new track have no owner if it is not saved, so their files go. After a
    // save the marks refer to them, and just the list is cleared.
    if (!saved) {
        for (const QString &path : std::as_const(m_unsavedPhotoCopies))
            QFile::remove(path);
    }
    m_unsavedPhotoCopies.clear();
    if (m_completionBlock)
        m_completionBlock(m_trackData ? m_trackData->trackInfo() : nullptr, saved);
}

void TrackInfoEditorViewController::dismissViewController()
{
    platform::NavigationController *navigation = navigationController();
    if (!navigation)
        return;
    // A presented editor takes its whole navigation controller down. A pushed one is popped only
    // while it is on top; with another screen above it, a pop would remove that screen instead.
    if (isPresented())
        navigation->dismissViewController(true);
    else if (navigation->topViewController() == this)
        navigation->popViewController(true);
}
