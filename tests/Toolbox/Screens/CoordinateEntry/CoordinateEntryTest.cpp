// The coordinate entry form: the input rules of each field, the conversion between the three
// notations after an edit, the hemisphere buttons, picking a coordinate back and saving one
// as a new interest point.

#include "Toolbox/Logic/CoordinateEntry/CoordinateConversion.h"
#include "Toolbox/Screens/CoordinateEntry/CoordinatesTransformViewController.h"

#include "Controls/Overlays/ShownMessages.h"

#include "Navigation/Services/Routes/ScreenRoutes.h"
#include "Platform/Foundation/Clock.h"
#include "Platform/UI/Animation.h"
#include "Platform/UI/NavigationController.h"
#include "Platform/UI/Window.h"
#include "Points/Screens/Editor/PoiEditorViewController.h"
#include "Points/Services/Model/InterestPointData.h"
#include "Core/Files/LocalFileManager.h"
#include "support/PendariTest.h"
#include "support/TestUtilities.h"

#include <QApplication>
#include <QPushButton>
#include <QTest>

#include <cmath>

using testing_support::lastShownMessage;
using testing_support::renderToPng;
namespace Tag = CoordinateFieldTag;

// ---- rules and conversion ------------------------------------------------------------------

struct EditCase
{
    int tag;
    // What the field holds before the edit. The test puts the cursor at its end.
    const char *text;
    // The text being inserted there; empty stands for a deletion.
    const char *typed;
    bool accepted;
    // Empty for an accepted edit, but also for one that is refused without telling the user.
    const char *message;
    // True when the refusal also empties the field, as for 60 minutes. With the other refusals the
    // old text stays.
    bool clears;
    const char *why;
};

// Many rows sit on either side of a limit. Adding 6 to 30.12345 gives six decimals and passes,
// while 7 after 30.123456 makes a seventh and is refused. Likewise 18 may become 180 but not 181.
// The limit of 60 excludes 60 itself, yet 59.99 seconds is fine.
const EditCase kEdits[] = {
    {Tag::LatitudeDecimal, "30.12345", "6", true, "", false, "sixth decimal of degrees"},
    {Tag::LatitudeDecimal, "30.123456", "7", false, "'度' 最多精确到小数点后6位", false, "seventh decimal of degrees"},
    {Tag::LongitudeMinutes, "23.1234", "5", false, "'分' 最多精确到小数点后4位", false, "fifth decimal of minutes"},
    {Tag::LatitudeSeconds, "30.12", "3", false, "'秒' 最多精确到小数点后2位", false, "third decimal of seconds"},
    {Tag::LatitudeDecimal, "", ".", false, "第一个数字不能为小数点", false, "point first"},
    {Tag::LatitudeDecimal, "30.5", ".", false, "您已经输入过小数点了", false, "second point"},
    {Tag::LongitudeSecondDegrees, "30", ".", false, "", false, "whole degrees take no point, silently"},
    {Tag::LongitudeSecondMinutes, "3", ".", false, "", false, "whole minutes take no point, silently"},
    {Tag::LongitudeDecimal, "18", "1", false, "请输入正确的经纬度", false, "181 degrees of longitude"},
    {Tag::LongitudeDecimal, "18", "0", true, "", false, "180 degrees of longitude"},
    {Tag::LatitudeMinuteDegrees, "9", "1", false, "请输入正确的经纬度", false, "91 degrees of latitude"},
    {Tag::LatitudeMinutes, "6", "0", false, "'分' 请输入为 60 以内", true, "60 minutes empties the field"},
    {Tag::LatitudeSecondMinutes, "6", "0", false, "'分' 请输入为 60 以内", true, "60 whole minutes"},
    {Tag::LongitudeSeconds, "6", "0", false, "'秒' 请输入为 60 以内", true, "60 seconds"},
    {Tag::LongitudeSeconds, "59.9", "9", true, "", false, "59.99 seconds"},
    {Tag::LatitudeDecimal, "30", "a", false, "", false, "letters never enter"},
    {Tag::LatitudeDecimal, "30", "-", false, "", false, "the sign is the hemisphere's"},
    {Tag::LatitudeDecimal, "30.1234", "", true, "", false, "deleting is always allowed"},
};

TEST(CoordinateConversionTest, EditsFollowTheFieldRules)
{
    for (const EditCase &c : kEdits) {
        const QString current = QString::fromUtf8(c.text);
        const CoordinateInputVerdict v =
            CoordinateConversion::checkEdit(c.tag, current, int(current.size()), 0, QString::fromUtf8(c.typed));
        EXPECT_EQ(v.accepted, c.accepted) << c.why;
        EXPECT_EQ(v.message, QString::fromUtf8(c.message)) << c.why;
        EXPECT_EQ(v.clearField, c.clears) << c.why;
    }
}

// The verdict depends on the text the edit would leave, not on the key or the cursor. A 9 inserted
// at position 3 of 30.123456 gives 30.9123456, seven decimals, and is refused. Replacing all three
// characters of 190 with 17 leaves 17, which is in range.
TEST(CoordinateConversionTest, PlacesAreCountedOnTheResultingText)
{
    // A digit put in right after the point of a full decimal field still makes seven places.
    EXPECT_FALSE(CoordinateConversion::checkEdit(Tag::LatitudeDecimal, "30.123456", 3, 0, "9").accepted);
    // A pasted run is held to the same limits as typing.
    EXPECT_FALSE(CoordinateConversion::checkEdit(Tag::LatitudeDecimal, "", 0, 0, "30.1234567").accepted);
    // Exactly six decimals, so a paste passes at the same limit as typing.
    EXPECT_TRUE(CoordinateConversion::checkEdit(Tag::LatitudeDecimal, "", 0, 0, "30.123456").accepted);
    // Replacing the selected text is judged on what it leaves.
    EXPECT_TRUE(CoordinateConversion::checkEdit(Tag::LongitudeDecimal, "190", 0, 3, "17").accepted);
    // Seconds fields show their point messages for 5 seconds.
    EXPECT_EQ(CoordinateConversion::checkEdit(Tag::LatitudeSeconds, "", 0, 0, ".").messageSeconds, 5);
}

// One axis in all three notations. The six texts are, in order, decimal degrees; degrees and
// minutes; degrees, minutes and seconds. The notation named by from says which group was typed and
// is the source for the other two.
struct FillCase
{
    CoordinateNotation from;
    CoordinateAxisTexts typed;
    CoordinateAxisTexts want;
    const char *why;
};

// The typed group keeps its text, so 23.5 stays 23.5, while filled fields get fixed places. For 39
// 54 27 the minutes are 54 + 27 / 60 = 54.4500. For 30.999999 the rest is 3599.9964 seconds, or 59
// minutes and 59.9964 seconds; that rounds to 60.00 and carries through to 31 0 0.00.
const FillCase kFills[] = {
    {CoordinateNotation::Decimal, {"30.5", "", "", "", "", ""}, {"30.5", "30", "30.0000", "30", "30", "0.00"}, "30.5 degrees"},
    {CoordinateNotation::DegreesMinutes, {"", "116", "23.5", "", "", ""},
     {"116.391667", "116", "23.5", "116", "23", "30.00"}, "116 degrees 23.5 minutes"},
    {CoordinateNotation::DegreesMinutesSeconds, {"", "", "", "39", "54", "27.00"},
     {"39.907500", "39", "54.4500", "39", "54", "27.00"}, "39 54 27"},
    {CoordinateNotation::Decimal, {"30.999999", "", "", "", "", ""},
     {"30.999999", "30", "59.9999", "31", "0", "0.00"}, "seconds that round up carry into the next degree, never 60.00"},
    {CoordinateNotation::Decimal, {"", "", "", "", "", ""}, {"", "0", "0.0000", "0", "0", "0.00"}, "empty reads as 0"},
};

TEST(CoordinateConversionTest, EachNotationFillsTheOtherTwo)
{
    for (const FillCase &c : kFills) {
        // All six results are compared, so the test also notices when the typed group itself is
        // rewritten.
        const CoordinateAxisTexts got = CoordinateConversion::fillFromNotation(c.typed, c.from);
        for (int i = 0; i < 6; ++i)
            EXPECT_EQ(got[i], c.want[i]) << c.why << " field " << i;
    }
}

// ---- the screen ------------------------------------------------------------------------

namespace {

// Stores a copy of each coordinate, because the argument is a reference that need not outlive the
// call. The length of the list shows how often the screen reported.
class CoordinateReceiver : public CoordinatesTransformViewControllerDelegate
{
public:
    void didSelectCoordinate(CoordinatesTransformViewController *, const platform::LocationCoordinate2D &c) override
    {
        received.append(c);
    }
    QList<platform::LocationCoordinate2D> received;
};

} // namespace

// Fixture for the form on its own small stack. Each test calls open to build the stack, because
// the mode and the starting coordinate differ from test to test.
class CoordinateEntryScreenTest : public PendariTest
{
protected:
    void SetUp() override
    {
        PendariTest::SetUp();
        ScreenRoutes::install(); // the point editor is another subsystem's screen
        LocalFileManager::initFileDirectories();
        LocalFileManager::createUserDirectoryForUser(0);
        platform::Animation::setEnabled(false);
        // The clock stands still, so the record time of a new point can be compared for equality
        // with the current time. TearDown has to let it run again.
        platform::Clock::setNow(QDateTime(QDate(2026, 5, 1), QTime(8, 0), Qt::UTC));
        m_window = std::make_unique<platform::Window>();
        m_window->resize(375, 667);
    }
    void TearDown() override
    {
        // The screens go with the window while the fixed clock and the disabled animations still
        // apply; both are restored afterwards.
        m_window.reset();
        QApplication::processEvents();
        platform::Clock::resume();
        platform::Animation::setEnabled(true);
        PendariTest::TearDown();
    }

    // The entry screen pushed over a plain root.
    CoordinatesTransformViewController *open(bool picking, double latitude = 0, double longitude = 0)
    {
        // Kept so that a test can tell whether the form closed and the stack came back to its
        // root.
        m_root = new platform::ViewController;
        m_navigation = new platform::NavigationController(m_root);
        m_window->setRootViewController(m_navigation);
        m_window->makeKeyAndVisible();
        auto *screen = new CoordinatesTransformViewController;
        // Mode and coordinate are set before the push, so the form is already filled when it first
        // appears. The default of 0, 0 stands for an empty form.
        screen->setPickingMode(picking);
        screen->setLatitude(latitude);
        screen->setLongitude(longitude);
        m_navigation->pushViewController(screen, false);
        QApplication::processEvents();
        return screen;
    }

    // Types into a field as a user does: the keys go through the field's rules, then the
    // edit ends.
    static void type(CoordinatesTransformViewController *screen, int tag, const QString &text)
    {
        CoordinateEntryField *field = screen->fieldWithTag(tag);
        // Old text is removed by select all and Backspace, so the deletion also passes through the
        // field's rules. The keys then arrive one at a time, which means each partial text has to
        // be acceptable, not just the final one.
        field->selectAll();
        QTest::keyClick(field, Qt::Key_Backspace);
        QTest::keyClicks(field, text);
        // Sent keys do not move the focus away, so the end of the edit is reported by hand. The
        // other notations are filled at this point, not while typing.
        screen->textFieldDidEndEditing(field);
    }
    static QString shown(CoordinatesTransformViewController *screen, int tag) { return screen->fieldWithTag(tag)->text(); }

    std::unique_ptr<platform::Window> m_window;
    platform::ViewController *m_root = nullptr;
    platform::NavigationController *m_navigation = nullptr;
};

// Covers conversion from two different notations, one per axis, and then the refusals as they
// appear on the screen: one keeps the text, the other empties the field.
TEST_F(CoordinateEntryScreenTest, TypingInOneNotationFillsTheOthers)
{
    CoordinatesTransformViewController *screen = open(false);
    EXPECT_EQ(screen->title(), QStringLiteral("经纬度换算"));
    EXPECT_EQ(screen->navigationItem()->rightBarButtonItem()->title(), QStringLiteral("保存"));

    type(screen, Tag::LatitudeDecimal, QStringLiteral("30.5"));
    EXPECT_EQ(shown(screen, Tag::LatitudeMinuteDegrees), QStringLiteral("30"));
    EXPECT_EQ(shown(screen, Tag::LatitudeMinutes), QStringLiteral("30.0000"));
    EXPECT_EQ(shown(screen, Tag::LatitudeSecondDegrees), QStringLiteral("30"));
    EXPECT_EQ(shown(screen, Tag::LatitudeSecondMinutes), QStringLiteral("30"));
    EXPECT_EQ(shown(screen, Tag::LatitudeSeconds), QStringLiteral("0.00"));

    type(screen, Tag::LongitudeMinuteDegrees, QStringLiteral("116"));
    // Degrees and minutes are two separate edits, each ending with a conversion. The values
    // checked below are those after the second: 116 + 23.5 / 60 = 116.391667, or 116 23 30.00.
    type(screen, Tag::LongitudeMinutes, QStringLiteral("23.5"));
    EXPECT_EQ(shown(screen, Tag::LongitudeDecimal), QStringLiteral("116.391667"));
    EXPECT_EQ(shown(screen, Tag::LongitudeSecondDegrees), QStringLiteral("116"));
    EXPECT_EQ(shown(screen, Tag::LongitudeSecondMinutes), QStringLiteral("23"));
    EXPECT_EQ(shown(screen, Tag::LongitudeSeconds), QStringLiteral("30.00"));
    // The decimal field shows 116.391667, but the quotient has endless sixes. The comparison is
    // strict enough to fail if the value were read back from the shown text.
    EXPECT_DOUBLE_EQ(screen->longitude(), 116 + 23.5 / 60) << "kept as a double, not the rounded text";
    renderToPng(*m_window, QStringLiteral("Toolbox/CoordinatesTransformViewController-conversion"));

    // A seventh decimal is refused with its message and the field keeps its text.
    CoordinateEntryField *decimal = screen->fieldWithTag(Tag::LatitudeDecimal);
    decimal->setText(QStringLiteral("30.123456"));
    // The text is nine characters long, so 9 puts the cursor at its end and the 7 would become the
    // seventh decimal.
    decimal->setCursorPosition(9);
    EXPECT_FALSE(decimal->typeText(QStringLiteral("7")));
    EXPECT_EQ(decimal->text(), QStringLiteral("30.123456"));
    EXPECT_EQ(lastShownMessage(screen->view()), QStringLiteral("'度' 最多精确到小数点后6位"));

    // 60 typed into a minute field empties it.
    CoordinateEntryField *minutes = screen->fieldWithTag(Tag::LongitudeSecondMinutes);
    minutes->setText(QStringLiteral("6"));
    minutes->setCursorPosition(1);
    // The 0 turns 6 into 60. The refusal clears the 6 as well, so the field ends up empty and not
    // back at its earlier text.
    QTest::keyClick(minutes, Qt::Key_0);
    EXPECT_EQ(minutes->text(), QString());
    EXPECT_EQ(lastShownMessage(screen->view()), QStringLiteral("'分' 请输入为 60 以内"));
}

TEST_F(CoordinateEntryScreenTest, PickingOpensOnTheCoordinateAndHandsBackItsSign)
{
    CoordinateReceiver receiver;
    CoordinatesTransformViewController *screen = open(true, -33.8, 151.2);
    screen->setDelegate(&receiver);
    QList<platform::LocationCoordinate2D> viaBlock;
    // The block is set beside the delegate, and both must be told of the same pick. It fills a
    // local list by reference, so that list has to outlive the pick.
    screen->setDidSelectCoordinateBlock([&](CoordinatesTransformViewController *, const platform::LocationCoordinate2D &c) {
        viaBlock.append(c);
    });
    EXPECT_EQ(screen->title(), QStringLiteral("输入经纬度"));
    EXPECT_FALSE(screen->isNorth()) << "a negative latitude selects south";
    EXPECT_TRUE(screen->directionButtonWithTag(CoordinatesTransformViewController::SouthTag)->isChecked());
    EXPECT_EQ(shown(screen, Tag::LatitudeDecimal), QStringLiteral("33.800000"));
    // 0.8 of a degree is 48 minutes.
    EXPECT_EQ(shown(screen, Tag::LatitudeSecondMinutes), QStringLiteral("48"));
    renderToPng(*m_window, QStringLiteral("Toolbox/CoordinatesTransformViewController-picking"));

    // Only the hemisphere changes here, no digits: the longitude opened as 151.2 east must come
    // back as -151.2.
    screen->directionButtonWithTag(CoordinatesTransformViewController::WestTag)->click();
    EXPECT_EQ(lastShownMessage(screen->view()), QStringLiteral("已切换为西经\n经度值为负数"));
    QPointer<CoordinatesTransformViewController> alive(screen);
    screen->navigationItem()->rightBarButtonItem()->trigger();
    QApplication::processEvents();
    // Stops the test before first() is called on an empty list.
    ASSERT_EQ(receiver.received.size(), 1);
    EXPECT_DOUBLE_EQ(receiver.received.first().latitude, -33.8);
    EXPECT_DOUBLE_EQ(receiver.received.first().longitude, -151.2) << "west comes back negative";
    ASSERT_EQ(viaBlock.size(), 1);
    EXPECT_EQ(m_navigation->topViewController(), m_root) << "picking closes the screen";
}

TEST_F(CoordinateEntryScreenTest, PickingAcceptsSmallValuesButRefusesTheEmptyOrigin)
{
    CoordinateReceiver receiver;
    CoordinatesTransformViewController *screen = open(true, 0, 0);
    screen->setDelegate(&receiver);
    // Both axes are still 0, which counts as nothing entered. The pick is refused with a message
    // and the form stays open for another try.
    screen->saveTheCoordintedata();
    EXPECT_TRUE(receiver.received.isEmpty());
    EXPECT_EQ(lastShownMessage(screen->view()), QStringLiteral("请输入正确的经纬度"));
    EXPECT_EQ(m_navigation->topViewController(), screen);

    // One axis away from zero is enough. The longitude stays 0 and is still accepted, so the
    // refusal has to look at both axes together, and not at whole degrees either, since 0.5 would
    // read as 0.
    type(screen, Tag::LatitudeDecimal, QStringLiteral("0.5"));
    screen->saveTheCoordintedata();
    ASSERT_EQ(receiver.received.size(), 1) << "a latitude below 1 is a real place";
    EXPECT_DOUBLE_EQ(receiver.received.first().latitude, 0.5);
    EXPECT_DOUBLE_EQ(receiver.received.first().longitude, 0);
}

TEST_F(CoordinateEntryScreenTest, ConversionSavesANewInterestPointAndComesBack)
{
    CoordinatesTransformViewController *screen = open(false);
    // The two axes are entered in different notations, which shows that each converts on its own.
    // The latitude is 39 + 54 / 60 + 27 / 3600 = 39.9075.
    type(screen, Tag::LatitudeSecondDegrees, QStringLiteral("39"));
    type(screen, Tag::LatitudeSecondMinutes, QStringLiteral("54"));
    type(screen, Tag::LatitudeSeconds, QStringLiteral("27"));
    type(screen, Tag::LongitudeDecimal, QStringLiteral("116.391667"));
    // South is chosen after the digits were typed, so the sign must apply to a value already
    // entered and give -39.9075 in the new point.
    screen->changeDirectionModelClick(CoordinatesTransformViewController::SouthTag);
    // Outside picking mode the same bar button opens the point editor on top of the form instead
    // of handing a coordinate back.
    screen->navigationItem()->rightBarButtonItem()->trigger();
    QApplication::processEvents();
    // The cast gives null when another screen is on top, so the check after it tests which screen
    // opened and protects the lines that use it.
    auto *editor = qobject_cast<PoiEditorViewController *>(m_navigation->topViewController());
    ASSERT_NE(editor, nullptr);
    ASSERT_TRUE(editor->pointData());
    EXPECT_NEAR(editor->pointData()->latitude(), -39.9075, 1e-9);
    EXPECT_NEAR(editor->pointData()->longitude(), 116.391667, 1e-9);
    // Exact equality works because the fixture has stopped the clock.
    EXPECT_EQ(editor->pointData()->recordTime(), platform::Clock::now());

    editor->pointData()->setName(QStringLiteral("南纬点"));
    editor->saveData();
    QApplication::processEvents();
    // Saving closes the editor and uncovers the same form. Picking differs: there the form itself
    // is popped.
    EXPECT_EQ(m_navigation->topViewController(), screen) << "the form stays after the point was saved";
}
