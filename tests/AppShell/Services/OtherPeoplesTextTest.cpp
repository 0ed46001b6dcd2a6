/*
 * Guards against text typed by other users being drawn as markup in the views that show it. A
 * table pairs each field with a function that builds the view and fills that field with tagged
 * text. The single test runs through the table, hands each view to shownIn(), which finds the
 * label carrying the text, and requires that label to draw it literally. A new view is covered by
 * adding a row.
 */
#include "Platform/UI/UiTestSupport.h"

#include "Teams/Screens/Detail/TeamHeadView.h"
#include "Teams/Logic/Map/TeamMemberAnnotation.h"
#include "Teams/Screens/Map/TeamMemberAnnotationView.h"
#include "Messaging/Services/Teams/KorvaIMTeamInfo.h"
#include "Messaging/Services/Users/KorvaIMMemberInfo.h"
#include "Messaging/Services/Users/KorvaIMUserInfo.h"
#include "Profile/Screens/HomeHeader/FriendHeaderView.h"
#include "Profile/Screens/HomeHeader/UserHomeHeaderView.h"
#include "Profile/Screens/UserLists/QXCustomerTracksTableViewCell.h"
#include "Toolbox/Screens/QR/QRCodePopupView.h"
#include "Tracks/Services/Model/KorvaTrackInfo.h"
#include "Outings/Screens/EventProxy/SignForOthersRecordCell.h"
#include "Outings/Logic/EventProxy/SignForOthersRecordModel.h"
#include "Outings/Screens/Members/MMMemberCells.h"

#include <QApplication>
#include <QLabel>

#include <functional>
#include <memory>

namespace {

// What another user might type into a name, a title or a message: markup and a picture from
// this machine.
const QString kTyped = QStringLiteral("<b>Ann</b><img src=\"/etc/hosts\">");
// The same for the team map's bubble, which cuts a name longer than about a dozen letters.
const QString kTypedShort = QStringLiteral("<b>Ann</b>");

// The label that shows the typed text, and whether it draws it as typed: a rich label would
// draw "Ann" in bold and load the picture.
struct Shown
{
    // Kept apart from asTyped so that a view which shows the text nowhere is reported as such and
    // does not pass or fail as a formatting matter.
    bool found = false;
    bool asTyped = false;
};

// Only the first label containing the text is judged. An AutoText label leaves the choice to Qt,
// so its whole text is put to mightBeRichText(): "<b>Ann</b>" looks rich and counts as not as
// typed. RichText and Markdown labels fail whatever they hold.
Shown shownIn(QWidget &root, const QString &typed)
{
    if (root.size().isEmpty())
        root.resize(375, 90); // a row as its table sizes it
    root.show();
    // Runs the events that showing the view has posted, such as layout, before the labels are
    // read.
    QApplication::processEvents();
    for (QLabel *label : root.findChildren<QLabel *>()) {
        if (!label->text().contains(typed))
            continue;
        const Qt::TextFormat format = label->textFormat();
        return {true, format == Qt::PlainText || (format == Qt::AutoText && !Qt::mightBeRichText(label->text()))};
    }
    return {};
}

// uid and userName are fixed and free of markup, so a view that showed userName in place of
// nickName would not be found by the search.
KorvaIMUserInfoPtr userNamed(const QString &nickName)
{
    auto user = std::make_shared<KorvaIMUserInfo>();
    user->uid = 41;
    user->nickName = nickName;
    user->userName = QStringLiteral("ann41");
    return user;
}

KorvaIMTeamInfoPtr teamNamed(const QString &teamName, const QString &leader)
{
    auto team = std::make_shared<KorvaIMTeamInfo>();
    team->teamID = 7;
    team->teamName = teamName;
    team->creater = userNamed(leader);
    return team;
}

using OtherPeoplesTextTest = UiTest;

TEST_F(OtherPeoplesTextTest, MarkupInAnotherUsersFieldsShowsAsTyped)
{
    // Declared before keep and therefore destroyed after it: the map view is given &host, and must
    // be gone before host is.
    QWidget host;
    host.resize(375, 667);
    host.show();
    std::vector<std::unique_ptr<QWidget>> keep;
    const struct
    {
        const char *field;
        std::function<QWidget *()> show; // the view, filled with the typed text in that field
        // Rows that leave this out search for kTyped; a row that fills its view with another text
        // has to name it here.
        QString typed = kTyped;
    } cases[] = {
        {"home page signature", [] {
             auto *view = new UserHomeHeaderView(QRectF(0, 0, 375, 300));
             // The nickname stays plain, so the typed text can only be found if the signature is
             // shown.
             KorvaIMUserInfoPtr user = userNamed(QStringLiteral("Ann"));
             user->setSignature(kTyped);
             view->setUserInfo(user);
             return view;
         }},
        {"friend header nickname", [] {
             auto *view = new FriendHeaderView(QRectF(0, 0, 375, 200));
             view->setUserInfo(userNamed(kTyped));
             return view;
         }},
        {"friend header signature", [] {
             auto *view = new FriendHeaderView(QRectF(0, 0, 375, 200));
             KorvaIMUserInfoPtr user = userNamed(QStringLiteral("Ann"));
             user->setSignature(kTyped);
             view->setUserInfo(user);
             return view;
         }},
        {"team name", [] {
             auto *view = new TeamHeadView;
             view->setTeamInfo(teamNamed(kTyped, QStringLiteral("Bo")));
             return view;
         }},
        {"member name on the team map", [&] {
             auto member = std::make_shared<TeamMemberAnnotation>();
             member->memberInfo = std::make_shared<KorvaIMMemberInfo>();
             member->memberInfo->uid = 3;
             // The 10 letters of the short text fit the bubble uncut. kTyped would be shortened,
             // and the search for the full text would find no label.
             member->memberInfo->nickName = kTypedShort;
             member->isShowMemberName = true;
             return new TeamMemberAnnotationView(member, TeamMemberAnnotationView::kReuseIdentifier, &host);
         },
         kTypedShort},
        {"QR card title of a team", [] {
             auto *view = new QRCodePopupView;
             view->setTeamInfo(teamNamed(kTyped, QStringLiteral("Bo")));
             return view;
         }},
        {"QR card leader line", [] {
             auto *view = new QRCodePopupView;
             // The line may hold other words around the leader's name, which is why the search
             // asks whether a label contains the text, not whether it equals it.
             view->setTeamInfo(teamNamed(QStringLiteral("North"), kTyped));
             return view;
         }},
        {"QR card title of a user", [] {
             auto *view = new QRCodePopupView;
             view->setUserInfo(userNamed(kTyped));
             return view;
         }},
        {"track name", [] {
             auto *cell = new QXCustomerTracksTableViewCell;
             KorvaTrackInfoPtr track = KorvaTrackInfo::create();
             track->setTrackName(kTyped);
             cell->setTrack(track);
             return cell;
         }},
        {"applicant's message", [] {
             auto *cell = new MMUnConfirmTableViewCell;
             cell->resize(375, 80);
             // The cell takes nested maps: the applicant under memberInfo, the message under
             // applyInfo. Only the message carries markup.
             cell->refreshCellWithMemberDict(QVariantMap{
                 {QStringLiteral("memberInfo"), QVariantMap{{QStringLiteral("userId"), 5}, {QStringLiteral("nickName"), QStringLiteral("Ann")}}},
                 {QStringLiteral("applyInfo"), QVariantMap{{QStringLiteral("outingMessage"), kTyped}}}});
             return cell;
         }},
        {"sign-for-others name", [] {
             auto *cell = new SignForOthersRecordCell;
             auto record = std::make_shared<SignForOthersRecordModel>();
             record->displayName = kTyped;
             record->content = QStringLiteral("A组 山顶");
             cell->setRecordModel(record);
             return cell;
         }},
        {"sign-for-others place", [] {
             auto *cell = new SignForOthersRecordCell;
             auto record = std::make_shared<SignForOthersRecordModel>();
             record->displayName = QStringLiteral("Ann");
             record->content = kTyped;
             cell->setRecordModel(record);
             return cell;
         }},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.field);
        keep.emplace_back(c.show());
        const Shown shown = shownIn(*keep.back(), c.typed);
        // A missing label ends the whole test, while a label of the wrong format is noted and the
        // next row still runs. The trace names the row in both cases.
        ASSERT_TRUE(shown.found) << "no label shows the field";
        EXPECT_TRUE(shown.asTyped);
    }
}

} // namespace
