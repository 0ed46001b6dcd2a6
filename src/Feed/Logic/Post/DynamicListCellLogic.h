#pragma once

#include "Feed/Services/Model/DynamicInfo.h"

#include <QString>

#include <optional>

// What a feed row reports for a tap (the hosts' operate types).
enum DynamicOperateType : qint64 {
    DynamicOperateDelete = 0,
    DynamicOperatePraise = 1,
    DynamicOperateComment = 2,
    DynamicOperateShare = 3,
    DynamicOperateReissue = 4, // the failed post may be published again
    DynamicOperateIssuing = 5, // the post is still being published
};

// The decisions of a feed post row, without its views: which parts show for a post, the
// publishing state it is in and what a tap on the state icon means.
class DynamicListCellLogic
{
public:
    // Which optional parts of the row show.
    struct Shown
    {
        bool deleteButton = false;
        bool statusIcon = false;
        bool typeTag = false;
        bool wonderful = false;
        bool attachment = false;
        bool likers = false;
        bool actionsEnabled = false; // praise, comment and share
        bool operator==(const Shown &) const = default;
    };


    // viewerUid: the logged-in user, none while logged out. discoverItem: the row shows an item
    // of the discover list, which has its own tag and neither delete nor state icon.
    static Shown shown(const DynamicInfo &post, qint64 issueState, bool discoverItem, std::optional<qint64> viewerUid);

    // The place line: the site's name and, for a known distance, " 850m" or " 1.50km".
    static QString placeText(const DynamicInfo &post);

    // The operate type a tap on the state icon sends; none while published.
    static std::optional<qint64> statusTapOperate(qint64 issueState);
};
