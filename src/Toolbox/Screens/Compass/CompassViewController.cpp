/*
 * Shows the device's heading on a turning card, the current coordinates with their accuracy, and
 * three buttons that choose which compass is laid over the map. loadView builds the views from top
 * to bottom, then viewDidLoad fills them with the latest known values and subscribes to location,
 * heading and setting changes, which run the same refresh methods again. The chosen type lives in
 * the settings, and the buttons are marked from there. The location service is shared, so the
 * screen remembers whether it started it and stops it only in that case.
 */
#include "Toolbox/Screens/Compass/CompassViewController.h"

#include "Controls/Buttons/TouchButton.h"
#include "Base/Text/ValueFormatting.h"
#include "Controls/Icons/Icons.h"
#include "Controls/Style/KitFonts.h"
#include "Controls/Style/Palette.h"
#include "Core/Setting/SettingManager.h"
#include "Platform/Foundation/NotificationCenter.h"
#include "Map/Services/Location/KRLocationService.h"
#include "Platform/Foundation/Localization.h"
#include "Platform/UI/Animation.h"
#include "Platform/UI/NavigationController.h"
#include "Platform/UI/ViewUtilities.h"
#include "Toolbox/Logic/Compass/CompassLogic.h"
#include "Toolbox/Screens/ToolboxStyle.h"

#include <QLabel>

#include <cmath>

namespace {

using platform::keytext::text;

constexpr int kCompassStatusBarHeight = 20;
constexpr int kCompassBarHeight = 44;
constexpr int kCompassCoordinateBarHeight = 55;

QLabel *makeCompassLabel(QWidget *parent, const QFont &font, PaletteRole color, const QRect &frame, const QString &value = {})
{
    auto *label = new QLabel(value, parent);
    label->setFont(font);
    label->setAlignment(Qt::AlignCenter);
    label->setStyleSheet(QStringLiteral("color: %1; background: transparent;").arg(Palette::css(color)));
    label->setGeometry(frame);
    return label;
}

// The nearest angle to `current` that shows the same turn as `target`, so that the card takes
// the short way round (359 to 1 turns by 2 degrees, not 358).
double nearestCompassTurn(double current, double target)
{
    // The remainder lies between -180 and 180, so the result can run past a full turn: from -350
    // towards -10 it is -370, a turn of 20 degrees. The angle must not be wrapped back into 0 to
    // 360, or the card would spin the long way.
    return current + std::remainder(target - current, 360.0);
}

} // namespace

// ---- the screen

CompassViewController::CompassViewController(QObject *parent) : KorvaViewController(parent) {}

CompassViewController::~CompassViewController()
{
    // The callbacks capture this, so they are withdrawn before the object goes.
    platform::NotificationCenter::defaultCenter().removeObserver(this);
    // The handle is set in viewDidLoad; a screen whose view was never loaded has none to remove.
    if (m_compassTypeObserver)
        SettingManager::defaultManager().removeObserver(m_compassTypeObserver);
    // A screen can go away without goBack, so the service is released here as well. After goBack
    // this call does nothing.
    stopUpdates();
}

// Places everything by fixed frames worked out from the default window size. The order matters,
// because the coordinate bar, the card and the buttons each take their top from the view placed
// before them.
void CompassViewController::loadView()
{
    auto *root = new QWidget;
    root->resize(platform::kDefaultWindowSize);
    platform::setBackgroundColor(root, ToolboxStyle::toolPage());
    setView(root);
    const int W = root->width(), H = root->height();

    // The own top bar: back at the left, the title centred.
    m_backButton = new TouchButton(root);
    m_backButton->setObjectName(QStringLiteral("backButton"));
    m_backButton->setProperty("tag", kBackButtonTag);
    m_backButton->setImage(Icons::image(IconId::Back, 24, PaletteRole::OnBrand), KRButton::Normal);
    m_backButton->sizeToFit();
    // Centres the button in the bar below the status strip: one 24 high would start at 20 + (44 -
    // 24) / 2 = 30.
    m_backButton->move(10, kCompassStatusBarHeight + (kCompassBarHeight - m_backButton->height()) / 2);
    m_backButton->setTouchInset({10, 5, 10, 40});
    connect(m_backButton, &QAbstractButton::clicked, this, &CompassViewController::goBack);
    QFont titleFont = KitStyle::boldFont(FontRole::Headline);
    makeCompassLabel(root, titleFont, PaletteRole::OnBrand, QRect(60, kCompassStatusBarHeight, W - 120, kCompassBarHeight), text("指南针"));

    // The coordinate bar: three equal columns with thin separators.
    auto *bar = new QWidget(root);
    bar->setObjectName(QStringLiteral("coordinateBar"));
    bar->setProperty("tag", kCoordinateBarTag);
    platform::setBackgroundColor(bar, Palette::color(PaletteRole::Text));
    // QRect::bottom() is the last row inside the rectangle, so 1 is added to get the edge below
    // it; the other 15 is the gap.
    bar->setGeometry(0, m_backButton->geometry().bottom() + 1 + 15, W, kCompassCoordinateBarHeight);
    // Whole-number division: a width of 375 gives columns of 125, while 377 leaves 2 points over
    // at the right.
    const int column = W / 3;
    const QStringList headings = {text("经度"), text("误差"), text("纬度")};
    QList<QLabel *> values;
    for (int i = 0; i < 3; ++i) {
        makeCompassLabel(bar, KitStyle::font(FontRole::Caption), PaletteRole::TertiaryText, QRect(i * column, 5, column, 25), headings.at(i));
        values.append(makeCompassLabel(bar, KitStyle::font(FontRole::Body), PaletteRole::OnDarkText, QRect(i * column, 27, column, 22)));
        // The line sits on the left edge of its column, so the first column has none and two lines
        // part the three.
        if (i > 0) {
            auto *line = new QWidget(bar);
            platform::setBackgroundColor(line, Palette::color(PaletteRole::SecondaryTextGrey));
            line->setGeometry(i * column, 10, 1, 35);
        }
    }
    // The indexes follow the order of the headings above: longitude, accuracy, latitude.
    // Reordering the headings means changing these too.
    m_longitudeLabel = values.at(0);
    m_accuracyLabel = values.at(1);
    m_latitudeLabel = values.at(2);
    m_longitudeLabel->setProperty("tag", 2001);
    m_accuracyLabel->setProperty("tag", 2002);
    m_latitudeLabel->setProperty("tag", 2000);

    const int side = CompassLogic::cardSide(H);
    // The top depends on the card's side and on the lower edge of the bar, so both must be known
    // first.
    const int top = CompassLogic::cardTop(H, side, bar->geometry().bottom() + 1);
    m_compassImgView = new CompassCardView(root);
    m_compassImgView->setObjectName(QStringLiteral("compassImgView"));
    m_compassImgView->setGeometry((W - side) / 2, top, side, side);

    QFont headingFont(QStringLiteral("Helvetica"));
    headingFont.setBold(true);
    headingFont.setPixelSize(KitStyle::fontSize(FontRole::Dial));
    // The label is 50 high and starts 60 above the card, which leaves a gap of 10 between them.
    m_angleLab = makeCompassLabel(root, headingFont, PaletteRole::OnBrand, QRect((W - 100) / 2, top - 60, 100, 50));
    m_angleLab->setObjectName(QStringLiteral("angleLab"));

    initBottomButtons(m_compassImgView->geometry().bottom() + 1);
}

// Lays the caption and the row of three buttons below the card. It needs the root view to be set
// already, since the buttons are created as children of view().
void CompassViewController::initBottomButtons(int cardBottom)
{
    QWidget *root = view();
    auto *label = makeCompassLabel(root, KitStyle::font(FontRole::Title), PaletteRole::OnBrand, QRect(), text("在地图上叠加: "));
    label->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    // The label was made with an empty frame. Its fitted height is needed below, where the buttons
    // take their y from its lower edge.
    label->adjustSize();

    m_bigCompassButton = checkedButtonWithTitle(text(" 大指南针"));
    m_smallCompassButton = checkedButtonWithTitle(text(" 小指南针"));
    m_noneCompassButton = checkedButtonWithTitle(text(" 无叠加"));
    m_bigCompassButton->setObjectName(QStringLiteral("bigCompassButton"));
    m_smallCompassButton->setObjectName(QStringLiteral("smallCompassButton"));
    m_noneCompassButton->setObjectName(QStringLiteral("noneCompassButton"));
    connect(m_bigCompassButton, &QAbstractButton::clicked, this, &CompassViewController::_bigCompassButtonClick);
    connect(m_smallCompassButton, &QAbstractButton::clicked, this, &CompassViewController::_smallCompassButtonClick);
    connect(m_noneCompassButton, &QAbstractButton::clicked, this, &CompassViewController::_noneCompassButtonClick);

    // Equal gaps at the left, between the buttons and at the right.
    const QList<KRButton *> buttons = {m_bigCompassButton, m_smallCompassButton, m_noneCompassButton};
    int used = 0;
    for (KRButton *button : buttons)
        used += button->width();
    // Three buttons leave four gaps. With a width of 375 and buttons of 100, 110 and 90 the gap is
    // 75 / 4 = 18. Buttons wider than the view together would make it negative, so it stops at 0
    // and they stand side by side.
    const int gap = std::max(0, (root->width() - used) / 4);
    label->move(gap, cardBottom + 30);
    int x = gap;
    const int y = label->geometry().bottom() + 1 + 10;
    for (KRButton *button : buttons) {
        button->move(x, y);
        x += button->width() + gap;
    }
}

KRButton *CompassViewController::checkedButtonWithTitle(const QString &title)
{
    auto *button = new KRButton(view());
    button->setTitle(title, KRButton::Normal);
    button->setTitleColor(Palette::color(PaletteRole::OnBrand), KRButton::Normal);
    button->setTitleFont(KitStyle::font(FontRole::Title));
    button->setImage(Icons::image(IconId::CompassUnchecked, 20, PaletteRole::OnBrand), KRButton::Normal);
    button->setImage(Icons::image(IconId::CompassChecked, 20, PaletteRole::Brand), KRButton::Selected);
    // Fitting comes after the title, font and images, because initBottomButtons adds up the
    // resulting widths.
    button->sizeToFit();
    return button;
}

// Fills the views from the latest known values before subscribing, so the screen shows something
// at once and does not wait for the first update.
void CompassViewController::viewDidLoad()
{
    KorvaViewController::viewDidLoad();
    // The base screen's page colour gives way to the compass's dark one.
    platform::setBackgroundColor(view(), ToolboxStyle::toolPage());
    KRLocationService &service = KRLocationService::sharedService();
    // A service that already runs belongs to someone else and is left alone. The flag tells
    // stopUpdates that this screen did the starting.
    if (!service.isRunning()) {
        service.startUserLocationService();
        m_startedLocationService = true;
    }
    // The format is read before the first coordinates are written, since
    // refreshCoordLableByLocation passes it to the formatter.
    m_coordType = int(SettingManager::defaultManager().jingweduFormat());

    initCoorViewWithLocation(service.latestLocation());
    // With no heading known yet, a default one still gives the angle label a text and the card a
    // position.
    if (const std::optional<platform::Heading> heading = service.latestHeading())
        refreshCompassTransformByHeading(*heading);
    else
        refreshCompassTransformByHeading(platform::Heading{});
    refreshBottomButton();
    checkValid();

    platform::NotificationCenter &center = platform::NotificationCenter::defaultCenter();
    center.observe<LocationDidUpdateNote>(this, [this](const LocationDidUpdateNote &note) { refreshCoordLableByLocation(note.location); });
    center.observe<HeadingDidUpdateNote>(this, [this](const HeadingDidUpdateNote &note) { refreshCompassTransformByHeading(note.heading); });
    // A change made on the map settings while the screen is open shows here too.
    m_compassTypeObserver = SettingManager::defaultManager().addObserver(
        QStringLiteral("compassType"), [this](const QVariant &, const QVariant &) { refreshBottomButton(); }, this);
}

void CompassViewController::checkValid()
{
    KRLocationService::sharedService().makeSureLocationServiceCanUseWithWarning(true);
}

void CompassViewController::initCoorViewWithLocation(const std::optional<platform::Location> &location)
{
    refreshCoordLableByLocation(location);
}

// Runs for the first fill and for each location update. The location goes to coordinateTexts along
// with the formatted string, so a missing location can be told from one that lies at the default
// coordinate. A coordinate that cannot be formatted becomes an empty string.
void CompassViewController::refreshCoordLableByLocation(const std::optional<platform::Location> &location)
{
    const platform::LocationCoordinate2D coordinate = location ? location->coordinate() : platform::LocationCoordinate2D{};
    const QString formatted =
        StringMap::formatedStringFromCoordinate(coordinate.latitude, coordinate.longitude, m_coordType).value_or(QString());
    const CompassLogic::CoordinateTexts texts = CompassLogic::coordinateTexts(formatted, location);
    if (m_longitudeLabel)
        m_longitudeLabel->setText(texts.longitude);
    if (m_latitudeLabel)
        m_latitudeLabel->setText(texts.latitude);
    if (m_accuracyLabel)
        m_accuracyLabel->setText(texts.accuracy);
}

// Shows one heading twice, as text in the angle label and as a turn of the card. Updates may
// arrive while an earlier turn is still running.
void CompassViewController::refreshCompassTransformByHeading(const platform::Heading &heading)
{
    const double degrees = CompassLogic::headingDegrees(heading);
    if (m_angleLab)
        m_angleLab->setText(CompassLogic::headingText(degrees));
    if (!m_compassImgView)
        return;
    // Minus the heading, so that the card's north points to north.
    platform::Animation::stop(m_compassImgView, "angle");
    // The angle is read after the running turn is stopped, so the new target is worked out from a
    // value that no longer moves. With the card at 0, a heading of 90 gives -90, a quarter turn to
    // the left that brings east to the top.
    const double target = nearestCompassTurn(m_compassImgView->angle(), -degrees);
    platform::Animation::animate(m_compassImgView, "angle", target, kTurnDuration, platform::Animation::Curve::EaseOut);
}

// Marks the buttons from the stored type, not from the button that was tapped, so a tap here and a
// change made elsewhere end in the same state.
void CompassViewController::refreshBottomButton()
{
    const qint64 type = CompassLogic::storedCompassType(SettingManager::defaultManager());
    const QList<std::pair<KRButton *, qint64>> buttons = {{m_smallCompassButton, CompassLogic::SmallCompass},
                                                          {m_bigCompassButton, CompassLogic::BigCompass},
                                                          {m_noneCompassButton, CompassLogic::NoCompass}};
    // A stored value outside the known types leaves the buttons as they were.
    if (type < CompassLogic::SmallCompass || type > CompassLogic::NoCompass)
        return;
    for (const auto &[button, value] : buttons) {
        if (!button)
            continue;
        // Both calls run for each button, so the one chosen before loses its mark and takes
        // touches again.
        button->setSelected(value == type);
        // The chosen one takes no touches; choosing it again would change nothing.
        button->setAttribute(Qt::WA_TransparentForMouseEvents, value == type);
    }
}

// The three click handlers differ only in the type they pass on. Each refreshes after choosing,
// since the refresh reads the type back from the settings.
void CompassViewController::_bigCompassButtonClick()
{
    CompassLogic::chooseCompassType(CompassLogic::BigCompass, SettingManager::defaultManager(),
                                    platform::NotificationCenter::defaultCenter());
    refreshBottomButton();
}

void CompassViewController::_smallCompassButtonClick()
{
    CompassLogic::chooseCompassType(CompassLogic::SmallCompass, SettingManager::defaultManager(),
                                    platform::NotificationCenter::defaultCenter());
    refreshBottomButton();
}

void CompassViewController::_noneCompassButtonClick()
{
    CompassLogic::chooseCompassType(CompassLogic::NoCompass, SettingManager::defaultManager(),
                                    platform::NotificationCenter::defaultCenter());
    refreshBottomButton();
}

// Undoes only the start made in viewDidLoad. The flag is cleared first, so a second call finds
// nothing to stop, and a service that ran before the screen opened keeps running.
void CompassViewController::stopUpdates()
{
    if (m_startedLocationService) {
        m_startedLocationService = false;
        KRLocationService::sharedService().stopUserLocationService();
    }
}

void CompassViewController::goBack()
{
    // Updates stop before the pop, so the service is not kept running through the animation or
    // until the screen is destroyed.
    stopUpdates();
    if (platform::NavigationController *navigation = navigationController())
        navigation->popViewController(true);
}
