/*
 * Puts a loading overlay, short timed messages and a plain spinner over a view, and tracks whether
 * the keyboard is up. The loading overlay is made once for a view and reused, while each message
 * gets a new overlay that is told to remove itself when hidden. What must be remembered between
 * calls sits in dynamic properties of the view, so the static methods hold no state of their own.
 * The progress calls that take a screen pass its root view on to the same methods. Plain messages
 * measure their text and ask the keyboard listener how much room is left.
 */
#include "Controls/Overlays/ViewProgress.h"

#include "Base/Text/TextSizing.h"
#include "Controls/Extensions/ViewGeometry.h"
#include "Controls/Icons/Icons.h"
#include "Controls/Overlays/ProgressHUD.h"
#include "Controls/Style/KitFonts.h"
#include "Platform/Foundation/Clock.h"
#include "Platform/Foundation/Dispatch.h"
#include "Platform/Foundation/NotificationCenter.h"
#include "Platform/UI/ActivityIndicatorView.h"
#include "Platform/UI/AlertController.h"
#include "Platform/UI/Keyboard.h"
#include "Platform/UI/ScrollView.h"
#include "Platform/UI/ViewController.h"
#include "Platform/UI/Window.h"

#include <QLabel>

namespace {

// Names of the dynamic properties that carry a view's state. A property never set reads as null,
// false, an empty string or 0, so a fresh view needs no preparation.
const char *const kProgressView = "kr_progressView";
const char *const kIsLoading = "kr_isLoading";
const char *const kLastErrorMessage = "kr_lastErrorMessage";
const char *const kLastErrorMessageTime = "kr_lastErrorMessageTime";

// A null view gives false, as qobject_cast returns null for null.
bool isScrollView(const QWidget *view)
{
    return qobject_cast<const platform::ScrollView *>(view) != nullptr;
}

// Set by newMessageOverlay and read by hideShownMessages. The loading overlay never gets this
// mark, which is how the two kinds are told apart among a view's children.
const char *const kMessageOverlay = "kr_messageOverlay";

// One message at a time on a view: a new one takes the place of any still showing there, so
// two boxes never lie over each other and a later outcome is not read through an earlier note.
// The view's loading overlay is not a message and stays.
void hideShownMessages(QWidget *host)
{
    // Looks at direct children only, so a message on a nested view is left alone.
    for (QObject *child : host->children())
        if (auto *hud = qobject_cast<ProgressHUD *>(child); hud && hud->property(kMessageOverlay).toBool() && hud->isShown())
            hud->hide(false);
}

// Earlier messages are hidden before the new overlay exists, so the search cannot find the new
// one. The caller still has to fill the overlay, show it and set its delay.
ProgressHUD *newMessageOverlay(QWidget *host)
{
    hideShownMessages(host);
    auto *hud = new ProgressHUD(host);
    hud->setProperty(kMessageOverlay, true);
    hud->setRemoveFromSuperViewOnHide(true);
    // A message on a scroll view holds the touches of what it covers; on other views it does not.
    hud->setBlocksHostTouches(isScrollView(host));
    // The action is stored in the overlay it refers to, so it keeps a weak pointer and does
    // nothing once the overlay is gone.
    QPointer<ProgressHUD> weak(hud);
    hud->setTapAction([weak] {
        if (weak)
            ViewProgress::hudGestureRecognized(weak);
    });
    return hud;
}

} // namespace

// Creates the overlay on first use and stores it on the view, so later calls get the same one. It
// comes back without being shown; startLoadingWithText does that.
ProgressHUD *ViewProgress::progressView(QWidget *view)
{
    auto *hud = qobject_cast<ProgressHUD *>(view->property(kProgressView).value<QObject *>());
    if (!hud) {
        hud = new ProgressHUD(view);
        view->setProperty(kProgressView, QVariant::fromValue<QObject *>(hud));
    }
    return hud;
}

bool ViewProgress::isLoading(const QWidget *view)
{
    return view->property(kIsLoading).toBool();
}

// Changes the flag alone. Setting it to true by hand makes the next startLoadingWithText skip
// showing the overlay, since that method takes the flag to mean the overlay is already up.
void ViewProgress::setIsLoading(QWidget *view, bool loading)
{
    view->setProperty(kIsLoading, loading);
}

// Starts are not counted. Starting with "A" and again with "B" shows the overlay once and changes
// its text to "B", and a single stop then ends the loading.
void ViewProgress::startLoadingWithText(QWidget *view, const QString &text)
{
    ProgressHUD *hud = progressView(view);
    hud->setLabelText(text);
    hud->setBlocksHostTouches(true);
    // The flag has to be tested before it is set below, or the overlay would never be shown.
    if (!isLoading(view))
        hud->show(true);
    setIsLoading(view, true);
}

// Reads the property directly instead of calling progressView, so stopping a view that never
// loaded does not create an overlay. The flag is cleared either way.
void ViewProgress::stopLoadingAnimated(QWidget *view, bool animated)
{
    if (auto *hud = qobject_cast<ProgressHUD *>(view->property(kProgressView).value<QObject *>()))
        hud->hide(animated);
    setIsLoading(view, false);
}

ProgressHUD *ViewProgress::showMessage(QWidget *view, const QString &text)
{
    return showMessage(view, text, kMessageDuration, false);
}

// Returns null when there is no key window. A window without a root screen carries the message
// itself.
ProgressHUD *ViewProgress::showMessageOnKeyWindow(const QString &text)
{
    platform::Window *window = platform::Window::keyWindow();
    if (!window)
        return nullptr;
    QWidget *on = window->rootViewController() ? window->rootViewController()->view() : window;
    return showMessage(on, text);
}

// The third argument picks between this overload and the bool one. Pass 3.0 and not 3: an int
// converts equally well to double and bool, so the call would be ambiguous.
ProgressHUD *ViewProgress::showMessage(QWidget *view, const QString &text, double duration)
{
    return showMessage(view, text, duration, false);
}

ProgressHUD *ViewProgress::showMessage(QWidget *view, const QString &text, bool enableUserInteraction)
{
    return showMessage(view, text, kMessageDuration, enableUserInteraction);
}

// The other showMessage overloads end up here. A null view or an empty text returns null before
// anything is touched, so a message already showing stays.
ProgressHUD *ViewProgress::showMessage(QWidget *view, const QString &text, double duration, bool enableUserInteraction)
{
    if (!view || text.isEmpty())
        return nullptr;
    ProgressHUD *hud = newMessageOverlay(view);
    hud->resize(view->size());
    hud->setUserInteractionEnabled(enableUserInteraction);

    auto *label = new QLabel;
    label->setFont(KitStyle::font(FontRole::Body));
    label->setStyleSheet(QStringLiteral("color: white; background: transparent;"));
    label->setAlignment(Qt::AlignCenter);
    label->setWordWrap(true);
    label->setText(text);
    // The text wraps at 80% of the view's width: a view 400 wide gives lines of up to 320.
    const double maxWidth = view->width() * 0.8;
    const QSizeF fit = TextSizing::boundingSize(text, label->font(), {maxWidth, 0});
    // Sizes are rounded up, as cutting off the fraction could leave the label too small for the
    // measured text: a height of 40.2 becomes 41. The label is at least 1 by 20.
    label->resize(int(std::ceil(qMax(fit.width(), 1.0))), int(std::ceil(qMax(fit.height(), 20.0))));
    hud->setCustomView(label);
    hud->setLabelText(QString());

    const KeyboardStateListener &keyboard = KeyboardStateListener::sharedInstance();
    QRectF rect(0, 0, view->width(), view->height());
    // On a scroll view the message is placed in the part above the keyboard: a height of 600 with
    // a keyboard of 250 leaves 350. Other views use their full height.
    if (keyboard.isVisible() && isScrollView(view))
        rect.setHeight(rect.height() - keyboard.keyboardSize().height());
    hud->showInRect(rect, true);
    hud->hideAfterDelay(true, duration);
    return hud;
}

// Unlike showMessage, an empty text is accepted here, and showCheckmark depends on that.
void ViewProgress::showMessageWithStatus(QWidget *view, const QString &text, MessageStatus status)
{
    if (!platform::Dispatch::isMainThread()) {
        // The view may be deleted before the queued call runs; the message is then dropped.
        QPointer<QWidget> host(view);
        platform::Dispatch::asyncOnMain([host, text, status] {
            if (host)
                showMessageWithStatus(host, text, status);
        });
        return;
    }
    if (!view)
        return;
    ProgressHUD *hud = newMessageOverlay(view);
    // Missing stands for "no image to set". It stays so for Plain, which removes the indicator,
    // and for Indicator, which leaves the overlay's own in place.
    IconId mark = IconId::Missing;
    switch (status) {
    case MessageStatus::Plain:
        hud->removeIndicator();
        break;
    case MessageStatus::Success:
        mark = IconId::HudSuccess;
        break;
    case MessageStatus::Failed:
    case MessageStatus::Error:
        mark = IconId::HudError;
        break;
    case MessageStatus::Warning:
        mark = IconId::HudWarning;
        break;
    case MessageStatus::Indicator:
        break;
    }
    if (mark != IconId::Missing)
        hud->setIndicatorImage(Icons::image(mark, 37, PaletteRole::OnBrand, 1));
    hud->setLabelText(text);
    hud->show(true);
    hud->hideAfterDelay(true, kMessageDuration);
}

void ViewProgress::showCheckmark(QWidget *view)
{
    showMessageWithStatus(view, QString(), MessageStatus::Success);
}

// The error code is not used. An error shown at 10.0 is dropped when repeated at 11.5, and since a
// dropped call does not renew the time, it shows again at 12.5. Only the latest text is
// remembered, so A, B, A in quick succession shows all three.
void ViewProgress::displayErrorMessage(QWidget *view, const QString &text, qint64)
{
    const double now = platform::Clock::currentTime();
    // A null text skips the comparison, because a view without any stored error also reads back an
    // empty string.
    if (!text.isNull() && now - lastErrorMessageTime(view) <= 2.0 && text == lastErrorMessage(view))
        return;
    showMessage(view, text);
    setLastErrorMessage(view, text);
    setLastErrorMessageTime(view, now);
}

void ViewProgress::hudGestureRecognized(ProgressHUD *hud)
{
    hud->hide(false);
}

QString ViewProgress::lastErrorMessage(const QWidget *view)
{
    return view->property(kLastErrorMessage).toString();
}

void ViewProgress::setLastErrorMessage(QWidget *view, const QString &text)
{
    view->setProperty(kLastErrorMessage, text);
}

double ViewProgress::lastErrorMessageTime(const QWidget *view)
{
    return view->property(kLastErrorMessageTime).toDouble();
}

void ViewProgress::setLastErrorMessageTime(QWidget *view, double seconds)
{
    view->setProperty(kLastErrorMessageTime, seconds);
}

// Finds the spinner by its tag among the direct children, so other spinners on the view are not
// picked up, and creates a centred one if there is none. A view 320 wide with a spinner 20 wide
// puts it at 160 - 10 = 150.
platform::ActivityIndicatorView *ViewProgress::activityIndicator(QWidget *view)
{
    for (QObject *child : view->children())
        if (auto *indicator = qobject_cast<platform::ActivityIndicatorView *>(child))
            if (indicator->property("tag").toInt() == kActivityIndicatorTag)
                return indicator;
    auto *indicator = new platform::ActivityIndicatorView(platform::ActivityIndicatorView::Style::Gray, view);
    indicator->setHidesWhenStopped(true);
    indicator->setProperty("tag", kActivityIndicatorTag);
    indicator->resize(indicator->sizeHint());
    indicator->move(view->width() / 2 - indicator->width() / 2, view->height() / 2 - indicator->height() / 2);
    Autoresizing::keepCentered(indicator);
    return indicator;
}

void ViewProgress::startActivityIndicator(QWidget *view)
{
    activityIndicator(view)->startAnimating();
}

// Also goes through the lookup, so stopping a view without a spinner creates one.
void ViewProgress::stopActivityIndicator(QWidget *view)
{
    activityIndicator(view)->stopAnimating();
}

ProgressHUD *ViewControllerProgress::progressView(platform::ViewController *screen)
{
    return ViewProgress::progressView(screen->view());
}

bool ViewControllerProgress::isLoading(platform::ViewController *screen)
{
    return ViewProgress::isLoading(screen->view());
}

void ViewControllerProgress::setIsLoading(platform::ViewController *screen, bool loading)
{
    ViewProgress::setIsLoading(screen->view(), loading);
}

void ViewControllerProgress::startLoading(platform::ViewController *screen)
{
    ViewProgress::startLoading(screen->view());
}

void ViewControllerProgress::startLoadingWithText(platform::ViewController *screen, const QString &text)
{
    ViewProgress::startLoadingWithText(screen->view(), text);
}

void ViewControllerProgress::stopLoading(platform::ViewController *screen)
{
    ViewProgress::stopLoading(screen->view());
}

void ViewControllerProgress::stopLoadingAnimated(platform::ViewController *screen, bool animated)
{
    ViewProgress::stopLoadingAnimated(screen->view(), animated);
}

void ViewControllerProgress::showCheckmark(platform::ViewController *screen)
{
    ViewProgress::showCheckmark(screen->view());
}

void ViewControllerProgress::showMessageWithStatus(platform::ViewController *screen, const QString &text,
                                                   MessageStatus status)
{
    ViewProgress::showMessageWithStatus(screen->view(), text, status);
}

ProgressHUD *ViewControllerProgress::showMessage(platform::ViewController *screen, const QString &text)
{
    return ViewProgress::showMessage(screen->view(), text);
}

ProgressHUD *ViewControllerProgress::showMessage(platform::ViewController *screen, const QString &text,
                                                 double duration)
{
    return ViewProgress::showMessage(screen->view(), text, duration);
}

void ViewControllerProgress::displayErrorMessage(platform::ViewController *screen, const QString &text,
                                                 qint64 errorCode)
{
    ViewProgress::displayErrorMessage(screen->view(), text, errorCode);
}

// The empty delegate and empty second title leave an alert with just the cancel button.
void ViewControllerProgress::showMessageWithTitle(platform::ViewController *screen, const QString &title,
                                                  const QString &message, const QString &cancelButtonTitle)
{
    showMessageWithTitle(screen, title, message, {}, cancelButtonTitle, QString());
}

void ViewControllerProgress::showMessageWithTitle(platform::ViewController *screen, const QString &title,
                                                  const QString &message,
                                                  std::function<void(int buttonIndex)> delegate,
                                                  const QString &cancelButtonTitle, const QString &otherButtonTitle)
{
    auto *alert = new platform::AlertController(title, message, platform::AlertController::Style::Alert);
    // Cancel is added first to match the indexes promised to the delegate: 0 for cancel, 1 for the
    // other button.
    alert->addAction(platform::AlertAction{cancelButtonTitle, platform::AlertAction::Style::Cancel, {}});
    if (!otherButtonTitle.isEmpty())
        alert->addAction(platform::AlertAction{otherButtonTitle, platform::AlertAction::Style::Default, {}});
    if (delegate)
        alert->setCompletion(std::move(delegate));
    screen->presentViewController(alert, true, {});
}

void ViewControllerProgress::presentViewControllerWithContext(platform::ViewController *screen,
                                                              platform::ViewController *presented, bool animated,
                                                              std::function<void()> completion)
{
    screen->presentViewController(presented, animated, std::move(completion));
}

// The first call creates the listener; from then on it follows the keyboard's notes.
KeyboardStateListener &KeyboardStateListener::sharedInstance()
{
    return platform::Shared<KeyboardStateListener>::instance();
}

KeyboardStateListener::KeyboardStateListener()
{
    // Created on first use: start from the keyboard's state at that moment.
    const platform::Keyboard &keyboard = platform::Keyboard::instance();
    // The observers below report changes only, so a keyboard already up would otherwise count as
    // hidden until it was next shown.
    m_visible = keyboard.isVisible();
    m_size = m_visible ? keyboard.frame().size() : QSizeF();
    auto &center = platform::NotificationCenter::defaultCenter();
    center.observe<platform::KeyboardDidShowNote>(this, [this](const platform::KeyboardDidShowNote &note) {
        m_visible = true;
        m_size = note.keyboard.frameBegin.size();
    });
    // The keyboard counts as gone as soon as it starts to hide. A default QSizeF is -1 by -1, not
    // zero, so check isVisible before using the size in a sum.
    center.observe<platform::KeyboardWillHideNote>(this, [this](const platform::KeyboardWillHideNote &) {
        m_visible = false;
        m_size = QSizeF();
    });
}
