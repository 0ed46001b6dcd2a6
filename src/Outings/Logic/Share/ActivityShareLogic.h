#pragma once

#include "Controls/Icons/IconId.h"
#include "Controls/Style/KitFonts.h"
#include "Share/Services/Wrapper/UMShareModel.h"
#include "Outings/Services/Records/KRActivityInfo.h"

#include <QList>
#include <QString>

#include <memory>

class DynamicInfo;

// What the share screen of an outing offers and sends, without widgets.
class ActivityShareLogic
{
public:
    struct Row
    {
        QString title; // the localisation key
        IconId icon;
        QString platformName; // platform rows: the share wrapper's platform name
    };
    static constexpr double kRowHeight = 52;
    static constexpr double kFontSize = KitStyle::fontSize(FontRole::Body);
    static constexpr double kHeaderHeight = 10;
    static constexpr double kFooterHeight = 1;
    static constexpr qint64 kShareExperienceType = 4010;
    static constexpr qint8 kOutingPostType = 3;
    // After publishing, the compose screen opens the feed.
    static constexpr qint64 kOpenFeedAfterPublishing = 1;

    // Friends and teams.
    static QList<Row> firstRows();
    // The feed, then the five platforms.
    static QList<Row> secondRows();

    // The outing's web page: the web base, the page, and the id enciphered and escaped.
    static QString shareUrlString(const KRActivityBaseInfo &outing);
    // The web-page share of the outing to a platform, by the sharer's display name.
    static UMShareModel shareModel(const KRActivityBaseInfo &outing, qint64 platformType, const QString &sharerName);
    // The outing post (type 3) with the outing attached, for the compose screen.
    static std::shared_ptr<DynamicInfo> outingPost(const KRActivityInfoPtr &outing);
};
