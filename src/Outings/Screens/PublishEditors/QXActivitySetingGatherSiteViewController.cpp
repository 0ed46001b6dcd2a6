/*
 * Runs the two-row form that sets a gather site's place and meeting time. Results from the map
 * picker, the geocoder and the time picker go into a working copy and reload the table. Saving
 * writes that copy back into the given site, or hands over the copy itself when the site is new.
 * The back button and the pop gesture share one question about unsaved edits. Saving, deleting and
 * leaving by button end in close(), whose m_closed flag makes later taps do nothing.
 */
#include "Outings/Screens/PublishEditors/QXActivitySetingGatherSiteViewController.h"

#include "Controls/Alerts/AlertUtility.h"
#include "Controls/Gradients/AKGradientButton.h"
#include "Controls/Overlays/ViewProgress.h"
#include "Controls/Pickers/DatePickerView.h"
#include "Controls/Screens/GlobalConfig.h"
#include "Controls/Style/KitFonts.h"
#include "Controls/Style/Palette.h"
#include "Navigation/Services/Geocoding/AddressComponents.h"
#include "Platform/Foundation/Localization.h"
#include "Platform/UI/BarItems.h"
#include "Platform/UI/DatePicker.h"
#include "Platform/UI/NavigationController.h"
#include "Outings/Logic/PublishEditors/OutingEditorsLogic.h"
#include "Outings/Screens/OutingsStyle.h"

#include <QLabel>
#include <QPushButton>
#include <QTimeZone>

namespace {

using platform::keytext::text;
const QString kGatherSiteCellId = QStringLiteral("cellId");

} // namespace

QXActivitySetingGatherSiteViewController::QXActivitySetingGatherSiteViewController(QObject *parent)
    : UIBaseTableViewController(parent)
{
    setStyle(platform::TableView::Style::Grouped);
}

QXActivitySetingGatherSiteViewController::~QXActivitySetingGatherSiteViewController()
{
    // The picker is only held weakly here and may outlive this screen, so its pointer back to the
    // screen has to be cleared.
    if (m_placePicker)
        m_placePicker->setDelegate(nullptr);
}

void QXActivitySetingGatherSiteViewController::setGatherSite(const KRActivityGatherSitePtr &site)
{
    m_gatherSite = site;
    // A null site also drops the old working copy, so the next editeGatherSite() call starts an
    // empty one.
    m_editeGatherSite = site ? site->copyWithZone() : nullptr;
    if (isViewLoaded())
        tableView()->reloadData();
}

KRActivityGatherSitePtr QXActivitySetingGatherSiteViewController::editeGatherSite()
{
    if (!m_editeGatherSite) {
        m_editeGatherSite = std::make_shared<KRActivityGatherSite>();
        // A negative time means none is chosen yet. canSave() and selectTimeRow() test the sign,
        // so a stored time has to be zero or more.
        m_editeGatherSite->time = -1;
    }
    return m_editeGatherSite;
}

KorvGeocoder *QXActivitySetingGatherSiteViewController::geocoder()
{
    if (!m_geocoder) {
        m_geocoder = std::make_unique<KorvGeocoder>();
        m_geocoder->setDelegate(this);
    }
    return m_geocoder.get();
}

void QXActivitySetingGatherSiteViewController::viewDidLoad()
{
    UIBaseTableViewController::viewDidLoad();
    insetBelowTranslucentNavigationBar();
    tableView()->setBackgroundColor(Palette::color(PaletteRole::PaperBar));
    tableView()->registerClass(kGatherSiteCellId, [] {
        auto *cell = new platform::TableViewCell(platform::TableViewCell::Style::Value1, kGatherSiteCellId);
        cell->setAccessoryType(platform::TableViewCell::AccessoryType::DisclosureIndicator);
        QFont font = cell->detailTextLabel()->font();
        font.setPixelSize(KitStyle::fontSize(FontRole::Body));
        cell->detailTextLabel()->setFont(font);
        // Wrapping lets a long place name use the taller row that heightForRowAtIndexPath() gives
        // it.
        cell->detailTextLabel()->setWordWrap(true);
        return cell;
    });

    m_footerButton = AKGradientButton::buttonWithPreset(3, view());
    m_footerButton->setRadius(5);
    m_footerButton->setTitle(text("保存"), 0);
    QPointer<QXActivitySetingGatherSiteViewController> self(this);
    connect(m_footerButton, &QAbstractButton::clicked, this, [self] {
        if (self)
            self->saveButtonClick();
    });
    // Decided once, while the view loads: a site set after that gets no delete button, so
    // setGatherSite() belongs before the screen is shown.
    if (m_gatherSite) {
        m_deleteButton = new QPushButton(text("删除该集合点"), view());
        m_deleteButton->setStyleSheet(
            QStringLiteral("QPushButton { color: %2; font-size: %1; background: transparent; border: none; }").arg(KitStyle::cssFontSize(FontRole::Body)).arg(Palette::css(OutingsStyle::gatherSiteDelete())));
        connect(m_deleteButton, &QPushButton::clicked, this, [self] {
            if (self)
                self->deleteButtonClick();
        });
    }
    navigationItem()->setLeftBarButtonItem(new platform::BarButtonItem(text("返回"), platform::BarButtonItem::Style::Plain,
                                                                       [self](platform::BarButtonItem *) {
                                                                           // Unlike the connect() calls above, this callback
                                                                           // has no receiver object that would disconnect it,
                                                                           // so the weak pointer is what stops it once the
                                                                           // screen is gone.
                                                                           if (self)
                                                                               self->backButtonClick();
                                                                       }));
}

void QXActivitySetingGatherSiteViewController::viewDidLayoutSubviews()
{
    UIBaseTableViewController::viewDidLayoutSubviews();
    const QRect bounds = view()->rect();
    if (m_footerButton) {
        // Placed from the bottom edge, leaving 100 free below: in a view 700 high the button
        // covers 560 to 600. Raising it keeps the table from covering it.
        m_footerButton->setGeometry(10, bounds.height() - 100 - 40, bounds.width() - 20, 40);
        m_footerButton->raise();
    }
    if (m_deleteButton) {
        // Follows the save button's geometry, so that one must be placed first. With its lower
        // edge at 600 this button starts at 620.
        m_deleteButton->setGeometry((bounds.width() - 150) / 2, m_footerButton->geometry().bottom() + 1 + 20, 150, 40);
        m_deleteButton->raise();
    }
}

int QXActivitySetingGatherSiteViewController::numberOfRowsInSection(platform::TableView *, int)
{
    return 2;
}

platform::TableViewCell *QXActivitySetingGatherSiteViewController::cellForRowAtIndexPath(platform::TableView *tableView,
                                                                                        const platform::IndexPath &indexPath)
{
    // Both rows share one reuse identifier, so a cell may come back with the other row's texts;
    // each branch therefore sets both labels.
    platform::TableViewCell *cell = tableView->dequeueReusableCellWithIdentifier(kGatherSiteCellId);
    const KRActivityGatherSitePtr site = editeGatherSite();
    if (indexPath.row == 0) {
        cell->textLabel()->setText(text("选取集合点"));
        cell->detailTextLabel()->setText(site->name);
    } else {
        cell->textLabel()->setText(text("集合时间"));
        cell->detailTextLabel()->setText(OutingGatherTime::text(site->time));
    }
    return cell;
}

double QXActivitySetingGatherSiteViewController::heightForRowAtIndexPath(platform::TableView *,
                                                                       const platform::IndexPath &indexPath)
{
    // The limit counts UTF-16 units, not drawn width: a name of 14 keeps the 44 high row and one
    // of 15 gets 64.
    if (indexPath.row == 0 && editeGatherSite()->name.size() > 14)
        return 64;
    return 44;
}

void QXActivitySetingGatherSiteViewController::didSelectRowAtIndexPath(platform::TableView *tableView,
                                                                       const platform::IndexPath &indexPath)
{
    tableView->deselectRowAtIndexPath(indexPath, true);
    if (indexPath.row == 0)
        selectPlaceRow();
    else
        selectTimeRow();
}

void QXActivitySetingGatherSiteViewController::selectPlaceRow()
{
    // One picker at a time; one the user closed is gone once its dismissal ends.
    if (m_placePicker && m_placePicker->navigationController()
        && m_placePicker->navigationController()->presentingViewController())
        return;
    // The outing look of the picker: its panel names the point, primed with the site's own
    // name and point, and a searched place comes back as the place it is.
    const KRActivityGatherSitePtr site = editeGatherSite();
    auto *picker = new CoordinatePickerViewController;
    picker->setActivityPointSelectStyle(true);
    picker->setDelegate(this);
    picker->setTitle(text("选取集合点"));
    picker->primeInfoPanel(site->name, site->gatherCoordinate());
    // Both coordinates at 0 stand for no place yet, and the picker then gets no start point. A
    // single 0 still counts as a real position on the equator or the prime meridian.
    if (site->lat != 0 || site->lon != 0)
        picker->setCoordiante(site->gatherCoordinate());
    m_placePicker = picker;
    presentViewController(new platform::NavigationController(picker), true);
}

void QXActivitySetingGatherSiteViewController::dismissPlacePicker(CoordinatePickerViewController *picker)
{
    if (picker) {
        // Cleared before the dismissal starts, so the picker cannot report another choice while it
        // is on its way out.
        picker->setDelegate(nullptr);
        if (platform::NavigationController *navigation = picker->navigationController())
            navigation->dismissViewController(true);
        else
            picker->dismissViewController(true);
    }
    m_placePicker = nullptr;
}

// A named point is taken at once. A name that is empty or only blanks sends the point to geocoding
// instead, and the place then arrives later through didGeocodeLocation().
void QXActivitySetingGatherSiteViewController::didSelectCoordinate(CoordinatePickerViewController *picker,
                                                                   const platform::LocationCoordinate2D &coordinate)
{
    // The name the panel holds is the user's choice: primed, typed or found for the point.
    const QString name = picker ? picker->infoPanelPlaceName() : QString();
    // The name has to be read before this call, as the picker need not survive its dismissal.
    dismissPlacePicker(picker);
    if (!name.trimmed().isEmpty())
        takePlace(name, coordinate);
    else
        reverseGeocodePlace(coordinate);
}

// City and name go in through one arg() call, so text such as %2 inside the city is not taken for
// a placeholder. Hangzhou and West Lake give "Hangzhou-West Lake".
void QXActivitySetingGatherSiteViewController::didSelectWithPlaceInfo(CoordinatePickerViewController *picker,
                                                                      const PlaceInfo &place)
{
    dismissPlacePicker(picker);
    // Members read the landmark with its city, not the street the point geocodes to.
    takePlace(QStringLiteral("%1-%2").arg(place.city, place.name), {place.latitude, place.longitude});
}

void QXActivitySetingGatherSiteViewController::reverseGeocodePlace(const platform::LocationCoordinate2D &coordinate)
{
    // The loading sign stays up until one of the two geocoder callbacks takes it down.
    ViewControllerProgress::startLoadingWithText(this, text("请稍候..."));
    // The request and its reply carry floats, whose steps near longitude 120 are about 0.0000076
    // degrees, so a place named this way is stored with float precision only.
    geocoder()->reverseGeocodeByBaidu(float(coordinate.latitude), float(coordinate.longitude), QString(), false);
}

// Takes the loading sign down before looking at the reply, so that each outcome clears it. A reply
// without components or with an empty address leaves the working copy as it was.
void QXActivitySetingGatherSiteViewController::didGeocodeLocation(KorvGeocoder *, float latitude, float longitude,
                                                                  const QString &, const AddressComponentsPtr &components,
                                                                  const std::optional<QVariantList> &)
{
    ViewControllerProgress::stopLoading(this);
    if (!components) // no result in the reply
        return;
    if (components->address.isEmpty()) {
        ViewControllerProgress::showMessage(this, text("无法确定所选的位置名称"));
        return;
    }
    takePlace(QStringLiteral("%1-%2").arg(components->locality, components->address), {latitude, longitude});
}

void QXActivitySetingGatherSiteViewController::baiduGeocodeLocationFailed(KorvGeocoder *, float, float, const QString &)
{
    ViewControllerProgress::stopLoading(this);
}

// Name and coordinates are written together so that they keep describing the same place. Only the
// working copy changes; the caller's site waits for a save. The table is touched only once the
// view exists, which lets this run earlier.
void QXActivitySetingGatherSiteViewController::takePlace(const QString &name, const platform::LocationCoordinate2D &coordinate)
{
    const KRActivityGatherSitePtr site = editeGatherSite();
    site->name = name;
    site->lat = coordinate.latitude;
    site->lon = coordinate.longitude;
    if (isViewLoaded())
        tableView()->reloadData();
}

void QXActivitySetingGatherSiteViewController::selectTimeRow()
{
    // The second row of the only section holds the time; its rectangle tells the picker which row
    // it belongs to.
    const platform::IndexPath row{0, 1};
    auto *picker = new DatePickerView(tableView(), tableView()->rectForRowAtIndexPath(row), view());
    picker->setIndexPath(row);
    picker->datePicker()->setDatePickerMode(platform::DatePicker::Mode::Time);
    // The wheels run in the server's zone, so the hour shown is the hour stored.
    picker->datePicker()->setTimeZone(QTimeZone(8 * 3600));
    const qint64 saved = editeGatherSite()->time;
    const qint64 shown = saved >= 0 ? saved : OutingGatherTime::millisecondsOf(QTime(0, 0));
    // The stored milliseconds are read as an instant counted from the UTC epoch, and the wheels
    // add their 8 hours: 3600000 is 01:00 in UTC and 09:00 on the wheels.
    picker->datePicker()->setDate(QDateTime::fromMSecsSinceEpoch(shown, QTimeZone::utc()));
    QPointer<QXActivitySetingGatherSiteViewController> self(this);
    picker->setPickedDateBlock([self](DatePickerView *, const QDateTime &date) {
        if (self)
            self->didPickTime(date);
    });
    picker->showAnimated(true, 0.25);
    m_timePicker = picker;
}

void QXActivitySetingGatherSiteViewController::didPickTime(const QDateTime &picked)
{
    if (!picked.isValid())
        return;
    // The date part is dropped. Converting to the fixed UTC+8 offset first keeps the device's own
    // zone out of the result: a pick at 01:30 UTC is stored as 09:30.
    const QTime timeOfDay = picked.toTimeZone(QTimeZone(8 * 3600)).time();
    editeGatherSite()->time = OutingGatherTime::millisecondsOf(timeOfDay);
    if (isViewLoaded())
        tableView()->reloadData();
}

// The place is tested before the time, so a form lacking both asks for the place first. The silent
// mode lets asksBeforeLeaving() apply the same rules without showing a message.
bool QXActivitySetingGatherSiteViewController::canSave(bool withToast)
{
    const KRActivityGatherSitePtr site = editeGatherSite();
    QString refusal;
    if (site->name.trimmed().isEmpty())
        refusal = text("请设置集合点");
    else if (site->time < 0)
        refusal = text("请设置集合时间");
    if (refusal.isEmpty())
        return true;
    if (withToast)
        ViewControllerProgress::showMessage(this, refusal);
    return false;
}

void QXActivitySetingGatherSiteViewController::saveButtonClick()
{
    if (m_closed || !canSave(true))
        return;
    const KRActivityGatherSitePtr working = editeGatherSite();
    // An existing site left unchanged closes without running the save block. A new site has
    // nothing to compare with and goes on to be handed over.
    if (m_gatherSite && sameGatherSite(working.get(), m_gatherSite.get())) {
        close();
        return;
    }
    KRActivityGatherSitePtr saved = working;
    if (m_gatherSite) {
        // The values are copied into the caller's own object rather than replacing it, so whoever
        // shares that object sees the edit and the block receives the same pointer.
        m_gatherSite->copyPropertiesFromSourceObject(*working);
        saved = m_gatherSite;
    }
    // Copied to a local because closing may lead to the end of this screen; after close() only
    // locals are used.
    const SiteActionBlock block = m_saveActionBlock;
    close();
    if (block)
        block(saved);
}

void QXActivitySetingGatherSiteViewController::deleteButtonClick()
{
    if (m_closed || !m_gatherSite)
        return;
    const KRActivityGatherSitePtr working = editeGatherSite();
    // Refused only when name and time are both missing, so a site with just one of them can still
    // be deleted.
    if (working->name.isEmpty() && working->time < 0) {
        ViewControllerProgress::showMessage(this, text("该集合点还没有内容哦！"));
        return;
    }
    // In edit state a site with a siteId of 0 can still be removed; other ids are refused.
    if (m_isEditState && m_gatherSite->siteId != 0) {
        ViewControllerProgress::showMessage(this, text("已发布的活动不可以删除集合点"));
        return;
    }
    QPointer<QXActivitySetingGatherSiteViewController> self(this);
    UIAlertViewUtility::showYesOrNoWithMsg(text("确定删除该集合点"), [self](int index) {
        // The answer arrives later, when the screen may be gone or already closed. Index 1 is the
        // confirming choice.
        if (!self || index != 1 || self->m_closed)
            return;
        // The block and the site are taken out before close() for the same reason as in
        // saveButtonClick(). The block gets the original site, not the working copy, so its owner
        // can match it by pointer.
        const SiteActionBlock block = self->m_deleteActionBlock;
        const KRActivityGatherSitePtr site = self->m_gatherSite;
        self->close();
        if (block && site)
            block(site);
    });
}

// A new site always counts as changed, but the question comes up only if the form could be saved.
// A new site with a place and no time is therefore left without asking.
bool QXActivitySetingGatherSiteViewController::asksBeforeLeaving()
{
    const KRActivityGatherSitePtr working = editeGatherSite();
    const bool changed = !m_gatherSite || !sameGatherSite(working.get(), m_gatherSite.get());
    return changed && canSave(false);
}

void QXActivitySetingGatherSiteViewController::backButtonClick()
{
    if (m_closed)
        return;
    if (!asksBeforeLeaving()) {
        close();
        return;
    }
    QPointer<QXActivitySetingGatherSiteViewController> self(this);
    UIAlertViewUtility::showYesOrNoWithMsg(text("是否保存当前的内容"), [self](int index) {
        if (!self)
            return;
        // Choosing 1 runs the normal save, with its checks and its block; any other answer closes
        // and drops the working copy.
        if (index == 1)
            self->saveButtonClick();
        else
            self->close();
    });
}

// True lets the pop go on. When there is something to ask, the pop is refused and the alert's
// answer closes the screen instead. A closed screen agrees at once, so a pop started by close() is
// not held up.
bool QXActivitySetingGatherSiteViewController::navigationControllerShouldPopBack()
{
    if (m_closed || !asksBeforeLeaving())
        return true;
    backButtonClick();
    return false;
}

void QXActivitySetingGatherSiteViewController::close()
{
    if (m_closed)
        return;
    // Set before the dismissal, so a call that comes back here or into the pop check during it
    // already finds the screen closed.
    m_closed = true;
    GlobalConfig::dismissView(*this);
}
