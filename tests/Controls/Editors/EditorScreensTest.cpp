/*
 * Tests the one-line and the multi-line settings editors from opening to closing: limits while
 * typing, the checks made on saving, delegate answers and the ways out. The fixture pushes an
 * editor over a root controller, input is simulated through the typing helpers, and the outcome is
 * read from the delegate records, the messages shown over the view and the top of the navigation
 * stack. Messages and closed screens go away through deferred deletion, so the tests turn the
 * event loop and flush those deletions before they look again.
 */
#include "Controls/Style/ControlsTest.h"
#include "Controls/Editors/Typing.h"

#include "Controls/Editors/EditableLineEdit.h"
#include "Controls/Editors/ExtensionTextView.h"
#include "Controls/Editors/SettingTextViewController.h"
#include "Controls/Editors/SettingTitleViewController.h"
#include "Controls/Forms/TextFieldCell.h"
#include "Controls/Forms/TextViewCell.h"
#include "Controls/Overlays/ProgressHUD.h"
#include "Controls/Screens/GlobalConfig.h"
#include "Controls/Screens/KorvaViewController.h"
#include "Platform/Foundation/Localization.h"
#include "Platform/UI/NavigationController.h"
#include "support/TestUtilities.h"

#include <QLabel>

using platform::NavigationController;

namespace {

// Plays the owner of the one-line editor. It refuses the texts listed in rejected, offers
// rejection as the message to show, and records each save, with saved and paths growing in step so
// that equal positions belong to the same save.
struct TitleDelegate : SettingTitleViewControllerDelegate
{
    bool isValidText(SettingTitleViewController *, const QString &text) override { return !rejected.contains(text); }
    // The message for a refused text. Left empty, it does not hold the save back, as the test of
    // rejected texts shows.
    QString settingTitleViewController(SettingTitleViewController *) override { return rejection; }
    void didSaveWithText(SettingTitleViewController *, const QString &text,
                         const std::optional<platform::IndexPath> &indexPath) override
    {
        saved.append(text);
        // Kept as an optional so that a save without an index path can be told from one for row 0
        // of section 0.
        paths.append(indexPath);
    }
    QStringList rejected;
    QString rejection;
    QStringList saved;
    QList<std::optional<platform::IndexPath>> paths;
};

// Plays the owner of the multi-line editor: it records saved texts, drops the index path, and
// decides whether the back button may close the screen.
struct TextDelegate : SettingTextViewControllerDelegate
{
    void didSaveWithText(SettingTextViewController *, const QString &text,
                         const std::optional<platform::IndexPath> &) override
    {
        saved.append(text);
    }
    bool canDismissDidTapBackButtonWithSettingTextViewController(SettingTextViewController *) override
    {
        // Read anew at each press, so a test can refuse the first press and allow the next on the
        // same screen.
        return mayLeave;
    }
    QStringList saved;
    bool mayLeave = true;
};

class EditorScreensTest : public ControlsTest
{
protected:
    void SetUp() override
    {
        ControlsTest::SetUp();
        GlobalConfig::installGlobalHooks();
        ASSERT_TRUE(typing::activate(window.get()));
        root = new KorvaViewController;
        root->setTitle(QStringLiteral("设置"));
        navigation = new NavigationController(root);
        window->setRootViewController(navigation);
        QApplication::processEvents();
    }

    // The messages shown over a view right now.
    static QStringList messagesOn(QWidget *view)
    {
        // Deletions that are already scheduled are carried out first; otherwise a message on its
        // way out could still be found among the children.
        QSendPostedEvents();
        QStringList texts;
        // The search goes through nested children too. A hidden one, or one whose custom view is
        // not a label, adds nothing to the list.
        for (ProgressHUD *hud : view->findChildren<ProgressHUD *>())
            if (hud->isShown())
                if (auto *label = qobject_cast<QLabel *>(hud->customView()))
                    texts.append(label->text());
        return texts;
    }
    // processEvents() alone does not reliably deliver deferred deletions outside a running event
    // loop, so they are sent explicitly. The null receiver means for all objects.
    static void QSendPostedEvents() { QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete); }

    // Pushes without animation and then turns the event loop, so layout and focus have settled
    // before the caller checks them.
    void push(platform::ViewController *screen)
    {
        navigation->pushViewController(screen, false);
        QApplication::processEvents();
    }

    KorvaViewController *root = nullptr;
    NavigationController *navigation = nullptr;
};

QString filled(const char *key, qint64 number)
{
    // The lookup comes before the replacement because the key itself contains %ld; with the number
    // filled in first, the key would no longer match. With 10, a template "最大长度为%ld" ends in 10.
    return KRLocalizedString(QString::fromUtf8(key)).replace(QStringLiteral("%ld"), QString::number(number));
}

} // namespace

TEST_F(EditorScreensTest, OneLineEditorRefusesTypingAtItsLimitAndSaysSoOnce)
{
    auto *screen = new SettingTitleViewController;
    // Ten characters against a limit of ten: the field starts full, so the very next one typed
    // must be refused.
    screen->setText(QStringLiteral("0123456789"));
    screen->setTextMaxLength(10);
    screen->setPrompt(QStringLiteral("名称最多10个字"));
    push(screen);
    EditableLineEdit *field = screen->textFieldCell()->textField();
    EXPECT_EQ(field->text(), QStringLiteral("0123456789"));
    EXPECT_TRUE(field->hasFocus()) << "the keyboard opens at once";
    ASSERT_NE(screen->promptLabel(), nullptr);
    EXPECT_EQ(screen->tableView()->tableFooterView(), screen->promptLabel());
    EXPECT_EQ(screen->promptLabel()->width(), 375);
    EXPECT_EQ(screen->textFieldCell()->mapTo(window.get(), QPoint(0, 0)).y(), 64 + 20) << "the row shows below the bar";
    EXPECT_EQ(screen->navigationItem()->rightBarButtonItem()->title(), KRLocalizedString(QStringLiteral("save")));

    typing::type(field, QStringLiteral("a"));
    EXPECT_EQ(field->text(), QStringLiteral("0123456789"));
    EXPECT_EQ(messagesOn(screen->view()), QStringList{filled("最大长度为%ld", 10)});
    testing_support::renderToPng(*window, QStringLiteral("Editors/SettingTitleViewController-limit"));
    typing::type(field, QStringLiteral("b"));
    // An input method's commit does not arrive as a key press, so it is tried separately and must
    // be refused as well.
    typing::commit(field, QStringLiteral("中"));
    EXPECT_EQ(field->text(), QStringLiteral("0123456789"));
    EXPECT_EQ(messagesOn(screen->view()).size(), 1) << "no new message while the first is up";

    typing::backspace(field);
    EXPECT_EQ(field->text(), QStringLiteral("012345678")) << "deleting is always accepted";
    // Moves time on far enough for the first message to expire, so that the next refusal may show
    // one again.
    advance(3);
    QSendPostedEvents();
    EXPECT_TRUE(messagesOn(screen->view()).isEmpty());
    // Nine characters are left after the backspace: x makes ten and is taken, y would make eleven
    // and is refused, which brings up exactly one message.
    typing::type(field, QStringLiteral("xy"));
    EXPECT_EQ(field->text(), QStringLiteral("012345678x"));
    EXPECT_EQ(messagesOn(screen->view()).size(), 1) << "once the message has gone, a refusal shows it again";
}

TEST_F(EditorScreensTest, PasteMayGoOverTheLimitButSaveCatchesIt)
{
    TitleDelegate delegate;
    auto *screen = new SettingTitleViewController;
    screen->setDelegate(&delegate);
    screen->setText(QStringLiteral("abcdefgh"));
    screen->setTextMaxLength(10);
    push(screen);
    EditableLineEdit *field = screen->textFieldCell()->textField();
    // Puts the cursor at the end without selecting, so the paste appends instead of replacing: 8 +
    // 5 = 13 characters, three over the limit.
    field->end(false);
    typing::paste(field, QStringLiteral("12345"));
    EXPECT_EQ(field->text(), QStringLiteral("abcdefgh12345"));
    screen->navigationItem()->rightBarButtonItem()->trigger();
    // Saving checks the length on its own and uses another wording than the refusal while typing,
    // so the message also tells which of the two checks fired.
    EXPECT_EQ(messagesOn(screen->view()), QStringList{filled("文本最大长度为%ld", 10)});
    EXPECT_TRUE(delegate.saved.isEmpty());
    EXPECT_EQ(navigation->topViewController(), screen) << "the screen stays";
    // The delegate is a local that dies at the end of this body, before the fixture is torn down,
    // so the screen must not keep pointing to it.
    screen->setDelegate(nullptr);
}

TEST_F(EditorScreensTest, EmptinessRuleDecidesWhetherABlankTextIsSaved)
{
    // Blankness is judged as if the text were trimmed, but the text itself is passed on untouched:
    // with canEmpty false, three spaces are refused while " a " is saved with both its spaces.
    struct Case
    {
        bool canEmpty;
        QString text;
        bool saves;
        const char *why;
    } cases[] = {
        {true, QString(), true, "empty may be saved by default"},
        {true, QStringLiteral("   "), true, "so may spaces"},
        {false, QString(), false, "empty refused"},
        {false, QStringLiteral("   "), false, "spaces alone refused"},
        {false, QStringLiteral(" a "), true, "a text with spaces around it is fine"},
    };
    for (const Case &c : cases) {
        TitleDelegate delegate;
        auto *screen = new SettingTitleViewController;
        screen->setDelegate(&delegate);
        screen->setTextCanEmpty(c.canEmpty);
        screen->setText(c.text);
        screen->setIndexPath(platform::IndexPath{1, 2});
        QString blockText = QStringLiteral("unset");
        // Captures a variable of this loop round by reference, so the block must not be called
        // after the round ends.
        screen->setTextFinishBlock([&blockText](SettingTitleViewController *, const QString &text) { blockText = text; });
        // A screen that closed after saving may be deleted by the event turns below; the QPointer
        // tells whether there is still one to unlink from the delegate.
        QPointer<SettingTitleViewController> alive(screen);
        push(screen);
        screen->save();
        if (c.saves) {
            EXPECT_EQ(delegate.saved, QStringList{c.text}) << c.why;
            EXPECT_EQ(delegate.paths.value(0), std::optional<platform::IndexPath>(platform::IndexPath{1, 2}));
            EXPECT_EQ(blockText, c.text) << c.why;
            EXPECT_EQ(navigation->topViewController(), root) << c.why << ": the screen closes";
        } else {
            EXPECT_EQ(messagesOn(screen->view()), QStringList{KRLocalizedString(QStringLiteral("内容不能为空"))}) << c.why;
            EXPECT_TRUE(delegate.saved.isEmpty()) << c.why;
            EXPECT_EQ(navigation->topViewController(), screen) << c.why;
            // A refused screen is still on the stack. Left there, it would be on top after the
            // next case closes, and that case's check for root would fail.
            navigation->popViewController(false);
        }
        QApplication::processEvents();
        QSendPostedEvents();
        if (alive)
            alive->setDelegate(nullptr);
    }
}

TEST_F(EditorScreensTest, DelegateMayRejectATextAndALockedScreenStaysOpen)
{
    TitleDelegate delegate;
    // Both texts count as invalid throughout. The first is tried while a message is set, the
    // second after the message has been cleared.
    delegate.rejected = {QStringLiteral("重名"), QStringLiteral("无声")};
    delegate.rejection = QStringLiteral("已有同名文件夹");
    auto *screen = new SettingTitleViewController;
    screen->setDelegate(&delegate);
    // With this lock a successful save leaves the screen open, which lets one screen go through
    // several saves here.
    screen->setIsLockAutomaticDismiss(true);
    push(screen);
    EditableLineEdit *field = screen->textFieldCell()->textField();

    typing::type(field, QStringLiteral("重名"));
    screen->save();
    EXPECT_EQ(messagesOn(screen->view()), QStringList{QStringLiteral("已有同名文件夹")});
    EXPECT_TRUE(delegate.saved.isEmpty());
    EXPECT_EQ(field->text(), QStringLiteral("重名")) << "the entry is left to correct";

    field->clear();
    typing::type(field, QStringLiteral("徒步"));
    screen->save();
    EXPECT_EQ(delegate.saved, QStringList{QStringLiteral("徒步")});
    EXPECT_EQ(navigation->topViewController(), screen) << "locked open after a save";

    delegate.rejection.clear();
    // Takes its text from the argument, not from the field, which still holds 徒步. Unlike save()
    // above, it closes the screen in spite of the lock.
    screen->confirmWithText(QStringLiteral("无声"));
    EXPECT_EQ(delegate.saved.last(), QStringLiteral("无声")) << "a rejection without a message does not stop the save";
    QApplication::processEvents();
    EXPECT_EQ(navigation->topViewController(), root) << "confirming closes even a locked screen";
    EXPECT_EQ(navigation->viewControllers().size(), 1) << "and closes it once";
    QSendPostedEvents();
}

TEST_F(EditorScreensTest, CancelShowsOnlyWhenTheEditorWasPresented)
{
    auto *pushed = new SettingTitleViewController;
    push(pushed);
    // Both ways of opening give the screen a left button, so only its title tells a pushed editor
    // from a presented one.
    platform::BarButtonItem *left = pushed->navigationItem()->leftBarButtonItem();
    ASSERT_NE(left, nullptr);
    EXPECT_NE(left->title(), KRLocalizedString(QStringLiteral("cancel"))) << "pushed: the ordinary back button";
    navigation->popViewController(false);
    QApplication::processEvents();

    auto *presented = new SettingTitleViewController;
    // Presented inside a stack of its own, the editor is that stack's first screen and has nothing
    // to go back to, hence cancel.
    auto *stack = new NavigationController(presented);
    root->presentViewController(stack, false);
    QApplication::processEvents();
    left = presented->navigationItem()->leftBarButtonItem();
    ASSERT_NE(left, nullptr);
    EXPECT_EQ(left->title(), KRLocalizedString(QStringLiteral("cancel")));
    QPointer<NavigationController> watched(stack);
    left->trigger();
    QApplication::processEvents();
    EXPECT_EQ(root->presentedViewController(), nullptr) << "cancel closes the presented editor";
}

TEST_F(EditorScreensTest, MultiLineEditorCountsRefusesBlankAndHandsBackTheTextAsTyped)
{
    TextDelegate delegate;
    auto *screen = new SettingTextViewController;
    screen->setDelegate(&delegate);
    screen->setMaxCount(20);
    screen->setPlaceholder(QStringLiteral("写下这次活动的费用说明"));
    QString blockText;
    screen->setTextFinishBlock([&blockText](SettingTextViewController *, const QString &text) { blockText = text; });
    push(screen);
    TextViewCell *cell = screen->textViewCell();
    ASSERT_NE(cell, nullptr);
    EXPECT_EQ(screen->tableView()->rectForRowAtIndexPath({0, 0}).height(), 120);
    EXPECT_TRUE(cell->textView()->placeholderLabel()->isVisible());
    // The counter shows what is left, not what is used, so an empty text with a limit of 20 reads
    // 20.
    EXPECT_EQ(cell->numberLabel()->text(), QStringLiteral("20"));
    EXPECT_TRUE(cell->textView()->hasFocus());
    testing_support::renderToPng(*window, QStringLiteral("Editors/SettingTextViewController-empty"));

    typing::type(cell->textView(), QStringLiteral("  "));
    // Two spaces and a line break: the blank check has to cover line breaks as well as spaces.
    typing::key(cell->textView(), Qt::Key_Return, QStringLiteral("\r"));
    screen->save();
    EXPECT_EQ(messagesOn(screen->view()), QStringList{KRLocalizedString(QStringLiteral("内容不能为空或空格"))});
    EXPECT_TRUE(delegate.saved.isEmpty());

    // The refused blanks are still in the view, so this text follows them. With the return as one
    // line break, 3 + 10 = 13 characters are in and the counter reads 7.
    typing::type(cell->textView(), QStringLiteral("AA制，每人50元 "));
    EXPECT_EQ(cell->numberLabel()->text(), QString::number(20 - cell->textView()->toPlainText().size()));
    testing_support::renderToPng(*window, QStringLiteral("Editors/SettingTextViewController-typed"));
    // Taken before saving, since the save closes the screen and the cell may go with it.
    const QString typed = cell->textView()->toPlainText();
    screen->navigationItem()->rightBarButtonItem()->trigger();
    EXPECT_EQ(delegate.saved, QStringList{typed}) << "not trimmed";
    EXPECT_EQ(blockText, typed);
    QApplication::processEvents();
    EXPECT_EQ(navigation->topViewController(), root);
}

TEST_F(EditorScreensTest, MultiLineEditorWithoutLimitAndItsBackButton)
{
    TextDelegate delegate;
    delegate.mayLeave = false;
    auto *screen = new SettingTextViewController;
    screen->setDelegate(&delegate);
    screen->setText(QString(400, QLatin1Char('z')));
    // Keeps the screen open after a save, so the same one can go on to the length check and the
    // back button.
    screen->setIsPopWhenDidSaveText(false);
    push(screen);
    TextViewCell *cell = screen->textViewCell();
    EXPECT_FALSE(cell->numberLabel()->isVisible()) << "no limit: no counter";
    EXPECT_TRUE(screen->isCanSaveWithText(cell->textView()->toPlainText(), false)) << "and no length check";
    screen->save();
    EXPECT_EQ(delegate.saved.size(), 1);
    EXPECT_EQ(navigation->topViewController(), screen) << "told to stay after a save";

    // The second argument governs the message: refused with false, this leaves none behind, so the
    // list read below holds just the length message from the call with true.
    EXPECT_FALSE(screen->isCanSaveWithText(QStringLiteral(" \n\t"), false));
    // A limit set while the screen is already open applies from the next check: six characters
    // against five.
    screen->setMaxCount(5);
    EXPECT_FALSE(screen->isCanSaveWithText(QStringLiteral("abcdef"), true));
    EXPECT_EQ(messagesOn(screen->view()), QStringList{filled("最多%ld字", 5)});

    platform::BarButtonItem *back = screen->navigationItem()->leftBarButtonItem();
    ASSERT_NE(back, nullptr);
    back->trigger();
    EXPECT_EQ(navigation->topViewController(), screen) << "the delegate keeps the screen";
    delegate.mayLeave = true;
    back->trigger();
    QApplication::processEvents();
    EXPECT_EQ(navigation->topViewController(), root);
}
