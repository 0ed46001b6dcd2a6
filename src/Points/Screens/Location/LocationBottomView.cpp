/*
 * Shows a panel for one map location with its coordinate, distance from the user, altitude and
 * address, and buttons that start from that location. Setting a target fills in what is known at
 * once and starts an address lookup, plus an altitude request when the target has none. Both
 * answers can arrive later and are checked against the current target before they reach the
 * labels. Navigation, user position and altitude go through replaceable static functions. Saving a
 * point opens an editor on the host's navigation stack and returns here through the editor's
 * delegate call.
 */
#include "Points/Screens/Location/LocationBottomView.h"

#include "Base/Navigation/AppNavigation.h"
#include "Base/Text/ValueFormatting.h"
#include "Controls/Icons/Icons.h"
#include "Controls/Overlays/ViewProgress.h"
#include "Controls/Style/KitFonts.h"
#include "Controls/Style/Palette.h"
#include "Map/Services/Location/KRLocationService.h"
#include "Map/Services/Location/KRUserLocation.h"
#include "Map/Services/Location/LocationHelper.h"
#include "Navigation/Services/Engine/NavigationManager.h"
#include "Platform/Foundation/Clock.h"
#include "Platform/Foundation/Localization.h"
#include "Platform/UI/NavigationController.h"
#include "Platform/UI/ViewController.h"
#include "Navigation/NavigationRoutes.h"
#include "Tracks/TracksRoutes.h"
#include "Points/Screens/PointsStyle.h"

#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

const QColor kLineColor = Palette::color(PaletteRole::FillFaint);
const QColor kButtonColor = PointsStyle::locationSheetButton();

QPushButton *makeButton(const QString &key, const QColor &color, const QImage &image, QWidget *parent)
{
    auto *button = new QPushButton(KRLocalizedString(key), parent);
    button->setFlat(true);
    // QString::arg fills the lowest-numbered marker first, so the font size goes to %1 although it
    // stands last in the text, and red, green and blue go to %2, %3 and %4.
    button->setStyleSheet(QStringLiteral("QPushButton { color: rgb(%2,%3,%4); border: none; background: transparent; font-size: %1; }")
                              .arg(KitStyle::cssFontSize(FontRole::Body))
                              .arg(color.red())
                              .arg(color.green())
                              .arg(color.blue()));
    if (!image.isNull()) {
        button->setIcon(QIcon(QPixmap::fromImage(image)));
        button->setIconSize(QSize(22, 22));
    }
    return button;
}

} // namespace

// Returns a reference to a function-local static, so assigning to the result replaces the action
// for all panels. It may be set to an empty function; tapNaviButton then does nothing.
std::function<void(const platform::LocationCoordinate2D &)> &LocationBottomView::navigator()
{
    // The user chooses how to get there: straight line, a track, a route or another app.
    static std::function<void(const platform::LocationCoordinate2D &)> start = [](const platform::LocationCoordinate2D &target) {
        NavigationRoutes::shared().openNavigationChooser(nullptr, target);
    };
    return start;
}

// Gives no position when the location service cannot be used or holds no user location yet.
// setupData then leaves the distance out.
std::function<std::optional<platform::Location>()> &LocationBottomView::userPosition()
{
    static std::function<std::optional<platform::Location>()> position = []() -> std::optional<platform::Location> {
        KRLocationService &service = KRLocationService::sharedService();
        if (!service.makeSureLocationServiceCanUseWithWarning(true))
            return std::nullopt;
        KRUserLocation *user = service.userLocation();
        return user ? user->location() : std::nullopt;
    };
    return position;
}

// The callback receives a code, a message and the altitudes, in the form altitudeAnswered expects:
// 0 for success and a list whose first entry belongs to the coordinate.
std::function<void(const platform::LocationCoordinate2D &, std::function<void(qint32, const QString &, const QVariant &)>)> &
LocationBottomView::altitudeRequest()
{
    static std::function<void(const platform::LocationCoordinate2D &, std::function<void(qint32, const QString &, const QVariant &)>)>
        request = [](const platform::LocationCoordinate2D &coordinate, std::function<void(qint32, const QString &, const QVariant &)> done) {
            LocationHelper::elevationCorrectionGetBatchAltitudeByCoordinate(coordinate, std::move(done));
        };
    return request;
}

LocationBottomView::LocationBottomView(QWidget *parent) : QWidget(parent)
{
    setAttribute(Qt::WA_StyledBackground);
    setStyleSheet(QStringLiteral("LocationBottomView { background: white; }"));
    setupView();
}

LocationBottomView::~LocationBottomView()
{
    // The search holds a plain pointer to this panel, so it is detached before the panel goes.
    if (m_geoCodeSearch)
        m_geoCodeSearch->setDelegate(nullptr);
}

// Places the panel along the bottom edge of the host's view over its full width. Without a host,
// it has no parent and no frame, and the actions that need a navigation stack do nothing.
LocationBottomView *LocationBottomView::createViewFromNibWithFatherViewController(platform::ViewController *father)
{
    auto *panel = new LocationBottomView(father ? father->view() : nullptr);
    panel->m_fatherVC = father;
    if (father)
        panel->setGeometry(0, father->view()->height() - kHeight, father->view()->width(), kHeight);
    return panel;
}

void LocationBottomView::setupView()
{
    m_locationLabel = new QLabel(this);
    m_locationLabel->setStyleSheet(QStringLiteral("color: black; font-size: %1;").arg(KitStyle::cssFontSize(FontRole::Text)));
    m_lengthLabel = new QLabel(this);
    m_lengthLabel->setStyleSheet(QStringLiteral("color: %2; font-size: %1;").arg(KitStyle::cssFontSize(FontRole::Detail)).arg(Palette::css(PaletteRole::SecondaryTextMid)));
    m_addressLabel = new QLabel(this);
    m_addressLabel->setWordWrap(true);
    m_addressLabel->setStyleSheet(QStringLiteral("color: %2; font-size: %1;").arg(KitStyle::cssFontSize(FontRole::Detail)).arg(Palette::css(PaletteRole::SecondaryTextMid)));
    m_sharedButton = makeButton(QStringLiteral(" 分享"), PointsStyle::locationShareButton(), QImage(), this);
    m_sharedButton->hide();
    m_naviButton = makeButton(QStringLiteral(" 去这里"), kButtonColor,
                              Icons::image(IconId::GoThereBar, 24), this);
    m_interestPointButton = makeButton(QStringLiteral(" 兴趣点"), kButtonColor,
                                       Icons::image(IconId::AddPoint, QSize(25, 35), PaletteRole::Brand), this);
    m_searchAroundButton = makeButton(QStringLiteral(" 搜周边"), kButtonColor,
                                      Icons::image(IconId::Location, QSize(16, 22), PaletteRole::SecondaryText), this);
    connect(m_naviButton, &QPushButton::clicked, this, [this] { tapNaviButton(); });
    // The cloud tracks nearest to the location, on the host's stack.
    connect(m_searchAroundButton, &QPushButton::clicked, this,
            [this] { TracksRoutes::shared().openNearestTracks(m_fatherVC, m_targetPoint.coordinate()); });
    connect(m_interestPointButton, &QPushButton::clicked, this, [this] { creatInterestPoint(); });
    // Positions the labels and buttons, so all of them must have been created by now. resizeEvent
    // repeats this whenever the width changes.
    layoutButtons();
}

// The target is stored first because setupData and the button handlers read it from the member.
void LocationBottomView::setTargetPoint(const platform::Location &target)
{
    m_targetPoint = target;
    setupData();
}

void LocationBottomView::setupData()
{
    // Numbers the targets so that late altitude answers can be told apart. If the first target
    // gets 1 and a second one gets 2 before the answer comes, the first callback still carries 1
    // and no longer matches.
    const quint64 generation = ++m_generation;
    const platform::LocationCoordinate2D coordinate = m_targetPoint.coordinate();
    m_locationLabel->setText(StringMap::formatedStringFromCoordinate(coordinate.latitude, coordinate.longitude, 0).value_or(QString()));
    QString text;
    // The first test asks whether a function is set at all; the second pair of parentheses calls
    // it.
    if (userPosition()) {
        if (const std::optional<platform::Location> user = userPosition()()) {
            const double metres = user->distanceFromLocation(m_targetPoint);
            text = KRLocalizedString(QStringLiteral("距我%@")).replace(QStringLiteral("%@"), StringUtility::formatedStringFromDistance(float(metres)));
        }
    }
    // An altitude of exactly 0 is taken as not known: it is left out here and requested below. A
    // value of 12.34 appears as 12.3, with a leading comma when the distance stands before it.
    if (m_targetPoint.altitude() != 0) {
        const QString altitude = QString::number(m_targetPoint.altitude(), 'f', 1);
        text += text.isEmpty() ? KRLocalizedString(QStringLiteral("海拔%.1fm")).replace(QStringLiteral("%.1f"), altitude)
                               : KRLocalizedString(QStringLiteral("，海拔%.1fm")).replace(QStringLiteral("%.1f"), altitude);
    }
    // Kept so that altitudeAnswered can rebuild the line. When an altitude is requested, this
    // holds the distance at most, so the altitude is not shown twice.
    m_distanceText = text;
    m_lengthLabel->setText(text);
    if (m_targetPoint.altitude() == 0 && altitudeRequest()) {
        QPointer<LocationBottomView> self(this);
        altitudeRequest()(coordinate, [self, generation](qint32 code, const QString &message, const QVariant &altitudes) {
            // An answer for an earlier target is dropped.
            if (self && self->m_generation == generation)
                self->altitudeAnswered(code, message, altitudes);
        });
    }
    // The previous search is detached before it is replaced, so its answer cannot reach the panel
    // for the new target. The delegate is set before the lookup starts, so an immediate answer is
    // not lost.
    if (m_geoCodeSearch)
        m_geoCodeSearch->setDelegate(nullptr);
    m_geoCodeSearch = std::make_unique<KRGeoCodeSearch>();
    m_geoCodeSearch->setDelegate(this);
    m_geoCodeSearch->reverseGeoCode(KRReverseGeoCodeOption{coordinate});
}

void LocationBottomView::altitudeAnswered(qint32 code, const QString &message, const QVariant &altitudes)
{
    // A failure leaves the distance line as setupData wrote it. The message needs the host's view
    // and is dropped without a host.
    if (code != 0) {
        if (m_fatherVC)
            ViewProgress::showMessage(m_fatherVC->view(),
                                      KRLocalizedString(QStringLiteral("海拔纠偏失败，%@")).replace(QStringLiteral("%@"), message));
        return;
    }
    const QVariantList list = altitudes.toList();
    // A success without values changes nothing; otherwise the first entry counts, since one
    // coordinate was asked for.
    if (list.isEmpty())
        return;
    const QString altitude = QString::number(list.first().toDouble(), 'f', 1);
    // Without a known user position, the altitude stands alone; otherwise it follows the stored
    // distance after a comma.
    if (m_distanceText.isEmpty())
        m_lengthLabel->setText(KRLocalizedString(QStringLiteral("海拔%.1fm")).replace(QStringLiteral("%.1f"), altitude));
    else
        m_lengthLabel->setText(KRLocalizedString(QStringLiteral("%@，海拔%.1fm"))
                                   .replace(QStringLiteral("%@"), m_distanceText)
                                   .replace(QStringLiteral("%.1f"), altitude));
}

void LocationBottomView::onGetReverseGeoCodeResult(KRGeoCodeSearch *search, const KRReverseGeoCodeResultPtr &result,
                                                   const std::optional<KRError> &error)
{
    // Accepts an answer from the current search alone. An error or an empty address leaves the
    // label unchanged and shows no message.
    if (search != m_geoCodeSearch.get() || error || !result || result->address.isEmpty())
        return;
    m_addressLabel->setText(result->address);
    layoutButtons();
}

void LocationBottomView::tapNaviButton()
{
    if (navigator())
        navigator()(m_targetPoint.coordinate());
}

// Prepares a new point with the target's coordinate and the present time and hands it to the
// editor. Nothing is stored here, and without a navigation stack no point or editor is created.
void LocationBottomView::creatInterestPoint()
{
    platform::NavigationController *navigation = m_fatherVC ? m_fatherVC->navigationController() : nullptr;
    if (!navigation)
        return;
    auto point = InterestPointData::create();
    point->setRecordTime(platform::Clock::now());
    point->setCoordinate(m_targetPoint.coordinate().latitude, m_targetPoint.coordinate().longitude);
    auto *editor = new PoiEditorViewController;
    editor->setTitle(KRLocalizedString(QStringLiteral("保存兴趣点")));
    editor->setPointData(point);
    editor->setDelegate(this);
    navigation->pushViewController(editor, true);
}

// The editor reports a completed save, and this takes it off the stack again, which brings back
// the screen with the panel.
void LocationBottomView::didSavePoi(PoiEditorViewController *editor, const InterestPointDataPtr &)
{
    if (platform::NavigationController *navigation = editor ? editor->navigationController() : nullptr)
        navigation->popViewController(true);
}

void LocationBottomView::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    layoutButtons();
}

// Stacks the three labels at fixed heights and divides the width between the margins of 8 among
// three buttons. At a width of 376, a button is 120 wide, and they start at x 8, 128 and 248.
// Integer division can leave up to two pixels unused on the right.
void LocationBottomView::layoutButtons()
{
    const int w = width();
    m_locationLabel->setGeometry(8, 8, w - 16, 22);
    m_lengthLabel->setGeometry(8, 32, w - 16, 20);
    m_addressLabel->setGeometry(8, 54, w - 16, 36);
    // QRect::bottom is the last row inside the rectangle, so 1 is added to get past it: the
    // address label covers 54 to 89, which gives 90, and the gap of 8 makes 98.
    const int y0 = m_addressLabel->geometry().bottom() + 1 + 8;
    const int c = (w - 16) / 3;
    m_naviButton->setGeometry(8, y0 + 3, c, 30);
    m_interestPointButton->setGeometry(c + 8, y0 + 3, c, 30);
    m_searchAroundButton->setGeometry(2 * c + 8, y0 + 3, c, 30);
    // The separator lines are painted from the same measures, so a new layout needs a repaint.
    update();
}

void LocationBottomView::paintEvent(QPaintEvent *event)
{
    QWidget::paintEvent(event);
    QPainter painter(this);
    painter.setPen(QPen(kLineColor, 1));
    // These two values repeat the calculation in layoutButtons and must be changed together with
    // it, or the lines no longer match the buttons. At a width of 376, the horizontal line lies at
    // y 98 and the vertical ones at x 128 and 248, from y 102 to 124.
    const int y0 = m_addressLabel->geometry().bottom() + 1 + 8;
    const int c = (width() - 16) / 3;
    painter.drawLine(8, y0, width() - 8, y0);
    painter.drawLine(c + 8, y0 + 4, c + 8, y0 + 26);
    painter.drawLine(2 * c + 8, y0 + 4, 2 * c + 8, y0 + 26);
}
