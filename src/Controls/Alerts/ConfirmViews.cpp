/*
 * Builds the confirmation widgets: a full-screen cover, a check box row, a pair of buttons and
 * three alert bodies. The widgets create their children in the constructor at fixed positions;
 * only the button pair lays itself out again when resized. State changes run through one path per
 * widget: the check boxes follow the button's toggled signal, and the slider body passes slider
 * moves through setLineWidth() to updateView(). The full-screen cover attaches itself to the key
 * window when shown and deletes itself after fading out, so it serves for one showing.
 */
#include "Controls/Alerts/ConfirmViews.h"

#include "Controls/Extensions/ViewGeometry.h"
#include "Controls/Icons/Icons.h"
#include "Controls/Style/KitFonts.h"
#include "Controls/Style/Palette.h"
#include "Platform/Foundation/Localization.h"
#include "Platform/UI/Animation.h"
#include "Platform/UI/GestureRecognizer.h"
#include "Platform/UI/ImageView.h"
#include "Platform/UI/ViewUtilities.h"
#include "Platform/UI/Window.h"

#include <QGraphicsOpacityEffect>
#include <QLabel>
#include <QPushButton>
#include <QSlider>

#include <cmath>

namespace {

// Both colours are read once while the program loads, so a later change in what Palette returns
// does not reach them.
const QColor kProgramGreen = Palette::color(PaletteRole::Brand);
const QColor kHairline = Palette::color(PaletteRole::SeparatorCool);

// The colour goes into the style sheet as #rrggbb, so any transparency in it is dropped. The
// parent owns the button.
QPushButton *plainButton(const QString &title, const QColor &color, QWidget *parent)
{
    auto *button = new QPushButton(title, parent);
    button->setFlat(true);
    button->setFont(KitStyle::font(FontRole::Headline));
    button->setStyleSheet(QStringLiteral("QPushButton { border: none; background: transparent; color: %1; }")
                              .arg(color.name()));
    return button;
}

} // namespace

// ---- FullscreenConfirmView

FullscreenConfirmView::FullscreenConfirmView(QWidget *parent) : QWidget(parent)
{
    // An explicit hide keeps the view hidden when its parent is shown; without it, it would appear
    // together with the parent instead of waiting for show().
    QWidget::hide();
    const QSize size = platform::screenSize();
    const int w = size.width();
    const int h = size.height();
    setGeometry(0, 0, w, h);

    // Created first, so the label and buttons made after it are stacked above it.
    auto *background = new QWidget(this);
    background->setGeometry(rect());
    platform::setBackgroundColor(background, Palette::color(PaletteRole::DimmingStrong));

    m_textLabel = new QLabel(this);
    // On a 400 x 800 screen the label covers x 10 to 390 and y 10 to 730. The OK button then
    // starts at y 730, centred at x 130, and the cancel button follows at x 280. The + 1 used
    // below is needed because QRect's bottom() and right() name the last pixel inside the
    // rectangle.
    m_textLabel->setGeometry(QRect(0, 0, w, h - 60).adjusted(10, 10, -10, -10));
    m_textLabel->setWordWrap(true);
    m_textLabel->setAlignment(Qt::AlignCenter);
    m_textLabel->setStyleSheet(QStringLiteral("color: white; background: transparent;"));

    m_okButton = new QPushButton(this);
    m_okButton->setGeometry((w - 140) / 2, m_textLabel->geometry().bottom() + 1, 140, 50);
    m_okButton->setStyleSheet(QStringLiteral("QPushButton { border: none; color: white; background: %1; }")
                                  .arg(kProgramGreen.name()));
    ViewDrawing::roundCornerWithRadius(m_okButton, 5);

    m_cancelButton = new QPushButton(this);
    m_cancelButton->setGeometry(m_okButton->geometry().right() + 1 + 10, m_okButton->y(), 80, 50);
    m_cancelButton->setStyleSheet(QStringLiteral("QPushButton { border: none; color: white; background: transparent; }"));

    connect(m_okButton, &QPushButton::clicked, this, &FullscreenConfirmView::okButtonTapped);
    connect(m_cancelButton, &QPushButton::clicked, this, &FullscreenConfirmView::cancelButtonTapped);
}

void FullscreenConfirmView::show()
{
    QWidget *window = platform::Window::keyWindow();
    if (!window)
        return;
    m_dismissing = false;
    // Moving to a new parent hides a widget, so the QWidget::show() below has to come after this.
    // Opacity is set to 0 before it, or the view would flash at full strength before the fade.
    setParent(window);
    QGraphicsOpacityEffect *effect = platform::opacityEffect(this);
    effect->setOpacity(0);
    QWidget::show();
    raise();
    platform::Animation::animate(effect, "opacity", 1.0, 0.3);
}

void FullscreenConfirmView::dismiss()
{
    // A second tap during the fade is ignored. A view that is not on screen is ignored too, and so
    // is not deleted by this call.
    if (m_dismissing || !isVisible())
        return;
    m_dismissing = true;
    // The window may delete this view before the fade ends; the guarded pointer lets the callback
    // notice.
    QPointer<FullscreenConfirmView> self(this);
    platform::Animation::animate(platform::opacityEffect(this), "opacity", 0.0, 0.3, platform::Animation::Curve::EaseInOut,
                                 [self](bool) {
                                     if (!self)
                                         return;
                                     self->QWidget::hide();
                                     self->deleteLater();
                                 });
}

// Connected in the constructor, so it runs before slots that callers add to the button. Those
// still find the view alive, because dismiss() puts off the deletion.
void FullscreenConfirmView::okButtonTapped()
{
    dismiss();
}

void FullscreenConfirmView::cancelButtonTapped()
{
    dismiss();
}

// ---- ReminderView

ReminderView::ReminderView(const QRect &frame, QWidget *parent) : QWidget(parent)
{
    setGeometry(frame);
    const int w = frame.width();
    const int h = frame.height();
    m_check = new platform::ImageView(this);
    m_check->setGeometry(20, (h - 25) / 2, 25, 25);
    m_label = new QLabel(this);
    // The label starts 5 pixels right of the box. In a 300 x 60 frame the box is at x 20, y 17,
    // and the label at x 50 with a width of 300 * 4 / 5 - 33 = 207.
    m_label->setGeometry(m_check->geometry().right() + 1 + 5, 0, w * 4 / 5 - 33, h);
    m_label->setWordWrap(true);
    m_label->setFont(KitStyle::font(FontRole::Headline));
    auto *tap = new platform::TapGestureRecognizer(this);
    tap->setAction([this](platform::GestureRecognizer &recognizer) {
        // Only the recognized state flips the box; other states the recognizer reports are
        // ignored.
        if (recognizer.state() == platform::GestureRecognizer::State::Recognized)
            selectClick();
    });
    // The flag already starts true; this call is what puts the matching picture into the image
    // view.
    setIsSelect(true);
}

QString ReminderView::checkImageName() const
{
    // Only names the state. The picture on screen is chosen separately in setIsSelect().
    return m_isSelect ? QStringLiteral("sport_item_select_yes") : QStringLiteral("sport_item_select_no");
}

void ReminderView::setIsSelect(bool select)
{
    m_isSelect = select;
    m_check->setImage(Icons::image(m_isSelect ? IconId::CheckBoxOn : IconId::CheckBoxOff, 25));
}

void ReminderView::selectClick()
{
    setIsSelect(!m_isSelect);
}

// ---- YesOrCancelButtonsView

YesOrCancelButtonsView::YesOrCancelButtonsView(QWidget *parent) : QWidget(parent)
{
    setupView();
}

void YesOrCancelButtonsView::setupView()
{
    m_cancel = plainButton(KRLocalizedString(QStringLiteral("取消")), Qt::gray, this);
    m_yes = plainButton(KRLocalizedString(QStringLiteral("确定")), Qt::gray, this);
    setupButtonFrame();
}

// The list can hold fewer than two entries, since a deleted line's guarded pointer is null and is
// skipped.
QList<ShapeLayer *> YesOrCancelButtonsView::hairlines() const
{
    QList<ShapeLayer *> lines;
    if (m_horizontal)
        lines.append(m_horizontal);
    if (m_vertical)
        lines.append(m_vertical);
    return lines;
}

void YesOrCancelButtonsView::setupButtonFrame()
{
    // The lines are drawn anew on each layout, so the old pair must go first or every resize would
    // leave two more behind. On the first call both pointers are null, which delete accepts.
    delete m_horizontal.data();
    delete m_vertical.data();
    const double w = width();
    const double h = height();
    m_cancel->setGeometry(QRectF(0, 0, w / 2, h).toRect());
    m_yes->setGeometry(QRectF(w / 2, 0, w - w / 2, h).toRect());
    m_horizontal = ViewDrawing::drawLineFromPoint(this, {0, 0.5}, {w, 0.5}, 1, kHairline);
    m_vertical = ViewDrawing::drawLineFromPoint(this, {w / 2, 1}, {w / 2, h}, 1, kHairline);
}

void YesOrCancelButtonsView::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    // The constructor lays out for the default size only; the size the owner gives arrives here.
    setupButtonFrame();
}

// ---- Alert bodies (laid out here in place of a design file)

namespace {

// A check box as a checkable button: a click inverts it, the picture follows.
void makeCheckBox(QPushButton *button)
{
    button->setCheckable(true);
    button->setFlat(true);
    button->setIconSize(QSize(20, 20));
    button->setStyleSheet(QStringLiteral("QPushButton { border: none; background: transparent; color: %1; }").arg(Palette::css(PaletteRole::Text)));
    auto showState = [button](bool checked) {
        button->setIcon(QPixmap::fromImage(Icons::image(checked ? IconId::CheckBoxOn : IconId::CheckBoxOff, 20)));
    };
    // toggled fires only on a change, so the unchecked picture has to be set by hand once.
    showState(false);
    // Listening to toggled instead of clicked keeps the picture right for clicks, toggle() and
    // setChecked() alike.
    QObject::connect(button, &QPushButton::toggled, button, showState);
}

} // namespace

CheckBoxAlert::CheckBoxAlert(QWidget *parent) : QWidget(parent)
{
    resize(250, 90);
    m_messageLabel = new QLabel(this);
    m_messageLabel->setGeometry(10, 5, 230, 45);
    m_messageLabel->setWordWrap(true);
    m_messageLabel->setAlignment(Qt::AlignCenter);
    m_messageLabel->setFont(KitStyle::font(FontRole::Text));
    m_checkBoxButton = new QPushButton(this);
    m_checkBoxButton->setGeometry(10, 55, 230, 30);
    makeCheckBox(m_checkBoxButton);
}

void CheckBoxAlert::checkBoxTapped(QPushButton *button)
{
    // For use from code. A click already inverts a checkable button, so connecting this to clicked
    // would flip the box straight back.
    button->toggle();
}

UploadTrackMarkPointAlert::UploadTrackMarkPointAlert(QWidget *parent) : QWidget(parent)
{
    resize(250, 40);
    m_selectButton = new QPushButton(this);
    m_selectButton->setGeometry(10, 5, 230, 30);
    makeCheckBox(m_selectButton);
}

void UploadTrackMarkPointAlert::selectButtonTapped(QPushButton *button)
{
    // The picture follows through the toggled connection made in makeCheckBox().
    button->toggle();
}

SliderAlert::SliderAlert(QWidget *parent) : QWidget(parent)
{
    resize(250, 80);
    m_lineImgView = new QWidget(this);
    m_lineImgView->setGeometry(25, 20, 200, 1);
    platform::setBackgroundColor(m_lineImgView, kProgramGreen);
    m_lineSlider = new QSlider(Qt::Horizontal, this);
    m_lineSlider->setGeometry(15, 45, 220, 30);
    // Connected before the range is set: raising the minimum to 100 moves the slider from 0 to
    // 100, which already sends a width of 1 through here.
    connect(m_lineSlider, &QSlider::valueChanged, this,
            [this](int value) { changeTheLineWidth(double(value) / kSliderScale); });
    awakeFromNib();
}

void SliderAlert::awakeFromNib()
{
    m_lineSlider->setRange(1 * kSliderScale, 10 * kSliderScale);
    m_lineSlider->setStyleSheet(QStringLiteral("QSlider::sub-page:horizontal { background: %1; }"
                                               "QSlider::handle:horizontal { background: white; border: 1px solid %1;"
                                               " width: 18px; margin: -8px 0; border-radius: 9px; }"
                                               "QSlider::groove:horizontal { height: 3px; background: %2; }")
                                    .arg(kProgramGreen.name(), Palette::css(PaletteRole::SliderGroove)));
    updateView();
}

double SliderAlert::sliderValue() const
{
    // Keeps the fraction that lineWidth() drops: at slider position 250 this gives 2.5 while the
    // width is 2.
    return double(m_lineSlider->value()) / kSliderScale;
}

void SliderAlert::setLineWidth(qint32 width)
{
    m_lineWidth = width;
    updateView();
}

void SliderAlert::updateView()
{
    const QRect frame = m_lineImgView->geometry();
    m_lineImgView->setGeometry(frame.x(), frame.y(), frame.width(), m_lineWidth);
    // Setting the slider to the width it already shows sends nothing back.
    const int value = m_lineWidth * kSliderScale;
    // Integer division compares whole widths only. With the slider at 250 and a width of 2, 250 /
    // 100 is 2, so the slider stays where the finger left it instead of snapping to 200. Setting a
    // width of 5 differs and moves it to 500. The blocker keeps that move from coming back through
    // changeTheLineWidth().
    if (m_lineSlider->value() / kSliderScale != m_lineWidth) {
        const QSignalBlocker block(m_lineSlider);
        m_lineSlider->setValue(value);
    }
}

void SliderAlert::changeTheLineWidth(double value)
{
    // Rounds down, so 2.99 still gives 2 and a width of 10 is reached only at the very end of the
    // slider.
    setLineWidth(qint32(std::floor(value)));
}
