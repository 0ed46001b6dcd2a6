#pragma once

#include "Controls/RichText/EmoticonLabel.h"

#include <QList>
#include <QString>

#include <optional>

// An emoticon label that finds the links of a comment text, shows them green and reports
// which one was tapped. Names are matched as literal text, never read as patterns.
class CommentLinkLabel : public EmoticonLabel
{
    Q_OBJECT
public:
    // The link kinds the comment hosts read; phone numbers and e-mail addresses are never
    // detected in comments.
    enum LinkKind { Topic = 0, WebLink = 1, PhoneNumber = 2, EmailAddress = 3, Mention = 4, Commenter = 5 };
    struct Link
    {
        LinkKind kind = WebLink;
        qsizetype location = 0; // in the display text
        qsizetype length = 0;
        QString text;
    };

    explicit CommentLinkLabel(QWidget *parent = nullptr);

    // The name before "：" that becomes a Commenter link; none for no such link.
    void setCommenterName(const std::optional<QString> &name) { m_commenterName = name; }
    // The name after "@" that becomes a Mention link; none for no such link.
    void setReplyTargetName(const std::optional<QString> &name) { m_replyTargetName = name; }
    // Sets the text and finds its links with the names set before.
    void setCommentText(const QString &text);

    const QList<Link> &links() const { return m_links; }
    std::optional<Link> linkAtDisplayIndex(qsizetype index) const;
    // The display-text index of the character under point (not the nearest boundary), or -1
    // off the text.
    qsizetype displayIndexAtCharacter(const QPointF &point) const;
    // What a tap at point inside the label reports: the link there, or plain text.
    void tapAt(const QPointF &point);

signals:
    void linkTapped(const CommentLinkLabel::Link &link);
    void plainTextTapped();

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    void findLinks();

    std::optional<QString> m_commenterName;
    std::optional<QString> m_replyTargetName;
    QList<Link> m_links;
};
