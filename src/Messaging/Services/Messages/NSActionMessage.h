#pragma once

#include <QString>
#include <QVariantMap>

#include <optional>

// An interaction notice given as JSON: a like, praise or comment on the user's track, album
// or profile, an answer to feedback, or a system notice; with its line of text.
class NSActionMessage
{
public:
    static NSActionMessage initWithDictionary(const QVariantMap &dictionary);
    // Seconds, or milliseconds when the value is past 100,000,000,000.
    void setTime(qint64 value);
    qint64 time() const { return m_time; }

    std::optional<QString> constructMessage() const;
    std::optional<QString> constructSysMessage() const;

    qint64 msgId = 0;
    quint64 msgType = 0;  // 6 like, 1004 comment, 1016 praise, 1029 system notice
    qint64 userId = 0;
    QString nickname;     // null when the JSON had none
    QString content;
    QString title;
    qint64 icon = 0;
    quint64 dataType = 0; // 0 the user, 5 a track, 10 feedback, 39 a track album, 46 a system item
    qint64 dataId = 0;
    bool markRead = false;
    QString message;

private:
    std::optional<QString> keyText() const;
    qint64 m_time = 0;
};
