#pragma once

#include <QSizeF>
#include <QString>
#include <QVariantMap>

#include <memory>
#include <optional>

class NSCommentModel;
using NSCommentModelPtr = std::shared_ptr<NSCommentModel>;

// The user a comment mentions ("<@>uid_name</@>text").
struct CommentMentionedUser
{
    qint64 uid = 0;
    QString nickName;
};

// One comment on a cloud track as the comment list reads it, with the measured size of its
// text (for the comment rows) and the user it mentions.
class NSCommentModel
{
public:
    static NSCommentModelPtr initWithDictionary(const QVariantMap &dictionary);

    qint64 trackCommentId() const { return m_trackCommentId; }
    void setTrackCommentId(qint64 v) { m_trackCommentId = v; }
    qint64 trackId() const { return m_trackId; }
    void setTrackId(qint64 v) { m_trackId = v; }
    qint64 commentUserId() const { return m_commentUserId; }
    void setCommentUserId(qint64 v) { m_commentUserId = v; }
    qint64 commentPicid() const { return m_commentPicid; }
    void setCommentPicid(qint64 v) { m_commentPicid = v; }
    QString commentName() const { return m_commentName; }
    void setCommentName(const QString &v) { m_commentName = v; }
    QString commentContent() const { return m_commentContent; }
    // Stores the text and measures it.
    void setCommentContent(const QString &text);
    qint64 time() const { return m_time; }
    // Server times above 100000000000 are milliseconds.
    void setTime(qint64 serverTime);

    QSizeF contentSize() const { return m_contentSize; }
    float contentHeight() const { return float(m_contentSize.height()) + 60.0f;}
    const CommentMentionedUser &atUser() const;
    qint64 atUserId() const { return atUser().uid; }

    // The width the text is measured in on a screen of the given width.
    static double measuringWidth(double screenWidth) { return screenWidth - 20 - 40 - 10 - 30; }

private:
    qint64 m_trackCommentId = 0;
    qint64 m_trackId = 0;
    qint64 m_commentUserId = 0;
    qint64 m_commentPicid = 0;
    QString m_commentName;
    QString m_commentContent;
    qint64 m_time = 0;
    QSizeF m_contentSize;
    mutable std::optional<CommentMentionedUser> m_atUser;
};

// The mention markup at the front of a text: "<@>" (optionally after blanks), "uid_name",
// "</@>". Nothing when the text mentions nobody.
struct ParsedMention
{
    qint64 uid = 0;
    QString displayName;
    QString text; // "@name " followed by the rest
};
std::optional<ParsedMention> parseMessageWithHiglightRange(const QString &text);
