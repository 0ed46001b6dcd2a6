/*
 * Keeps one banner view for the process and moves it through a cycle of slide in, count down and
 * slide out. Showing a message fills the view, attaches it to the key window and subscribes to the
 * heartbeat; the ticks lead to dismiss, as does a swipe. When the slide-out ends, the view is
 * either detached, along with its observer, or slid in again for a text that came meanwhile.
 * Whether the view has a parent is what tells a shown banner from a resting one.
 */
#include "Controls/Notifications/AppMessageNotification.h"

#include "Base/Lifecycle/LifecycleNames.h"
#include "Controls/Notifications/AppNotificationMessageView.h"
#include "Controls/Style/KitFonts.h"
#include "Platform/Foundation/Dispatch.h"
#include "Platform/Foundation/NotificationCenter.h"
#include "Platform/Foundation/Shared.h"
#include "Platform/UI/Animation.h"
#include "Platform/UI/Window.h"

#include <QFontMetrics>
#include <QGraphicsDropShadowEffect>
#include <QLabel>
#include <QPointer>

#include <algorithm>

namespace {

// The banner's process-wide state.
struct Banner : QObject
{
    // Guarded, because the view is a child of the window while it shows and dies with it. The
    // pointer then reads null and the next message builds a new view.
    QPointer<AppNotificationMessageView> view;
    QPointer<QLabel> label;
    bool dismissing = false;
    // Set when a text arrives during the slide-out; the completion in dismiss reads and clears it.
    bool showAgain = false;
    int countdown = 0;

    // A detached view has no parent to delete it. If a window has already deleted it, the pointer
    // is null and this does nothing.
    ~Banner() override { delete view.data(); }
};

Banner &banner()
{
    return platform::Shared<Banner>::instance();
}

void createBannerIfNeeded(QWidget *window)
{
    Banner &state = banner();
    if (state.view)
        return;
    // Made without a parent, so that showNotificationMessage sees a parent other than the window
    // and runs its attach branch.
    auto *view = new AppNotificationMessageView;
    view->setGeometry(window ? window->rect() : QRect(0, 0, 375, 667));
    auto *shadow = new QGraphicsDropShadowEffect(view);
    QColor shadowColor(Qt::black);
    shadowColor.setAlphaF(0.8);
    shadow->setColor(shadowColor);
    shadow->setBlurRadius(3);
    shadow->setOffset(0, 1);
    view->setGraphicsEffect(shadow);

    auto *label = new QLabel(view);
    // The texts carry names and words of other people: never read as markup.
    label->setTextFormat(Qt::PlainText);
    label->setGeometry(8, AppMessageNotification::kLabelTop, view->width() - 16, 16);
    QFont font = label->font();
    font.setPixelSize(KitStyle::fontSize(FontRole::Text));
    label->setFont(font);
    label->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    label->setWordWrap(true);
    // Taps and swipes on the text must reach the view below, which holds the recognizers.
    label->setAttribute(Qt::WA_TransparentForMouseEvents);
    label->setStyleSheet(QStringLiteral("background: transparent;"));
    // Set once for the life of the view, unlike the tap block, which changes with each message.
    view->setSwipeBlock([] { AppMessageNotification::dismiss(); });
    state.view = view;
    state.label = label;
}

// The height the text needs in the label's width, at most two lines' worth (40 points).
int textHeight(const QLabel &label, const QString &text)
{
    const QFontMetrics metrics(label.font());
    const QRect needed = metrics.boundingRect(QRect(0, 0, label.width(), 10000), Qt::TextWordWrap, text);
    // An empty text still gets one line's height, and three lines of 18 (54) are cut to 40.
    return std::min(AppMessageNotification::kLabelMaxHeight, std::max(metrics.height(), needed.height()));
}

} // namespace

void AppMessageNotification::showNotificationMessage(const QString &text, const QColor &color,
                                                     std::function<void()> tapHandler)
{
    if (!platform::Dispatch::isMainThread()) {
        // The lambda holds copies, so the caller's arguments may be gone by the time it runs.
        platform::Dispatch::runOnMain([text, color, tapHandler] { showNotificationMessage(text, color, tapHandler); });
        return;
    }
    QWidget *window = platform::Window::keyWindow();
    if (!window)
        return; // nothing on screen to show it over
    createBannerIfNeeded(window);
    Banner &state = banner();
    AppNotificationMessageView *view = state.view;
    QLabel *label = state.label;
    // Replaced even by an empty handler; otherwise a tap on this text would run the action of the
    // previous one.
    view->setTapBlock(std::move(tapHandler));

    // The width has to be set before textHeight is called, since that wraps the text to the
    // label's current width.
    label->setGeometry(8, kLabelTop, window->width() - 16, label->height());
    label->setText(text);
    label->setGeometry(label->x(), label->y(), label->width(), textHeight(*label, text));
    // With a label 16 high the banner is 25 + 16 + 10 = 51 high; with the full 40 it is 75.
    view->setGeometry(view->x(), view->y(), window->width(), label->y() + label->height() + kBottomMargin);
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, color);
    label->setPalette(palette);

    // True for a new view, for one detached by dismiss, and for one that still sits in another
    // window. setParent hides a widget, hence the show that follows.
    if (view->parentWidget() != window) {
        view->setParent(window);
        view->show();
        view->raise();
        showAnimation();
        state.dismissing = false;
        state.showAgain = false;
        platform::NotificationCenter::defaultCenter().removeObserver(&state); // a banner whose window went
        // One observer at a time: a second would take two off the count per heartbeat. The handler
        // just posts the tick to the main thread, where the count is kept.
        platform::NotificationCenter::defaultCenter().addObserver(&state, kHeartBeatNote, nullptr,
                                                                  [](const platform::Notification &) {
                                                                      platform::Dispatch::runOnMain([] { secondEventHandle(); });
                                                                  });
    } else if (state.dismissing) {
        // The view is still attached but on its way out. Without this flag the completion would
        // take the new text away with the old.
        state.showAgain = true;
    }
    state.countdown = kShownTicks;
}

void AppMessageNotification::showAnimation()
{
    Banner &state = banner();
    QWidget *view = state.view;
    if (!view)
        return;
    view->raise();
    // Starts just above the window's top edge, at y = -51 for a height of 51, and slides to 0.
    view->move(view->x(), -view->height());
    platform::Animation::animate(view, "pos", QPoint(view->x(), 0), kSlideInSeconds);
}

void AppMessageNotification::secondEventHandle()
{
    Banner &state = banner();
    // The old value is tested: from 3 the ticks see 3, 2 and 1, and the third one dismisses.
    const int before = state.countdown--;
    if (before <= 1)
        dismiss();
}

void AppMessageNotification::dismiss()
{
    Banner &state = banner();
    QWidget *view = state.view;
    if (!view || !view->parentWidget())
        return;
    state.dismissing = true;
    platform::Animation::animate(view, "pos", QPoint(view->x(), -view->height()), kSlideOutSeconds,
                                 platform::Animation::Curve::EaseInOut, [](bool) {
                                     // Fetched afresh, as the view may have been deleted with its
                                     // window during the slide.
                                     Banner &now = banner();
                                     if (!now.view)
                                         return;
                                     if (now.showAgain) {
                                         showAnimation();
                                         // Heartbeats went on counting during the slide-out, so
                                         // the new text gets its full three ticks from here.
                                         now.countdown = kShownTicks;
                                     } else {
                                         now.view->hide();
                                         // Detached but kept, so the next message reuses the view
                                         // with its label and shadow.
                                         now.view->setParent(nullptr);
                                         platform::NotificationCenter::defaultCenter().removeObserver(&now);
                                     }
                                     now.dismissing = false;
                                     now.showAgain = false;
                                 });
}

AppNotificationMessageView *AppMessageNotification::bannerView()
{
    // Asks first whether the state exists, so that merely looking at the banner does not create
    // it.
    return platform::Shared<Banner>::exists() ? banner().view.data() : nullptr;
}

QLabel *AppMessageNotification::textLabel()
{
    return platform::Shared<Banner>::exists() ? banner().label.data() : nullptr;
}

int AppMessageNotification::countdown()
{
    return platform::Shared<Banner>::exists() ? banner().countdown : 0;
}

bool AppMessageNotification::isShown()
{
    const AppNotificationMessageView *view = bannerView();
    return view && view->parentWidget() && !view->isHidden();
}
