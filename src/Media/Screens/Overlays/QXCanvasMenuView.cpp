/*
 * Shows a panel that slides up from the bottom of a view and lets the user set a line's width and
 * colour with a live preview. Both sliders report into setLineWidth and setLineColor, which store
 * the value, refresh the preview and bring the slider into step without a signal coming back.
 * showInView places a dimming mask below the menu in the same view and animates the two together;
 * hideMenu runs the reverse and then discards the mask. m_onScreen holds until the hiding has
 * ended, and m_hiding marks that it is under way, so a new showing can call off the clean-up.
 */
#include "Media/Screens/Overlays/QXCanvasMenuView.h"

#include "Controls/Buttons/KRButton.h"
#include "Base/Images/ColorHSB.h"
#include "Controls/Icons/Icons.h"
#include "Controls/Style/Palette.h"
#include "Media/Screens/Overlays/QXCanvasColorSlider.h"
#include "Platform/UI/Animation.h"
#include "Platform/UI/ViewUtilities.h"

#include <QMouseEvent>
#include <QPainter>
#include <QSlider>

#include <algorithm>
#include <cmath>

namespace {

constexpr double kCanvasMenuBarHeight = 60;
constexpr double kCanvasMenuButtonWidth = 60;
constexpr double kCanvasMenuAnimation = 0.2;
constexpr double kCanvasMenuMaskAlpha = 0.85;
constexpr QSize kCanvasMenuPreviewBox{100, 50};
constexpr QSize kCanvasMenuStrip{300, 40};
// The slider works in hundredths of a point, so the width moves smoothly.
constexpr int kCanvasMenuSliderSteps = 100;

// A plain view filled with one palette role.
class CanvasMenuPlate : public QWidget
{
public:
    CanvasMenuPlate(PaletteRole role, QWidget *parent) : QWidget(parent), m_color(Palette::color(role)) {}
    void setColor(const QColor &color)
    {
        m_color = color;
        update();
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        painter.fillRect(rect(), m_color);
    }

private:
    QColor m_color;
};

// The preview box: corner radius 3 with clipping.
class CanvasMenuPreviewBox : public QWidget
{
public:
    explicit CanvasMenuPreviewBox(QWidget *parent) : QWidget(parent) {}

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(Qt::NoPen);
        painter.setBrush(Palette::color(PaletteRole::FillPanel));
        painter.drawRoundedRect(QRectF(rect()), 3, 3);
    }
};

} // namespace

// The dimming view behind the menu; a tap on it outside the menu closes the menu.
class QXCanvasMenuMask : public QWidget
{
public:
    QXCanvasMenuMask(QXCanvasMenuView *menu, QWidget *parent) : QWidget(parent), m_menu(menu) {}

    double alpha() const { return m_alpha; }
    void setAlpha(double alpha)
    {
        m_alpha = alpha;
        update();
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        painter.setOpacity(m_alpha);
        painter.fillRect(rect(), Palette::color(PaletteRole::TextHeavy));
    }
    // Accepting the press keeps it from passing on to the mask's parent, the view being dimmed.
    void mousePressEvent(QMouseEvent *event) override { event->accept(); }
    void mouseReleaseEvent(QMouseEvent *event) override
    {
        // Qt sends the release to the widget that got the press, even when the pointer has left
        // it, so a release outside the mask is not counted as a tap.
        if (m_menu && rect().contains(event->position().toPoint()))
            m_menu->maskViewHandleTap(event->position());
    }

private:
    // The menu's destructor deletes the mask only later, so the mask can briefly outlive the menu;
    // the pointer is null by then.
    QPointer<QXCanvasMenuView> m_menu;
    double m_alpha = 0;
};

QXCanvasMenuView::QXCanvasMenuView(QWidget *parent) : QXCanvasMenuView(QRectF(0, 0, 375, kHeight), parent) {}

QXCanvasMenuView::QXCanvasMenuView(const QRectF &frame, QWidget *parent) : QWidget(parent)
{
    // The frame is set first because setupViews ends by laying out its parts from the current
    // width and height.
    setGeometry(frame.toRect());
    setupViews();
}

QXCanvasMenuView::~QXCanvasMenuView()
{
    // The mask is a child of the view and not of the menu, so it would stay behind, still dimming,
    // if the menu did not remove it.
    if (m_maskView)
        m_maskView->deleteLater();
}

QWidget *QXCanvasMenuView::maskView() const
{
    return m_maskView.data();
}

void QXCanvasMenuView::setupViews()
{
    m_topView = new CanvasMenuPlate(PaletteRole::Surface, this);
    m_middleView = new CanvasMenuPlate(PaletteRole::TertiaryText, this);
    m_bottomBar = new CanvasMenuPlate(PaletteRole::Black, this);

    m_cancelButton = new KRButton(m_bottomBar);
    m_cancelButton->setImage(Icons::image(IconId::CanvasMenuCancel, 24), KRButton::Normal);
    connect(m_cancelButton, &QAbstractButton::clicked, this, &QXCanvasMenuView::cancelButtonDidPressed);
    m_doneButton = new KRButton(m_bottomBar);
    m_doneButton->setImage(Icons::image(IconId::CanvasMenuDone, 24), KRButton::Normal);
    connect(m_doneButton, &QAbstractButton::clicked, this, &QXCanvasMenuView::doneButtonDidPressed);

    m_previewBox = new CanvasMenuPreviewBox(m_topView);
    m_linePreView = new CanvasMenuPlate(PaletteRole::FillPanel, m_previewBox);

    m_widthSlider = new QSlider(Qt::Horizontal, m_topView);
    m_widthSlider->setRange(int(kMinimumWidth * kCanvasMenuSliderSteps), int(kMaximumWidth * kCanvasMenuSliderSteps));
    // With tracking on, the slider reports during the drag and not just at its end, so the preview
    // follows the finger.
    m_widthSlider->setTracking(true);
    QPalette sliderColours = m_widthSlider->palette();
    sliderColours.setColor(QPalette::Highlight, Palette::color(PaletteRole::Brand));
    m_widthSlider->setPalette(sliderColours);
    connect(m_widthSlider, &QSlider::valueChanged, this, &QXCanvasMenuView::widthSliderValueChanged);

    m_colorSlider = new QXCanvasColorSlider(m_middleView);
    connect(m_colorSlider, &QXCanvasColorSlider::valueChanged, this, &QXCanvasMenuView::colorSliderValueChanged);

    // Layout comes last, as it touches all the widgets created above.
    layoutViews();
}

void QXCanvasMenuView::layoutViews()
{
    const int w = width(), h = height();
    const int bar = int(kCanvasMenuBarHeight);
    m_bottomBar->setGeometry(0, h - bar, w, bar);
    m_cancelButton->setGeometry(0, 0, int(kCanvasMenuButtonWidth), bar);
    m_doneButton->setGeometry(w - int(kCanvasMenuButtonWidth), 0, int(kCanvasMenuButtonWidth), bar);

    // The space above the button bar is halved, and the middle part takes any odd pixel: a height
    // of 201 leaves 141, split into 70 and 71.
    const int area = std::max(0, (h - bar) / 2);
    m_topView->setGeometry(0, 0, w, area);
    m_middleView->setGeometry(0, area, w, h - bar - area);

    const QSize box = kCanvasMenuPreviewBox;
    m_previewBox->setGeometry(w - 20 - box.width(), (area - box.height()) / 2, box.width(), box.height());
    const int sliderHeight = std::max(m_widthSlider->sizeHint().height(), 30);
    // QRect::center rounds down for an even height: a box from y = 10 with height 50 has its
    // centre at 34, and the added 1 puts the slider around 35. At a width of 375 the box starts at
    // 255, so the slider runs from 30 to 235, leaving a gap of 20.
    m_widthSlider->setGeometry(30, m_previewBox->geometry().center().y() - sliderHeight / 2 + 1,
                               std::max(0, m_previewBox->x() - 20 - 30), sliderHeight);
    m_colorSlider->setGeometry((w - kCanvasMenuStrip.width()) / 2, (m_middleView->height() - kCanvasMenuStrip.height()) / 2,
                               kCanvasMenuStrip.width(), kCanvasMenuStrip.height());
    updatePreview();
}

void QXCanvasMenuView::updatePreview()
{
    // 4 points high until a width is set.
    const double lineHeight = m_lineWidth > 0 ? m_lineWidth : 4;
    const int h = int(std::lround(lineHeight));
    // The line is inset by 20 on either side and centred by height: in a box of 100 by 50, a width
    // of 7.6 is drawn 8 high at y = 21.
    m_linePreView->setGeometry(20, (m_previewBox->height() - h) / 2, std::max(0, m_previewBox->width() - 40), h);
    // A string that is not a readable colour leaves the preview in its former one. The cast holds
    // because setupViews creates this widget as a CanvasMenuPlate.
    if (const auto color = ColorHSB::colorFromHexRGB(m_lineColor))
        static_cast<CanvasMenuPlate *>(m_linePreView)->setColor(*color);
}

void QXCanvasMenuView::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    layoutViews();
}

void QXCanvasMenuView::setLineColor(const QString &hex)
{
    m_lineColor = hex;
    updatePreview();
    // The strip takes the colour without reporting it, so this does not call back into
    // colorSliderValueChanged. A colour outside its palette still shows in the preview, while the
    // strip keeps its earlier choice.
    m_colorSlider->setCurrentColorHexStr(hex);
}

void QXCanvasMenuView::setLineWidth(double width)
{
    m_lineWidth = width;
    // Without the blocker, setValue would call widthSliderValueChanged and overwrite the stored
    // width with the slider's rounded one: 4.256 moves the slider to 426, which would come back as
    // 4.26.
    const QSignalBlocker quiet(m_widthSlider);
    m_widthSlider->setValue(int(std::lround(width * kCanvasMenuSliderSteps)));
    updatePreview();
}

void QXCanvasMenuView::widthSliderValueChanged()
{
    setLineWidth(double(m_widthSlider->value()) / kCanvasMenuSliderSteps);
}

void QXCanvasMenuView::colorSliderValueChanged()
{
    setLineColor(m_colorSlider->currentColorHexStr());
}

void QXCanvasMenuView::showInView(QWidget *view)
{
    if (!view)
        return;
    m_inView = view;
    // Clearing this flag also tells the end of a hide animation still running to leave the mask
    // and the menu alone.
    m_hiding = false;
    if (parentWidget() != view)
        setParent(view);
    // The menu starts just below the view's bottom edge, takes the view's width and keeps its own
    // height.
    setGeometry(x(), view->height(), view->width(), height());
    if (!m_maskView) {
        m_maskView = new QXCanvasMenuMask(this, view);
        m_maskView->setGeometry(view->rect());
        m_maskView->setAlpha(0);
    }
    m_maskView->show();
    // The mask is raised first and the menu after it, so the menu ends on top. The menu also needs
    // show() because Qt hides a widget when its parent changes.
    m_maskView->raise();
    show();
    raise();
    m_onScreen = true;

    // In a view 667 high, a menu of 200 moves from 667 to 467, and is at 567 when t is 0.5, while
    // the mask goes from clear to its full dimming.
    const double fromY = y(), toY = view->height() - height();
    QPointer<QXCanvasMenuMask> mask = m_maskView;
    platform::Animation::animateSteps(this, kCanvasMenuAnimation, platform::Animation::Curve::EaseInOut,
                                      [this, mask, fromY, toY](double t) {
                                          if (mask)
                                              mask->setAlpha(kCanvasMenuMaskAlpha * t);
                                          move(x(), int(std::lround(fromY + (toY - fromY) * t)));
                                      });
}

void QXCanvasMenuView::hideMenu()
{
    // A second tap during the hiding does nothing, so the animation is not started twice.
    if (!m_onScreen || m_hiding)
        return;
    m_hiding = true;
    const double fromY = y();
    const double toY = m_inView ? m_inView->height() : platform::kDefaultWindowSize.height();
    QPointer<QXCanvasMenuMask> mask = m_maskView;
    // Fading starts from the mask's present alpha and not from the full value, so closing a menu
    // that is still opening causes no jump in brightness.
    const double fromAlpha = mask ? mask->alpha() : 0;
    platform::Animation::animateSteps(
        this, kCanvasMenuAnimation, platform::Animation::Curve::EaseInOut,
        [this, mask, fromY, toY, fromAlpha](double t) {
            if (mask)
                mask->setAlpha(fromAlpha * (1 - t));
            move(x(), int(std::lround(fromY + (toY - fromY) * t)));
        },
        [this, mask](bool) {
            if (!m_hiding)
                return; // shown again meanwhile
            m_hiding = false;
            // The mask is made anew at each showing.
            if (mask)
                mask->deleteLater();
            if (m_maskView == mask)
                m_maskView = nullptr;
            QWidget::hide();
            m_onScreen = false;
        });
}

void QXCanvasMenuView::fitToView()
{
    if (!m_onScreen || !m_inView)
        return;
    if (m_maskView)
        m_maskView->setGeometry(m_inView->rect());
    // Puts the menu straight at its end position for the view's new size: below the edge while it
    // is hiding, resting on the bottom otherwise.
    setGeometry(x(), m_hiding ? m_inView->height() : m_inView->height() - height(), m_inView->width(), height());
}

void QXCanvasMenuView::cancelButtonDidPressed()
{
    hideMenu();
}

void QXCanvasMenuView::doneButtonDidPressed()
{
    // Hiding is started before the callback runs. The cancel button hides in the same way but does
    // not call it.
    hideMenu();
    if (m_doneBlock)
        m_doneBlock();
}

void QXCanvasMenuView::maskViewHandleTap(const QPointF &point)
{
    // The point comes in mask coordinates, while geometry() is in those of the shared parent, so
    // it is mapped first. A press on the mask that is released over the menu therefore does not
    // close it.
    const QPointF inView = m_maskView ? m_maskView->mapToParent(point) : point;
    if (!geometry().contains(inView.toPoint()))
        hideMenu();
}
