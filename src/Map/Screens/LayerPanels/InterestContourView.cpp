/*
 * Lays out three layer switches side by side and turns touches on them into setting changes or
 * delegate calls. The strip takes the mouse events itself: a press and a release that hitTest
 * resolves to the same widget either click that button or open that third's data. SettingManager
 * holds the on/off state, and refreshIconImage copies it into icons and check marks, so a change
 * made elsewhere shows only after that call. The delegate is optional and held as a plain pointer,
 * so it must outlive the strip or be reset first.
 */
#include "Map/Screens/LayerPanels/InterestContourView.h"

#include "Base/Text/TextSizing.h"
#include "Controls/Style/KitFonts.h"
#include "Controls/Style/KitText.h"
#include "Controls/Style/Palette.h"
#include "Core/Setting/SettingManager.h"
#include "Core/Setting/UserDefaultsHelper.h"
#include "Map/Screens/LayerPanels/LayerPanelAlerts.h"
#include "Map/Screens/ToolItems/MapItemButton.h"
#include "Controls/Icons/Icons.h"
#include "Platform/Foundation/Localization.h"
#include "Platform/UI/ImageView.h"

#include <QLabel>
#include <QMouseEvent>
#include <QPainter>

#include <cmath>

namespace {

const QColor kGrey = Palette::color(PaletteRole::SecondaryTextGrey);
const QColor kLightGrey = Palette::color(PaletteRole::DisabledText);
// These keys remember that a first-time hint was shown; renaming one would bring its hint back for
// users who have already seen it.
const QString kHaveClickShowContour = QStringLiteral("haveClickShowContour");
const QString kHaveClickShowRoad = QStringLiteral("haveClickShowRoad");

// The title is UTF-8 text used as a localisation key, and iconSize serves both for drawing the
// icon and for laying it out.
struct LayerLook
{
    const char *title;
    const char *on;
    const char *off;
    QSizeF iconSize;
};

// The order must follow the Layer enum less one: entry 0 belongs to InterestLayer (1), entry 2 to
// RoadLayer (3). The member arrays share this index.
const LayerLook kLooks[3] = {
    {"兴趣点", "add_interest_icon_sle", "add_interest_icon_nor", {27, 30}},
    {"等高线数据", "add_contour_icon_sle", "add_contour_icon_nor", {30, 30}},
    {"路网数据", "add_road_icon_sle", "add_road_icon_nor", {30, 28}},
};

// Takes a Layer value from 1 to 3, not an array index; anything other than 1 or 2 reads the road
// setting.
bool layerSetting(int layer)
{
    SettingManager &settings = SettingManager::defaultManager();
    switch (layer) {
    case InterestContourView::InterestLayer:
        return settings.shouldDisplayCommonInterestPoints();
    case InterestContourView::ContourLayer:
        return settings.shouldDisplayContours();
    default:
        return settings.shouldDisplayRoadNetwork();
    }
}

// Must map layers exactly as layerSetting does, or the refresh after a click would read a
// different setting and undo the check mark.
void setLayerSetting(int layer, bool on)
{
    SettingManager &settings = SettingManager::defaultManager();
    switch (layer) {
    case InterestContourView::InterestLayer:
        settings.setShouldDisplayCommonInterestPoints(on);
        break;
    case InterestContourView::ContourLayer:
        settings.setShouldDisplayContours(on);
        break;
    default:
        settings.setShouldDisplayRoadNetwork(on);
        break;
    }
}

} // namespace

InterestContourView::InterestContourView(QWidget *parent) : QWidget(parent)
{
    setupSubViews();
}

InterestContourView::InterestContourView(const QRectF &frame, QWidget *parent) : QWidget(parent)
{
    // The geometry is set first so that the layout at the end of setupSubViews already works with
    // the real width.
    setGeometry(frame.toRect());
    setupSubViews();
}

void InterestContourView::setupSubViews()
{
    for (int i = 0; i < 3; ++i) {
        // Every touch comes to the strip, which hands it on by its own generous areas.
        m_thirds[i] = new QWidget(this);
        // The attribute also covers the children, so a mouse reaches the check and tips buttons
        // only through the click() in mouseReleaseEvent.
        m_thirds[i]->setAttribute(Qt::WA_TransparentForMouseEvents);
        m_checks[i] = new MapItemButton(m_thirds[i]);
        m_checks[i]->setBackgroundImage(QStringLiteral("gouxuan_icon_nor"), MapItemButton::Normal);
        m_checks[i]->setBackgroundImage(QStringLiteral("gouxuan_icon_sel"), MapItemButton::Selected);
        m_icons[i] = new platform::ImageView(m_thirds[i]);
        m_titles[i] = KitText::makeLabel(m_thirds[i], {.font = KitStyle::font(FontRole::Caption),
                                                       .color = kGrey,
                                                       .colouring = KitText::Colouring::ClearStyleSheet,
                                                       .alignment = Qt::AlignLeft | Qt::AlignVCenter,
                                                       .passesTouches = true});
        m_titles[i]->setText(KRLocalizedString(QString::fromUtf8(kLooks[i].title)));
        m_countLabels[i] = KitText::makeLabel(m_thirds[i], {.font = KitStyle::font(FontRole::Badge),
                                                            .color = kLightGrey,
                                                            .colouring = KitText::Colouring::ClearStyleSheet,
                                                            .alignment = Qt::AlignCenter,
                                                            .passesTouches = true});
    }
    // The tips button lives in the road third, so its position in layoutSubviews is relative to
    // that third and not to the strip.
    m_tips = new MapItemButton(m_thirds[2]);
    m_tips->setBackgroundImage(QStringLiteral("road_Net_tips"), MapItemButton::Normal);
    connect(m_checks[0], &QAbstractButton::clicked, this, &InterestContourView::pointSelButtonClick);
    connect(m_checks[1], &QAbstractButton::clicked, this, &InterestContourView::contourSelButtonClick);
    connect(m_checks[2], &QAbstractButton::clicked, this, &InterestContourView::roadSelButtonClick);
    connect(m_tips, &QAbstractButton::clicked, this, &InterestContourView::roadTipsButtonClick);
    refreshIconImage();
    layoutSubviews();
}

// The dot is due while the version string starts with "5.1" and the road network has not been
// marked as shown in the user defaults.
bool InterestContourView::isShowRoadRedDot()
{
    return SettingManager::defaultManager().version().startsWith(QStringLiteral("5.1"))
           && !UserDefaultsHelper::isShowedRoadNetwork();
}

bool InterestContourView::isShowContourRedDot()
{
    return SettingManager::defaultManager().version().startsWith(QStringLiteral("5.1"))
           && !UserDefaultsHelper::isShowedContour();
}

void InterestContourView::refreshIconImage()
{
    for (int i = 0; i < 3; ++i) {
        // The loop index counts from 0 and Layer from 1, hence the + 1.
        const bool on = layerSetting(i + 1);
        m_iconNames[i] = QString::fromLatin1(on ? kLooks[i].on : kLooks[i].off);
        // Drawn at the symbol's own box, so the view does not stretch it.
        const IconId id = Icons::idForName(m_iconNames[i]);
        m_icons[i]->setImage(Icons::image(id, kLooks[i].iconSize.toSize(), Icons::defaultRole(id)));
        m_checks[i]->setSelected(on);
    }
}

// Places the children by hand, each in the coordinates of its own third. At a width of 375 a third
// is 125 wide, so its check button starts at x = 90 and ends 10 short of the edge.
void InterestContourView::layoutSubviews()
{
    const double c = width() / 3.0, h = height();
    for (int i = 0; i < 3; ++i) {
        m_thirds[i]->setGeometry(QRectF(i * c, 0, c, h).toRect());
        m_checks[i]->setGeometry(QRectF(c - 35, 10, 25, 25).toRect());
        // Rounded up so that a fraction of a pixel does not cost the title its last character.
        const double t = std::ceil(TextSizing::adaptiveLabelSingleLineSizeWithFont(m_titles[i]->text(), KitStyle::font(FontRole::Caption)).width());
        const QSizeF icon = kLooks[i].iconSize;
        // Centres icon, 5 gap and title as one group; 35 is a 30 wide icon plus the gap. With c =
        // 125 and t = 40 the first group starts at 26.5 and the others at 25.
        const double x = i == 0 ? (c - 5 - 27 - t) / 2 : (c - 35 - t) / 2;
        const QRectF iconFrame(x, 30, icon.width(), icon.height());
        m_icons[i]->setGeometry(iconFrame.toRect());
        m_titles[i]->setGeometry(QRectF(iconFrame.right() + 5, 35, t, 20).toRect());
        m_countLabels[i]->setGeometry(QRectF(0, iconFrame.bottom() + 5, c, 20).toRect());
    }
    m_tips->setGeometry(10, 15, 15, 15);
    // The dot exists exactly as long as it is due at the latest layout, which lets
    // roadSelButtonClick use the pointer as its test.
    if (isShowRoadRedDot()) {
        if (!m_redDot) {
            m_redDot = new QWidget(m_thirds[2]);
            m_redDot->setAttribute(Qt::WA_TransparentForMouseEvents);
            m_redDot->setStyleSheet(QStringLiteral("background: red; border-radius: 5px;"));
            // A child created after its parent became visible stays hidden until it is shown
            // explicitly.
            m_redDot->show();
        }
        const QRect check = m_checks[2]->geometry();
        // The centre lies one dot side left of the check button: with the button at x = 90 the dot
        // spans 75 to 85, at the button's mid height.
        const QPointF centre(check.x() - kRedDotSide, check.y() + check.height() / 2.0);
        m_redDot->setGeometry(QRectF(centre - QPointF(kRedDotSide / 2, kRedDotSide / 2), QSizeF(kRedDotSide, kRedDotSide))
                                  .toRect());
    } else if (m_redDot) {
        delete m_redDot;
        m_redDot = nullptr;
    }
    update();
}

// The smaller areas are tested before the thirds that contain them, otherwise a third would win
// every time. At a width of 375 the first check area covers x 80 to 125 and y 0 to 45, and the
// tips area x 250 to 290 and y 0 to 35. On a strip so narrow that the last two overlap, the check
// button wins.
QWidget *InterestContourView::hitTest(const QPointF &point) const
{
    const double c = width() / 3.0;
    if (QRectF(c - 45, 0, 45, 45).contains(point))
        return m_checks[0];
    if (QRectF(2 * c - 45, 0, 45, 45).contains(point))
        return m_checks[1];
    if (QRectF(3 * c - 45, 0, 45, 45).contains(point))
        return m_checks[2];
    if (QRectF(2 * c, 0, 40, 35).contains(point))
        return m_tips;
    for (int i = 0; i < 3; ++i)
        if (m_thirds[i]->geometry().contains(point.toPoint()))
            return m_thirds[i];
    return nullptr;
}

void InterestContourView::mousePressEvent(QMouseEvent *event)
{
    // Nothing happens on the press itself; the target is kept so that the release can be compared
    // with it.
    m_pressTarget = hitTest(event->position());
    event->accept();
}

void InterestContourView::mouseReleaseEvent(QMouseEvent *event)
{
    QWidget *target = hitTest(event->position());
    // The target is moved to a local and the member cleared before any handler runs, so each way
    // out leaves no old press behind. The QPointer turns null if the widget is deleted between
    // press and release, and the comparison then fails.
    const QPointer<QWidget> pressed = m_pressTarget;
    m_pressTarget = nullptr;
    event->accept();
    if (!target || target != pressed)
        return;
    // Buttons go through click(), which emits the signal connected in setupSubViews; the thirds
    // are plain widgets and fall through to the calls below.
    if (auto *button = qobject_cast<QAbstractButton *>(target)) {
        button->click();
        return;
    }
    if (target == m_thirds[0])
        gotoInterestSlectView();
    else if (target == m_thirds[1])
        gotoContourSlectView();
    else if (target == m_thirds[2])
        gotoRoadSlectView();
}

// Shows the hint at most once per key, since the flag is stored before the notice goes up. The
// level is filled in after localisation, so translations must keep the "%d"; it becomes 11 here.
void InterestContourView::showFirstTimeHint(const QString &key, const QString &title, const QString &message)
{
    if (UserDefaultsHelper::readBoolValueWithKey(key))
        return;
    UserDefaultsHelper::saveBoolValue(true, key);
    LayerPanelAlerts::showNotice(KRLocalizedString(title),
                                 KRLocalizedString(message).replace(QStringLiteral("%d"), QString::number(kZoomHintLevel)));
}

void InterestContourView::pointSelButtonClick()
{
    // The check is flipped by hand from its present state. The setting is written before the
    // delegate is told, so a delegate that reads it back gets the new value.
    const bool on = !m_checks[0]->isSelected();
    m_checks[0]->setSelected(on);
    setLayerSetting(InterestLayer, on);
    if (m_delegate)
        m_delegate->displayButtonClicked(this, InterestLayer);
    refreshIconImage();
}

void InterestContourView::contourSelButtonClick()
{
    // Comes up on the first click whichever way the switch is about to go, because it runs before
    // the new state is worked out.
    showFirstTimeHint(kHaveClickShowContour, QStringLiteral("等高线数据"),
                      QStringLiteral("若无法查看叠加的等高线，请尝试放大地图到%d~18层级"));
    const bool on = !m_checks[1]->isSelected();
    m_checks[1]->setSelected(on);
    setLayerSetting(ContourLayer, on);
    if (m_delegate)
        m_delegate->displayButtonClicked(this, ContourLayer);
    refreshIconImage();
}

void InterestContourView::roadSelButtonClick()
{
    showFirstTimeHint(kHaveClickShowRoad, QStringLiteral("路网数据"),
                      QStringLiteral("若无法查看叠加的路网，请尝试放大地图到%d~18层级"));
    const bool on = !m_checks[2]->isSelected();
    m_checks[2]->setSelected(on);
    setLayerSetting(RoadLayer, on);
    refreshIconImage();
    // The embedding screen hears of this switch like the other two.
    if (m_delegate)
        m_delegate->displayButtonClicked(this, RoadLayer);
    // An existing dot means the flag is still unset. Setting it makes isShowRoadRedDot false, and
    // the layout that follows then deletes the dot.
    if (m_redDot) {
        UserDefaultsHelper::setIsShowedRoadNetwork(true);
        layoutSubviews();
    }
}

void InterestContourView::roadTipsButtonClick()
{
    LayerPanelAlerts::showRoadTips();
}

// This and the two methods below answer a tap on a third outside its buttons; without a delegate
// the tap has no effect.
void InterestContourView::gotoInterestSlectView()
{
    if (m_delegate)
        m_delegate->didClicked(this, InterestLayer);
}

void InterestContourView::gotoContourSlectView()
{
    if (m_delegate)
        m_delegate->didClicked(this, ContourLayer);
}

void InterestContourView::gotoRoadSlectView()
{
    if (m_delegate)
        m_delegate->didClicked(this, RoadLayer);
}

void InterestContourView::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    // No QLayout manages the children, so a new size has to be worked through by hand.
    layoutSubviews();
}

void InterestContourView::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    const double c = width() / 3.0;
    p.setPen(QPen(Palette::color(PaletteRole::Separator), 0.5));
    // Draws the two inner borders, 5 short of the top and bottom: at 375 by 100 they stand at x =
    // 125 and 250, from y = 5 to 95.
    for (int i = 1; i < 3; ++i)
        p.drawLine(QPointF(i * c, 5), QPointF(i * c, height() - 5));
}
