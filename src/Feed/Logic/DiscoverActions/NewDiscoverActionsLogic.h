#pragma once

#include "Feed/Services/Posts/DynamicPostActions.h"
#include "Feed/Services/Model/FoundInfo.h"

#include <QByteArray>
#include <QList>
#include <QString>

#include <optional>

namespace platform {
struct Notification;
}

// The discover page's rules for its items, without widgets: what a tap opens, what a card's
// button does, how praise replies change an item, the outing praise request, and how the
// broadcasts of other screens find the item they change.
class NewDiscoverActionsLogic
{
public:
    // What selecting an item opens.
    struct OpenTarget
    {
        enum Kind { Nothing, Outing, CloudTrack, WebPage, Post };
        Kind kind = Nothing;
        qint64 id = 0;     // outing or track id
        qint64 source = 0; // an outing's source
        QString url;       // a web page
    };
    static OpenTarget openTarget(const FoundInfo &item);

    // What a card's button does (the card sends 1 praise, 2 comment, 3 download).
    enum class CardAction { None, PraiseOuting, OutingComments, PraiseTrack, DownloadTrack, ShopComments };
    static CardAction cardAction(qint64 itemType, qint64 operateType);

    // Codes of "already praised".
    static constexpr qint32 kTrackPraisedCode = 50001;
    static constexpr qint32 kOutingPraisedCode = 11018;

    // What a card praise reply does to the row. Code 0 counts the praise, the "already
    // praised" code marks it; another code shows its text when there is one.
    struct CardPraiseReply
    {
        bool counted = false;
        bool markedPraised = false;
        QString message;
    };
    static CardPraiseReply trackPraiseReply(qint32 code, const QString &message);
    static CardPraiseReply outingPraiseReply(qint32 code, const QString &message);

    // The outing praise request: the outing, 0, type 1 (a praise), an empty text and the time
    // in whole seconds since 1970.
    static QByteArray outingPraiseBody(qint64 activityId, qint64 secondsSince1970);
    static QByteArray trackPraiseBody(qint64 trackId);

    // An article's praise reply: 0 praised and one more (the user joins the likers), 12003
    // praised and a count of 0 becomes 1. The text to show, none for 0 or without a message.
    static std::optional<QString> applyArticlePraiseReply(FoundInfo &item, FoundArticleInfo &article, qint32 code,
                                                          const QString &message,
                                                          const KorvaIMBaseUserInfoPtr &me);

    // Links of server texts and post texts carry the user's identity only on the maker's own
    // origin over https.
    static bool linkCarriesUserAuth(const QString &address);

    // The section of the table that holds the discover list.
    static int discoverSection(bool hasFeaturedPosts) { return hasFeaturedPosts ? 1 : 0; }

    // ---- broadcasts into the list; each changes the first matching item only.

    // One more praise and praised, for an item not yet praised; the changed item or null.
    static FoundInfoPtr praiseOuting(const QList<FoundInfoPtr> &list, qint64 activityId);
    static FoundInfoPtr praiseTrack(const QList<FoundInfoPtr> &list, qint64 trackId);
    // The first post item the note names.
    static FoundInfoPtr postItem(const QList<FoundInfoPtr> &list, qint64 dynamicId, const void *object = nullptr);
    // The first post item a deletion names (only a published post's id above 0 names one).
    static FoundInfoPtr deletedItem(const QList<FoundInfoPtr> &list, qint64 dynamicId);
    // The first track item of that id.
    static FoundInfoPtr trackItem(const QList<FoundInfoPtr> &list, qint64 trackId);
    static qsizetype indexOf(const QList<FoundInfoPtr> &list, const FoundInfoPtr &item);
};
