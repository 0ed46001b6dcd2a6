/*
 * Exercises the stored list of point names from the storage helper up to the two screens that use
 * it. The tests change the list through ArchiverHelper or through the settings screen's add and
 * delete calls, then read it back from the helper or from the widgets. Saves finish on background
 * queues, so a test waits for those queues before it checks what was stored. The expected counts
 * and positions in the screen tests build on the ten default names or on a list the test saves
 * first.
 */
#include "Controls/Overlays/ShownMessages.h"
#include "Tracks/Services/Colors/TrackListFixture.h"

#include "Platform/Foundation/Dispatch.h"
#include "Platform/Foundation/NotificationCenter.h"
#include "Points/Screens/Marks/MarkPointEditorViewController.h"
#include "Controls/Collections/QXTextCollectionViewCell.h"
#include "Points/Kit/Marks/QXNameSettingViewController.h"
#include "Media/Screens/PointNames/QXPointNameSettingView.h"
#include "Core/Files/ArchiverHelper.h"

#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

class PointNamesTest : public TrackListTest
{
protected:
    // Puts the settings screen on top of a plain root controller without animation, then settles
    // so that its widgets can be queried at once. A list a test wants shown has to be saved before
    // this call.
    QXNameSettingViewController *openSettings()
    {
        m_navigation = show(new platform::ViewController);
        auto *screen = new QXNameSettingViewController;
        m_navigation->pushViewController(screen, false);
        settle();
        return screen;
    }

    // Replaces the whole field, so text left behind by a refused add never mixes with the next
    // input.
    static void type(QXNameSettingViewController *screen, const QString &text) { screen->nameField()->setText(text); }

    platform::NavigationController *m_navigation = nullptr;
};

TEST_F(PointNamesTest, TheSharedListStartsWithTheDefaultsAndComesBackWhenEmptied)
{
    // Order matters here: other tests pick default names by index, for example 水源 at 4.
    const QStringList defaults{"左转", "右转", "直行", "路口", "水源", "卫生间", "商店", "风景点", "危险区", "休息区"};
    EXPECT_EQ(ArchiverHelper::getPointNames(), defaults);
    // The file is written in the background, so checking for it without this wait would be a race.
    platform::Dispatch::waitForGlobalQueues();
    EXPECT_TRUE(QFile::exists(ArchiverHelper::cachePathForKey(QStringLiteral("pointNames"), false)))
        << "the first read stores the defaults";

    // Declared before the owner so that it outlives it; the observer writes into this list by
    // reference.
    QList<QStringList> told;
    QObject owner;
    platform::NotificationCenter::defaultCenter().observe<PointNamesDidChangeNote>(
        &owner, [&told](const PointNamesDidChangeNote &note) { told << note.names; });
    ArchiverHelper::savePointNames(QStringList{"b", "a"});
    // An absent list differs from an empty one: this call leaves b, a in place, while the empty
    // list saved further down brings the defaults back.
    ArchiverHelper::savePointNames(std::optional<QStringList>());
    ASSERT_EQ(told.size(), 1) << "no list: nothing saved or told";
    EXPECT_EQ(told.first(), (QStringList{"b", "a"}));
    platform::Dispatch::waitForGlobalQueues();
    EXPECT_EQ(ArchiverHelper::getPointNames(), (QStringList{"b", "a"}));

    ArchiverHelper::savePointNames(QStringList());
    platform::Dispatch::waitForGlobalQueues();
    EXPECT_EQ(ArchiverHelper::getPointNames(), defaults);
}

TEST_F(PointNamesTest, NamesAreWeighedAndAddedFirst)
{
    QXNameSettingViewController *screen = openSettings();
    EXPECT_EQ(screen->title(), QStringLiteral("自定义常用名称"));
    EXPECT_EQ(screen->tipLabel()->text(), QStringLiteral("8"));
    EXPECT_FALSE(screen->addButton()->isEnabled());
    EXPECT_EQ(screen->contentView()->numberOfItemsInSection(0), 10);
    testing_support::renderToPng(*m_window, QStringLiteral("Points/QXNameSettingViewController"));
    // Five deletions take the ten defaults down to five. The five accepted cases below then end at
    // ten, clear of the limit of twelve that would otherwise refuse some of them.
    screen->deleteNameAt(0);
    screen->deleteNameAt(0);
    screen->deleteNameAt(0);
    screen->deleteNameAt(0);
    screen->deleteNameAt(0);
    ASSERT_EQ(screen->items().size(), 5);

    // A Chinese character uses one unit of eight and a Latin letter or space half a unit; the tip
    // shows the whole units left, never below zero. Seven characters plus one letter use 7.5,
    // leaving 0.5, shown as 0 yet still accepted. Three spaces use 1.5 and show 6, but blank text
    // keeps the button disabled. Nine characters leave the button enabled, and it is add() that
    // refuses them.
    struct Case
    {
        QString text;
        QString tip;
        bool enabled, accepted;
    } cases[] = {
        {QStringLiteral("三个字"), QStringLiteral("5"), true, true},
        {QStringLiteral("abcdefghijklmnop"), QStringLiteral("0"), true, true},
        {QStringLiteral("九个汉字九个汉字九"), QStringLiteral("0"), true, false},
        {QStringLiteral("七个汉字七个汉a"), QStringLiteral("0"), true, true},
        {QStringLiteral("   "), QStringLiteral("6"), false, false},
        {QStringLiteral(" 两边 "), QStringLiteral("5"), true, true},
        {QStringLiteral("三个字"), QStringLiteral("5"), true, true},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.text.toStdString());
        // Taken afresh on each pass because accepted names stay in the list for the following
        // cases.
        const QStringList before = screen->items();
        type(screen, c.text);
        EXPECT_EQ(screen->tipLabel()->text(), c.tip);
        EXPECT_EQ(screen->addButton()->isEnabled(), c.enabled);
        screen->add();
        if (c.accepted) {
            EXPECT_EQ(screen->items().first(), c.text) << "stored as typed, first";
            EXPECT_EQ(screen->items().size(), before.size() + 1);
            EXPECT_TRUE(screen->nameField()->text().isEmpty());
            EXPECT_FALSE(screen->addButton()->isEnabled());
        } else {
            EXPECT_EQ(screen->items(), before);
            EXPECT_EQ(screen->nameField()->text(), c.text) << "the field keeps its text";
        }
    }
    EXPECT_TRUE(testing_support::shownMessages(screen->view()).contains(QStringLiteral("常用名称最多8个汉字或16个英文字母")));
    // Five names left after the deletions plus five accepted cases.
    ASSERT_EQ(screen->items().size(), 5 + 5);
    EXPECT_EQ(screen->items().count(QStringLiteral("三个字")), 2) << "the same name twice is allowed";
    platform::Dispatch::waitForGlobalQueues();
    EXPECT_EQ(ArchiverHelper::getPointNames(), screen->items()) << "every add is stored";
}

TEST_F(PointNamesTest, TwelveNamesAtMostAndDeletingMakesRoom)
{
    ArchiverHelper::savePointNames(QStringList{"1", "2", "3", "4", "5", "6", "7", "8", "9", "10", "11", "12"});
    platform::Dispatch::waitForGlobalQueues();
    QXNameSettingViewController *screen = openSettings();
    type(screen, QStringLiteral("new"));
    screen->add();
    EXPECT_TRUE(testing_support::shownMessages(screen->view()).contains(QStringLiteral("最多只允许有12个，请删除一部分后重试")));
    EXPECT_EQ(screen->items().size(), 12);

    // Item 2 is the third chip, which holds "3". Clicking its own button covers the path from the
    // cell to the list, unlike a direct deleteNameAt call.
    auto *chip = qobject_cast<QXTextCollectionViewCell *>(screen->contentView()->cellForItemAtIndexPath({0, 2}));
    ASSERT_TRUE(chip);
    chip->deleteButton()->click();
    EXPECT_FALSE(screen->items().contains(QStringLiteral("3")));
    // An index past the end is ignored, so the count stays at eleven.
    screen->deleteNameAt(99);
    EXPECT_EQ(screen->items().size(), 11);
    // No retyping is needed: the refused add left "new" in the field, and the deletion made room
    // for it.
    screen->add();
    EXPECT_EQ(screen->items().first(), QStringLiteral("new"));
    platform::Dispatch::waitForGlobalQueues();
    EXPECT_EQ(ArchiverHelper::getPointNames(), screen->items());
}

TEST_F(PointNamesTest, TheMarkEditorInsertsANameAtTheCursorAndFollowsTheSettings)
{
    KorvaTrackDataPtr data = storedTrack(QStringLiteral("names"));
    const TrackPointDataPtr mark = data->placeMarks().value(0);
    ASSERT_TRUE(mark);
    mark->setName(QStringLiteral("ab"));
    platform::NavigationController *navigation = show(new platform::ViewController);
    auto *editor = new MarkPointEditorViewController;
    editor->setFlagStr(MarkPointEditorViewController::editFlag());
    editor->setTrackData(data);
    editor->setPointInfo(mark);
    navigation->pushViewController(editor, false);
    settle();
    auto *picker = qobject_cast<QXPointNameSettingView *>(editor->nameSettingView());
    ASSERT_TRUE(picker);
    ASSERT_EQ(picker->contentView()->numberOfItemsInSection(0), 10);
    // The assertion returns from the lambda only, so a missing chip is reported without stopping
    // the test itself.
    const auto tapName = [picker](int row) {
        platform::CollectionViewCell *chip = picker->contentView()->cellForItemAtIndexPath({0, row});
        ASSERT_TRUE(chip) << "chip " << row << " shows";
        emit chip->tapped();
    };
    testing_support::renderToPng(*m_window, QStringLiteral("Points/MarkPointEditorViewController-names"));

    // The cursor sits between a and b. Inserting the two characters of 水源 there gives a水源b and
    // moves the cursor from 1 to 3, just after the inserted name.
    editor->nameTextView()->setCursorPosition(1);
    tapName(4);
    EXPECT_EQ(editor->nameTextView()->text(), QStringLiteral("a水源b"));
    EXPECT_EQ(editor->nameTextView()->cursorPosition(), 3);
    editor->nameTextView()->clear();
    tapName(0);
    EXPECT_EQ(editor->nameTextView()->text(), QStringLiteral("左转"));

    picker->settingButton()->click();
    settle();
    auto *settings = qobject_cast<QXNameSettingViewController *>(navigation->topViewController());
    ASSERT_TRUE(settings);
    settings->nameField()->setText(QStringLiteral("营地"));
    settings->add();
    // The picker was built before the name was added, so seeing it here shows that an open editor
    // updates without being reopened.
    EXPECT_EQ(picker->items().first(), QStringLiteral("营地")) << "the panel follows the list";
    EXPECT_EQ(picker->contentView()->numberOfItemsInSection(0), 11);
}
