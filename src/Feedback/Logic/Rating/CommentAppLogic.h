#pragma once

#include <QRectF>
#include <QSizeF>
#include <QString>
#include <QStringList>
#include <QUrl>

class SettingManager;
namespace platform {
class UserDefaults;
}

// The decisions of the rating prompt, without widgets: the launch counter of each build
// version, the same-day rule of the prompt conditions, the card's layout numbers and the
// store's review link.
class CommentAppLogic
{
public:
    // The launch of a version on which the prompt is due.
    static constexpr qint64 kPromptLaunch = 10;
    // The total once the prompt was shown: practically never again for that version.
    static constexpr qint64 kShownTotal = 10000000;
    static constexpr qint64 kSecondsPerDay = 86400;

    // User-default keys of a version's counters.
    static QString totalCountKey(const QString &version);
    static QString currentCountKey(const QString &version);

    // Counts one launch of `version` in `defaults`, with the setting appVersionOfCommentApp
    // of `settings` naming the version being counted; true on the launch the prompt is due.
    static bool countLaunch(platform::UserDefaults &defaults, SettingManager &settings, const QString &version);

    // Less than a day apart and on the same day of the month, in local time.
    static bool isSameDay(qint64 time1, qint64 time2);
    // Whether any of the times (decimal texts of seconds since 1970) lies on time's day.
    static bool containsSameDay(qint64 time, const QStringList &times);

    // Where the card's views go, for a card `width` wide with a logo of `logo` points.
    struct Layout
    {
        QRectF logo, body, title, feedback, seeLater, good;
    };
    static Layout layout(double width, const QSizeF &logo);
    // The logo's height plus 172 points.
    static double heightOfView(const QSizeF &logo);
    // The card inside a container `containerWidth` wide: 30 points in on both sides.
    static QRectF cardFrame(double containerWidth, const QSizeF &logo);

    // The review page of the product on the application store, or an invalid URL when the
    // host or the product's store id is empty.
    static QUrl reviewUrl(const QString &storeHost, const QString &storeId);
};
