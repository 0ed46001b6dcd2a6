/*
 * Edits an outing's theme, dates, start place, destinations and gather sites on working copies,
 * and writes them to the outing only on confirm. setActivityInfo fills the copies; answers from
 * the date, area, place and gather site editors change a copy and reload the table. Confirming
 * checks the values, writes them back, tells the delegate and closes, while going back asks first
 * if a valid form has changes. The gather site section exists only while there are sites, so the
 * closing "add" row moves between sections 2 and 3. Callbacks hold a QPointer to the screen and do
 * nothing once it is gone.
 */
#include "Outings/Screens/PublishEditors/ActivityBaseInfoViewController.h"

#include "Base/Dates/DateUtility.h"
#include "Controls/Alerts/AlertUtility.h"
#include "Controls/Overlays/ProgressHUD.h"
#include "Controls/Overlays/ViewProgress.h"
#include "Controls/Screens/GlobalConfig.h"
#include "Controls/Style/KitFonts.h"
#include "Controls/Style/Palette.h"
#include "Platform/Foundation/Clock.h"
#include "Platform/Foundation/Localization.h"
#include "Platform/UI/BarItems.h"
#include "Platform/UI/NavigationController.h"
#include "Navigation/NavigationRoutes.h"
#include "Outings/Screens/PublishEditors/QXActivityGatherSiteCell.h"
#include "Outings/Screens/PublishEditors/QXActivitySetingGatherSiteViewController.h"
#include "Outings/Screens/PublishEditors/QXDatePickerView.h"

#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

namespace {

using platform::keytext::text;
// Ordinary value rows and the "add" row share this identifier, so a reused cell can come from
// either kind and each use has to set its look again.
const QString kBaseInfoValueCellId = QStringLiteral("ActivityBaseInfoValueCell");

// Rows count within their own section, which is why theme and dates are both 0. The last three
// must match the order in buildDataSource, since reloadValues writes through them.
enum BaseInfoFixedRow { kBaseInfoThemeRow = 0, kBaseInfoDatesRow = 0, kBaseInfoStartRow = 1, kBaseInfoDestinationRow = 2 };

} // namespace

ActivityBaseInfoViewController::ActivityBaseInfoViewController(QObject *parent)
    : UIBaseTableViewController(parent)
{
    setStyle(platform::TableView::Style::Grouped);
    m_areaPicker = [](ActivityBaseInfoViewController *screen, auto picked) {
        NavigationRoutes::shared().pickOutingStartCity(screen, std::move(picked));
    };
    m_placeSearch = [](ActivityBaseInfoViewController *screen, auto picked) {
        NavigationRoutes::shared().searchOutingDestination(screen, QStringLiteral("ActivityBaseInfoViewController"),
                                                    std::move(picked));
    };
    m_gatherSiteOpener = [](ActivityBaseInfoViewController *screen, QXActivitySetingGatherSiteViewController *editor) {
        // The editor is made without a parent, so if there is no navigation controller to take it,
        // it has to be deleted here.
        if (screen->navigationController())
            screen->navigationController()->pushViewController(editor, true);
        else
            editor->deleteLater();
    };
    m_datePickerOpener = [](ActivityBaseInfoViewController *, QXDatePickerView *picker,
                            QXDatePickerView::ActionBlock answer) { picker->showWithActionBlock(std::move(answer)); };
}

ActivityBaseInfoViewController::~ActivityBaseInfoViewController() = default;

void ActivityBaseInfoViewController::setActivityInfo(const KRActivityInfoPtr &outing)
{
    // A null outing is stored too. The working values then keep what they held, and
    // makeSureButtonClick refuses to run.
    m_activityInfo = outing;
    if (!outing)
        return;
    m_activityName = outing->activityName;
    m_startTime = outing->startTime;
    m_endTime = outing->endTime;
    m_startAddress = outing->startAddress;
    m_startAddressId = outing->startAddressId;
    m_destination = outing->destination;
    // Own copies: a site edited here stays apart from the outing until confirm, and the
    // outing's old sites can be compared with the new ones by value.
    m_gatherSites = copyGatherSites(outing->gatherSites);
    // Before the view is loaded there is nothing to refresh: buildDataSource reads these values
    // when it runs.
    if (isViewLoaded())
        reloadValues();
}

void ActivityBaseInfoViewController::setActivityNameText(const QString &name)
{
    m_activityName = name;
    // The cell may not exist yet; it then takes the name from m_activityName when it is built.
    // setText does not emit textEdited, so the length rule is not applied to a name set from code.
    if (auto *field = themeField())
        field->setText(name);
}

QLineEdit *ActivityBaseInfoViewController::themeField() const
{
    return m_themeCell ? m_themeCell->textField() : nullptr;
}

QString ActivityBaseInfoViewController::dateText() const
{
    return OutingTripDays::rangeText(m_startTime, m_endTime);
}

void ActivityBaseInfoViewController::viewDidLoad()
{
    UIBaseTableViewController::viewDidLoad();
    insetBelowTranslucentNavigationBar();
    setTitle(text("基本信息"));
    tableView()->setBackgroundColor(Palette::color(PaletteRole::PaperBar));
    tableView()->registerClass(kBaseInfoValueCellId, [] {
        auto *cell = new platform::TableViewCell(platform::TableViewCell::Style::Value1, kBaseInfoValueCellId);
        cell->setAccessoryType(platform::TableViewCell::AccessoryType::DisclosureIndicator);
        return cell;
    });
    tableView()->registerClass(QXActivityGatherSiteCell::kReuseIdentifier, [] { return new QXActivityGatherSiteCell; });
    // The bar items hold a callback, not the screen: the QPointer turns null with the screen, and
    // a late tap is then ignored.
    QPointer<ActivityBaseInfoViewController> self(this);
    navigationItem()->setRightBarButtonItem(new platform::BarButtonItem(text("确定"), platform::BarButtonItem::Style::Done,
                                                                        [self](platform::BarButtonItem *) {
                                                                            if (self)
                                                                                self->makeSureButtonClick();
                                                                        }));
    navigationItem()->setLeftBarButtonItem(new platform::BarButtonItem(text("返回"), platform::BarButtonItem::Style::Plain,
                                                                       [self](platform::BarButtonItem *) {
                                                                           if (self)
                                                                               self->backButtonClick();
                                                                       }));
    // The descriptors are built once, from the values present now; later changes are patched in by
    // reloadValues.
    buildDataSource();
}

void ActivityBaseInfoViewController::buildDataSource()
{
    QPointer<ActivityBaseInfoViewController> self(this);
    // No title and no action: the theme is edited inside its own cell. The destination row has no
    // action either, as its add button and tags do the work.
    RowDescriptor theme{QString(), QString(), ThemeCell, {}};
    RowDescriptor dates{text("行程日期"), dateText(), ValueCell, [self] {
                            if (self)
                                self->openDates();
                        }};
    RowDescriptor start{text("出发地"), ActivityBaseInfoLogic::startAddressDisplay(m_startAddress), ValueCell, [self] {
                            if (self)
                                self->openStartArea();
                        }};
    RowDescriptor destination{text("目的地"), m_destination, DestinationCell, {}};
    // The outer index is the table section and the inner one the row. The gather sites and the
    // "add" row are not in here; the table methods handle them apart.
    m_dataSourceArray = {{theme}, {dates, start, destination}};
}

void ActivityBaseInfoViewController::reloadValues()
{
    // An answer or a setter can come before viewDidLoad has built the array; the values are then
    // just kept for buildDataSource.
    if (m_dataSourceArray.size() >= 2) {
        m_dataSourceArray[1][kBaseInfoDatesRow].cellSubTitle = dateText();
        m_dataSourceArray[1][kBaseInfoStartRow].cellSubTitle = ActivityBaseInfoLogic::startAddressDisplay(m_startAddress);
        m_dataSourceArray[1][kBaseInfoDestinationRow].cellSubTitle = m_destination;
    }
    if (isViewLoaded())
        tableView()->reloadData();
}

int ActivityBaseInfoViewController::numberOfSectionsInTableView(platform::TableView *)
{
    // Theme and time-and-place are fixed, the site section is counted only when it has rows, and
    // the "add" section comes last: 3 sections without sites, 4 with them.
    return 2 + (m_gatherSites.isEmpty() ? 0 : 1) + 1;
}

int ActivityBaseInfoViewController::numberOfRowsInSection(platform::TableView *tableView, int section)
{
    const int last = numberOfSectionsInTableView(tableView) - 1;
    // The last section is tested before section 2, because without sites section 2 is the "add"
    // row. The other table methods that look at both depend on the same order.
    if (section == last)
        return 1;
    if (section == 2)
        return int(m_gatherSites.size());
    return section < m_dataSourceArray.size() ? int(m_dataSourceArray.at(section).size()) : 0;
}

platform::TableViewCell *ActivityBaseInfoViewController::cellForRowAtIndexPath(platform::TableView *tableView,
                                                                              const platform::IndexPath &indexPath)
{
    const int last = numberOfSectionsInTableView(tableView) - 1;
    if (indexPath.section == last) {
        platform::TableViewCell *cell = tableView->dequeueReusableCellWithIdentifier(kBaseInfoValueCellId);
        // The number is that of the site to be added: with two sites present the row offers 集合点3.
        cell->textLabel()->setText(text("添加集合点%1").arg(m_gatherSites.size() + 1));
        cell->textLabel()->setStyleSheet(
            QStringLiteral("color: %2; font-size: %1;").arg(KitStyle::cssFontSize(FontRole::Body)).arg(Palette::color(PaletteRole::Brand).name()));
        cell->detailTextLabel()->setText(QStringLiteral("+"));
        cell->detailTextLabel()->setStyleSheet(
            QStringLiteral("color: %2; font-size: %1;").arg(KitStyle::cssFontSize(FontRole::Title)).arg(Palette::color(PaletteRole::Brand).name()));
        cell->setAccessoryType(platform::TableViewCell::AccessoryType::None);
        return cell;
    }
    if (indexPath.section == 2) {
        // The cast holds because viewDidLoad registered this identifier with a factory that makes
        // only this class.
        auto *cell = static_cast<QXActivityGatherSiteCell *>(
            tableView->dequeueReusableCellWithIdentifier(QXActivityGatherSiteCell::kReuseIdentifier));
        cell->rangOfGatherSiteLabel()->setText(text("集合点%1").arg(indexPath.row + 1));
        cell->setGatherSite(m_gatherSites.at(indexPath.row));
        return cell;
    }
    const RowDescriptor &row = m_dataSourceArray.at(indexPath.section).at(indexPath.row);
    if (row.cellType == ThemeCell) {
        // Made new on each request instead of being dequeued, so the two handlers below are
        // connected once to each field and do not pile up on a reused one.
        auto *cell = new NameInputCell(QString());
        cell->setPlaceholderString(text("给活动取一个主题"));
        // The image only acts as a switch: NameInputCell tests whether it is null and then appends
        // a pencil character. Its unset pixels are never drawn.
        cell->setPlaceholderImage(QImage(12, 12, QImage::Format_ARGB32));
        cell->textField()->setText(m_activityName);
        QPointer<ActivityBaseInfoViewController> self(this);
        // Emitted on Return or when the field loses focus; the name is read from the field once
        // more at that point.
        connect(cell->textField(), &QLineEdit::editingFinished, this, [self] {
            if (self)
                self->takeThemeFromField();
        });
        // textEdited comes from the user's typing only, so the setText that puts the old name back
        // does not enter this handler again.
        connect(cell->textField(), &QLineEdit::textEdited, this, [self](const QString &text) {
            if (!self)
                return;
            // Typing past the limit is undone with one notice; deleting always passes.
            const QString before = self->m_activityName;
            // Going from "abc" to "abcd" passes "d" with a replaced length of 0. After an
            // insertion in the middle the slice is not the inserted text, but only its length is
            // used. A shorter or equally long text skips the test.
            if (text.size() > before.size() && !self->shouldChangeTheme(0, text.mid(before.size()))) {
                self->themeField()->setText(before);
                return;
            }
            self->m_activityName = text;
        });
        // themeField() reads through this, so it has to point to the newest theme cell.
        m_themeCell = cell;
        return cell;
    }
    if (row.cellType == DestinationCell) {
        auto *cell = new NameCollectionCell;
        cell->textLabel()->setText(row.cellTitle);
        cell->setNameSting(m_destination);
        cell->setDelegate(this);
        return cell;
    }
    platform::TableViewCell *cell = tableView->dequeueReusableCellWithIdentifier(kBaseInfoValueCellId);
    // Undoes what the "add" row may have left on a reused cell: brand colour, font size and the
    // missing arrow.
    cell->textLabel()->setStyleSheet(QString());
    cell->detailTextLabel()->setStyleSheet(QString());
    cell->setAccessoryType(platform::TableViewCell::AccessoryType::DisclosureIndicator);
    cell->textLabel()->setText(row.cellTitle);
    cell->detailTextLabel()->setText(row.cellSubTitle);
    return cell;
}

double ActivityBaseInfoViewController::heightForRowAtIndexPath(platform::TableView *tableView,
                                                              const platform::IndexPath &indexPath)
{
    const int last = numberOfSectionsInTableView(tableView) - 1;
    // Without sites section 2 is also the last one and holds the "add" row, which takes the
    // ordinary 44.
    if (indexPath.section == 2 && indexPath.section != last)
        return QXActivityGatherSiteCell::kRowHeight;
    return 44;
}

double ActivityBaseInfoViewController::heightForHeaderInSection(platform::TableView *tableView, int section)
{
    const int last = numberOfSectionsInTableView(tableView) - 1;
    // Only with sites is the last section number 3; its header is then a blank gap of 20. Without
    // sites the "add" row is section 2, and its header needs the full 44 for the gather site
    // title.
    return section == last && section == 3 ? 20 : 44;
}

double ActivityBaseInfoViewController::heightForFooterInSection(platform::TableView *tableView, int section)
{
    return section == numberOfSectionsInTableView(tableView) - 1 ? 20 : 10;
}

QWidget *ActivityBaseInfoViewController::viewForHeaderInSection(platform::TableView *tableView, int section)
{
    const int last = numberOfSectionsInTableView(tableView) - 1;
    // This local hides the text() function brought in above, hence the qualified calls below.
    QString text;
    if (section == 0)
        text = platform::keytext::text("活动主题");
    else if (section == 1)
        text = platform::keytext::text("时间地点设置");
    else if (section == 2)
        text = platform::keytext::text("集合点设置");
    if (section == last && section == 3)
        return new QWidget;
    auto *header = new QWidget;
    auto *label = new QLabel(text, header);
    label->setStyleSheet(
        QStringLiteral("color: %2; font-size: %1;").arg(KitStyle::cssFontSize(FontRole::Caption)).arg(Palette::color(PaletteRole::TextWarm).name()));
    // Placed by hand inside the 44 high header: from 22 to 42, which sets the title near its lower
    // edge.
    label->setGeometry(15, 22, 300, 20);
    return header;
}

void ActivityBaseInfoViewController::didSelectRowAtIndexPath(platform::TableView *tableView,
                                                             const platform::IndexPath &indexPath)
{
    // A tap on a row can come while the theme is still being typed. The name is taken over first,
    // so a reload after the next editor's answer builds the field with the current text.
    if (auto *field = themeField(); field && field->hasFocus()) {
        field->clearFocus();
        takeThemeFromField();
    }
    tableView->deselectRowAtIndexPath(indexPath, true);
    const int last = numberOfSectionsInTableView(tableView) - 1;
    if (indexPath.section == last) {
        // -1 asks for a new site; openGatherSite treats an index outside the list as "not
        // existing".
        openGatherSite(-1);
        return;
    }
    if (indexPath.section == 2) {
        openGatherSite(indexPath.row);
        return;
    }
    const RowDescriptor &row = m_dataSourceArray.at(indexPath.section).at(indexPath.row);
    // Empty for the theme and destination rows, where a tap on the row itself does nothing.
    if (row.cellActionBlock)
        row.cellActionBlock();
}

void ActivityBaseInfoViewController::showToast(const QString &text)
{
    ViewControllerProgress::showMessage(this, text);
}

void ActivityBaseInfoViewController::openDates()
{
    // The dates are locked while the insurance is under review and after it has been granted; with
    // other states, or without an outing, the picker opens.
    if (m_activityInfo && (m_activityInfo->insuranceStatue == KRActivityInsuranceReviewing
                           || m_activityInfo->insuranceStatue == KRActivityInsuranceGranted)) {
        showToast(text("您申请了免费保险，无法修改活动时间~"));
        return;
    }
    // With a start time the picker opens at midnight of that day, otherwise at the present local
    // time.
    QDateTime opening = m_startTime.isValid() ? QDateTime(OutingTripDays::dayOfInstant(m_startTime), QTime(0, 0))
                                              : platform::Clock::now().toLocalTime();
    // Applies only when no start is set: on 31 January the picker opens on 1 February, 86400
    // seconds being one day.
    if (!m_startTime.isValid() && DateUtility::isLastDayInMonth(opening))
        opening = opening.addSecs(86400);
    auto *picker = new QXDatePickerView;
    picker->setDate(opening);
    // An invalid QDateTime stands for "not set" in this class, while the picker expects
    // std::nullopt for that.
    picker->setStartDate(m_startTime.isValid() ? std::optional(m_startTime) : std::nullopt);
    picker->setEndDate(m_endTime.isValid() ? std::optional(m_endTime) : std::nullopt);
    QPointer<ActivityBaseInfoViewController> self(this);
    const auto block = [self](const std::optional<QDateTime> &start, const std::optional<QDateTime> &end) {
        if (self)
            self->takeDates(start, end);
    };
    // The picker has no parent, so without an opener to take it over it must be deleted here.
    if (m_datePickerOpener)
        m_datePickerOpener(this, picker, block);
    else
        picker->deleteLater();
}

void ActivityBaseInfoViewController::takeDates(const std::optional<QDateTime> &start, const std::optional<QDateTime> &end)
{
    // Both ends are needed: a half answer leaves the old range whole, so start and end always come
    // from the same choice.
    if (!start || !end)
        return;
    m_startTime = *start;
    m_endTime = *end;
    reloadValues();
}

void ActivityBaseInfoViewController::openStartArea()
{
    if (!m_areaPicker)
        return;
    QPointer<ActivityBaseInfoViewController> self(this);
    m_areaPicker(this, [self](qint64 provinceId, qint64 cityId, const QString &provinceName, const QString &cityName) {
        if (self)
            self->takeStartArea(provinceId, cityId, provinceName, cityName);
    });
}

void ActivityBaseInfoViewController::takeStartArea(qint64 provinceId, qint64 cityId, const QString &provinceName,
                                                   const QString &cityName)
{
    // Id and name are written together so that they describe the same place: 11 and 1101 give
    // "11-1101".
    m_startAddressId = QStringLiteral("%1-%2").arg(provinceId).arg(cityId);
    // Giving both names to one arg call replaces them in a single pass, so a percent sign within a
    // name is not taken for a marker.
    m_startAddress = QStringLiteral("%1-%2").arg(provinceName, cityName);
    reloadValues();
}

void ActivityBaseInfoViewController::openDestinationSearch()
{
    if (!m_placeSearch)
        return;
    QPointer<ActivityBaseInfoViewController> self(this);
    m_placeSearch(this, [self](const QString &city, const QString &name) {
        if (self)
            self->takeDestination(city, name);
    });
}

void ActivityBaseInfoViewController::takeDestination(const QString &city, const QString &name)
{
    // One destination is "city-name". The combined string is what the tag cell later splits at its
    // commas.
    m_destination = ActivityBaseInfoLogic::appendDestination(m_destination, QStringLiteral("%1-%2").arg(city, name));
    reloadValues();
}

void ActivityBaseInfoViewController::collectionCellDidAddButtonClick(NameCollectionCell *)
{
    openDestinationSearch();
}

void ActivityBaseInfoViewController::collectionCellDidUpdateWithNameString(NameCollectionCell *, const QString &names)
{
    // The cell is still inside its delete handler and rebuilds its own tags, so only the values
    // are updated here. Reloading the table would replace the cell in the middle of its call.
    m_destination = names;
    if (m_dataSourceArray.size() >= 2)
        m_dataSourceArray[1][kBaseInfoDestinationRow].cellSubTitle = m_destination;
}

void ActivityBaseInfoViewController::openGatherSite(int index)
{
    // Tells editing from adding: with three sites, index 0 opens 集合点1 for editing, while -1 opens
    // 集合点4 as a new one.
    const bool existing = index >= 0 && index < m_gatherSites.size();
    auto *editor = new QXActivitySetingGatherSiteViewController;
    editor->setIsEditState(m_isEditState);
    editor->setActivityInfo(m_activityInfo);
    editor->setTitle(text("设置集合点%1").arg(existing ? index + 1 : m_gatherSites.size() + 1));
    QPointer<ActivityBaseInfoViewController> self(this);
    // The editor gets the working object itself, not another copy, so its changes land in
    // m_gatherSites and not in the outing.
    if (existing)
        editor->setGatherSite(m_gatherSites.at(index));
    editor->setSaveActionBlock([self](const KRActivityGatherSitePtr &site) {
        if (!self || !site)
            return;
        // Set on every save, even one that changed no value, so unchanged() then reports an edit
        // and leaving a valid form asks first.
        self->m_hasEditeGatherSite = true;
        // An edited site comes back as the same object, changed in place, and keeps its place.
        if (!self->m_gatherSites.contains(site))
            self->m_gatherSites.append(site);
        self->reloadValues();
    });
    if (existing) {
        // Only an existing site can be deleted. The index is the one from when the editor opened,
        // so it is checked against the list again before the removal.
        editor->setDeleteActionBlock([self, index](const KRActivityGatherSitePtr &) {
            if (!self)
                return;
            self->m_hasEditeGatherSite = true;
            if (index < self->m_gatherSites.size())
                self->m_gatherSites.removeAt(index);
            self->reloadValues();
        });
    }
    if (m_gatherSiteOpener)
        m_gatherSiteOpener(this, editor);
}

bool ActivityBaseInfoViewController::shouldChangeTheme(int rangeLength, const QString &replacement)
{
    const int current = int(m_activityName.size());
    // Refuses only when the name is already at the limit and the edit would lengthen it: replacing
    // two characters with one still passes there.
    if (current < ActivityBaseInfoLogic::kMaxActivityNameLength || replacement.size() <= rangeLength)
        return true;
    // While a notice is still held no second one is made, so repeated key presses do not stack
    // toasts.
    if (!m_lengthToast)
        m_lengthToast = ViewControllerProgress::showMessage(
            this, text("活动主题的最大长度为%1").arg(ActivityBaseInfoLogic::kMaxActivityNameLength));
    return false;
}

void ActivityBaseInfoViewController::takeThemeFromField()
{
    // Without a theme cell the stored name stays as it is.
    if (auto *field = themeField())
        m_activityName = field->text();
}

std::optional<QString> ActivityBaseInfoViewController::check() const
{
    // Judges the working values, not the outing. No value means the form may be saved; otherwise
    // the result is the text to show.
    return ActivityBaseInfoLogic::checkMessage(m_activityName, m_startTime, m_startAddress, m_destination, m_gatherSites);
}

void ActivityBaseInfoViewController::makeSureButtonClick()
{
    // Once closed, a second tap must not write or report again; without an outing there is nothing
    // to write to.
    if (m_closed || !m_activityInfo)
        return;
    // The field may still have the focus, so its text is taken before the check.
    takeThemeFromField();
    // A refusal returns before the first write, so the outing is either updated in full or left
    // alone.
    if (const auto refusal = check()) {
        showToast(*refusal);
        return;
    }
    m_activityInfo->activityName = m_activityName;
    m_activityInfo->startTime = m_startTime;
    m_activityInfo->endTime = m_endTime;
    m_activityInfo->startAddress = m_startAddress;
    m_activityInfo->startAddressId = m_startAddressId;
    m_activityInfo->destination = m_destination;
    m_activityInfo->gatherSites = m_gatherSites;
    // The outing now holds the working sites; later edits here start from fresh copies.
    m_gatherSites = copyGatherSites(m_gatherSites);
    std::optional<QString> notice;
    // Has to follow the writes above, because it compares the original values with the outing as
    // it is now. A form that is not in edit state passes no notice.
    if (m_isEditState)
        notice = ActivityBaseInfoLogic::changeNotice(m_originalInfos, *m_activityInfo);
    // Told after the outing has its new values and before the screen closes, so the delegate can
    // read both.
    if (m_delegate)
        m_delegate->baseInfoViewControllerIsFinished(this, true, notice);
    close();
}

bool ActivityBaseInfoViewController::unchanged() const
{
    // Dereferences without a test: callers must make sure first that m_activityInfo is set.
    const KRActivityInfo &outing = *m_activityInfo;
    // Sites are compared by value, and the flag also counts a site that was saved with equal
    // values. A difference in one field is enough to make this false.
    return m_activityName == outing.activityName && m_startTime == outing.startTime && m_endTime == outing.endTime
           && m_startAddress == outing.startAddress && m_startAddressId == outing.startAddressId
           && m_destination == outing.destination && sameGatherSites(m_gatherSites, outing.gatherSites)
           && !m_hasEditeGatherSite;
}

void ActivityBaseInfoViewController::backButtonClick()
{
    if (m_closed)
        return;
    takeThemeFromField();
    // The order matters: unchanged() needs an outing. A form that fails the check closes without a
    // question, since it could not be saved anyway, and its edits are dropped.
    if (!m_activityInfo || check() || unchanged()) {
        close();
        return;
    }
    QPointer<ActivityBaseInfoViewController> self(this);
    UIAlertViewUtility::showYesOrNoWithMsg(text("是否保存已编辑的信息"), [self](int index) {
        if (!self)
            return;
        // Index 1 saves through the same path as the confirm button, check included; any other
        // answer closes and leaves the outing as it was.
        if (index == 1)
            self->makeSureButtonClick();
        else
            self->close();
    });
}

bool ActivityBaseInfoViewController::navigationControllerShouldPopBack()
{
    // close() sets the flag before it dismisses the screen, so a pop that follows from it is let
    // through here.
    if (m_closed)
        return true;
    takeThemeFromField();
    if (!m_activityInfo || check() || unchanged())
        return true;
    // The same tests have just passed, so this call reaches the question. Returning false keeps
    // the screen open until the user answers.
    backButtonClick();
    return false;
}

void ActivityBaseInfoViewController::close()
{
    if (m_closed)
        return;
    // Set before the dismissal, so that anything it triggers, such as the pop question above,
    // already finds the screen closed.
    m_closed = true;
    GlobalConfig::dismissView(*this);
}
