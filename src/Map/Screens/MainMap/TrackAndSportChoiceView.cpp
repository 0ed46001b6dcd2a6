/*
 * Shows a frosted picture of the view beneath with a grid of type buttons that unfold from a start
 * rectangle, and hands the chosen entry to a callback. showInView takes the picture, loads the
 * short list, folds the buttons onto the rectangle and animates them out. A tap either extends the
 * list once through showMore or folds the view away and then runs the callback. m_items drives the
 * layout: the button tagged kTagBase + i belongs to entry i. An animated hide ends in deletion, so
 * each instance serves one showing.
 */
#include "Map/Screens/MainMap/TrackAndSportChoiceView.h"

#include "Controls/Buttons/TouchButton.h"
#include "Controls/Menus/MenuButton.h"
#include "Controls/Style/KitFonts.h"
#include "Controls/Style/Palette.h"
#include "Map/Screens/MainMap/ViewAlpha.h"
#include "Controls/Icons/Icons.h"
#include "Platform/Foundation/Localization.h"
#include "Platform/UI/Animation.h"
#include "Platform/UI/Window.h"
#include "Tracks/Services/Types/TypeModelsManager.h"
#include "Map/Screens/MapStyle.h"

#include <QPainter>
#include <QPointer>

#include <cmath>

namespace {

// Added to the index so that entry 0 differs from a button without a tag, whose property reads as
// 0.
constexpr int kTagBase = 1000;
constexpr unsigned kNormal = 0;

QImage entryImage(const QVariantMap &entry)
{
    const QString name = entry.value(QStringLiteral("image")).toString();
    // Track and sport types show their type icons; a bare number names a sport type.
    bool known = false;
    // A name that is itself an icon is used as it stands. Otherwise the prefix is added, so an
    // unknown "3" is looked up as "sport_3".
    Icons::idForName(name, &known);
    return Icons::imageForName(known ? name : QStringLiteral("sport_") + name, 100, 1);
}

} // namespace

TrackAndSportChoiceView::TrackAndSportChoiceView(QWidget *parent)
    : QWidget(parent)
{
    initViews();
}

void TrackAndSportChoiceView::initViews()
{
    m_backgroundView = new QLabel(this);
    m_backgroundView->setScaledContents(true);
    m_closeButton = new TouchButton(this);
    m_closeButton->setImage(Icons::image(IconId::Close, 44, PaletteRole::Brand), kNormal);
    m_closeButton->setTouchInset({15, 15, 15, 15});
    connect(m_closeButton, &QAbstractButton::clicked, this, [this] { closeButtonClick(); });
    // Backdrop and close button start invisible and fade in with the first showWithAnimated.
    setChromeAlpha(0);
}

void TrackAndSportChoiceView::setChromeAlpha(double alpha)
{
    setViewAlpha(m_backgroundView, alpha);
    setViewAlpha(m_closeButton, alpha);
}

// Gives a null image for a null view or an empty grab. A shot of 1600 by 800 shrinks to 100 by 50
// and is stretched back; the floor of 1 keeps a shot under 16 pixels from shrinking to nothing.
QImage TrackAndSportChoiceView::shadowImageFromView(QWidget *view)
{
    if (!view)
        return {};
    const QImage shot = view->grab().toImage();
    if (shot.isNull())
        return {};
    // A cheap extra-light blur: down to a sixteenth and back, then a white veil.
    QImage blurred = shot.scaled(std::max(1, shot.width() / 16), std::max(1, shot.height() / 16), Qt::IgnoreAspectRatio,
                                 Qt::SmoothTransformation)
                         .scaled(shot.size(), Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    QPainter p(&blurred);
    p.fillRect(blurred.rect(), MapStyle::choiceSnapshotFrost());
    return blurred;
}

// Searches the direct children by tag, so the buttons must stay children of this view to be found
// again. Gives null when there is none.
MenuButton *TrackAndSportChoiceView::existingMenuButton(int index) const
{
    for (QObject *child : children()) {
        auto *button = qobject_cast<MenuButton *>(child);
        if (button && button->property("menuTag").toInt() == kTagBase + index)
            return button;
    }
    return nullptr;
}

// Finds the button of an entry or creates it on first use, so layout code can call it freely. An
// existing button comes back unchanged; when its entry changes, applyEntry has to be called for
// it. m_items should be filled first, since a button made past its end gets no image or title.
MenuButton *TrackAndSportChoiceView::menuButtonAtIndex(int index)
{
    if (MenuButton *button = existingMenuButton(index))
        return button;
    auto *button = new MenuButton(this);
    button->setProperty("menuTag", kTagBase + index);
    button->setPadding(5);
    QFont font;
    font.setPixelSize(KitStyle::fontSize(FontRole::Body));
    button->setTitleFont(font);
    button->setTitleColor(Palette::color(PaletteRole::TextMid), kNormal);
    connect(button, &QAbstractButton::clicked, this, [this, button] { meueButtonClick(button); });
    if (index < m_items.size())
        applyEntry(button, m_items.at(index).toMap());
    // A child added to a parent that is already visible stays hidden until it is shown, which
    // matters for the buttons added by setupMoreItems.
    button->show();
    return button;
}

void TrackAndSportChoiceView::applyEntry(MenuButton *button, const QVariantMap &entry)
{
    button->setImage(entryImage(entry), kNormal);
    button->setTitle(KRLocalizedString(entry.value(QStringLiteral("title")).toString()), kNormal);
    button->resize(button->sizeOfButton().toSize());
}

// Without a key window nothing is shown and the callback is dropped uncalled.
void TrackAndSportChoiceView::showWithBlock(ActionBlock block, const QRectF &rect)
{
    platform::Window *window = platform::Window::keyWindow();
    showInView(window, rect, std::move(block));
}

void TrackAndSportChoiceView::showInView(QWidget *view, const QRectF &rect, ActionBlock block)
{
    if (!view)
        return;
    m_actionBlock = std::move(block);
    m_frameRect = rect;
    // The picture is taken before this view is put into the other one, or it would show up in its
    // own backdrop.
    m_backgroundView->setPixmap(QPixmap::fromImage(shadowImageFromView(view)));
    setGeometry(view->rect());
    m_backgroundView->setGeometry(view->rect());
    setupLessItems();
    // Puts the buttons on the start rectangle with zero alpha, which is where the unfolding below
    // begins. This form does not delete the view.
    hideWithAnimated(false, {});
    // Changing the parent hides a widget, so show has to follow.
    setParent(view);
    show();
    raise();
    showWithAnimated(true);
}

void TrackAndSportChoiceView::setupLessItems()
{
    m_items = TypeModelsManager::plistArray(QStringLiteral("sport-track-less"));
    for (int i = 0; i < m_items.size(); ++i)
        menuButtonAtIndex(i);
}

// The first further entry takes the place of the last short one, and the rest are appended. With 6
// short and 4 further entries, index 5 is replaced and 6 to 8 are new, 9 in all.
void TrackAndSportChoiceView::setupMoreItems()
{
    const QVariantList more = TypeModelsManager::plistArray(QStringLiteral("sport-track-more"));
    const int a = int(m_items.size());
    if (!more.isEmpty() && a > 0) {
        applyEntry(menuButtonAtIndex(a - 1), more.first().toMap());
        m_items[a - 1] = more.first();
    }
    for (int i = 1; i < more.size(); ++i) {
        m_items.append(more.at(i));
        MenuButton *button = menuButtonAtIndex(int(m_items.size()) - 1);
        // They grow out of the start button.
        button->setGeometry(m_frameRect.toRect());
        setViewAlpha(button, 0);
    }
    // From here on a tap on any entry counts as a choice, even if the entry is marked "more".
    m_isShowMore = true;
}

void TrackAndSportChoiceView::showMore()
{
    setupMoreItems();
    showWithAnimated(true);
}

// The first button's size stands for all when row heights are worked out. The result is an invalid
// size while there are no entries.
QSizeF TrackAndSportChoiceView::itemSize()
{
    if (m_items.isEmpty())
        return {};
    return menuButtonAtIndex(0)->sizeOfButton();
}

// Rounds up to full rows of three: 7 entries need 3 rows.
int TrackAndSportChoiceView::lines() const
{
    return int((m_items.size() + 2) / 3);
}

// Row heights plus gaps of 15 between the rows: 3 rows of 80 give 240 + 30 = 270. The sum has a
// meaning only with at least one row, which the caller checks first.
float TrackAndSportChoiceView::contentHeight()
{
    const int rows = lines();
    return float(itemSize().height() * rows + 15 * rows - 15);
}

// Places the close button on the centre of the start rectangle and stacks the rows above it.
void TrackAndSportChoiceView::layoutMenuButtonsShow()
{
    const QImage close = Icons::image(IconId::Close, 44, PaletteRole::Brand);
    const QSizeF closeSize = close.deviceIndependentSize();
    m_closeButton->resize(closeSize.toSize());
    m_closeButton->move((m_frameRect.center() - QPointF(closeSize.width() / 2, closeSize.height() / 2)).toPoint());
    if (lines() == 0)
        return;
    const double C = closeSize.height();
    const double M = m_frameRect.center().y();
    const double h = itemSize().height();
    const double K = contentHeight();
    const double c = width() / 3.0;
    for (int i = 0; i < m_items.size(); ++i) {
        MenuButton *button = menuButtonAtIndex(i);
        const QSizeF size = button->sizeOfButton();
        const int r = i / 3;
        const int k = i % 3;
        // Centres the button in its third of the width: at a width of 360, a button 60 wide in the
        // middle column starts at 150.
        const double x = c * k + (c - size.width()) / 2;
        // The last row ends 20 above the close button. With a centre at 700, a close icon 44 high
        // and 3 rows of 80, the first row starts at 700 - 22 - 20 - 270 = 388 and the last ends at
        // 658, where the icon begins at 678.
        const double y = M - C / 2 - 20 - K + (h + 15) * r;
        button->setGeometry(QRectF(x, y, size.width(), size.height()).toRect());
        setViewAlpha(button, 1);
    }
}

// The folded state: all buttons lie on the start rectangle and are invisible, while the close
// button keeps the place it has when unfolded.
void TrackAndSportChoiceView::layoutMenuButtonsHide()
{
    for (int i = 0; i < m_items.size(); ++i) {
        MenuButton *button = menuButtonAtIndex(i);
        button->setGeometry(m_frameRect.toRect());
        setViewAlpha(button, 0);
    }
    const QSizeF closeSize = Icons::image(IconId::Close, 44, PaletteRole::Brand).deviceIndependentSize();
    m_closeButton->resize(closeSize.toSize());
    m_closeButton->move((m_frameRect.center() - QPointF(closeSize.width() / 2, closeSize.height() / 2)).toPoint());
}

void TrackAndSportChoiceView::showWithAnimated(bool animated)
{
    if (!animated) {
        layoutMenuButtonsShow();
        setChromeAlpha(1);
        return;
    }
    // Every button moves from where it is to its unfolded place.
    QList<QRect> from;
    for (int i = 0; i < m_items.size(); ++i)
        from.append(menuButtonAtIndex(i)->geometry());
    // The layout is applied for real just to read the target places; the old places are then put
    // back before the animation starts.
    layoutMenuButtonsShow();
    QList<QRect> to;
    for (int i = 0; i < m_items.size(); ++i)
        to.append(menuButtonAtIndex(i)->geometry());
    for (int i = 0; i < m_items.size(); ++i)
        menuButtonAtIndex(i)->setGeometry(from[i]);
    QPointer<TrackAndSportChoiceView> self(this);
    platform::Animation::animateSteps(this, 0.25, platform::Animation::Curve::EaseOut, [self, from, to](double t) {
        if (!self)
            return;
        // The places were recorded when the animation began, so the loop stays within both that
        // list and the current entries.
        for (int i = 0; i < from.size() && i < self->m_items.size(); ++i) {
            const QRect &a = from[i];
            const QRect &b = to[i];
            MenuButton *button = self->menuButtonAtIndex(i);
            // Only the position is interpolated, so moving from x 100 to 300 gives 200 at half
            // way. The size jumps to its final value in the first step.
            button->setGeometry(QRect(int(a.x() + (b.x() - a.x()) * t), int(a.y() + (b.y() - a.y()) * t), b.width(), b.height()));
            setViewAlpha(button, std::max(t, viewAlpha(button)));
        }
        // Taking the larger value keeps the backdrop and close button at full strength when
        // showMore runs this a second time; starting from t alone would make them flash.
        self->setChromeAlpha(std::max(t, viewAlpha(self->m_backgroundView)));
    });
}

// The two forms end differently: the animated one deletes the view, the other only folds and
// detaches it. The completion, if given, receives true in both.
void TrackAndSportChoiceView::hideWithAnimated(bool animated, std::function<void(bool)> completion)
{
    QPointer<TrackAndSportChoiceView> self(this);
    // The completion runs after the view is hidden and queued for deletion, and also when the view
    // is already gone, so it must not depend on the view.
    auto finish = [self, completion](bool) {
        if (self) {
            self->hide();
            self->setParent(nullptr);
            self->deleteLater();
        }
        if (completion)
            completion(true);
    };
    if (!animated) {
        layoutMenuButtonsHide();
        setChromeAlpha(0);
        // Taken out of any superview, but kept alive for the show that follows.
        if (parentWidget()) {
            hide();
            setParent(nullptr);
        }
        if (completion)
            completion(true);
        return;
    }
    platform::Animation::animateSteps(
        this, 0.25, platform::Animation::Curve::EaseIn,
        [self](double t) {
            if (!self)
                return;
            for (int i = 0; i < self->m_items.size(); ++i)
                setViewAlpha(self->menuButtonAtIndex(i), 1 - t);
            self->setChromeAlpha(1 - t);
        },
        [self, finish](bool finished) {
            if (self)
                self->layoutMenuButtonsHide();
            finish(finished);
        });
}

void TrackAndSportChoiceView::closeButtonClick()
{
    // No completion is passed, so closing does not run the action callback.
    hideWithAnimated(true, {});
}

void TrackAndSportChoiceView::meueButtonClick(MenuButton *button)
{
    // Turns the tag back into an index: 1004 is entry 4. An index outside the entries is ignored.
    const int index = button->property("menuTag").toInt() - kTagBase;
    if (index < 0 || index >= m_items.size())
        return;
    const QVariantMap entry = m_items.at(index).toMap();
    if (!m_isShowMore && entry.value(QStringLiteral("more")).toBool()) {
        showMore();
        return;
    }
    // Callback and entry are copied into the completion, because the view and its members are on
    // their way out when it runs. The callback therefore comes after the fold animation, not at
    // the tap.
    ActionBlock block = m_actionBlock;
    hideWithAnimated(true, [block, entry](bool) {
        if (block)
            block(entry);
    });
}
