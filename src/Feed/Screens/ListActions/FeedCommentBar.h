#pragma once

#include "Messaging/Kit/Chat/Input/InputControl.h"
#include "Messaging/Services/Users/KorvaIMBaseUserInfo.h"

#include <QObject>
#include <QPointer>
#include <QString>

#include <functional>
#include <memory>

// The comment input bar of a list of posts (the feed lists, a topic's posts, the discover
// page): made on first use at the bottom of the host's view, hidden until opened. It answers
// one target at a time (a row object of the host's, compared by identity and held weakly so
// that it lapses with its row) and keeps unsent text while the user reopens it on the same
// target for the same answered user. A sent text stays away only once the server took it:
// when the host reports a failure, the bar gets the text, mention and answered comment back.
class FeedCommentBar : public QObject, private InputControlDelegate
{
    Q_OBJECT
public:
    // What the host sends: the target, the text as the bar hands it over (with the mention
    // markup in front) and the id of the comment answered (0 for none).
    struct Comment
    {
        std::shared_ptr<void> target;
        QString text;
        qint64 respondId = 0;
    };
    // The host sends, then calls finished once with whether the server took the comment.
    using SendBlock = std::function<void(const Comment &comment, std::function<void(bool accepted)> finished)>;
    // Opened (true) or closed: the host hides the target row's comment entry while open.
    using ActiveBlock = std::function<void(const std::shared_ptr<void> &target, bool active)>;

    // How a text with nothing after its mention is refused.
    enum class BlankRefusal { Message, Alert };

    // resource: the InputControl options (EmotionAlt: text with the emoticon panel; 0: text only).
    explicit FeedCommentBar(QWidget *hostView, qint64 resource = InputControl::EmotionAlt, QObject *parent = nullptr);
    ~FeedCommentBar() override;

    void setSendHandler(SendBlock send) { m_send = std::move(send); }
    void setActiveHandler(ActiveBlock active) { m_active = std::move(active); }
    void setBlankRefusal(BlankRefusal refusal) { m_blankRefusal = refusal; }

    // Opens the bar for target answering user (none: the post itself) and its comment
    // respondId. Same target and no user or the same user: the text stays; else the text is
    // cleared, the mention of user written and the target remembered.
    void openFor(const std::shared_ptr<void> &target, const KorvaIMBaseUserInfoPtr &user, qint64 respondId);
    // Nothing before the first openFor; hidden exactly while inactive.
    void setInputControlActive(bool active);
    bool isActive() const { return m_isActive; }
    // Lowers the bar and its keyboard but leaves it showing (before a picture viewer opens).
    void resignKeyboard();

    // The remembered target, null once its row has gone.
    std::shared_ptr<void> target() const { return m_target.lock(); }
    template <class T>
    std::shared_ptr<T> targetAs() const
    {
        return std::static_pointer_cast<T>(target());
    }
    // Null until first use.
    InputControl *inputControl() const { return m_control; }
    bool isSending() const { return m_sending; }

    // The placeholder: the comment icon inline (16 x 14, 2 below the line) and " 我要说一句..."
    // (or the given text), 16 points, light grey (rich text).
    static QString attributedPlaceHolder();
    static QString attributedPlaceHolder(const QString &text);
    // Whether the text has something other than spaces after its leading mention.
    static bool hasTextAfterMention(const QString &text);
    // The sending path without the bar's own widget: what the delegate call does (tests).
    void finishTextInput(const QString &text);

private:
    void ensureControl();
    void inputControlDidFinishTextInput(InputControl *control, const QString &chatText) override;
    void restore(const std::shared_ptr<void> &target, const QString &typed, const KorvaIMBaseUserInfoPtr &user,
                 qint64 respondId);
    void refuseBlank();

    QPointer<QWidget> m_hostView;
    qint64 m_resource = InputControl::EmotionAlt;
    QPointer<InputControl> m_control;
    std::weak_ptr<void> m_target;
    bool m_isActive = false;
    bool m_sending = false;
    bool m_inDelegate = false;
    BlankRefusal m_blankRefusal = BlankRefusal::Message;
    SendBlock m_send;
    ActiveBlock m_active;
    std::shared_ptr<bool> m_alive = std::make_shared<bool>(true);
};
