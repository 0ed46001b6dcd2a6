#pragma once

#include <QDateTime>
#include <QString>

#include <atomic>
#include <memory>

class KorvaneIMPackageSend;

// The unread article flag, posted on every set.
inline const QString kHasUnreadArticleNote = QStringLiteral("hasUnreadArticleNotification");
struct HasUnreadArticleNote
{
    static const QString &name() { return kHasUnreadArticleNote; }
    bool hasUnread = false;
};
inline const QString kTribeSomeoneReplyPostNote = QStringLiteral("TribeSomeoneReplyPostNotification");
inline const QString kTribeDeletedPostNote = QStringLiteral("TribeDeletedPostNotification");
inline const QString kTribeDidUpdateNote = QStringLiteral("TribeDidUpdateNotification");
inline const QString kTieziDidUpdateKey = QStringLiteral("tieziDidUpdate");
inline const QString kHasGuideArticleDateKey = QStringLiteral("hasGuideArticleDate");

// The community pushes of the socket (replies, closed posts, changes) and the heartbeat's check
// for a new article, which runs from the start until it finds one or the flag was cleared today.
class TribeBusinessHandler
{
public:
    static constexpr quint8 kModuleLetter = 'A';
    static constexpr qint64 kFirstTimeCount = 294;
    static constexpr qint64 kCheckInterval = 300;

    static TribeBusinessHandler &sharedInstance();
    ~TribeBusinessHandler();

    void prepareForHandle();
    bool hasUnreadArticle() const { return m_hasUnread.load(); }
    void setHasUnreadArticle(bool hasUnread);
    QDateTime hasGuideArticleDate() const { return m_guideDate; }
    qint64 timeCount() const { return m_timeCount; }
    bool observesHeartBeat() const { return m_beatToken != 0; }

    void checkUnreadArticle();
    void timeBeatNotificationHandle();
    void revceiveSeverPushHandle(const KorvaneIMPackageSend &push);

private:
    void stopObservingHeartBeat();

    std::atomic<bool> m_hasUnread{false};
    qint64 m_timeCount = 0;
    QDateTime m_guideDate;
    quint64 m_pushToken = 0;
    quint64 m_beatToken = 0;
};
