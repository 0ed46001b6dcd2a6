/*
 * Drives a one-field text editing screen inside a real navigation stack and checks what it hands
 * back. The fixture puts a root controller and its navigation controller in the test window,
 * open() pushes the editor over that root, and the callback passed along collects the saved texts
 * in a list the tests read. The tests then compare which controller is on top, whether the field
 * and the keyboard are active, and what the list holds. The window has to be active before the
 * editor opens, or the focus checks could not hold.
 */
#include "Controls/Editors/KOEditTextViewController.h"

#include "Controls/Style/ControlsTest.h"
#include "Platform/UI/UiTestSupport.h"
#include "Controls/Editors/Typing.h"
#include "Controls/Editors/KRTextField.h"
#include "Controls/Screens/GlobalConfig.h"
#include "Platform/UI/BarItems.h"
#include "Platform/UI/Keyboard.h"
#include "Platform/UI/NavigationController.h"
#include "support/TestUtilities.h"

using platform::NavigationController;

class EditTextScreenTest : public ControlsTest
{
protected:
    void SetUp() override
    {
        ControlsTest::SetUp();
        GlobalConfig::installGlobalHooks();
        platform::Keyboard::instance();
        // Being fatal, a failure here ends SetUp and GoogleTest skips the test body, so no test
        // runs with root and navigation still null.
        ASSERT_TRUE(typing::activate(window.get()));
        root = new KorvaViewController;
        root->setTitle(QStringLiteral("轨迹"));
        navigation = new NavigationController(root);
        window->setRootViewController(navigation);
        QApplication::processEvents();
    }
    void TearDown() override
    {
        // The keyboard is one shared instance, so it is dismissed here to keep it from staying up
        // into the next test.
        platform::Keyboard::instance().dismiss();
        ControlsTest::TearDown();
    }
    // Returns null when the screen refuses to open, so callers assert on the result first. They
    // keep it in a QPointer, which turns null if the screen is deleted after it closes.
    KOEditTextViewController *open(const QString &title, const QString &origin, const QString &placeholder)
    {
        KOEditTextViewController *screen = KOEditTextViewController::showEditViewControllerBy(
            root, title, origin, placeholder, [this](KOEditTextViewController *from, const QString &text) {
                // Checked inside the callback because only there can the order be seen: the text
                // is handed over while the editor is still on top, and the pop comes afterwards.
                EXPECT_EQ(navigation->topViewController(), from) << "told before it closes";
                saved.append(text);
            });
        QApplication::processEvents();
        return screen;
    }

    KorvaViewController *root = nullptr;
    NavigationController *navigation = nullptr;
    // One entry per call, so comparing the whole list also catches a text that is reported twice.
    QStringList saved;
};

TEST_F(EditTextScreenTest, OpensWithTheValueAndTheKeyboardUpAndSaves)
{
    QPointer<KOEditTextViewController> screen = open(QStringLiteral("轨迹名称"), QStringLiteral("环湖骑行"),
                                                     QStringLiteral("请输入名称"));
    ASSERT_TRUE(screen);
    EXPECT_EQ(navigation->topViewController(), screen.data());
    EXPECT_TRUE(screen->hidesBottomBarWhenPushed());
    EXPECT_EQ(screen->title(), QStringLiteral("轨迹名称"));
    EXPECT_EQ(screen->textEditView()->text(), QStringLiteral("环湖骑行"));
    EXPECT_EQ(screen->textEditView()->placeholderText(), QStringLiteral("请输入名称"));
    EXPECT_TRUE(screen->textEditView()->hasFocus());
    EXPECT_TRUE(platform::Keyboard::instance().isVisible());
    platform::BarButtonItem *save = screen->navigationItem()->rightBarButtonItem();
    ASSERT_TRUE(save);
    EXPECT_EQ(save->title(), QStringLiteral("保存"));
    EXPECT_EQ(save->style(), platform::BarButtonItem::Style::Bordered);
    testing_support::renderToPng(*window, QStringLiteral("Editors/KOEditTextViewController"));

    // The new characters must land after the old ones, so this also relies on the cursor standing
    // at the end when the screen opens.
    typing::type(screen->textEditView(), QStringLiteral("·周末"));
    save->trigger();
    EXPECT_EQ(saved, QStringList{QStringLiteral("环湖骑行·周末")});
    // Polled instead of checked at once, since the return to the root may take several turns of
    // the event loop.
    ASSERT_TRUE(testing_support::waitUntil([&] { return navigation->topViewController() == root; }));
}

TEST_F(EditTextScreenTest, EmptyTitleAndEmptyTextAreTakenAsTheyCome)
{
    QPointer<KOEditTextViewController> screen = open(QString(), QString(), QString());
    ASSERT_TRUE(screen);
    // Only the title has a fallback; the empty text and placeholder below stay empty.
    EXPECT_EQ(screen->title(), QStringLiteral("编辑"));
    EXPECT_TRUE(screen->textEditView()->text().isEmpty());
    EXPECT_TRUE(screen->textEditView()->placeholderText().isEmpty());
    testing_support::renderToPng(*window, QStringLiteral("Editors/KOEditTextViewController-empty"));
    const QString longText(300, u'长');
    screen->textEditView()->setText(longText);
    screen->textEditView()->clear();
    screen->saveTheTrackInfo();
    // A list holding one empty string differs from an empty list: the callback did run, with
    // nothing in the text.
    EXPECT_EQ(saved, QStringList{QString()}) << "an empty field saves an empty text, unchecked";
}

TEST_F(EditTextScreenTest, NothingOpensWithoutAScreenOrACallback)
{
    EXPECT_EQ(KOEditTextViewController::showEditViewControllerBy(root, QStringLiteral("t"), QString(), QString(), {}),
              nullptr);
    EXPECT_EQ(KOEditTextViewController::showEditViewControllerBy(nullptr, QStringLiteral("t"), QString(), QString(),
                                                                 [](KOEditTextViewController *, const QString &) {}),
              nullptr);
    // This controller was never put in a navigation stack. The refused call leaves it with the
    // test, which deletes it.
    auto *loose = new KorvaViewController;
    EXPECT_EQ(KOEditTextViewController::showEditViewControllerBy(loose, QStringLiteral("t"), QString(), QString(),
                                                                 [](KOEditTextViewController *, const QString &) {}),
              nullptr)
        << "a screen outside a stack has nowhere to push";
    delete loose;
    // Just the root is left, so none of the three refused calls pushed a screen before returning
    // null.
    EXPECT_EQ(navigation->viewControllers().size(), 1);
}

TEST_F(EditTextScreenTest, BackSavesNothingAndATapOutsideClosesTheKeyboard)
{
    QPointer<KOEditTextViewController> screen = open(QStringLiteral("名称"), QStringLiteral("旧名"), QString());
    ASSERT_TRUE(screen);
    ASSERT_TRUE(screen->textEditView()->hasFocus());
    platform::Clock::advance(1);
    ui_testing::tap(window.get(), ui_testing::centreInWindow(screen->textEditView()));
    EXPECT_TRUE(screen->textEditView()->hasFocus()) << "a tap on the field keeps it";
    screen->handleTapGesture(QPoint(100, 400));
    EXPECT_FALSE(screen->textEditView()->hasFocus());
    EXPECT_FALSE(platform::Keyboard::instance().isVisible());

    // An unsaved edit is typed first, so the empty list below means that going back drops a
    // change, not that there was nothing to save.
    typing::type(screen->textEditView(), QStringLiteral("新"));
    navigation->popViewController(false);
    QApplication::processEvents();
    EXPECT_TRUE(saved.isEmpty()) << "going back never saves";
}
