#pragma once

#include <QDateTime>
#include <QFont>
#include <QList>
#include <QString>

// Times and durations as the lists, chats and sport screens show them.
class StringTime
{
public:
    // One piece of a rich text: the text and the font it is drawn in.
    struct TextRun
    {
        QString text;
        QFont font;
    };

    static QString formatedStringFromTimeInterval(double seconds);        // "01:02:03"
    static QString formatedMinAndSecStringFromTimeInterval(double seconds); // "62:03"
    static QString formatedStringFromTimeIntervalHourMin(double seconds); // "01:02"
    static QString formatedStringFromTimeSeconds(double seconds);         // "01 hour02 min"
    static QString formatedHourMinStringFromTimeSeconds(double seconds);  // "1小时2分钟"
    static QList<TextRun> formatedHourMinStringFromTimeSeconds(double seconds, const QFont &valueFont,
                                                                const QFont &unitFont);

    // A null QString for t == 0.
    static QString stringOfHourMinute(qint64 t);
    static QString HourMinFrom(const QDateTime &date);
    static QString stringOfHMS(qint64 t);
    static QString stringOfDate(const QDateTime &date);
    static QString stringOfBirthDate(const QDateTime &date);
    // 1 Sunday to 7 Saturday; a null QString for any other number.
    static QString stringOfWeekday(int weekday);

    static QString stringOfTalkTime(qint64 t);    // the feedback list
    static QString stringOfCommentTime(qint64 t); // comments
};
