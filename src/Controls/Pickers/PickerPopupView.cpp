/*
 * Fills the screen with a dimmed backdrop and a centred card, and feeds the card's wheel from
 * m_items through the private data source methods. The views are built once in the constructor;
 * later setters push their value straight into them. showInView fades the popup in, and both ways
 * out, the confirm button and a tap on the backdrop, meet in viewDisappear. m_disappearing lets a
 * single closing fade run, and its end detaches and deletes the popup. m_fade is created on first
 * use and shared by both fades.
 */
#include "Controls/Pickers/PickerPopupView.h"

#include "Controls/Buttons/KRButton.h"
#include "Controls/Extensions/ViewGeometry.h"
#include "Controls/Style/KitFonts.h"
#include "Controls/Style/Palette.h"
#include "Platform/Foundation/Localization.h"
#include "Platform/UI/Animation.h"
#include "Platform/UI/ViewUtilities.h"
#include "Platform/UI/Window.h"

#include <QGraphicsOpacityEffect>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>

#include <algorithm>

namespace {

const QColor kConfirmGreen = Palette::color(PaletteRole::Brand);

// The card takes every touch that lands on it, so that only the dimmed area closes the popup.
class PickerPopupCard : public QWidget
{
public:
    // Expects a parent that wants to hear of touches outside the card only: both mouse events are
    // accepted here, so Qt does not pass them up to the popup.
    explicit PickerPopupCard(QWidget *parent)
        : QWidget(parent)
    {
        platform::setBackgroundColor(this, Qt::white);
    }

protected:
    void mousePressEvent(QMouseEvent *event) override { event->accept(); }
    void mouseReleaseEvent(QMouseEvent *event) override { event->accept(); }
};

} // namespace

PickerPopupView::PickerPopupView(QWidget *parent)
    : QWidget(parent)
{
    // Qt holds back the resize event of a widget that is not shown yet, so layoutCard does not run
    // from resizeEvent before buildViews has made the card.
    setGeometry(QRect(QPoint(0, 0), platform::screenSize()));
    buildViews();
}

PickerPopupView::~PickerPopupView()
{
    // The wheel is a child and is deleted by the QWidget base, after this class's data source and
    // delegate parts are gone. Clearing both pointers first keeps the wheel from calling into them
    // while it is torn down. The guarded pointer covers a wheel deleted earlier.
    if (m_pickerView) {
        m_pickerView->setDelegate(nullptr);
        m_pickerView->setDataSource(nullptr);
    }
}

void PickerPopupView::buildViews()
{
    m_card = new PickerPopupCard(this);
    ViewDrawing::roundCornerWithRadius(m_card, 5);

    auto *title = new QLabel(m_card);
    title->setGeometry(0, 10, int(kCardWidth), 30);
    QFont font = title->font();
    font.setPixelSize(KitStyle::fontSize(FontRole::Title));
    title->setFont(font);
    QPalette palette = title->palette();
    palette.setColor(QPalette::WindowText, Palette::color(PaletteRole::SecondaryTextGrey));
    title->setPalette(palette);
    title->setAlignment(Qt::AlignCenter);
    m_titleLb = title;

    auto *wheel = new platform::PickerView(m_card);
    // The views stack downwards from the bottom of the one before: the title ends at about 40, a
    // wheel of 100 at about 140, and the button, 10 below it and 35 high, at about 185, inside the
    // card's 200.
    wheel->setGeometry(0, ViewGeometry::bottom(title), int(kCardWidth), 100);
    wheel->setDataSource(this);
    wheel->setDelegate(this);
    m_pickerView = wheel;

    // Placed from the wheel's real bottom edge after setGeometry, not from the 100 asked for, so
    // it stays clear of a wheel that came out taller.
    m_doneButton = new KRButton(m_card);
    m_doneButton->setGeometry(80, int(ViewGeometry::bottom(wheel)) + 10, 120, 35);
    platform::setBackgroundColor(m_doneButton, kConfirmGreen);
    m_doneButton->setTitle(KRLocalizedString(QStringLiteral("确定")), KRButton::Normal);
    m_doneButton->setTitleColor(Qt::white, KRButton::Normal);
    ViewDrawing::roundCornerWithRadius(m_doneButton, 5);
    connect(m_doneButton, &QAbstractButton::clicked, this, &PickerPopupView::doneBtnClick);

    layoutCard();
}

void PickerPopupView::layoutCard()
{
    // Centres by the normal card size: a popup of 400 by 800 puts the card at x 60, y 300. It runs
    // again on each resize, so the frame is always computed afresh from the normal height before
    // the test for the tall one.
    ViewGeometry::setFrame(m_card, QRectF((width() - kCardWidth) / 2, (height() - kCardHeight) / 2, kCardWidth,
                                          kCardHeight));
    // A wheel the platform made taller than asked pushes the button down: the card grows.
    if (ViewGeometry::bottom(m_doneButton) > kCardHeight)
        ViewGeometry::setHeight(m_card, kTallCardHeight);
    if (m_titleLb)
        m_titleLb->setText(m_titleString);
}

void PickerPopupView::resizeEvent(QResizeEvent *)
{
    layoutCard();
}

// Kept in m_titleString as well as in the label, because layoutCard writes the stored text back
// into the label.
void PickerPopupView::setTitleString(const QString &title)
{
    m_titleString = title;
    if (m_titleLb)
        m_titleLb->setText(title);
}

void PickerPopupView::setItems(const QStringList &items)
{
    m_items = items;
    if (m_pickerView)
        m_pickerView->reloadAllComponents();
}

double PickerPopupView::opacity() const
{
    // A disabled effect no longer says what is on screen, so outside a fade the answer comes from
    // visibility alone: 1 when visible, 0 when hidden.
    return m_fade && m_fade->isEnabled() ? m_fade->opacity() : (isVisible() ? 1.0 : 0.0);
}

void PickerPopupView::showInView(QWidget *view)
{
    // A null view leaves the popup as it is. Otherwise it is moved under the view, which hides it
    // in Qt, so show() has to come after setParent, and raise() puts it above its new siblings.
    if (!view)
        return;
    if (parentWidget() != view)
        setParent(view);
    m_disappearing = false;
    if (!m_fade) {
        m_fade = new QGraphicsOpacityEffect(this);
        setGraphicsEffect(m_fade);
    }
    m_fade->setEnabled(true);
    // Set before show(), so the first frame is drawn transparent and not at full strength.
    m_fade->setOpacity(0);
    show();
    raise();
    // The effect belongs to the popup and can die with it before the fade ends, so the callback
    // holds a guarded pointer and tests it.
    QPointer<QGraphicsOpacityEffect> fade = m_fade;
    platform::Animation::animate(m_fade, "opacity", 1.0, kFadeDuration, platform::Animation::Curve::EaseInOut,
                                 [fade](bool) {
                                     // Shown in full, the popup draws without the effect's pass.
                                     if (fade && fade->opacity() >= 1.0)
                                         fade->setEnabled(false);
                                 });
}

void PickerPopupView::viewDisappear()
{
    if (m_disappearing)
        return;
    m_disappearing = true;
    // The effect is missing when the popup was never shown through showInView; the closing fade
    // then makes its own.
    if (!m_fade) {
        m_fade = new QGraphicsOpacityEffect(this);
        setGraphicsEffect(m_fade);
    }
    m_fade->setOpacity(1);
    m_fade->setEnabled(true);
    QPointer<PickerPopupView> self(this);
    platform::Animation::animate(m_fade, "opacity", 0.0, kFadeDuration, platform::Animation::Curve::EaseInOut,
                                 [self](bool) {
                                     if (!self)
                                         return;
                                     // Runs when the fade has ended. Hiding comes before the
                                     // detach, since a widget without a parent is a window of its
                                     // own. The deletion is deferred because this callback belongs
                                     // to an animation on m_fade, a child of the popup.
                                     self->hide();
                                     self->setParent(nullptr);
                                     self->deleteLater();
                                 });
}

void PickerPopupView::doneBtnClick()
{
    // A wheel without a selection counts as row 0. An empty list has no row to report, so the
    // popup then closes without calling the delegate, which is otherwise told before the closing
    // fade starts.
    const qint64 row = m_pickerView ? std::max(0, m_pickerView->selectedRowInComponent(0)) : 0;
    if (m_delegate && !m_items.isEmpty())
        m_delegate->pickerPopupViewDidSelectedRow(row);
    viewDisappear();
}

void PickerPopupView::backGroundClick()
{
    viewDisappear();
}

void PickerPopupView::mousePressEvent(QMouseEvent *event)
{
    event->accept();
    // The card accepts its own presses, so one that arrives here began on the dimmed area.
    m_pressedOnBackdrop = true;
}

void PickerPopupView::mouseReleaseEvent(QMouseEvent *event)
{
    event->accept();
    // Qt sends the release to the widget that took the press, wherever the pointer is by then, so
    // the position is tested: a release outside the popup cancels the tap. The flag is cleared
    // before the click is handled, which leaves no half-finished tap behind.
    const bool tapped = m_pressedOnBackdrop && rect().contains(event->position().toPoint());
    m_pressedOnBackdrop = false;
    if (tapped)
        backGroundClick();
}

void PickerPopupView::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.fillRect(rect(), Palette::color(PaletteRole::DimmingLight));
}
