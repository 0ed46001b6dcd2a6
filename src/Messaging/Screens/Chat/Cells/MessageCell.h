#pragma once

#include "Messaging/Services/Messages/KorvaIMMessage.h"
#include "Platform/UI/TableView.h"
#include "Platform/UI/TableViewCell.h"

#include <QFont>
#include <QPointF>
#include <QPointer>
#include <QSizeF>

#include <memory>
#include <optional>

class DistanceIndicator;
class KorvaIMProfileButton;
class MessageBubbleButton;
class MessageCell;
class QAbstractButton;
class QLabel;

namespace platform {
class ActivityIndicatorView;
}

// The chat screen's side of its rows. Every operation is optional: the default does nothing.
class MessageCellDelegate
{
public:
    virtual ~MessageCellDelegate() = default;
    // A tap on the avatar, or on an @-mention of a text, with that user.
    virtual void didTappedUserHead(MessageCell *cell, const std::shared_ptr<KorvaIMProfileBasicInfoProtocol> &user) {}
    // A long press on the avatar has begun.
    virtual void didLongpressUserHead(MessageCell *cell, const std::shared_ptr<KorvaIMProfileBasicInfoProtocol> &user) {}
    virtual void messageCellDidTappedFailedIndicator(MessageCell *cell) {}
    virtual void didTappedMessageBubble(MessageCell *cell, const KorvaIMMessagePtr &message, QWidget *sender) {}
    // A tap on a link of a text, with the link as written in the message.
    virtual void didTappedUrl(MessageCell *cell, const QString &url) {}
    // A long press of half a second on the bubble has begun.
    virtual void didLongPressOnmessageCell(MessageCell *cell) {}
    // A tap on the text of a message that carries no mention.
    virtual void didTapMessageCell(MessageCell *cell) {}
    // A tap on the distance badge: show where the message was sent from.
    virtual void didTappedDistance(MessageCell *cell, const KorvaIMMessagePtr &message) {}
};

// The font of chat text: 17 points for texts, 12 for notices, 14 for every other kind.
QFont messageCellFont(const KorvaIMMessage &message);

// One chat message per row: a bubble beside the sender's round avatar, own messages on the
// right and all others on the left, with an optional time stamp above, sender name beside the
// avatar, caption below and delivery indicator beside the bubble. Subclasses put the kind's
// content into the bubble. Subviews are made on first need and laid out again for every
// message the row is reused for.
class MessageCell : public platform::TableViewCell
{
    Q_OBJECT
public:
    // The room kept for the avatar at the row's edge.
    static constexpr double kHeadOccupyWidth = 48;
    static constexpr double kMinimumBubbleHeight = 35;

    // The chat passes style 0 and a limit of (screen width - 120, 999999).
    MessageCell(quint8 cellStyle, const QSizeF &sizeLimit, const QString &reuseIdentifier, QWidget *parent = nullptr);
    ~MessageCell() override;

    MessageCellDelegate *delegate() const { return m_delegate; }
    void setDelegate(MessageCellDelegate *delegate) { m_delegate = delegate; }
    // Set before setMessage.
    bool showTimeOnTop() const { return m_showTimeOnTop; }
    void setShowTimeOnTop(bool show) { m_showTimeOnTop = show; }
    std::optional<QString> script() const { return m_script; }
    void setScript(const std::optional<QString> &script) { m_script = script; }
    // Set after setMessage: shows the sender's name and moves the avatar up for it.
    bool displaySenderName() const { return m_displaySenderName; }
    void setDisplaySenderName(bool display);

    KorvaIMMessagePtr message() const { return m_message; }
    // Lays the row out for the message; none clears the row.
    virtual void setMessage(const KorvaIMMessagePtr &message);

    quint8 cellStyle() const { return m_cellStyle; }
    QSizeF sizeConstraint() const { return m_sizeConstraint; }
    // 1 (right) for the logged-in user's own message in style 0, else 0 (left).
    quint8 bubbleSide() const;
    double headOccupyWidth() const { return kHeadOccupyWidth; }
    virtual double bubbleArrowWidth() const { return 8; }
    // The content's inset inside the bubble.
    virtual QPointF contentOriginalCoordinate() const { return QPointF(3, 3); }
    // Where the content view starts inside the bubble, past the pointer on the left side.
    QPointF originalOfMessageContentViewInBubble() const;
    // The content size of the current message.
    QSizeF contentSize() const { return m_size; }
    double bubbleOrY() const { return m_bubbleOrY; }

    MessageBubbleButton *bubbleView() const { return m_bubble; }
    KorvaIMProfileButton *headBtn() const { return m_headBtn; }
    QWidget *mesageContentView() const { return m_contentView; }
    QLabel *timeLabel() const { return m_timeLabel; }
    QLabel *nameLabel() const { return m_nameLabel; }
    QLabel *scrLabel() const { return m_scrLabel; }

    // Shows the indicator of the message's transfer state and returns it: a spinner while
    // sending or fetching its file, the failed button after a failure, none when done.
    virtual QWidget *updateMessageStatus();
    // The badge of how far away the message was sent, beside the sender's name or avatar.
    void showDistance(float metres);
    void hideDistance();
    DistanceIndicator *distanceIndicator() const { return m_distanceIndicator; }

    // Kinds with a transfer show its progress; the base has none to show.
    virtual void updateProgress() {}
    // Whether showing the message must start the download of its file.
    virtual bool shouldDownloadFileForMessage() const;

    // The room the message's content needs within constraint, without a cell.
    static QSizeF contentSizeForMessage(const KorvaIMMessage &message, const QSizeF &constraint, quint8 style);

    // Which view a touch at point (row coordinates) goes to: one on the bubble or on the
    // kind's content goes to the bubble, so its tap and long press work over all of it.
    virtual QWidget *hitTest(const QPointF &point) const;

    void layoutSubviews() override;

protected:
    // A subclass's content view, a child of the bubble; its touches are routed by hitTest.
    void setMesageContentView(QWidget *view);
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void clear();
    void composeBubble();
    void refreshSenderHeadView();
    void showSender(const std::shared_ptr<KorvaIMProfileBasicInfoProtocol> &user, qint64 gender);
    void placeSenderName();
    void placeDistance();
    void showTime();
    void showScript();
    void layOutScriptLabel();
    void routeTouches(QWidget *view);
    void forward(QEvent *event, QWidget *from, QWidget *to);

    quint8 m_cellStyle = 0;
    QSizeF m_sizeConstraint;
    QSizeF m_size;
    double m_bubbleOrY = 18;
    bool m_showTimeOnTop = false;
    bool m_displaySenderName = false;
    std::optional<QString> m_script;
    KorvaIMMessagePtr m_message;
    MessageCellDelegate *m_delegate = nullptr;

    MessageBubbleButton *m_bubble = nullptr;
    KorvaIMProfileButton *m_headBtn = nullptr;
    QPointer<QWidget> m_contentView;
    QLabel *m_timeLabel = nullptr;
    QLabel *m_nameLabel = nullptr;
    QPointer<QLabel> m_scrLabel;
    platform::ActivityIndicatorView *m_spinner = nullptr;
    QAbstractButton *m_failedButton = nullptr;
    DistanceIndicator *m_distanceIndicator = nullptr;

    QPointer<QWidget> m_touchTarget; // where the current touch is being sent
    QPointer<QWidget> m_touchOrigin; // the view the touch landed on
    bool m_forwarding = false;
};
