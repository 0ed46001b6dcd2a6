/*
 * Joins a drawing canvas, two bars and a pen menu into one overlay. The canvas reports through its
 * delegate when a stroke starts and ends, which hides the bars and schedules their return, and its
 * canRevertChanged signal drives the undo button. Pen width and colour go from the settings to the
 * canvas at construction and to the menu at each opening; a confirmed menu sends them back to the
 * canvas, the settings and the pen button. m_barsReturn holds the id of the pending return, or 0
 * when there is none.
 */
#include "Media/Screens/Overlays/QXCanvasOverlayView.h"

#include "Controls/Buttons/KRButton.h"
#include "Base/Images/ColorHSB.h"
#include "Controls/Icons/Icons.h"
#include "Controls/Style/KitFonts.h"
#include "Controls/Style/Palette.h"
#include "Core/Setting/SettingManager.h"
#include "Media/Screens/Overlays/QXCanvasMenuView.h"
#include "Platform/Foundation/Dispatch.h"
#include "Platform/Foundation/Localization.h"

#include <QPainter>

#include <algorithm>
#include <cmath>

namespace {

constexpr int kCanvasOverlayBarButton = 50;
constexpr int kCanvasOverlayUndoWidth = 60;
constexpr int kCanvasOverlaySettingSide = 50;
constexpr int kCanvasOverlayLineImageWidth = 40;

// A bar over the photo: black at 80 %.
class CanvasOverlayBar : public QWidget
{
public:
    explicit CanvasOverlayBar(QWidget *parent) : QWidget(parent) {}

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        painter.fillRect(rect(), Palette::color(PaletteRole::DimmingStrong));
    }
};

// The pen button: a white disc showing the current line.
class CanvasOverlaySettingButton : public KRButton
{
public:
    explicit CanvasOverlaySettingButton(QWidget *parent) : KRButton(parent) {}

protected:
    void paintEvent(QPaintEvent *event) override
    {
        {
            // The inner scope ends this painter before the base class paints: Qt allows only one
            // active painter on a widget at a time. The disc comes first so that the button's
            // picture lies on top of it.
            QPainter painter(this);
            painter.setRenderHint(QPainter::Antialiasing);
            painter.setPen(Qt::NoPen);
            painter.setBrush(Palette::color(PaletteRole::Surface));
            painter.drawEllipse(QRectF(rect()));
        }
        KRButton::paintEvent(event);
    }
};

// The key is the text to look up for the current language. The button belongs to parent, which
// deletes it.
KRButton *canvasOverlayTextButton(const QString &key, QWidget *parent)
{
    auto *button = new KRButton(parent);
    button->setTitle(KRLocalizedString(key), KRButton::Normal);
    button->setTitleColor(Palette::color(PaletteRole::Surface), KRButton::Normal);
    button->setTitleColor(Palette::color(PaletteRole::FrostGlow), KRButton::Highlighted);
    button->setTitleFont(KitStyle::font(FontRole::Text));
    return button;
}

// Stored text that does not parse as a colour gives the canvas's default red.
QColor canvasOverlayStoredColor()
{
    return ColorHSB::colorFromHexRGB(SettingManager::defaultManager().canvaslineColorHexStr())
        .value_or(QXCanvasView::defaultLineColor());
}

} // namespace

QXCanvasOverlayView::QXCanvasOverlayView(QWidget *parent) : QXBaseOverlayView(parent)
{
    setupSubViews();
}

QXCanvasOverlayView::~QXCanvasOverlayView()
{
    // The pending return would call back into this overlay, so it must not outlive it.
    if (m_barsReturn)
        platform::Dispatch::cancel(m_barsReturn);
}

QImage QXCanvasOverlayView::lineImage(const QColor &color, double width)
{
    const int height = std::max(1, int(std::lround(width)));
    const qreal dpr = 2;
    QImage image(QSize(kCanvasOverlayLineImageWidth, height) * dpr, QImage::Format_ARGB32_Premultiplied);
    image.setDevicePixelRatio(dpr);
    image.fill(color);
    return image;
}

void QXCanvasOverlayView::setupSubViews()
{
    // Qt holds back the resize event of a hidden widget until it is shown, so this does not reach
    // layoutBars while the children are still null. The call at the end places them instead.
    resize(375, 667);
    m_canvasView = new QXCanvasView(this);
    m_canvasView->setDelegate(this);

    // Siblings stack in the order they are made, so the bars must come after the canvas to lie
    // above it.
    m_topBar = new CanvasOverlayBar(this);
    m_cancelButton = canvasOverlayTextButton(QStringLiteral("取消"), m_topBar);
    connect(m_cancelButton, &QAbstractButton::clicked, this, &QXCanvasOverlayView::cancelButtonDidPressed);
    m_doneButton = canvasOverlayTextButton(QStringLiteral("完成"), m_topBar);
    connect(m_doneButton, &QAbstractButton::clicked, this, &QXCanvasOverlayView::doneButtonDidPressed);

    m_bottomBar = new CanvasOverlayBar(this);
    m_undoButton = new KRButton(m_bottomBar);
    m_undoButton->setImage(Icons::image(IconId::CanvasUndo, 26), KRButton::Normal);
    m_undoButton->setImage(Icons::image(IconId::CanvasUndo, 26, PaletteRole::FrostGlow), KRButton::Disabled);
    // The canvas starts with nothing to undo and signals only changes, so the first state has to
    // be set by hand.
    m_undoButton->setEnabled(false);
    connect(m_undoButton, &QAbstractButton::clicked, this, &QXCanvasOverlayView::undoButtonDidPressed);
    m_settingButton = new CanvasOverlaySettingButton(m_bottomBar);
    connect(m_settingButton, &QAbstractButton::clicked, this, &QXCanvasOverlayView::settingButtonDidPressed);

    // The pen chosen last time.
    const SettingManager &settings = SettingManager::defaultManager();
    m_canvasView->setLineColor(canvasOverlayStoredColor());
    m_canvasView->setLineWidth(settings.canvaslineWidth());
    m_settingButton->setImage(lineImage(m_canvasView->lineColor(), settings.canvaslineWidth()), KRButton::Normal);
    connect(m_canvasView, &QXCanvasView::canRevertChanged, m_undoButton, &QWidget::setEnabled);

    layoutBars();
}

// Places everything from the current size. At a width of 375 the done button starts at 325, undo
// at 315 and the pen button at 162, 5 below the top of its bar.
void QXCanvasOverlayView::layoutBars()
{
    const int w = width(), h = height();
    m_canvasView->setGeometry(rect());
    m_topBar->setGeometry(0, 0, w, int(kTopBarHeight));
    m_cancelButton->setGeometry(0, 0, kCanvasOverlayBarButton, int(kTopBarHeight));
    m_doneButton->setGeometry(w - kCanvasOverlayBarButton, 0, kCanvasOverlayBarButton, int(kTopBarHeight));
    const int bottom = int(kBottomBarHeight);
    m_bottomBar->setGeometry(0, h - bottom, w, bottom);
    m_undoButton->setGeometry(w - kCanvasOverlayUndoWidth, 0, kCanvasOverlayUndoWidth, bottom);
    m_settingButton->setGeometry((w - kCanvasOverlaySettingSide) / 2, (bottom - kCanvasOverlaySettingSide) / 2,
                                 kCanvasOverlaySettingSide, kCanvasOverlaySettingSide);
    if (m_canvasMenu)
        m_canvasMenu->fitToView();
}

void QXCanvasOverlayView::resizeEvent(QResizeEvent *event)
{
    QXBaseOverlayView::resizeEvent(event);
    layoutBars();
}

void QXCanvasOverlayView::prepareSnapshotImage()
{
    m_topBar->hide();
    m_bottomBar->hide();
}

void QXCanvasOverlayView::endSnapshotImage()
{
    m_topBar->show();
    m_bottomBar->show();
}

// The menu starts hidden just below the bottom edge. m_canvasMenu is a QPointer, so it reads null
// once the menu is deleted, and the next call makes a new one.
QXCanvasMenuView *QXCanvasOverlayView::canvasMenu()
{
    if (!m_canvasMenu) {
        m_canvasMenu = new QXCanvasMenuView(QRectF(0, height(), width(), QXCanvasMenuView::kHeight), this);
        m_canvasMenu->hide();
        QPointer<QXCanvasOverlayView> self(this);
        m_canvasMenu->setDoneBlock([self] {
            if (self)
                self->menuDidFinish();
        });
    }
    return m_canvasMenu;
}

void QXCanvasOverlayView::cancelButtonDidPressed()
{
    if (QXOverlayViewDelegate *host = delegate())
        host->overlayViewBackButtonDidPressed(this, m_cancelButton);
}

void QXCanvasOverlayView::doneButtonDidPressed()
{
    if (QXOverlayViewDelegate *host = delegate())
        host->overlayViewDoneButtonDidPressed(this, m_doneButton);
}

void QXCanvasOverlayView::undoButtonDidPressed()
{
    m_canvasView->revertToPreStep();
}

void QXCanvasOverlayView::settingButtonDidPressed()
{
    // Tests the member and not canvasMenu(), which would build a menu only to find it off screen.
    if (m_canvasMenu && m_canvasMenu->isOnScreen()) {
        m_canvasMenu->hideMenu();
        return;
    }
    QXCanvasMenuView *menu = canvasMenu();
    const SettingManager &settings = SettingManager::defaultManager();
    // Loading the settings at each opening drops whatever a cancelled visit left in the menu.
    menu->setLineWidth(settings.canvaslineWidth());
    menu->setLineColor(settings.canvaslineColorHexStr());
    menu->showInView(this);
}

// Affects only strokes still to be finished: each finished one carries its own width and colour.
// Text that is no colour leaves the canvas's colour unchanged.
void QXCanvasOverlayView::menuDidFinish()
{
    QXCanvasMenuView *menu = m_canvasMenu;
    if (!menu)
        return;
    const double width = menu->lineWidth();
    const QString hex = menu->lineColor();
    m_canvasView->setLineWidth(width);
    if (const auto color = ColorHSB::colorFromHexRGB(hex))
        m_canvasView->setLineColor(*color);
    SettingManager &settings = SettingManager::defaultManager();
    settings.setCanvaslineWidth(width);
    settings.setCanvaslineColorHexStr(hex);
    m_settingButton->setImage(lineImage(m_canvasView->lineColor(), width), KRButton::Normal);
}

// Cancels a pending return so that the bars don't reappear in mid-stroke. If one stroke ends at 0
// s and the next runs from 0.6 s to 1.5 s, the bars come back at 2.5 s, not at 1 s.
void QXCanvasOverlayView::canvasViewDrawingWillStart(QXCanvasView *)
{
    if (m_barsReturn) {
        platform::Dispatch::cancel(m_barsReturn);
        m_barsReturn = 0;
    }
    prepareSnapshotImage();
}

void QXCanvasOverlayView::canvasViewDrawingDidEnd(QXCanvasView *)
{
    // The canvas can report an end without a start, so an earlier return may still be waiting;
    // cancelling it keeps a single one pending.
    if (m_barsReturn)
        platform::Dispatch::cancel(m_barsReturn);
    m_barsReturn = platform::Dispatch::after(kBarsReturnDelay, [this] {
        // This id is spent once the block runs, so it is cleared to keep later calls from
        // cancelling it.
        m_barsReturn = 0;
        endSnapshotImage();
    }, this);
}
