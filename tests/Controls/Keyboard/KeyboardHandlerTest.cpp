/*
 * Checks that KeyboardHandler shifts a scroll view's insets and offset by a fixed height on a
 * keyboard show note, puts the recorded values back on the hide note, and keeps a placeholder
 * label in step with a text view. The notes reach the handler through the default
 * NotificationCenter, either posted by hand or sent by the platform keyboard when the fixture's
 * field takes focus.
 */
#include "Controls/Keyboard/KeyboardHandler.h"

#include "Controls/Style/ControlsTest.h"
#include "Controls/Editors/Typing.h"
#include "Platform/Foundation/NotificationCenter.h"
#include "Platform/UI/Keyboard.h"
#include "Platform/UI/ScrollView.h"
#include "Platform/UI/ViewController.h"
#include "Platform/UI/ViewUtilities.h"
#include "support/TestUtilities.h"

#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>

using platform::NotificationCenter;

namespace {

void postKeyboard(bool show)
{
    // The raised frame ends at 451 + 216 = 667, where the lowered one starts. The expected lifts
    // come from scrollHeight, not from these 216 points.
    const QRectF up(0, 451, 375, 216), down(0, 667, 375, 216);
    if (show)
        NotificationCenter::defaultCenter().post(platform::KeyboardWillShowNote{{down, up, 0.25, 7}});
    else
        NotificationCenter::defaultCenter().post(platform::KeyboardWillHideNote{{up, down, 0.25, 7}});
}

} // namespace

class KeyboardHandlerTest : public ControlsTest
{
protected:
    void SetUp() override
    {
        ControlsTest::SetUp();
        platform::Keyboard::instance();
        auto *root = new platform::ViewController;
        window->setRootViewController(root);
        QApplication::processEvents();
        scroll = new platform::ScrollView(root->view());
        scroll->setGeometry(window->rect());
        scroll->setContentSize(QSizeF(375, 667));
        scroll->setContentInset(QMarginsF(0, 10, 0, 5));
        platform::setBackgroundColor(scroll, QColor(239, 239, 244));
        field = new QLineEdit;
        field->setPlaceholderText(QStringLiteral("设置密码"));
        scroll->addSubviewInContent(field, QRectF(20, 560, 335, 44));
        scroll->show();
        // Qt gives a widget keyboard focus only in an active window, and the tests rely on
        // setFocus(). A failed assertion here makes GoogleTest skip the test body.
        ASSERT_TRUE(typing::activate(window.get()));
    }
    void TearDown() override
    {
        // The keyboard is one shared instance, so one left up would carry over into the next test.
        platform::Keyboard::instance().dismiss();
        ControlsTest::TearDown();
    }

    platform::ScrollView *scroll = nullptr;
    QLineEdit *field = nullptr;
};

TEST_F(KeyboardHandlerTest, LiftsByTheFixedAmountAndRestoresTheRecordedInsets)
{
    struct Case
    {
        double scrollHeight;
        int shows;
    };
    for (const Case c : {Case{40, 1}, Case{40, 2}, Case{0, 1}}) {
        scroll->setContentInset(QMarginsF(0, 10, 0, 5));
        scroll->setContentOffset(QPointF(0, -10));
        // Built after the insets and offset are reset, because it records them as the state to
        // restore. It hears the notes without a call to addKeyboardObserver().
        KeyboardHandler handler(scroll);
        handler.setScrollHeight(c.scrollHeight);
        EXPECT_EQ(handler.originalContentInset(), QMarginsF(0, 10, 0, 5));
        EXPECT_EQ(handler.originalContentOffset(), QPointF(0, -10));
        for (int i = 0; i < c.shows; ++i)
            postKeyboard(true);
        // With scrollHeight 40 the top goes from 10 to -30 and the offset from -10 to 30. A second
        // show must leave them there, not move them on to -70 and 70.
        const QMarginsF lifted(0, 10 - c.scrollHeight, 0, 5);
        EXPECT_EQ(scroll->contentInset(), lifted) << c.scrollHeight << " x" << c.shows << ": never lifted twice";
        EXPECT_EQ(scroll->scrollIndicatorInsets(), lifted);
        EXPECT_DOUBLE_EQ(scroll->contentOffset().y(), -10 + c.scrollHeight) << "the content moves up with the insets";
        postKeyboard(false);
        EXPECT_EQ(scroll->contentInset(), QMarginsF(0, 10, 0, 5));
        EXPECT_EQ(scroll->scrollIndicatorInsets(), QMarginsF(0, 10, 0, 5));
        EXPECT_DOUBLE_EQ(scroll->contentOffset().y(), -10);
    }
}

TEST_F(KeyboardHandlerTest, FollowsThePlatformKeyboardAndStopsWhenGone)
{
    auto handler = std::make_unique<KeyboardHandler>(scroll);
    handler->setScrollHeight(30);
    handler->addKeyboardObserver();
    handler->addKeyboardObserver();
    int shows = 0;
    // Counts notes apart from lifts. One note and a top of -20 together show that registering
    // twice did not lift twice, which would give -50.
    NotificationCenter::defaultCenter().observe<platform::KeyboardWillShowNote>(
        handler.get(), [&shows](const platform::KeyboardWillShowNote &) { ++shows; });

    field->setFocus();
    ASSERT_TRUE(platform::Keyboard::instance().isVisible());
    EXPECT_EQ(shows, 1);
    EXPECT_DOUBLE_EQ(scroll->contentInset().top(), 10 - 30) << "registered once: one lift";
    EXPECT_DOUBLE_EQ(scroll->contentOffset().y(), 20);
    testing_support::renderToPng(*window, QStringLiteral("Keyboard/KeyboardHandler-lifted"));
    platform::Keyboard::instance().dismiss();
    EXPECT_DOUBLE_EQ(scroll->contentInset().top(), 10);

    handler->unInstall();
    field->setFocus();
    EXPECT_DOUBLE_EQ(scroll->contentInset().top(), 10) << "uninstalled: no longer listening";
    platform::Keyboard::instance().dismiss();

    // Registered again first, so that the destructor has a live registration to end.
    handler->addKeyboardObserver();
    handler.reset();
    field->setFocus();
    EXPECT_DOUBLE_EQ(scroll->contentInset().top(), 10) << "released: no longer listening";
    platform::Keyboard::instance().dismiss();

    // A scroll view that went away first is left alone.
    handler = std::make_unique<KeyboardHandler>(scroll);
    handler->setScrollHeight(30);
    // The handler outlives the view here and both notes are still posted; the check is that
    // neither makes it touch the deleted object.
    delete scroll;
    scroll = nullptr;
    postKeyboard(true);
    postKeyboard(false);
}

TEST_F(KeyboardHandlerTest, KeepsThePlaceholderInStepWithTheText)
{
    auto *text = new QPlainTextEdit;
    scroll->addSubviewInContent(text, QRectF(20, 100, 335, 120));
    auto *placeholder = new QLabel(text->viewport());
    placeholder->setGeometry(5, 5, 300, 20);
    placeholder->setText(QStringLiteral("写点什么吧"));
    KeyboardHandler handler(scroll);
    handler.setTextView(text);
    handler.setPlaceholder(placeholder);
    // The label's own text is emptied while there is input, so the handler needs the wording from
    // here to put it back.
    handler.setPlaceHolderText(QStringLiteral("写点什么吧"));
    EXPECT_TRUE(handler.textViewShouldBeginEditing(text));
    // Comes after setTextView() because it is expected to give that view the focus.
    handler.install();
    EXPECT_TRUE(text->hasFocus());
    typing::type(text, QStringLiteral("今天走了十公里"));
    EXPECT_TRUE(placeholder->text().isEmpty());
    testing_support::renderToPng(*window, QStringLiteral("Keyboard/KeyboardHandler-text"));
    text->clear();
    EXPECT_EQ(placeholder->text(), QStringLiteral("写点什么吧"));
    field->setFocus();
    EXPECT_EQ(placeholder->text(), QStringLiteral("写点什么吧")) << "checked again when editing ends";
}
