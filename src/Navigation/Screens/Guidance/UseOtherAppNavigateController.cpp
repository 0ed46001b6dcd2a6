/*
 * Lists three map applications, greys out those that are not installed and opens the chosen one
 * with a route to the target. Everything is driven by the fixed table kRows: its schemes feed
 * checkAppStatus, which fills m_canOpen, and its URL formats feed urlForRow. The cells and the tap
 * handler both read m_canOpen, so the check has to run before the table is loaded. A tap on an
 * installed application takes the user's position as the start, converts both points to that
 * application's coordinate system and opens the resulting URL.
 */
#include "Navigation/Screens/Guidance/UseOtherAppNavigateController.h"

#include "Controls/Overlays/ViewProgress.h"
#include "Controls/Style/Palette.h"
#include "Navigation/Screens/Guidance/GuidanceSupport.h"
#include "Controls/Icons/Icons.h"
#include "Navigation/Logic/Guidance/SchemeHandlerQuery.h"
#include "Platform/Foundation/Localization.h"
#include "Platform/UI/Application.h"
#include "Platform/UI/ImageView.h"
#include "Platform/UI/TableViewCell.h"
#include "Navigation/Screens/NavigationStyle.h"

#include <QGraphicsOpacityEffect>
#include <QLabel>
#include <QUrl>

namespace {

// The order must match the App enum, kAppTints and m_canOpen, which are all indexed by the same
// row number. Each URL format takes exactly four doubles in the order start latitude, start
// longitude, target latitude, target longitude. They are printf formats chosen at run time, so the
// compiler cannot check them, and a literal percent sign would have to be doubled.
const UseOtherAppNavigateController::AppRow kRows[3] = {
    {"百度地图", "icon-biadumap", "baidumap://", 2,
     "baidumap://map/direction?origin=%.6f,%.6f&destination=%.6f,%.6f&mode=driving", "您尚未安装百度地图,请使用其它软件导航"},
    {"高德地图", "icon-gaodemap", "iosamap://", 1,
     "iosamap://path?sourceApplication=applicationName&sid=BGVIS1&slat=%.6f&slon=%.6f&sname=A&did=BGVIS2&dlat=%.6f&dlon=%.6f&dname=B&dev=0&m=0&t=0",
     "您尚未安装高德地图,请使用其它软件导航"},
    {"腾讯地图", "icon-qqmap", "qqmap://", 1, "qqmap://map/routeplan?type=drive&fromcoord=%.6f,%.6f&tocoord=%.6f,%.6f",
     "您尚未安装腾讯地图,请使用其它软件导航"},
};

// The apps share one glyph, told apart by their own colours.
const QColor kAppTints[3] = {NavigationStyle::otherAppBlue(), NavigationStyle::otherAppSky(),
                              NavigationStyle::otherAppGreen()};

// This does not pick the nearest bound: anything other than 0 or 1 becomes 2, so both -1 and 7
// give the last row. The result is therefore a valid index into the three-element arrays.
int clampRow(int row) { return row == 0 || row == 1 ? row : 2; }

} // namespace

const UseOtherAppNavigateController::AppRow &UseOtherAppNavigateController::appRow(int row)
{
    // The reference points into a constant table and stays valid for the whole run of the program.
    return kRows[clampRow(row)];
}

UseOtherAppNavigateController::UseOtherAppNavigateController(QObject *parent)
    : UIBaseTableViewController(parent)
{
    setStyle(platform::TableView::Style::Plain);
}

void UseOtherAppNavigateController::viewDidLoad()
{
    UIBaseTableViewController::viewDidLoad();
    setTitle(KRLocalizedString(QStringLiteral("其它软件导航")));
    // Must come before reloadData, because the cells take their colours and selection style from
    // the flags set here.
    checkAppStatus();
    tableView()->setBackgroundColor(Palette::color(PaletteRole::Background));
    tableView()->setTableFooterView(new QWidget);
    // heightForRowAtIndexPath returns the same 60, so change both together.
    tableView()->setRowHeight(60);
    tableView()->reloadData();
}

// Takes a snapshot: an application installed or removed while the screen is open is noticed only
// when this is called again.
void UseOtherAppNavigateController::checkAppStatus()
{
    for (int row = 0; row < 3; ++row) {
        m_canOpen[row] = false;
        const QString scheme = QUrl(QString::fromLatin1(kRows[row].scheme)).scheme();
        if (SchemeHandlerQuery::hasHandlerForScheme(scheme))
            m_canOpen[row] = true;
    }
}

QString UseOtherAppNavigateController::urlForRow(int row, const platform::LocationCoordinate2D &start,
                                                 const platform::LocationCoordinate2D &target)
{
    const AppRow &app = appRow(row);
    const platform::LocationCoordinate2D from = guidance::toMap(start, app.coordinateSystem);
    const platform::LocationCoordinate2D to = guidance::toMap(target, app.coordinateSystem);
    // QString::asprintf formats in the C locale, so the decimal mark is a point and cannot be
    // confused with the commas between coordinates. A converted point of 30.5, 114.25 is written
    // as "30.500000,114.250000".
    return QString::asprintf(app.urlFormat, from.latitude, from.longitude, to.latitude, to.longitude);
}

int UseOtherAppNavigateController::numberOfRowsInSection(platform::TableView *, int)
{
    return 3;
}

platform::TableViewCell *UseOtherAppNavigateController::cellForRowAtIndexPath(platform::TableView *tableView,
                                                                              const platform::IndexPath &indexPath)
{
    const QString identifier = QStringLiteral("otherAppCellId");
    platform::TableViewCell *cell = tableView->dequeueReusableCellWithIdentifier(identifier);
    if (!cell)
        cell = new platform::TableViewCell(platform::TableViewCell::Style::Default, identifier);
    // The clamped row is used for the table entry, the flag and the tint alike, so the three
    // always belong to the same application.
    const int row = clampRow(indexPath.row);
    const AppRow &app = kRows[row];
    const bool installed = m_canOpen[row];
    cell->textLabel()->setText(KRLocalizedString(QString::fromUtf8(app.title)));
    // Both cases are set explicitly because a reused cell may still carry the look of another row.
    cell->textLabel()->setStyleSheet(installed ? QStringLiteral("color: black;") : QStringLiteral("color: lightgray;"));
    cell->imageView()->setImage(Icons::image(IconId::OtherMapApp, 40, kAppTints[row], 1));
    auto *opacity = new QGraphicsOpacityEffect(cell->imageView());
    opacity->setOpacity(installed ? 1.0 : 0.4);
    // The widget takes ownership of the effect and deletes the one it had before, so reusing a
    // cell does not pile effects up.
    cell->imageView()->setGraphicsEffect(opacity);
    // This changes just the look of a tap; a row without its application still reaches
    // didSelectRowAtIndexPath, which shows the message.
    cell->setSelectionStyle(installed ? platform::TableViewCell::SelectionStyle::Gray : platform::TableViewCell::SelectionStyle::None);
    // The icon only takes its place beside the title when the cell lays itself out again.
    cell->layoutSubviews();
    return cell;
}

double UseOtherAppNavigateController::heightForRowAtIndexPath(platform::TableView *, const platform::IndexPath &)
{
    return 60;
}

void UseOtherAppNavigateController::didSelectRowAtIndexPath(platform::TableView *tableView, const platform::IndexPath &indexPath)
{
    tableView->deselectRowAtIndexPath(indexPath, true);
    const int row = clampRow(indexPath.row);
    // Relies on the flags from the last checkAppStatus and does not ask the system again.
    if (!m_canOpen[row]) {
        ViewProgress::showMessage(view(), KRLocalizedString(QString::fromUtf8(kRows[row].notInstalledMessage)));
        return;
    }
    // The position may be missing; the start is then given as 0, 0 and the application is opened
    // all the same.
    const std::optional<platform::Location> here = guidance::userLocation();
    const platform::LocationCoordinate2D start = here ? here->coordinate() : platform::LocationCoordinate2D{0, 0};
    // Only ASCII digits and punctuation: the text is the URL as it stands.
    platform::Application::sharedApplication().openURL(QUrl(urlForRow(row, start, m_targetGpsCoord), QUrl::StrictMode));
}

void UseOtherAppNavigateController::viewDidAppear(bool animated)
{
    UIBaseTableViewController::viewDidAppear(animated);
    // Done at each appearance, after the base class has finished its own work, and not just once
    // at load.
    guidance::insetBelowShownBar(this);
}
