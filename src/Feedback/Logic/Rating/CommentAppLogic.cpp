/*
 * Decides when the rating prompt is due and supplies the numbers and link it needs. countLaunch
 * keeps two counters per version in the user defaults, while a setting names the version being
 * counted; a different version starts the count afresh. Once the prompt is due, the total jumps so
 * high that the same version does not come round to it again in practice. The day tests, the card
 * geometry and the review link are plain calculations that store nothing.
 */
#include "Feedback/Logic/Rating/CommentAppLogic.h"

#include "Base/Dates/DateUtility.h"
#include "Core/Setting/SettingManager.h"
#include "Platform/Foundation/UserDefaults.h"

#include <QDateTime>
#include <QUrlQuery>

#include <cstdlib>

namespace {

constexpr double kCommentAppCardInset = 30;
constexpr double kCommentAppBodyBelowLogo = 172;

qint64 commentAppCount(const platform::UserDefaults &defaults, const QString &key)
{
    // Only a number counts: a damaged value (text, a list) reads as 0, as a missing one does.
    const QVariant value = defaults.objectForKey(key);
    switch (value.typeId()) {
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::Long:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Double:
    case QMetaType::Float:
        return value.toLongLong();
    default:
        return 0;
    }
}

} // namespace

QString CommentAppLogic::totalCountKey(const QString &version)
{
    return QStringLiteral("%1-comment-totalCount").arg(version);
}

QString CommentAppLogic::currentCountKey(const QString &version)
{
    return QStringLiteral("%1-comment-currentCount").arg(version);
}

// With a limit of 10, a new version's first launch stores 1, launches two to nine store 2 to 9,
// and the tenth finds 9, fails 9 + 1 < 10 and returns true.
bool CommentAppLogic::countLaunch(platform::UserDefaults &defaults, SettingManager &settings, const QString &version)
{
    if (settings.appVersionOfCommentApp() != version) {
        settings.setAppVersionOfCommentApp(version);
        defaults.setValues({{totalCountKey(version), kPromptLaunch}, {currentCountKey(version), qint64(1)}});
        return false;
    }
    const qint64 total = commentAppCount(defaults, totalCountKey(version));
    const qint64 current = commentAppCount(defaults, currentCountKey(version));
    // A missing or damaged total reads as 0; without this fallback the prompt would be due at
    // once.
    const qint64 limit = total == 0 ? kPromptLaunch : total;
    if (current + 1 < limit) {
        defaults.setInteger(current + 1, currentCountKey(version));
        return false;
    }
    // Raising the total is what stops the prompt from returning ten launches later, as the counter
    // itself starts again from 0.
    defaults.setValues({{currentCountKey(version), QVariant()}, {totalCountKey(version), kShownTotal}});
    return true;
}

bool CommentAppLogic::isSameDay(qint64 time1, qint64 time2)
{
    // Neither test is enough alone: the day number also matches 5 March with 5 April, and the
    // distance also matches late evening with the next early morning.
    if (std::llabs(time1 - time2) >= kSecondsPerDay)
        return false;
    return DateUtility::day(QDateTime::fromSecsSinceEpoch(time1, Qt::UTC))
           == DateUtility::day(QDateTime::fromSecsSinceEpoch(time2, Qt::UTC));
}

bool CommentAppLogic::containsSameDay(qint64 time, const QStringList &times)
{
    for (const QString &text : times) {
        bool ok = false;
        const qint64 other = text.trimmed().toLongLong(&ok);
        // Text that is not a number is skipped, so one damaged entry does not hide a match further
        // on.
        if (ok && isSameDay(time, other))
            return true;
    }
    return false;
}

CommentAppLogic::Layout CommentAppLogic::layout(double width, const QSizeF &logo)
{
    // For width 300 and a logo of 80 by 80, the body starts at 40 and is 212 high, so the logo's
    // lower half overlaps it. Both upper buttons are 135 wide, at x 10 and 155 and y 65; the last
    // button runs from 116 to 152.
    Layout out;
    const double half = logo.height() / 2;
    out.logo = QRectF((width - logo.width()) / 2, 0, logo.width(), logo.height());
    out.body = QRectF(0, half, width, heightOfView(logo) - half);
    // The rest is inside the body, in its coordinates.
    out.title = QRectF(0, 20, width, 20);
    const double buttonWidth = (width - 30) / 2;
    out.feedback = QRectF(10, out.title.bottom() + 25, buttonWidth, 36);
    out.seeLater = QRectF(out.feedback.right() + 10, out.feedback.top(), buttonWidth, 36);
    out.good = QRectF(10, out.feedback.bottom() + 15, width - 20, 36);
    return out;
}

double CommentAppLogic::heightOfView(const QSizeF &logo)
{
    return logo.height() + kCommentAppBodyBelowLogo;
}

QRectF CommentAppLogic::cardFrame(double containerWidth, const QSizeF &logo)
{
    return QRectF(kCommentAppCardInset, 0, containerWidth - 2 * kCommentAppCardInset, heightOfView(logo));
}

QUrl CommentAppLogic::reviewUrl(const QString &storeHost, const QString &storeId)
{
    if (storeHost.trimmed().isEmpty() || storeId.trimmed().isEmpty())
        return QUrl();
    QUrl url;
    url.setScheme(QStringLiteral("itms-apps"));
    url.setHost(storeHost.trimmed());
    url.setPath(QStringLiteral("/WebObjects/MZStore.woa/wa/viewContentsUserReviews"));
    QUrlQuery query;
    query.addQueryItem(QStringLiteral("type"), QStringLiteral("Purple+Software"));
    query.addQueryItem(QStringLiteral("id"), storeId.trimmed());
    url.setQuery(query);
    // QUrl drops a host it cannot parse, so the host is checked again after it was set.
    return url.isValid() && !url.host().isEmpty() ? url : QUrl();
}
