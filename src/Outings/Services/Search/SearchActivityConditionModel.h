#pragma once

#include <QDateTime>
#include <QString>
#include <QStringList>
#include <QVariantMap>

#include <optional>
#include <utility>

// The outing search's filters, turned into the list request's parameters. A number of 0, a
// false flag or a text that is not set means the filter is off and its key is not sent.
class SearchActivityConditionModel
{
public:
    enum CostType : qint8 { CostAll = 0, CostAA = 1, CostCommercial = 2, CostFree = 3 };

    QVariantMap dict() const;

    qint64 activityId = 0;
    std::optional<QString> keyword; // an empty text that is set is sent as ""
    std::optional<QString> address;
    qint64 startTime = 0; // milliseconds since 1970
    qint64 endTime = 0;
    qint64 type = 0;
    bool isFriendJoin = false;
    bool isExpired = false;
    qint8 costType = CostAll;
};

// The time filter's options and the range each one stands for.
class SearchActivityTimeOption
{
public:
    enum Index : uint {
        All = 0,
        ThisWeek = 1,
        NextWeek = 2,
        NextMonth = 3,
        HalfYearOn = 4,
        Expired = 5,
        Custom = 6,
    };
    static constexpr qint64 kHalfYearSeconds = 15768000; // 182.5 days

    static QStringList searchActivityTimeOptions();
    // (start, end) in milliseconds since 1970; 0 leaves that end open. Days are calendar days
    // of the device's zone, so a range across a daylight-saving change still ends at 00:00.
    static std::pair<qint64, qint64> timeRangeWithOptionIndex(uint index);
    // The same at a given moment, in that moment's time zone.
    static std::pair<qint64, qint64> timeRangeWithOptionIndex(uint index, const QDateTime &now);
};
