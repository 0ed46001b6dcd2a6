/*
 * Builds, animates and tears down the add-mark menu. The constructor makes a hidden, parentless
 * widget with its backdrop, title and entries; show() puts the entries below the bottom edge,
 * moves the menu into the target view and starts the staggered rise. Closing goes through
 * hideWithCompletion(), where the end of the backdrop's fade detaches and deletes the menu and
 * then runs the completion, which is how a chosen index gets reported. m_hiding is set once and
 * never cleared, so a menu closes only once and entry rises still waiting are dropped.
 */
#include "Points/Kit/Marks/QXAddMarkPointMenuView.h"

#include "Controls/Style/KitFonts.h"
#include "Controls/Style/Palette.h"
#include "Platform/Foundation/Localization.h"
#include "Platform/Foundation/RunLoop.h"
#include "Platform/UI/Animation.h"
#include "Controls/Icons/Icons.h"
#include "Platform/UI/ViewUtilities.h"

#include <QGraphicsOpacityEffect>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QToolButton>

namespace {

// Distances from the menu's bottom edge up to the top of the entries and of the title. An 80 high
// entry at rest thus covers 240 to 160 above the edge, and the 20 high title covers 300 to 280.
constexpr int kRestAbove = 240;
constexpr int kTitleAbove = 300;

// The frosted sheet behind the entries; the title lies on it and fades with it.
class MenuBackdrop : public QWidget
{
public:
    using QWidget::QWidget;

protected:
    void paintEvent(QPaintEvent *) override { QPainter(this).fillRect(rect(), Palette::color(PaletteRole::FrostStrong)); }
};

// Runs fn after the delay; at once for none, so the first entry starts with the call.
void after(double seconds, QObject *context, std::function<void()> fn)
{
    if (seconds <= 0)
        fn();
    else
        platform::RunLoop::main().schedule(seconds, std::move(fn), platform::RunLoopMode::Default, context);
}

// Animates the opacity effect of the view rather than the view itself; setEntryAlpha() and
// backgroundView() set their starting values through the same helper.
void fadeTo(QWidget *view, double alpha, double seconds, std::function<void(bool)> done = {})
{
    QGraphicsOpacityEffect *effect = platform::opacityEffect(view);
    platform::Animation::animate(effect, "opacity", alpha, seconds, platform::Animation::Curve::EaseInOut, std::move(done));
}

} // namespace

QXAddMarkPointMenuView *QXAddMarkPointMenuView::showInView(QWidget *view, std::function<void(int)> menuSelectBlock)
{
    if (!view)
        return nullptr;
    auto *menu = new QXAddMarkPointMenuView(view);
    menu->MenuDidSelectedBlock = std::move(menuSelectBlock);
    menu->show();
    return menu;
}

QXAddMarkPointMenuView *QXAddMarkPointMenuView::menuViewInView(QWidget *view)
{
    if (!view)
        return nullptr;
    // A menu is a child of the view only from show() until its fade-out ends, so one that is
    // already closing is still found here.
    for (QObject *child : view->children()) {
        if (auto *menu = qobject_cast<QXAddMarkPointMenuView *>(child))
            return menu;
    }
    return nullptr;
}

void QXAddMarkPointMenuView::hideMenuInView(QWidget *view)
{
    if (QXAddMarkPointMenuView *menu = menuViewInView(view))
        menu->hideWithCompletion({});
}

QXAddMarkPointMenuView::QXAddMarkPointMenuView(QWidget *view)
    : QWidget(nullptr)
    , m_inView(view)
{
    QWidget::hide();
    setAttribute(Qt::WA_TranslucentBackground);
    // The size has to be set before backgroundView(), which copies rect(); the title gets its
    // frame later, in resizeEvent().
    if (view)
        resize(view->size());
    backgroundView();
    m_titleLabel = new QLabel(KRLocalizedString(QStringLiteral("添加标注点")), m_backgroundView);
    QFont bold = m_titleLabel->font();
    bold.setPixelSize(KitStyle::fontSize(FontRole::Title));
    bold.setBold(true);
    m_titleLabel->setFont(bold);
    m_titleLabel->setAlignment(Qt::AlignCenter);
    m_titleLabel->setStyleSheet(QStringLiteral("color: %1; background: transparent;").arg(Palette::css(PaletteRole::Text)));
    buttons();
}

QWidget *QXAddMarkPointMenuView::backgroundView()
{
    if (!m_backgroundView) {
        m_backgroundView = new MenuBackdrop(this);
        m_backgroundView->setGeometry(rect());
        // Taps on the backdrop and its title must fall through to the menu, whose
        // mouseReleaseEvent() closes it.
        m_backgroundView->setAttribute(Qt::WA_TransparentForMouseEvents);
        platform::opacityEffect(m_backgroundView)->setOpacity(0);
    }
    return m_backgroundView;
}

const QList<QToolButton *> &QXAddMarkPointMenuView::buttons()
{
    // Built once, on the first call. The position in this list is the index given to the caller,
    // so icons, titles and order must stay in step.
    if (m_buttons.isEmpty()) {
        static const IconId kIcons[] = {IconId::AddImage, IconId::AddText, IconId::AddVoice, IconId::AddVideo};
        static const char *const kTitles[] = {"拍照", "文字", "语音", "视频"};
        for (int i = 0; i < 4; ++i) {
            auto *button = new QToolButton(this);
            button->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
            button->setAutoRaise(true);
            const QImage image = Icons::image(kIcons[i], 56);
            button->setIcon(QIcon(QPixmap::fromImage(image)));
            button->setIconSize(QSize(56, 56));
            button->setText(KRLocalizedString(QString::fromUtf8(kTitles[i])));
            QFont font = button->font();
            font.setPixelSize(KitStyle::fontSize(FontRole::Detail));
            button->setFont(font);
            button->setStyleSheet(QStringLiteral("QToolButton { color: %1; border: none; background: transparent; }"
                                                 "QToolButton:pressed { color: %2; }").arg(Palette::css(PaletteRole::Text), Palette::css(PaletteRole::TextInk)));
            connect(button, &QToolButton::clicked, this, [this, button] { menuButtonDidPressed(button); });
            m_buttons.append(button);
        }
    }
    return m_buttons;
}

QRect QXAddMarkPointMenuView::entryRestFrame(int index, const QSize &menuSize)
{
    // Five equal gaps surround the four entries. At 375 by 667 the gap is (375 - 240) / 5 = 27, so
    // the entries start at x = 27, 114, 201 and 288, with y = 667 - 240 = 427.
    const double gap = (menuSize.width() - 4.0 * kEntryWidth) / 5.0;
    return QRect(int(gap + (gap + kEntryWidth) * index), menuSize.height() - kRestAbove, kEntryWidth, kEntryHeight);
}

void QXAddMarkPointMenuView::setEntryAlpha(QWidget *entry, double alpha)
{
    platform::opacityEffect(entry)->setOpacity(alpha);
}

void QXAddMarkPointMenuView::show()
{
    // m_inView turns null when the target view is destroyed, and then there is nothing to show in.
    if (m_buttons.isEmpty() || !m_inView)
        return;
    const int H = height();
    for (int i = 0; i < m_buttons.size(); ++i) {
        QToolButton *entry = m_buttons.at(i);
        QRect frame = entryRestFrame(i, size());
        frame.moveTop(H);
        entry->setGeometry(frame);
        setEntryAlpha(entry, 0.5);
    }
    // setParent() hides a widget, so the show has to follow it. The call is qualified because a
    // plain show() would enter this method again.
    setParent(m_inView);
    setGeometry(m_inView->rect());
    QWidget::show();
    raise();
    fadeTo(m_backgroundView, 0.95, 0.3);
    for (int i = 0; i < m_buttons.size(); ++i) {
        QPointer<QToolButton> entry(m_buttons.at(i));
        QPointer<QXAddMarkPointMenuView> self(this);
        // Entries start at 0, 30, 60 and 90 ms. If closing has begun in the meantime, a late rise
        // would work against the descent, hence the m_hiding test.
        after(i * 0.03, this, [self, entry, H] {
            if (!self || !entry || self->m_hiding)
                return;
            QRect risen = entry->geometry();
            // The first stage stops 10 pixels below the rest position, at H - 230; the second
            // covers the last 10 in 0.05 s. The last entry therefore comes to rest about 340 ms
            // after the call.
            risen.moveTop(H - kRestAbove + 10);
            fadeTo(entry, 1.0, 0.2);
            platform::Animation::animate(entry, "geometry", risen, 0.2, platform::Animation::Curve::EaseOut,
                                         [entry, H](bool finished) {
                                             // A rise that was cut short must not start the
                                             // settling stage, or it would pull a leaving entry
                                             // back up.
                                             if (!finished || !entry)
                                                 return;
                                             QRect rest = entry->geometry();
                                             rest.moveTop(H - kRestAbove);
                                             platform::Animation::animate(entry, "geometry", rest, 0.05);
                                         });
        });
    }
}

void QXAddMarkPointMenuView::hideWithCompletion(std::function<void()> completion)
{
    // A second call while closing does nothing, and its completion is dropped.
    if (m_hiding)
        return;
    m_hiding = true;
    const int H = height();
    QPointer<QXAddMarkPointMenuView> self(this);
    for (int k = 0; k < m_buttons.size(); ++k) {
        // The entries leave in reverse order, the last one first.
        QPointer<QToolButton> entry(m_buttons.at(m_buttons.size() - 1 - k));
        after(k * 0.03, this, [entry, H] {
            if (!entry)
                return;
            // Stopping the rise before reading the geometry lets the descent begin wherever the
            // entry is now.
            platform::Animation::stop(entry, "geometry");
            QRect down = entry->geometry();
            down.moveTop(H);
            fadeTo(entry, 0.5, 0.2);
            platform::Animation::animate(entry, "geometry", down, 0.2);
        });
    }
    // The last entry starts at 90 ms and needs 200 ms, so it is gone at about 290 ms, just before
    // this 300 ms fade ends and removes the menu.
    fadeTo(m_backgroundView, 0.0, 0.3, [self, completion](bool) {
        if (!self)
            return;
        // The menu leaves the view before the completion runs, so menuViewInView() no longer finds
        // it there. deleteLater() keeps the object alive through this callback. If the menu is
        // destroyed before the fade ends, the completion doesn't run.
        self->QWidget::hide();
        self->setParent(nullptr);
        self->deleteLater();
        if (completion)
            completion();
    });
}

void QXAddMarkPointMenuView::menuButtonDidPressed(QToolButton *button)
{
    const int index = int(m_buttons.indexOf(button));
    // The block is copied so that the report doesn't depend on the menu's member. Only the first
    // press counts, since hideWithCompletion() ignores later ones.
    std::function<void(int)> chosen = MenuDidSelectedBlock;
    hideWithCompletion([chosen, index] {
        if (chosen)
            chosen(index);
    });
}

void QXAddMarkPointMenuView::mouseReleaseEvent(QMouseEvent *event)
{
    // Accepting the event keeps the release from passing on to the view under the menu.
    event->accept();
    hideWithCompletion({});
}

void QXAddMarkPointMenuView::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    if (m_backgroundView)
        m_backgroundView->setGeometry(rect());
    if (m_titleLabel)
        m_titleLabel->setGeometry(0, height() - kTitleAbove, width(), 20);
}
