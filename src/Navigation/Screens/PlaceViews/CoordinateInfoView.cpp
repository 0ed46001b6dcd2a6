/*
 * Shows a picked point: an editable place name, its GPS coordinate with altitude, the distance and
 * address, and a confirm button. refreshCoordinateViewByCoordinate() drives it: it converts the
 * map point, writes the coordinate at once and, when asked, starts altitude and reverse geocoding
 * requests whose answers fill in the labels later. A geocoding answer counts only if it passes the
 * check against the awaited request and the stored point, and it may also replace the name. Name
 * changes go through setPlaceName(), so that the stored name and the button stay in step.
 */
#include "Navigation/Screens/PlaceViews/CoordinateInfoView.h"

#include "Map/Services/Location/KRLocationService.h"
#include "Core/Setting/SettingManager.h"
#include "Controls/Alerts/QXAlertView.h"
#include "Controls/Style/KitFonts.h"
#include "Controls/Style/Palette.h"
#include "Map/Services/Location/KRLocationConverter.h"
#include "Navigation/Screens/PlaceViews/PlaceTexts.h"
#include "Controls/Icons/Icons.h"
#include "Platform/Foundation/Localization.h"
#include "Navigation/Screens/NavigationStyle.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPixmap>
#include <QPushButton>
#include <QVBoxLayout>

#include <cmath>

namespace {

constexpr int kNameFont = KitStyle::fontSize(FontRole::Title);
constexpr int kCoordinateFont = KitStyle::fontSize(FontRole::Title);
constexpr int kAddressFont = KitStyle::fontSize(FontRole::Body);
// Limits typing in the name alert only; a geocoded name passed to setPlaceName() may be longer.
constexpr int kNameLimit = 20;

using platform::keytext::text;

QString plainHtml(const QString &value, const QFont &font, const QColor &color)
{
    AttributedText t;
    t.append({value, font, color});
    return t.toHtml();
}

} // namespace

CoordinateInfoView::CoordinateInfoView(QWidget *parent) : QWidget(parent), m_alive(std::make_shared<bool>(true))
{
    // A QWidget subclass without its own painting shows a style sheet background only with this
    // attribute, and the object name selector keeps the white from spreading to the child widgets.
    setAttribute(Qt::WA_StyledBackground);
    setObjectName(QStringLiteral("coordinateInfoView"));
    setStyleSheet(QStringLiteral("#coordinateInfoView { background: white; }"));

    m_nameButton = new QPushButton(this);
    m_nameButton->setFlat(true);
    m_nameButton->setFixedHeight(36);
    m_nameButton->setStyleSheet(QStringLiteral("QPushButton { border: none; text-align: left; background: transparent; }"));
    auto *nameRow = new QHBoxLayout(m_nameButton);
    nameRow->setContentsMargins(0, 0, 0, 0);
    nameRow->setSpacing(0);
    m_nameLabel = new QLabel(m_nameButton);
    m_nameLabel->setTextFormat(Qt::RichText);
    // The labels cover the button, so they let mouse events through to it.
    m_nameLabel->setAttribute(Qt::WA_TransparentForMouseEvents);
    m_nameIcon = new QLabel(m_nameButton);
    m_nameIcon->setAttribute(Qt::WA_TransparentForMouseEvents);
    nameRow->addWidget(m_nameLabel);
    nameRow->addWidget(m_nameIcon);
    nameRow->addStretch(1);
    connect(m_nameButton, &QPushButton::clicked, this, [this] { nameButtonDidPressed(); });
    // Qt has already updated isDown() when these two signals arrive, so redrawing the same name is
    // enough to switch its colours.
    connect(m_nameButton, &QPushButton::pressed, this, [this] { reloadNameButtonWithTitle(m_placeName); });
    connect(m_nameButton, &QPushButton::released, this, [this] { reloadNameButtonWithTitle(m_placeName); });

    auto *hairline = new QWidget(this);
    hairline->setFixedHeight(1);
    hairline->setStyleSheet(QStringLiteral("background: %1;").arg(Palette::css(NavigationStyle::mapButtonRim())));

    m_coorTextLabel = new QLabel(this);
    m_coorTextLabel->setTextFormat(Qt::RichText);
    m_addressLabel = new QLabel(this);
    m_addressLabel->setTextFormat(Qt::RichText);
    m_addressLabel->setWordWrap(true);
    m_addressLabel->setAlignment(Qt::AlignLeft | Qt::AlignTop);

    m_confirmButton = new QPushButton(text("确定"), this);
    m_confirmButton->setFixedHeight(44);
    // The first arg() fills the lowest marker, %1, although %2 comes earlier in the text; the
    // two-value arg() then fills %2 and %3.
    m_confirmButton->setStyleSheet(QStringLiteral(
        "QPushButton { background: %2; color: white; border: none; border-radius: 6px; font-size: %1; }"
        "QPushButton:pressed { background: %3; }").arg(KitStyle::cssFontSize(FontRole::Title)).arg(Palette::css(PaletteRole::Brand), Palette::css(NavigationStyle::placeSheetButtonPressed())));
    connect(m_confirmButton, &QPushButton::clicked, this, [this] { confirmButtonDidPressed(); });

    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(20, 0, 20, 10);
    column->setSpacing(0);
    column->addWidget(m_nameButton);
    column->addWidget(hairline);
    column->addSpacing(2);
    column->addWidget(m_coorTextLabel);
    column->addWidget(m_addressLabel, 1);
    column->addSpacing(5);
    column->addWidget(m_confirmButton);

    // Has to come after the name label and icon are created, because it writes to both.
    setPlaceName(text("未知地址"));
}

CoordinateInfoView::~CoordinateInfoView()
{
    // Detaches before the members go, so that the search cannot call back into a half-destroyed
    // panel.
    if (m_geoCodeSearch)
        m_geoCodeSearch->setDelegate(nullptr);
}

void CoordinateInfoView::setPlaceName(const QString &name)
{
    m_placeName = name;
    reloadNameButtonWithTitle(name);
}

void CoordinateInfoView::reloadNameButtonWithTitle(const QString &title)
{
    // An empty title removes the icon as well, leaving a blank row.
    if (title.isEmpty()) {
        m_nameLabel->clear();
        m_nameIcon->clear();
        return;
    }
    const bool pressed = m_nameButton->isDown();
    const QColor color = pressed ? Palette::color(PaletteRole::DisabledText) : PlaceTexts::darkGrey();
    // The trailing space is the gap before the icon, as the row layout has zero spacing.
    m_nameLabel->setText(plainHtml(title + QLatin1Char(' '), PlaceTexts::systemFont(kNameFont), color));
    const QImage icon = pressed ? Icons::image(IconId::EditPressed, 14, PaletteRole::DisabledText)
                                : Icons::image(IconId::Edit, 14, PaletteRole::TextMid);
    m_nameIcon->setPixmap(QPixmap::fromImage(icon));
}

void CoordinateInfoView::refreshCoordinateViewByCoordinate(const platform::LocationCoordinate2D &mapCoordinate,
                                                           const KRMapSourcePtr &mapSource, bool parseGeoCode)
{
    const quint32 system = mapSource ? mapSource->coordinateSystem() : 0;
    m_currentCoor = KRLocationConverter::gpsCoordinateFromMapCoordinate(mapCoordinate, system);
    const QString coordinateText = PlaceTexts::coordinateText(m_currentCoor, SettingManager::defaultManager());
    m_coorTextLabel->setText(plainHtml(coordinateText, PlaceTexts::systemFont(kCoordinateFont, true), PlaceTexts::darkGrey()));
    // Without parseGeoCode only the coordinate text changes, and the address label keeps its last
    // text.
    if (parseGeoCode) {
        requestAltitude(m_currentCoor, coordinateText);
        if (const std::optional<double> metres =
                PlaceTexts::distanceFromUser(m_currentCoor, KRLocationService::sharedService())) {
            m_distenceStr = PlaceTexts::distanceLine(*metres, PlaceTexts::systemFont(kAddressFont));
            showAddressLine(*m_distenceStr);
        } else {
            m_addressLabel->setText(plainHtml(text("未知距离"), PlaceTexts::systemFont(kAddressFont), PlaceTexts::grey()));
        }
    }
    // A refresh for the same point keeps awaiting its answer; another point drops it.
    const bool samePoint = m_searchingCoordinate.latitude == m_currentCoor.latitude
                           && m_searchingCoordinate.longitude == m_currentCoor.longitude;
    // The comparison above needs the old value, so the point is stored only after it; the request
    // below and the check in onGetReverseGeoCodeResult() need the new one.
    m_searchingCoordinate = m_currentCoor;
    m_geoCodeSearchResult.reset();
    if (!parseGeoCode) {
        if (!samePoint)
            m_awaitedGeocode = 0;
        return;
    }
    if (!m_geoCodeSearch) {
        m_geoCodeSearch = std::make_unique<KRGeoCodeSearch>();
        m_geoCodeSearch->setDelegate(this);
    }
    m_awaitedGeocode = m_geoCodeSearch->reverseGeoCode({m_searchingCoordinate});
}

void CoordinateInfoView::requestAltitude(const platform::LocationCoordinate2D &point, const QString &coordinateText)
{
    // The captured text is the coordinate the request was made for; the answer replaces the whole
    // label with that coordinate and its altitude.
    PlaceTexts::requestAltitude(point, m_altitudeRequests, m_alive, [this, coordinateText](qint64 metres) {
        m_coorTextLabel->setText(PlaceTexts::altitudeLine(coordinateText, metres, PlaceTexts::systemFont(kCoordinateFont, true)).toHtml());
    });
}

void CoordinateInfoView::showAddressLine(const AttributedText &line)
{
    m_addressLabel->setText(line.toHtml());
}

void CoordinateInfoView::onGetReverseGeoCodeResult(KRGeoCodeSearch *search, const KRReverseGeoCodeResultPtr &result,
                                                   const std::optional<KRError> &)
{
    if (!PlaceTexts::isAwaitedGeocode(search, m_awaitedGeocode, result, m_searchingCoordinate))
        return;
    m_geoCodeSearchResult = result;
    // A null result or an empty address leaves the address line and the name as they are.
    if (!result || result->address.isEmpty())
        return;
    AttributedText line = m_distenceStr.value_or(AttributedText());
    line.append({QStringLiteral("，") + result->address, PlaceTexts::systemFont(kAddressFont), PlaceTexts::grey()});
    showAddressLine(line);
    // Latitude and longitude both 0 mean that no outside name is being held. From 30.0000, a move
    // to 30.00005 differs by 0.00005 and keeps the name, while 30.0002 differs by 0.0002, beyond
    // the 0.0001 limit, and loses it.
    const bool nameStays = !(m_lastCoor.latitude == 0 && m_lastCoor.longitude == 0)
                           && std::abs(m_lastCoor.latitude - m_currentCoor.latitude) <= kSamePlaceDegrees
                           && std::abs(m_lastCoor.longitude - m_currentCoor.longitude) <= kSamePlaceDegrees;
    if (!nameStays) {
        // Forgets the held point, so moving back to it does not stop later addresses from
        // replacing the name.
        m_lastCoor = {0, 0};
        setPlaceName(result->address);
    }
}

void CoordinateInfoView::nameButtonDidPressed()
{
    auto *alert = new QXMultilineAlertView(text("编辑位置名称"), QString(), text("取消"), text("确定"));
    alert->setLengthLimit(kNameLimit);
    // The alert stays open on a button touch, so each action closes it itself; that lets an empty
    // name be refused with a message.
    alert->setDismissWhenTouchedButton(false);
    // The alert and the panel can go away independently, so the actions hold both weakly.
    QPointer<CoordinateInfoView> self(this);
    QPointer<QXMultilineAlertView> weakAlert(alert);
    alert->setCancelButtonAction([weakAlert](AlertView *) {
        if (weakAlert)
            weakAlert->dismiss();
    });
    alert->setOtherButtonAction([self, weakAlert](AlertView *) {
        if (!self || !weakAlert)
            return;
        const QString name = weakAlert->textView()->toPlainText();
        if (name.isEmpty()) {
            weakAlert->messageLabel()->setText(KRLocalizedString(QStringLiteral("请输入位置名称")));
            weakAlert->messageLabel()->show();
            return;
        }
        self->setPlaceName(name);
        weakAlert->dismiss();
    });
    m_nameAlert = alert;
    alert->show();
}

void CoordinateInfoView::confirmButtonDidPressed()
{
    // No data is passed: the receiver has to read the name and the point from the panel.
    if (m_doneButtonDidPressed)
        m_doneButtonDidPressed();
}
