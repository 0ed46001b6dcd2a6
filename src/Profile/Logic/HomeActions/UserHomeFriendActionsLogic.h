#pragma once

#include <QList>
#include <QString>

// The friend actions of a user's home, without widgets: which "more" rows are offered, whether
// the bottom bar is wanted and in which state, what a reply to a friend request does, and when
// a scroll slides the bar.
class UserHomeFriendActionsLogic
{
public:
    // Menu ids of the "more" rows.
    enum MenuId : qint64 { RemarkName = 0, DeleteFriend = 1, MaskMessages = 2, ReportUser = 3 };
    // The bar's button: not a friend, a request waits, a friend.
    enum BarStatus : qint64 { NotFriend = 0, RequestSent = 1, Friend = 2 };
    enum class Slide { None, Out, In };

    struct MenuRow
    {
        qint64 menuId = 0;
        QString titleKey; // a string-table key
        QString icon;     // an image name
    };

    // What the page does with a reply to its friend request (step by step, in this order).
    struct ApplyReaction
    {
        bool saveAsFriend = false;
        bool deliverAcceptedNotice = false; // the local "accepted" message in the message centre
        bool postNewFriend = false;         // "didAddNewFriendNoteName"
        bool reloadUserInfo = false;
        int barStatus = -1; // set at once when not negative
        QString message;    // shown 0.5 s after the reply
        bool messageIsKey = false; // a string-table key, else the server's own text
    };

    static constexpr double kSlideDistance = 30;

    // Friends get the remark and delete rows; everybody the mask row (its title from the
    // record's flag) and the report row.
    static QList<MenuRow> menuRows(bool isFriend, bool masked);
    // The "more" button: for somebody else's page only (nobody logged in and an empty record
    // count as one user), never on a partner page.
    static bool wantsMoreButton(qint64 myUid, qint64 recordUid, bool partnerPage);
    // The bar: logged in, another user's known id, not hidden, not a partner page (whose record
    // is empty, so a request from it would name user 0).
    static bool wantsBottomBar(bool loggedIn, bool isMine, qint64 recordUid, bool hidden, bool partnerPage);
    static BarStatus barStatus(bool isFriend) { return isFriend ? Friend : NotFriend; }
    static ApplyReaction applyReaction(qint32 code, const QString &replyText);
    // dy: the list's offset now less the offset when the drag began, in single precision.
    static Slide slideFor(float dy);
    // The remark editor's limit, in UTF-16 units.
    static constexpr qint64 kRemarkMaxLength = 12;
    // The mask request's action: 1 adds to the blocked list, 0 removes.
    static bool maskAdds(qint64 beMaskMsg) { return beMaskMsg == 0; }
};
