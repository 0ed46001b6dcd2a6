/*
 * Carries one comment at a time from an input control in a host view to the host's send callback,
 * and puts the text back if it was not taken. openFor settles the target, mention and answered
 * comment; the control's delegate call then leads to finishTextInput, which closes the bar, checks
 * the text and passes it on. The host's answer comes through a callback that ends the sending
 * state and, on refusal, calls restore. While the delegate call is still running, restore puts
 * itself off to the event loop.
 */
#include "Feed/Screens/ListActions/FeedCommentBar.h"

#include "Controls/Alerts/AlertUtility.h"
#include "Base/Text/StringValidators.h"
#include "Controls/Icons/Icons.h"
#include "Controls/Overlays/ViewProgress.h"
#include "Controls/Style/KitFonts.h"
#include "Controls/Style/Palette.h"
#include "Feed/Services/Posts/DynamicPostActions.h"
#include "Messaging/Services/Messages/TextMessageFormat.h"
#include "Platform/Foundation/Localization.h"
#include "Platform/UI/AlertController.h"

#include <QBuffer>
#include <QMetaObject>

namespace {

using platform::keytext::text;

} // namespace

FeedCommentBar::FeedCommentBar(QWidget *hostView, qint64 resource, QObject *parent)
    : QObject(parent)
    , m_hostView(hostView)
    , m_resource(resource)
{
}

FeedCommentBar::~FeedCommentBar()
{
    *m_alive = false;
    // The delegate is cleared first, so the control cannot call back into a bar that is being
    // destroyed. The guarded pointer is null if the control has already gone, which prevents a
    // second delete.
    if (m_control) {
        m_control->setDelegate(nullptr);
        delete m_control.data();
    }
}

QString FeedCommentBar::attributedPlaceHolder()
{
    return attributedPlaceHolder(text(" 我要说一句..."));
}

QString FeedCommentBar::attributedPlaceHolder(const QString &text)
{
    // The icon's bounds (0, -2, 16, 14): 16 wide, 14 high, its foot 2 below the base line.
    const QImage icon = Icons::image(IconId::DiscoverComment, QSize(16, 14), PaletteRole::TertiaryText);
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    icon.save(&buffer, "PNG");
    // The text is escaped so that markup in it shows as plain characters. It goes in with the last
    // arg call, which fills its three places in one pass, so a "%1" inside the text is not taken
    // for a place.
    return QStringLiteral("<span style=\"font-size:%1; color:%2;\"><img src=\"data:image/png;base64,%3\" width=\"16\" "
                          "height=\"14\" style=\"vertical-align:middle\">%4</span>")
        .arg(KitStyle::cssFontSize(FontRole::Title))
        .arg(Palette::color(PaletteRole::TertiaryText).name(), QString::fromLatin1(png.toBase64()), text.toHtmlEscaped());
}

// Cuts off everything up to the end of the mention's range and judges the rest. With a range at 0
// of length 5, a shown text of 5 characters leaves nothing, and one of 8 leaves its last 3.
bool FeedCommentBar::hasTextAfterMention(const QString &text)
{
    TextHighlightRange range;
    QString uid;
    QString name;
    const QString shown = TextMessageFormat::parseMessageWithHiglightRange(text, &range, &uid, &name);
    const QString rest = shown.mid(range.location + range.length);
    return StringValidators::isValidString(rest);
}

void FeedCommentBar::ensureControl()
{
    // If the host view has gone no control is made, and openFor then returns without opening.
    if (m_control || !m_hostView)
        return;
    m_control = InputControl::controlWithResource(m_resource);
    m_control->showInView(m_hostView);
    m_control->setDelegate(this);
    m_control->setAttributedPlaceHolder(attributedPlaceHolder());
    m_control->setHidden(true);
}

void FeedCommentBar::openFor(const std::shared_ptr<void> &target, const KorvaIMBaseUserInfoPtr &user, qint64 respondId)
{
    ensureControl();
    if (!m_control)
        return;
    const std::shared_ptr<void> current = m_target.lock();
    const KorvaIMBaseUserInfoPtr atUser = m_control->atUser();
    // Giving no user counts as the same user. A text begun for user 7 on a row stays when that row
    // is opened without a user, but is cleared when user 9 is answered.
    const bool sameUser = !user || (atUser && atUser->uid == user->uid);
    if (!(current && current == target && sameUser)) {
        // Another post or another person answered: a fresh text for them.
        m_control->setText(QString());
        m_control->setAtUser(nullptr);
        m_control->setAtUser(user);
        m_control->setRespondId(respondId);
        m_target = target;
    }
    setInputControlActive(true);
}

void FeedCommentBar::setInputControlActive(bool active)
{
    if (!m_control)
        return;
    // Stored before the handler runs, so a handler that asks isActive gets the new state. The
    // handler's target may be null, if the row has gone since the bar was opened.
    m_isActive = active;
    m_control->setHidden(!active);
    m_control->setActive(active);
    if (m_active)
        m_active(m_target.lock(), active);
}

void FeedCommentBar::resignKeyboard()
{
    // Neither m_isActive nor the handler is touched, so the bar still counts as open and the row's
    // comment entry stays hidden.
    if (m_control)
        m_control->setActive(false);
}

void FeedCommentBar::inputControlDidFinishTextInput(InputControl *, const QString &chatText)
{
    finishTextInput(chatText);
}

void FeedCommentBar::finishTextInput(const QString &text)
{
    // What the bar shows now: the control clears itself once this returns.
    const QString typed = m_control ? m_control->text() : QString();
    const KorvaIMBaseUserInfoPtr user = m_control ? m_control->atUser() : nullptr;
    const qint64 respondId = m_control ? m_control->respondId() : 0;
    const std::shared_ptr<void> target = m_target.lock();

    m_inDelegate = true;
    // Closed before any check, so the bar goes down for a refused text too. The target is kept,
    // and reopening on it finds the restored text.
    setInputControlActive(false);
    const bool loggedIn = DynamicPostActions::checkLogin();
    // Blankness is judged only after the login check has passed, so a user who is not logged in
    // does not get the blank refusal as well.
    const bool blank = loggedIn && !hasTextAfterMention(text);
    if (blank)
        refuseBlank();
    // One comment is sent at a time: a text finished during another send is put back like a
    // refused one.
    if (!loggedIn || blank || !target || !m_send || m_sending) {
        restore(target, typed, user, respondId);
        m_inDelegate = false;
        return;
    }

    m_sending = true;
    if (m_hostView)
        ViewProgress::startLoading(m_hostView);
    // The bar is the sole owner of m_alive, so an expired copy means it has been destroyed and its
    // members must not be touched.
    std::weak_ptr<bool> alive = m_alive;
    // Shared by all copies of the callback, so a second answer is ignored and cannot end the
    // loading state of a later send.
    auto once = std::make_shared<bool>(false);
    m_send(Comment{target, text, respondId}, [this, alive, once, target, typed, user, respondId](bool accepted) {
        if (*once || alive.expired())
            return;
        *once = true;
        m_sending = false;
        if (m_hostView)
            ViewProgress::stopLoading(m_hostView);
        if (!accepted)
            restore(target, typed, user, respondId);
    });
    // Cleared only after m_send returns. If the host answers false at once, restore must still see
    // that the control has yet to clear itself.
    m_inDelegate = false;
}

void FeedCommentBar::restore(const std::shared_ptr<void> &target, const QString &typed,
                             const KorvaIMBaseUserInfoPtr &user, qint64 respondId)
{
    if (typed.isEmpty())
        return;
    if (m_inDelegate) {
        // The control clears itself after handing the text over: put it back after that.
        std::weak_ptr<bool> alive = m_alive;
        QMetaObject::invokeMethod(
            this,
            [this, alive, target, typed, user, respondId] {
                if (!alive.expired())
                    restore(target, typed, user, respondId);
            },
            Qt::QueuedConnection);
        return;
    }
    // Only into a bar that still answers the same post and has nothing new in it.
    if (!m_control || m_target.lock() != target || !m_control->text().isEmpty())
        return;
    // The typed text is what stood in the bar, mention included, so it is written after the user
    // is set and has the last word.
    m_control->setAtUser(nullptr);
    m_control->setAtUser(user);
    m_control->setText(typed);
    m_control->setRespondId(respondId);
}

void FeedCommentBar::refuseBlank()
{
    const QString text = platform::keytext::text("can_not_send_null_message");
    // Both ways show the same words, but the alert needs no host view, while the message is
    // dropped if that view has gone.
    if (m_blankRefusal == BlankRefusal::Alert) {
        platform::AlertAction ok;
        ok.title = platform::keytext::text("ok");
        UIAlertViewUtility::presentAlert(text, QString(), {ok});
        return;
    }
    if (m_hostView)
        ViewProgress::showMessage(m_hostView, text);
}
