#pragma once

#include "Controls/Screens/KorvaViewController.h"
#include "Messaging/Screens/Chat/Cells/MessageBubbleButton.h"
#include "Messaging/Services/Messages/KorvaIMMessage.h"

#include <QPointer>
#include <QString>

#include <functional>
#include <optional>

class QLabel;
class QPushButton;

// One notice from the service as a chat bubble of the application itself: its logo and name,
// the notice with its remark under it, an optional button to what the notice is about and the
// feedback link. Everything is set by the opener before the view loads.
class NotifyDetailViewController : public KorvaViewController
{
    Q_OBJECT
public:
    using CheckDetailAction = std::function<void(NotifyDetailViewController *detail)>;

    explicit NotifyDetailViewController(QObject *parent = nullptr);

    const KorvaIMMessagePtr &message() const { return m_message; }
    void setMessage(const KorvaIMMessagePtr &message) { m_message = message; }
    // Shown instead of the notice's own text when not empty.
    const QString &descString() const { return m_descString; }
    void setDescString(const QString &text) { m_descString = text; }
    // No title, no detail button.
    const std::optional<QString> &checkDetailTitle() const { return m_checkDetailTitle; }
    void setCheckDetailTitle(const std::optional<QString> &title) { m_checkDetailTitle = title; }
    void setCheckDetailActionBlock(CheckDetailAction action) { m_checkDetailAction = std::move(action); }

    // The text the bubble shows, split into the notice and its remark (none for an
    // administrators' message, type 400).
    struct Parts
    {
        QString main;
        std::optional<QString> remark;
    };
    static Parts splitText(const QString &text, quint16 messageType);
    // The description, else a text body, else an outing notice's content, else nothing.
    QString shownText() const;

    QLabel *senderLabel() const { return m_sender; }
    MessageBubbleButton *bubble() const { return m_bubble; }
    QLabel *mainLabel() const { return m_mainLabel; }
    QLabel *remarkLabel() const { return m_remarkLabel; }
    QPushButton *checkDetailButton() const { return m_detailButton; }
    QPushButton *feedbackButton() const { return m_feedbackButton; }

    void checkDetailTapped();
    // The feedback form once the user is logged in; the log-in alert otherwise.
    void feedbackTapped();

protected:
    void viewDidLoad() override;

private:
    QPushButton *linkButton(const QString &title, double y, double width);

    KorvaIMMessagePtr m_message;
    QString m_descString;
    std::optional<QString> m_checkDetailTitle;
    CheckDetailAction m_checkDetailAction;

    QLabel *m_sender = nullptr;
    MessageBubbleButton *m_bubble = nullptr;
    QLabel *m_mainLabel = nullptr;
    QLabel *m_remarkLabel = nullptr;
    QPushButton *m_detailButton = nullptr;
    QPushButton *m_feedbackButton = nullptr;
};
