/*
 * Covers the editor for a team's texts and the header that leads to it. The editor is pushed on a
 * stack and hands its text to a finish handler, which the fixture turns into two parallel lists
 * that the tests read. The edit type picks between a one-line field with a limit of 12 and a text
 * view for the description. The header is tested without a stack: it compares the team's creator
 * with the logged-in user and reports taps to a delegate by number.
 */
#include "Platform/UI/UiTestSupport.h"

#include "Controls/Editors/EditableTextView.h"
#include "Controls/Editors/TeamTextEditView.h"
#include "Account/Services/AccountManager.h"
#include "Teams/Screens/Detail/TeamHeadView.h"
#include "Teams/Screens/Detail/TeamTextEditField.h"
#include "Teams/Screens/Detail/TeamTextEditViewController.h"
#include "Controls/Buttons/KRButton.h"
#include "Messaging/Kit/Chat/Cells/KorvaIMProfileButton.h"
#include "Platform/UI/BarItems.h"
#include "Platform/UI/NavigationController.h"
#include "Platform/UI/ViewController.h"
#include "support/TestUtilities.h"

#include <QApplication>
#include <QLabel>
#include <QTest>

#include <optional>

using testing_support::renderToPng;
using testing_support::waitUntil;

namespace {

// The team text editor pushed on a phone-sized stack; what it hands back lands in `results`.
class TeamTextEditorTest : public UiTest, protected ui_testing::ScreenStack
{
protected:
    // The base sets up the user interface before the stack is shown; TearDown undoes both in the
    // opposite order.
    void SetUp() override
    {
        UiTest::SetUp();
        showScreenStack();
    }
    void TearDown() override
    {
        closeScreenStack();
        UiTest::TearDown();
    }

    // Everything is set before the push, so the editor has its type and starting text when its
    // view is built. Type 0 gives the one-line field and 1 the text view, and the accessor of the
    // other one returns null.
    TeamTextEditViewController *open(const QString &title, const QString &preText, quint8 editType)
    {
        auto *editor = new TeamTextEditViewController;
        editor->setTitle(title);
        editor->setPreText(preText);
        editor->setEditType(editType);
        editor->setIdentifyString(QStringLiteral("teamName"));
        // The handler writes into the fixture, so entry n of both lists comes from the same
        // finished edit.
        editor->setFinishedHandler([this](const std::optional<QString> &text, const QString &identifier) {
            results.append(text);
            identifiers.append(identifier);
        });
        navigation->pushViewController(editor, false);
        QApplication::processEvents();
        return editor;
    }

    // An empty optional means that no text was given, which differs from an entry holding an empty
    // string.
    QList<std::optional<QString>> results;
    QStringList identifiers;
};

TEST_F(TeamTextEditorTest, TheNameFieldCountsAndCutsAtTheLimitWithoutSplittingACharacter)
{
    TeamTextEditViewController *editor = open(QStringLiteral("队名"), QStringLiteral("山野"), 0);
    TeamTextEditField *field = editor->textField();
    ASSERT_NE(field, nullptr);
    EXPECT_EQ(editor->textView(), nullptr);
    // The starting text is counted too, before anything has been typed.
    EXPECT_EQ(field->textNumberLb()->text(), QStringLiteral("2/12"));
    EXPECT_EQ(field->textCountLimit(), 12);
    renderToPng(*window, QStringLiteral("Messaging/TeamDetail/TeamTextEditViewController-name"));

    struct Typed { QString text; QString kept; const char *why; };
    const QString emoji = QString::fromUtf8("\xF0\x9F\x8F\x94"); // two UTF-16 units
    // The limit counts UTF-16 units. Eleven letters and one emoji make 11 + 2 = 13, and cutting at
    // 12 would halve the emoji, so it goes whole and 11 stay. Seven emoji make 14 units, of which
    // six, exactly 12, are kept.
    const Typed cases[] = {
        {QStringLiteral("一二三四五六七八九十一二三"), QStringLiteral("一二三四五六七八九十一二"), "a 13th character goes, 12 stay"},
        {QString(20, QLatin1Char('x')), QString(12, QLatin1Char('x')), "a long paste is cut in one step"},
        {QStringLiteral("abcdefghijk") + emoji, QStringLiteral("abcdefghijk"), "an emoji across the limit goes whole"},
        {emoji + emoji + emoji + emoji + emoji + emoji + emoji, emoji + emoji + emoji + emoji + emoji + emoji,
         "characters outside the basic plane count as two"},
    };
    for (const Typed &typed : cases) {
        // Selecting everything makes the insert replace the previous case's text, as a paste
        // would.
        field->selectAll();
        field->insert(typed.text);
        // The text is waited for, since the cut need not be finished when the insert returns.
        EXPECT_TRUE(waitUntil([&] { return field->text() == typed.kept; })) << typed.why;
        // The counter shows what was kept, in the same units: 11/12 for the emoji that did not
        // fit.
        EXPECT_EQ(field->textNumberLb()->text(), QStringLiteral("%1/12").arg(typed.kept.size())) << typed.why;
    }
}

TEST_F(TeamTextEditorTest, BlankNamesAreRefusedButABlankNicknameHandsBackNone)
{
    TeamTextEditViewController *editor = open(QStringLiteral("队名"), QStringLiteral("   "), 0);
    // Finishing through the bar button must neither call the handler nor close the editor when the
    // name holds only spaces.
    editor->navigationItem()->rightBarButtonItem()->trigger();
    EXPECT_TRUE(results.isEmpty()) << "nothing is handed back for a blank name";
    EXPECT_EQ(navigation->topViewController(), editor) << "the editor stays open";

    editor->textField()->setText(QStringLiteral(" 山友 "));
    QTest::keyClick(editor->textField(), Qt::Key_Return);
    QApplication::processEvents();
    ASSERT_EQ(results.size(), 1) << "the return key finishes like 完成";
    // Blankness is tested on the trimmed text, but the text is handed back untrimmed.
    EXPECT_EQ(results.first().value_or(QString()), QStringLiteral(" 山友 ")) << "spaces around a name are kept";
    EXPECT_EQ(identifiers.first(), QStringLiteral("teamName"));
    EXPECT_TRUE(waitUntil([&] { return navigation->topViewController() == root; }));

    // The helper sets the same identifier and edit type as for a team name, so it is not by these
    // that the editor can tell a nickname apart.
    TeamTextEditViewController *nickname = open(QStringLiteral("昵称"), QStringLiteral("  "), 0);
    nickname->finishEdit();
    ASSERT_EQ(results.size(), 2);
    // The spaces are not handed back as text: the entry is there, but its optional is empty.
    EXPECT_FALSE(results.last().has_value()) << "a blank nickname is accepted as no text";
}

TEST_F(TeamTextEditorTest, TheDescriptionEditorHandsBackAnyTextIncludingNone)
{
    TeamTextEditViewController *editor = open(QStringLiteral("队伍描述"), QStringLiteral("周末一起爬山"), 1);
    ASSERT_NE(editor->textView(), nullptr);
    EXPECT_EQ(editor->textField(), nullptr);
    EXPECT_EQ(editor->textView()->text(), QStringLiteral("周末一起爬山"));
    renderToPng(*window, QStringLiteral("Messaging/TeamDetail/TeamTextEditViewController-description"));
    editor->textView()->setText(QString());
    editor->finishEdit();
    ASSERT_EQ(results.size(), 1);
    // The optional must hold a value, here an empty string; an empty optional would not compare
    // equal, so clearing the description stays distinct from giving none.
    EXPECT_EQ(results.first(), std::optional<QString>(QString())) << "an emptied description is a result";
}

// ---- the header

class RecordingHeadDelegate : public TeamHeadViewDelegate
{
public:
    // Keeps the numbers in the order they arrive, so the test can compare the whole sequence at
    // once.
    void teamHeadViewDidClick(TeamHeadView *, quint8 index) override { taps << index; }
    QList<quint8> taps;
};

class TeamHeadViewTest : public UiTest
{
protected:
    // Only creator and name vary; the fixed id 5001 is the one expected in the header's id label.
    KorvaIMTeamInfoPtr team(qint64 creator, const QString &name)
    {
        auto team = std::make_shared<KorvaIMTeamInfo>();
        team->teamID = 5001;
        team->teamName = name;
        team->creater = std::make_shared<KorvaIMBaseUserInfo>();
        team->creater->uid = creator;
        return team;
    }
    // Logs in user 1001. A team made with that creator is the user's own, and one made with 2002
    // belongs to somebody else.
    void SetUp() override
    {
        UiTest::SetUp();
        auto me = std::make_shared<KorvaIMPositionUserInfo>();
        me->uid = 1001;
        AccountManager::saveLoggedUserInfo(me);
    }
};

TEST_F(TeamHeadViewTest, OnlyTheCreatorGetsTheEditButtonsAndTheNameEditFollowsTheName)
{
    TeamHeadView head;
    head.resize(375, 90);
    RecordingHeadDelegate delegate;
    head.setDelegate(&delegate);
    head.setTeamInfo(team(1001, QStringLiteral("山友")));
    head.show();
    QApplication::processEvents();
    EXPECT_EQ(head.teamIdLb()->text(), QStringLiteral("队伍ID：5001"));
    EXPECT_TRUE(head.imageEditBtn()->isVisible());
    EXPECT_TRUE(head.nameEditBtn()->isVisible());
    EXPECT_EQ(head.imageBtn()->geometry(), QRect(10, 20, 50, 50));
    // QRect::right() is the last pixel inside the label, one less than left plus width, so adding
    // 1 gives the first free pixel, where the button starts.
    EXPECT_EQ(head.nameEditBtn()->x(), head.nameLb()->geometry().right() + 1) << "right after a short name";
    EXPECT_LT(head.nameLb()->width(), 60);
    renderToPng(head, QStringLiteral("Messaging/TeamDetail/TeamHeadView-creator"));

    // Clicked in the order of their numbers: code picture 1, team picture 2, picture edit 3, name
    // edit 4. The edit buttons can be clicked only while the creator's record is shown, so this
    // comes before the switch to another team.
    for (QAbstractButton *button : {static_cast<QAbstractButton *>(head.twoDimensionBtn()),
                                    static_cast<QAbstractButton *>(head.imageBtn()),
                                    static_cast<QAbstractButton *>(head.imageEditBtn()),
                                    static_cast<QAbstractButton *>(head.nameEditBtn())})
        QTest::mouseClick(button, Qt::LeftButton);
    EXPECT_EQ(delegate.taps, (QList<quint8>{1, 2, 3, 4}));

    head.setTeamInfo(team(2002, QStringLiteral("一个名字非常非常非常非常长的户外登山徒步队伍")));
    QApplication::processEvents();
    EXPECT_FALSE(head.imageEditBtn()->isVisible()) << "a member sees no edit buttons";
    EXPECT_FALSE(head.nameEditBtn()->isVisible());
    EXPECT_EQ(head.nameLb()->width(), 180) << "a long name is cut at 180 points";
    head.setTeamInfo(team(1001, QStringLiteral("山友")));
    // Hiding is one-way for a header: the user is the creator again here, yet the button stays
    // hidden, so a fresh header is needed to get it back.
    EXPECT_FALSE(head.nameEditBtn()->isVisible()) << "once hidden, a later record does not show them again";
    // Clearing the delegate also matters for lifetime, since the header holds a plain pointer to
    // an object that it does not own.
    head.setDelegate(nullptr);
    QTest::mouseClick(head.twoDimensionBtn(), Qt::LeftButton);
    EXPECT_EQ(delegate.taps.size(), 4) << "no delegate, no call, no failure";
}

} // namespace
