/*
 * Builds the veil and its panel of tools, and turns a tap into one grid index for the delegate.
 * The constructor fills m_resources and makes one button for each entry, so an entry's position is
 * at once its cell, its place in m_buttons and the index reported. A release that no button takes
 * is mapped to a cell by buttonAt and joins the buttons' own clicks in toolItemClick. Item taps
 * and taps beside the panel both end in ToolBoxDisappear, whose m_disappearing flag lets one
 * closing run and one choice through.
 */
#include "Toolbox/Screens/ToolBox/ToolBoxView.h"

#include "Controls/Badges/BadgeView.h"
#include "Controls/Buttons/ImageTittledButton.h"
#include "Controls/Icons/Icons.h"
#include "Controls/Style/KitFonts.h"
#include "Controls/Style/Palette.h"
#include "Platform/Foundation/Localization.h"
#include "Platform/UI/Animation.h"
#include "Platform/UI/ViewUtilities.h"
#include "Platform/UI/Window.h"
#include "Toolbox/Screens/ToolboxStyle.h"

#include <QGraphicsOpacityEffect>
#include <QMouseEvent>
#include <QPainter>

namespace {

using platform::keytext::text;

constexpr int kToolBoxIconPoints = 36;

// The white panel with the grid's hairlines between the cells; it takes no touches itself, so
// a tap on it reaches the toolbox, which hands it to the cell's button.
class ToolBoxPanel : public QWidget
{
public:
    explicit ToolBoxPanel(QWidget *parent) : QWidget(parent) {}

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(Qt::NoPen);
        p.setBrush(Palette::color(PaletteRole::Surface));
        p.drawRoundedRect(QRectF(rect()), 5, 5);
        const double w = width(), h = height();
        const QColor line = Palette::color(PaletteRole::FillPanel);
        // The fractions here and the cell centres in creatUI write out the 3, so they have to
        // change together with kColumns.
        for (int i = 1; i < ToolBoxView::kColumns; ++i)
            p.fillRect(QRectF(10, h * i / 3, w - 20, 1), line);
        // Each row gets its own piece of vertical line, 10 short of the row's edges, so it does
        // not touch the horizontal ones: with a height of 300 the pieces run from 10 to 90, 110 to
        // 190 and 210 to 290.
        for (int row = 0; row < ToolBoxView::kColumns; ++row)
            for (int i = 1; i < ToolBoxView::kColumns; ++i)
                p.fillRect(QRectF(w * i / 3, h * row / 3 + 10, 1, h / 3 - 20), line);
    }
    // Qt passes an ignored mouse event on to the parent with its position mapped to that parent,
    // which is why ToolBoxView can compare it with the panel's geometry.
    void mousePressEvent(QMouseEvent *event) override { event->ignore(); }
    void mouseReleaseEvent(QMouseEvent *event) override { event->ignore(); }
};

} // namespace

ToolBoxView::ToolBoxView(QWidget *parent) : QWidget(parent)
{
    // creatUI places the panel from width() and height(), so the size has to be set first.
    setGeometry(QRect(QPoint(0, 0), platform::screenSize()));
    creatUI();
}

ToolBoxView::~ToolBoxView() = default;

void ToolBoxView::creatUI()
{
    const double W = width(), H = height();
    auto *panel = new ToolBoxPanel(this);
    panel->setObjectName(QStringLiteral("trackToolBox"));
    panel->setGeometry(QRectF(20, H * 0.25, W - 40, H * 0.5).toRect());
    m_trackToolBox = panel;

    // The order of these calls fixes the indexes the delegate receives. ToolboxRoutes casts them
    // straight to MapTool, and the badge below counts on the alarm being second.
    addTitle(text("添加兴趣点"), QStringLiteral("toolBox.bundle/icon_toolbox_add_interest_point_normal"));
    addTitle(text("位置闹钟"), QStringLiteral("toolBox.bundle/icon_toolbox_alarm_normal"));
    addTitle(text("目的地"), QStringLiteral("toolBox.bundle/icon_toolbox_destination_normal"));
    addTitle(text("手绘&规划"), QStringLiteral("toolBox.bundle/icon_toolbox_draw_track_normal"));
    addTitle(text("经纬度换算"), QStringLiteral("toolBox.bundle/icon_toolbox_lat_lon_nor"));
    addTitle(text("指南针"), QStringLiteral("toolBox.bundle/icon_toolbox_compass_normal"));
    addTitle(text("面积计算"), QStringLiteral("toolBox.bundle/icon_toolbox_area_calculate"));
    addTitle(text("测距"), QStringLiteral("toolBox.bundle/icon_toolbox_measure_normal"));
    addTitle(text("紧急呼救"), QStringLiteral("toolBox.bundle/icon_toolbox_sos_normal"));

    const double w = panel->width(), h = panel->height();
    for (int index = 0; index < m_resources.size(); ++index) {
        const Item &item = m_resources.at(index);
        auto *button = new ImageTittledButton(panel);
        button->setObjectName(QStringLiteral("toolItem%1").arg(index));
        button->setTitle(item.title, KRButton::Normal);
        button->setImage(Icons::imageForName(item.image, kToolBoxIconPoints), KRButton::Normal);
        button->setTitleColor(Palette::color(PaletteRole::SecondaryTextGrey), KRButton::Normal);
        button->setTitleFont(KitStyle::font(FontRole::Detail));
        // Title, image and font have to be set by now, because the frame below is centred from the
        // size this gives.
        button->sizeToFit();
        const int row = index / kColumns, column = index % kColumns;
        // Centres lie at one, three and five sixths of each side. Index 5 is row 1, column 2, so
        // on a 300 by 300 panel its centre is (250, 150).
        const QPointF centre(w / 6 + column * w / 3, h / 6 + row * h / 3);
        button->setFrame(QRectF(centre - QPointF(button->width() / 2.0, button->height() / 2.0), button->size()));
        connect(button, &QAbstractButton::clicked, this, [this, button] { toolItemClick(button); });
        m_buttons.append(button);
    }

    // At the top right of the alarm item.
    m_alarmBadgeView = new BadgeView(panel);
    m_alarmBadgeView->setObjectName(QStringLiteral("alarmBadgeView"));
    // The alarm has index 1, so its centre is (w / 2, h / 6); the badge's corner lies 20 to the
    // right of that and 30 above it.
    m_alarmBadgeView->setFrame(QRectF(w * 0.5 + 20, h / 6 - 30, 20, 20));
    m_alarmBadgeView->setText(QString());
    m_alarmBadgeView->raise();
}

void ToolBoxView::addTitle(const QString &title, const QString &image)
{
    m_resources.append({title, image});
}

// Tags 100 to 108 give the nine buttons and other values give null. The list holds QPointers, so a
// destroyed button also reads as null.
KRButton *ToolBoxView::buttonWithTag(int tag) const
{
    const int index = tag - kButtonTagBase;
    return index >= 0 && index < m_buttons.size() ? m_buttons.at(index).data() : nullptr;
}

void ToolBoxView::setAlarmBadgeNumber(quint64 count)
{
    if (!m_alarmBadgeView)
        return;
    // A null text hides the badge.
    m_alarmBadgeView->setText(count == 0 ? QString() : QString::number(count));
    // The badge keeps its 20 by 20 place at the alarm item's top right, whatever the text.
    if (count != 0)
        m_alarmBadgeView->setFrame(QRectF(m_alarmBadgeView->x(), m_alarmBadgeView->y(), 20, 20));
}

void ToolBoxView::showImView(QWidget *view)
{
    if (!view)
        return;
    // QWidget::setParent hides the widget, so it has to come before show().
    if (parentWidget() != view)
        setParent(view);
    setGeometry(QRect(QPoint(0, 0), view->size()));
    QGraphicsOpacityEffect *effect = platform::opacityEffect(this);
    // Fully transparent before show(), or the toolbox could flash at full strength before the fade
    // starts.
    effect->setOpacity(0);
    show();
    raise();
    platform::Animation::animate(effect, "opacity", 1.0, kFadeDuration);
}

void ToolBoxView::ToolBoxDisappear()
{
    if (m_disappearing)
        return;
    // Not cleared again: from here on further calls return at once and toolItemClick ignores taps
    // made during the fade.
    m_disappearing = true;
    // The toolbox may be destroyed before the fade ends, for instance with its parent; the
    // callback then finds null and touches nothing.
    QPointer<ToolBoxView> self(this);
    platform::Animation::animate(platform::opacityEffect(this), "opacity", 0.0, kFadeDuration, platform::Animation::Curve::EaseInOut,
                                 [self](bool) {
                                     if (!self)
                                         return;
                                     self->hide();
                                     self->deleteLater();
                                 });
}

void ToolBoxView::toolItemClick(KRButton *button)
{
    // A button that is not in the grid gives -1 and is ignored. The flag has to be read before
    // ToolBoxDisappear sets it.
    const int index = int(m_buttons.indexOf(button));
    if (index < 0 || m_disappearing)
        return;
    // The toolbox goes first; the tool may push a screen or switch the map under it.
    ToolBoxDisappear();
    // The toolbox is still alive here, since it is deleted by deleteLater and not within this
    // call.
    if (m_delegate)
        m_delegate->didClickedButton(this, index);
}

void ToolBoxView::backGroundClick()
{
    ToolBoxDisappear();
}

KRButton *ToolBoxView::buttonAt(const QPoint &point) const
{
    if (!m_trackToolBox || !m_trackToolBox->geometry().contains(point))
        return nullptr;
    const QPoint local = m_trackToolBox->mapFrom(this, point);
    // Integer scaling finds the cell: on a 300 wide panel x 199 gives 597 / 300 = 1 and x 200
    // gives 2. The bounds keep the result within the last column and the divisor above 0.
    const int column = std::min(kColumns - 1, local.x() * kColumns / std::max(1, m_trackToolBox->width()));
    const int row = std::min(kColumns - 1, local.y() * kColumns / std::max(1, m_trackToolBox->height()));
    return buttonWithTag(kButtonTagBase + row * kColumns + column);
}

void ToolBoxView::paintEvent(QPaintEvent *)
{
    QPainter(this).fillRect(rect(), ToolboxStyle::toolBoxVeil());
}

void ToolBoxView::mousePressEvent(QMouseEvent *event)
{
    // Accepting the press makes Qt send the matching release here, and keeps the event from going
    // on to the parent.
    event->accept();
}

void ToolBoxView::mouseReleaseEvent(QMouseEvent *event)
{
    event->accept();
    const QPoint point = event->position().toPoint();
    // A release is delivered here even when the pointer has left the widget; that does not count
    // as a tap.
    if (!rect().contains(point))
        return;
    // Only the place of the release decides. The second test tells a tap beside the panel, which
    // closes, from one inside it that found no button, which does nothing.
    if (KRButton *button = buttonAt(point))
        toolItemClick(button);
    else if (!m_trackToolBox || !m_trackToolBox->geometry().contains(point))
        backGroundClick();
}
