/*
 * Opens a menu of sport types over a host widget and closes it again, with frames computed by hand
 * rather than by a Qt layout. Opening reads the entry list, makes or finds a button per entry,
 * records their hidden and shown frames and blends from one list to the other; closing blends from
 * the current frames back into the start rectangle. Both directions need the entry list and start
 * rectangle to be set first. Once the closing flag is set, taps are ignored and a late end of
 * opening starts no title fade. The view deletes itself after closing.
 */
#include "Sport/Screens/SportChoiceView.h"

#include "Controls/Buttons/TouchButton.h"
#include "Controls/Images/ImageCategory.h"
#include "Controls/Menus/MenuButton.h"
#include "Controls/Menus/MenuSupport.h"
#include "Controls/Style/KitFonts.h"
#include "Controls/Style/Palette.h"
#include "Platform/Foundation/Localization.h"
#include "Platform/UI/Animation.h"
#include "Platform/UI/ViewUtilities.h"
#include "Platform/UI/Window.h"
#include "Sport/Services/SportHelper.h"
#include "Controls/Icons/Icons.h"
#include "Sport/Screens/SportStyle.h"

#include <QGraphicsOpacityEffect>
#include <QLabel>
#include <QPainter>
#include <QParallelAnimationGroup>
#include <QPixmap>
#include <QPropertyAnimation>

#include <cmath>

namespace {

// Button i carries the object name 1000 + i, which is how it is found again and how a tap gets its
// index back.
constexpr int kTagBase = 1000;
constexpr int kSpacing = 15;
constexpr double kShowSeconds = 0.25;
constexpr double kTitleFadeSeconds = 0.2;
constexpr double kHideSeconds = 0.25;

// The ring is inset by 4, so its 4-wide pen, reaching 2 further out, spans 2 to 58 and is not
// clipped.
QImage closeImage()
{
    QImage image(60, 60, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(Palette::color(PaletteRole::Brand), 4));
    p.setBrush(Qt::white);
    p.drawEllipse(QRectF(4, 4, 52, 52));
    p.drawLine(QPointF(20, 20), QPointF(40, 40));
    p.drawLine(QPointF(40, 20), QPointF(20, 40));
    return image;
}

} // namespace

SportChoiceView::SportChoiceView(const QRectF &frame, QWidget *parent) : QWidget(parent)
{
    setGeometry(frame.toRect());
    m_backgroundView = new QLabel(this);
    m_backgroundView->setScaledContents(true);
    m_titleLabel = new QLabel(KRLocalizedString(QStringLiteral("选择运动类型")), this);
    m_titleLabel->setAlignment(Qt::AlignCenter);
    QPalette p = m_titleLabel->palette();
    p.setColor(QPalette::WindowText, Qt::darkGray);
    m_titleLabel->setPalette(p);
    m_closeButton = new TouchButton(this);
    m_closeButton->setImage(closeImage(), KRButton::Normal);
    m_closeButton->setTouchInset({-15, -15, -15, -15});
    connect(m_closeButton, &QAbstractButton::clicked, this, &SportChoiceView::closeButtonClick);
    platform::opacityEffect(m_backgroundView)->setOpacity(0);
    platform::opacityEffect(m_closeButton)->setOpacity(0);
}

// A mutable reference to one shared name: assigning to it changes the list for later openings in
// other views too.
QString &SportChoiceView::resourceName()
{
    static QString name = QStringLiteral("sport-choice.plist");
    return name;
}

// Without a key window nothing opens and the block is dropped uncalled.
void SportChoiceView::showWithBlock(ActionBlock block, const QRectF &rect)
{
    platform::Window *window = platform::Window::keyWindow();
    if (window)
        showInView(window, rect, std::move(block));
}

void SportChoiceView::setupItems()
{
    m_items = SportHelper::sportTypeList(resourceName());
    for (int i = 0; i < m_items.size(); ++i)
        menuButtonAtIndex(i)->show();
}

// Finds the button by object name or makes it on first use, so m_items must be filled before.
// Title and image are read only at creation; an existing button comes back unchanged.
MenuButton *SportChoiceView::menuButtonAtIndex(int index)
{
    if (auto *existing = findChild<MenuButton *>(QString::number(kTagBase + index), Qt::FindDirectChildrenOnly))
        return existing;
    const QVariantMap entry = m_items.value(index).toMap();
    auto *button = new MenuButton(this);
    button->setObjectName(QString::number(kTagBase + index));
    const QString title = entry.value(QStringLiteral("title")).toString();
    button->setImage(Icons::imageForName(entry.value(QStringLiteral("image")).toString(), 100, 1), KRButton::Normal);
    button->setTitle(title, KRButton::Normal);
    button->setTitleColor(Qt::darkGray, KRButton::Normal);
    button->setTitleFont(KitStyle::font(FontRole::Body));
    button->setPadding(5);
    connect(button, &QAbstractButton::clicked, this, [this, button] { meueButtonClick(button); });
    return button;
}

QSizeF SportChoiceView::itemSize()
{
    return m_items.isEmpty() ? QSizeF() : menuButtonAtIndex(0)->sizeOfButton();
}

// Rounds up to rows of three: 7 entries give (7 + 2) / 3 = 3, and none give 2 / 3 = 0.
int SportChoiceView::lines() const
{
    return int((m_items.size() + 2) / 3);
}

double SportChoiceView::contentHeight()
{
    const int rows = lines();
    // One gap fewer than rows: 3 rows of height 80 take 240 + 30 = 270. Zero rows are caught
    // first, or the gap term would give -15.
    return rows == 0 ? 0 : itemSize().height() * rows + kSpacing * (rows - 1);
}

void SportChoiceView::layoutMenuButtonsShow()
{
    const QSize close(60, 60);
    m_closeButton->setGeometry(QRect(QPoint(0, 0), close).translated(m_frameRect.center().toPoint() - QPoint(close.width() / 2, close.height() / 2)));
    // Without entries nothing moves: no grid and no title over it.
    if (m_items.isEmpty())
        return;
    const QSizeF item = itemSize();
    // Built upwards from the start rectangle. With its centre at y 600 and a grid 270 high, the
    // grid starts at 600 - 30 - 20 - 270 = 280; the title starts at 242 and ends 20 above it.
    const double y0 = m_frameRect.center().y() - close.height() / 2.0 - 20 - contentHeight();
    m_titleLabel->setGeometry(0, int(y0 - 38), width(), 18);
    m_titleLabel->show();
    const double column = width() / 3.0;
    for (int i = 0; i < m_items.size(); ++i) {
        MenuButton *button = menuButtonAtIndex(i);
        // Centred in its column: at width 360 and item width 80, x is 20, 140 and 260.
        const double x = column * (i % 3) + (column - item.width()) / 2;
        const double y = y0 + (item.height() + kSpacing) * (i / 3);
        button->setGeometry(QRectF(x, y, item.width(), item.height()).toRect());
        platform::opacityEffect(button)->setOpacity(1);
    }
}

void SportChoiceView::layoutMenuButtonsHide()
{
    for (int i = 0; i < m_items.size(); ++i) {
        MenuButton *button = menuButtonAtIndex(i);
        button->setGeometry(m_frameRect.toRect());
        platform::opacityEffect(button)->setOpacity(0);
    }
    const QSize close(60, 60);
    m_closeButton->setGeometry(QRect(QPoint(0, 0), close).translated(m_frameRect.center().toPoint() - QPoint(30, 30)));
}

QList<QRect> SportChoiceView::buttonFrames()
{
    QList<QRect> frames;
    for (int i = 0; i < m_items.size(); ++i)
        frames.append(menuButtonAtIndex(i)->geometry());
    return frames;
}

void SportChoiceView::moveButtons(const QList<QRect> &from, const QList<QRect> &to, double t, double opacity)
{
    // Stops at the shortest of the three lists, so recorded frames cannot ask for an entry that is
    // no longer there.
    for (int i = 0; i < from.size() && i < to.size() && i < m_items.size(); ++i) {
        const QRect &a = from[i];
        const QRect &b = to[i];
        auto lerp = [t](int p, int q) { return int(std::lround(p + (q - p) * t)); };
        MenuButton *button = menuButtonAtIndex(i);
        button->setGeometry(QRect(lerp(a.x(), b.x()), lerp(a.y(), b.y()), lerp(a.width(), b.width()), lerp(a.height(), b.height())));
        platform::opacityEffect(button)->setOpacity(opacity);
    }
}

void SportChoiceView::showInView(QWidget *host, const QRectF &rect, ActionBlock block)
{
    if (!host)
        return;
    m_actionBlock = std::move(block);
    m_frameRect = rect;
    m_closing = false;
    setGeometry(host->rect());
    // Taken before the menu is attached and shown, so a newly opened menu is not in its own
    // backdrop.
    QImage snapshot = ImageCategory::screenshot(host, host->rect());
    snapshot = ImageCategory::boxblurImageWithBlur(snapshot, 0.5);
    {
        QPainter p(&snapshot);
        p.fillRect(snapshot.rect(), SportStyle::choiceSnapshotFrost());
    }
    m_backgroundView->setPixmap(QPixmap::fromImage(snapshot));
    m_backgroundView->setGeometry(host->rect());
    setupItems();
    m_titleLabel->hide(); // placed by the shown layout, when there are entries
    layoutMenuButtonsHide();
    platform::opacityEffect(m_titleLabel)->setOpacity(0);
    platform::opacityEffect(m_backgroundView)->setOpacity(0);
    platform::opacityEffect(m_closeButton)->setOpacity(0);
    // Qt hides a widget when its parent changes, so show has to follow.
    setParent(host);
    show();
    raise();

    // The entries grow out of the start rectangle; the title fades in once they are in place.
    const QList<QRect> from = buttonFrames();
    // The shown layout is applied only to read its frames; moveButtons at t 0 then puts the
    // buttons back at the start, transparent.
    layoutMenuButtonsShow();
    const QList<QRect> to = buttonFrames();
    moveButtons(from, to, 0, 0);
    // The callbacks may outlive the view; the guarded pointer turns null once it is destroyed.
    QPointer<SportChoiceView> self(this);
    MenuSupport::animate(
        this, kShowSeconds, platform::Animation::Curve::EaseOut,
        [self, from, to](double t) {
            if (!self)
                return;
            self->moveButtons(from, to, t, t);
            platform::opacityEffect(self->m_backgroundView)->setOpacity(t);
            platform::opacityEffect(self->m_closeButton)->setOpacity(t);
        },
        [self](bool) {
            // If closing began meanwhile, the title must not fade in against the fade-out.
            if (!self || self->m_closing)
                return;
            MenuSupport::animate(self, kTitleFadeSeconds, platform::Animation::Curve::EaseInOut, [self](double t) {
                if (self)
                    platform::opacityEffect(self->m_titleLabel)->setOpacity(t);
            });
        });
}

void SportChoiceView::hideWithAnimated(bool animated, std::function<void(bool)> completion)
{
    m_closing = true;
    QPointer<SportChoiceView> self(this);
    // Deletion is deferred, because this may run from a callback of the view's own animation. The
    // completion is held by value and still runs if the view is already gone.
    auto finish = [self, completion] {
        if (self) {
            self->hide();
            self->setParent(nullptr);
            self->deleteLater();
        }
        // Only now, with the menu off the screen, does the caller hear of it.
        if (completion)
            completion(true);
    };
    // Each entry returns into the start rectangle as it fades, from wherever it got to.
    const QList<QRect> from = buttonFrames();
    QList<QRect> to;
    for (int i = 0; i < from.size(); ++i)
        to.append(m_frameRect.toRect());
    // Opacities are read as they stand, so closing in the middle of opening does not jump: an
    // entry at 0.6 is at 0.3 when t is 0.5.
    const double background = platform::opacityEffect(m_backgroundView)->opacity();
    const double closeButton = platform::opacityEffect(m_closeButton)->opacity();
    const double title = platform::opacityEffect(m_titleLabel)->opacity();
    QList<double> entries;
    for (int i = 0; i < m_items.size(); ++i)
        entries.append(platform::opacityEffect(menuButtonAtIndex(i))->opacity());
    auto step = [self, from, to, background, closeButton, title, entries](double t) {
        if (!self)
            return;
        // The 0 passed here does not last; the loop below sets each entry's real opacity.
        self->moveButtons(from, to, t, 0);
        for (int i = 0; i < entries.size() && i < self->m_items.size(); ++i)
            platform::opacityEffect(self->menuButtonAtIndex(i))->setOpacity(entries[i] * (1 - t));
        platform::opacityEffect(self->m_backgroundView)->setOpacity(background * (1 - t));
        platform::opacityEffect(self->m_closeButton)->setOpacity(closeButton * (1 - t));
        platform::opacityEffect(self->m_titleLabel)->setOpacity(title * (1 - t));
    };
    if (!animated) {
        // A running opening would go on moving the entries, so it is stopped before the end state
        // is set. On this path the completion runs before the method returns.
        MenuSupport::stopAnimations(this);
        step(1);
        layoutMenuButtonsHide();
        finish();
        return;
    }
    MenuSupport::animate(this, kHideSeconds, platform::Animation::Curve::EaseIn, step, [self, finish](bool) {
        if (self)
            self->layoutMenuButtonsHide();
        finish();
    });
}

void SportChoiceView::closeButtonClick()
{
    if (m_closing)
        return;
    // No completion is passed, so dismissing the menu does not call the action block.
    hideWithAnimated(true);
}

void SportChoiceView::meueButtonClick(MenuButton *button)
{
    // A second tap while the menu closes chooses nothing more.
    if (m_closing || !button)
        return;
    // The name "1002" gives index 2.
    const int index = button->objectName().toInt() - kTagBase;
    const QVariantMap entry = m_items.value(index).toMap();
    // Action and entry are copied into the completion, which runs after the view is hidden and
    // marked for deletion.
    ActionBlock action = m_actionBlock;
    hideWithAnimated(true, [action, entry](bool) {
        if (action)
            action(entry);
    });
}
