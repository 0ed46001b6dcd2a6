/*
 * Runs a results bar with two layouts: at rest the back arrow and the field share the width and
 * cancel lies beyond the right edge; in focus the field spreads over the arrow and cancel slides
 * in. An event filter on the line edit starts the first move when focus arrives, and a tap on
 * cancel starts the way back. Both moves go through animateTo(), which keeps m_beginUpdate set so
 * that layoutSubviews() leaves the frames to the animation.
 */
#include "Controls/Search/SearchResultNaviBar.h"

#include "Base/Helpers/Interpolation.h"
#include "Controls/Buttons/TouchButton.h"
#include "Controls/Icons/Icons.h"
#include "Controls/Search/SearchInputView.h"
#include "Controls/Style/KitFonts.h"
#include "Controls/Style/Palette.h"
#include "Platform/Foundation/Localization.h"
#include "Platform/UI/Animation.h"

#include <QEvent>
#include <QLineEdit>
#include <QPainter>

#include <functional>

namespace {

constexpr double kStatusBarHeight = 20;

} // namespace

SearchResultNaviBar::SearchResultNaviBar(const QRect &frame, QWidget *parent)
    : QWidget(parent)
{
    setGeometry(frame);
    // The bar paints itself; a screen's sheet ("background: ...") would otherwise cascade into
    // its labels and box the magnifier and the cancel title in the screen's colour.
    setStyleSheet(QStringLiteral("QWidget { background: transparent; }"));
    m_backButton = new TouchButton(this);
    m_backButton->setImage(Icons::image(IconId::Back, 24, PaletteRole::OnBrand), KRButton::Normal);
    connect(m_backButton, &TouchButton::clicked, this, &SearchResultNaviBar::backButtonClick);

    m_searchInputView = new SearchInputView(this);
    connect(m_searchInputView, &SearchInputView::returnPressedWithText, this, &SearchResultNaviBar::returnPressed);
    // The line edit inside the input view is what takes the focus, so the filter sits on it and
    // not on the view around it.
    textField()->installEventFilter(this);

    m_cancelButton = new KRButton(this);
    QFont font = m_cancelButton->font();
    font.setPixelSize(KitStyle::fontSize(FontRole::Title));
    m_cancelButton->setTitleFont(font);
    m_cancelButton->setTitleColor(Qt::white, KRButton::Normal);
    m_cancelButton->setTitleColor(Palette::color(PaletteRole::FrostGlow), KRButton::Highlighted);
    m_cancelButton->setTitle(KRLocalizedString(QStringLiteral("cancel")), KRButton::Normal);
    connect(m_cancelButton, &KRButton::clicked, this, &SearchResultNaviBar::cancelButtonClick);
    layoutSubviews();
}

SearchResultNaviBar::~SearchResultNaviBar() = default;

QLineEdit *SearchResultNaviBar::textField() const
{
    return m_searchInputView->textField();
}

void SearchResultNaviBar::setTitle(const QString &title)
{
    m_title = title;
    textField()->setText(title);
}

void SearchResultNaviBar::setPlaceHolder(const QString &placeHolder)
{
    m_placeHolder = placeHolder;
    m_searchInputView->setPlaceholder(placeHolder);
}

// Computes the resting layout without moving anything, so it serves both as a layout and as an
// animation's target. In a 375 by 64 bar with a 24 by 24 arrow, the arrow is at (10, 30), the
// field runs from 54 to 365, and cancel starts at 375, exactly the bar's width.
SearchResultNaviBar::Frames SearchResultNaviBar::restingFrames() const
{
    const double w = width();
    const double h = height() - kStatusBarHeight;
    const QSizeF back = m_backButton->imageForState(KRButton::Normal).deviceIndependentSize();
    Frames frames;
    frames.back = QRectF(10, (h - back.height()) / 2 + kStatusBarHeight, back.width(), back.height());
    const double x = frames.back.right() + 20;
    frames.field = QRectF(x, (h - 30) / 2 + kStatusBarHeight, w - x - 10, 30);
    const double c = m_cancelButton->sizeThatFits(QSizeF(200, 0)).width();
    // Just beyond the right edge, out of sight until the field is edited.
    frames.cancel = QRectF(frames.field.right() + 10, kStatusBarHeight, c + 20, h);
    return frames;
}

void SearchResultNaviBar::layoutSubviews()
{
    // A layout in mid-animation would throw the three views to their resting places between two
    // steps.
    if (m_beginUpdate)
        return;
    const Frames frames = restingFrames();
    const double h = height() - kStatusBarHeight;
    m_backButton->setFrame(frames.back);
    // The whole bar height around the arrow reacts.
    const double inset = (h - frames.back.height()) / 2;
    m_backButton->setTouchInset({inset, 10, inset, 10});
    m_searchInputView->setGeometry(frames.field.toRect());
    m_cancelButton->setFrame(frames.cancel);
}

void SearchResultNaviBar::animateTo(const Frames &target, std::function<void()> done)
{
    m_beginUpdate = true;
    m_searchInputView->setBeginUpdate(true);
    // Starts from where the views are now, not from a named layout, so a move begun halfway
    // through another does not jump.
    const Frames from{QRectF(m_backButton->geometry()), QRectF(m_searchInputView->geometry()),
                      QRectF(m_cancelButton->geometry())};
    // The steps run after this method has returned, so both sets of frames are captured by value.
    // The finish callback ignores its flag: the update marks are dropped and done runs whatever
    // the flag says.
    platform::Animation::animateSteps(
        this, kFocusDuration, platform::Animation::Curve::EaseInOut,
        [this, from, target](double t) {
            m_backButton->setFrame(Interpolation::lerp(from.back, target.back, t));
            m_searchInputView->setGeometry(Interpolation::lerp(from.field, target.field, t).toRect());
            m_cancelButton->setFrame(Interpolation::lerp(from.cancel, target.cancel, t));
        },
        [this, done = std::move(done)](bool) {
            m_beginUpdate = false;
            m_searchInputView->setBeginUpdate(false);
            if (done)
                done();
        });
}

// With a width of 375 and a cancel button 52 wide, the field goes to 10 to 323 and cancel to 323
// to 375. Run again in the focused layout, as when the field is tapped after a search, it reaches
// the same target and nothing moves.
void SearchResultNaviBar::beginFocusAnimation()
{
    const double w = width();
    const QRectF cancel = QRectF(m_cancelButton->geometry());
    const QRectF field = QRectF(m_searchInputView->geometry());
    Frames target;
    // The arrow stays where it is; the field was created after it, so it is stacked above and
    // covers it.
    target.back = QRectF(m_backButton->geometry());
    target.field = QRectF(10, field.y(), w - 10 - cancel.width(), field.height());
    target.cancel = QRectF(w - cancel.width(), cancel.y(), cancel.width(), cancel.height());
    animateTo(target, {});
}

void SearchResultNaviBar::endFocusAnimation()
{
    // A disabled field takes no focus, so a tap during the slide back cannot start
    // beginFocusAnimation() against it. The field is enabled again once the animation ends.
    textField()->setEnabled(false);
    animateTo(restingFrames(), [this] { textField()->setEnabled(true); });
}

void SearchResultNaviBar::backButtonClick()
{
    if (m_delegate)
        m_delegate->backButtonClick(this, m_backButton);
}

void SearchResultNaviBar::cancelButtonClick()
{
    endFocusAnimation();
    textField()->clearFocus();
    if (m_delegate)
        m_delegate->cancelButtonClick(this, m_cancelButton);
}

void SearchResultNaviBar::returnPressed()
{
    textField()->clearFocus();
    if (m_delegate)
        m_delegate->startToSearch(this, textField()->text());
}

// Only watches: the base class returns false, so the line edit still gets the event.
bool SearchResultNaviBar::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::FocusIn && watched == textField())
        beginFocusAnimation();
    return QWidget::eventFilter(watched, event);
}

void SearchResultNaviBar::paintEvent(QPaintEvent *)
{
    QPainter(this).fillRect(rect(), Palette::color(PaletteRole::NavigationBar));
}

void SearchResultNaviBar::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    layoutSubviews();
}
