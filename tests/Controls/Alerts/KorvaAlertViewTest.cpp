/*
 * Exercises an alert card laid over a dimming cover inside the test window: how its buttons share
 * the row, how its size follows what it holds, and which taps reach the handler. The fixture
 * supplies a window with a root view, and each test then builds an alert, shows it and measures it
 * or taps it. The alert belongs to the caller. Dismissing takes the card and its cover off the
 * window but leaves the object alive, so it can be shown again and each test deletes it itself.
 */
#include "Controls/Alerts/KorvaAlertView.h"

#include "Controls/Style/ControlsTest.h"
#include "Platform/UI/UiTestSupport.h"
#include "Base/Text/TextSizing.h"
#include "Controls/Extensions/ViewGeometry.h"
#include "Platform/UI/ViewController.h"
#include "Platform/UI/ViewUtilities.h"
#include "support/TestUtilities.h"

#include <QLabel>
#include <QPushButton>

namespace {

// Keeps the order of the buttons, so comparing the result with a list checks position and text
// together.
QStringList titlesOf(const QList<QPushButton *> &buttons)
{
    QStringList titles;
    for (const QPushButton *button : buttons)
        titles.append(button->text());
    return titles;
}

} // namespace

class KorvaAlertViewTest : public ControlsTest
{
protected:
    void SetUp() override
    {
        ControlsTest::SetUp();
        auto *root = new platform::ViewController;
        window->setRootViewController(root);
        platform::setBackgroundColor(root->view(), QColor(70, 130, 180));
        // Pending layout and paint events run here, before a test starts to measure the window.
        QApplication::processEvents();
    }
    // Delivers pending deleteLater calls at once, so a QPointer to a widget released that way
    // reads null afterwards.
    static void flushDeletes() { QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete); }
    // The clock moves on by 1 before each tap, so no two taps fall on the same clock reading.
    void tapAt(const QPointF &point)
    {
        platform::Clock::advance(1);
        ui_testing::tap(window.get(), point);
    }
};

TEST_F(KorvaAlertViewTest, ButtonsShareTheRowAndTheCancelTitleDefaults)
{
    // The cancel title is passed as a null string and still comes out as a button, placed before
    // the three others.
    QPointer<KorvaAlertView> alert = new KorvaAlertView(
        QStringLiteral("提示"), QStringLiteral("选择一个操作"), nullptr, {}, QString(),
        {QStringLiteral("一"), QStringLiteral("二"), QStringLiteral("三")});
    EXPECT_EQ(alert->cancelButtonTitle(), QStringLiteral("取消"));
    EXPECT_EQ(titlesOf(alert->buttons()),
              (QStringList{QStringLiteral("取消"), QStringLiteral("一"), QStringLiteral("二"), QStringLiteral("三")}));
    EXPECT_DOUBLE_EQ(alert->dimAlpha(), 0.2);
    EXPECT_EQ(alert->geometry(), QRect(0, 0, 270, 122)) << "the frame before show sizes it";
    EXPECT_DOUBLE_EQ(ViewDrawing::cornerRadius(alert), 8);

    alert->show();
    EXPECT_DOUBLE_EQ(alert->dimAlpha(), 0.4);
    EXPECT_EQ(alert->parentWidget(), window.get()) << "a child of the window, never its own window";
    ASSERT_TRUE(alert->cover());
    EXPECT_EQ(alert->cover()->geometry(), window->rect());
    EXPECT_EQ(alert->width(), 270);
    // 67.5 points each, on whole pixels.
    for (int i = 0; i < 4; ++i) {
        // 270 / 4 is 67.5, so the left edges round to 0, 68, 135 and 203 and the widths come out
        // as 68, 67, 68 and 67. The edges have to be rounded rather than the widths: four widths
        // of 68 would run past 270.
        EXPECT_EQ(alert->buttons().at(i)->x(), qRound(67.5 * i)) << i;
        EXPECT_NEAR(alert->buttons().at(i)->width(), 67.5, 0.5) << i;
    }
    EXPECT_EQ(alert->buttons().at(3)->geometry().right() + 1, 270);
    EXPECT_EQ(alert->lineLayers().size(), 5) << "one across, one left of each button";
    EXPECT_EQ(alert->geometry().center(), window->rect().center());
    testing_support::renderToPng(*window, QStringLiteral("Alerts/KorvaAlertView-four-buttons"));
    alert->dismisView();
    flushDeletes();
    delete alert.data();
}

TEST_F(KorvaAlertViewTest, HeightFollowsTitleMessageAndContent)
{
    const QFont font = TextSizing::systemFontOfSize(12);
    // The text is measured within 250 points, the narrowest card's 270 less 10 on each side.
    const double line = std::ceil(TextSizing::boundingSize(QStringLiteral("x"), font, {250, 400}).height());
    const QString twoLines = QStringLiteral("第一行\n第二行");
    const double m = std::ceil(TextSizing::boundingSize(twoLines, font, {250, 400}).height());
    // Without this check a font that measured both texts alike would let the message case pass at
    // one-line height.
    ASSERT_GT(m, line);

    struct Case
    {
        const char *name;
        QString title;
        QString message;
        QSize content;
        QSize card;
        int buttonTop;
    };
    // Each card is as tall as its button top plus a 44-point button row. Parts are stacked with
    // gaps of 10: title and content gives 10 + 40 + 10 + 60 + 10 = 130, and 174 in all. The width
    // is the larger of 270 and the content's width plus 20, so 300 gives 320 while 200 stays at
    // 270.
    const QList<Case> cases = {
        {"title and message", QStringLiteral("提示"), twoLines, {}, QSize(270, int(10 + 40 + 10 + m + 10 + 44)),
         int(50 + 10 + m + 10)},
        {"nothing but buttons", QString(), QString(), {}, QSize(270, 64), 20},
        {"wide content", QString(), QString(), QSize(300, 100), QSize(320, 120 + 54), 130},
        {"title and content", QStringLiteral("提示"), QString(), QSize(200, 60), QSize(270, 80 + 40 + 54), 130},
    };
    for (const Case &c : cases) {
        QWidget *content = nullptr;
        if (!c.content.isEmpty()) {
            content = new QWidget;
            content->resize(c.content);
        }
        QPointer<KorvaAlertView> alert =
            new KorvaAlertView(c.title, c.message, content, {}, QStringLiteral("取消"), {QStringLiteral("确定")});
        alert->show();
        EXPECT_EQ(alert->size(), c.card) << c.name;
        EXPECT_EQ(alert->buttons().at(0)->y(), c.buttonTop) << c.name;
        // A label exists only for a string that is not null, which is why the cases leave parts
        // out with QString().
        EXPECT_EQ(alert->titleLabel() != nullptr, !c.title.isNull()) << c.name;
        EXPECT_EQ(alert->messageLabel() != nullptr, !c.message.isNull()) << c.name;
        if (content) {
            EXPECT_DOUBLE_EQ(QRectF(content->geometry()).center().x(), alert->width() / 2.0) << c.name;
        }
        if (QByteArray(c.name) == "wide content")
            testing_support::renderToPng(*window, QStringLiteral("Alerts/KorvaAlertView-content"));
        if (QByteArray(c.name) == "title and message")
            testing_support::renderToPng(*window, QStringLiteral("Alerts/KorvaAlertView-message"));
        alert->dismisView();
        flushDeletes();
        delete alert.data();
    }
}

TEST_F(KorvaAlertViewTest, ButtonTapsReportTheirIndexAndOutsideTapsNothing)
{
    // What the user sees on the window besides its root screen.
    auto shownOverRoot = [this] {
        int shown = 0;
        for (QWidget *child : window->findChildren<QWidget *>(Qt::FindDirectChildrenOnly))
            if (child->isVisible() && child != window->rootViewController()->view())
                ++shown;
        return shown;
    };
    QList<int> taps;
    QPointer<KorvaAlertView> alert = new KorvaAlertView(
        QStringLiteral("删除轨迹"), QStringLiteral("确定要删除此轨迹吗?"), nullptr,
        [&taps](int index) { taps.append(index); }, QStringLiteral("取消"),
        {QStringLiteral("删除"), QStringLiteral("仅本地")});
    alert->show();
    EXPECT_EQ(shownOverRoot(), 2) << "cover and card";
    // Cancel is index 0, so index 2 is the second of the other titles.
    tapAt(ui_testing::centreInWindow(alert->buttons().at(2)));
    EXPECT_EQ(taps, QList<int>{2});
    flushDeletes();
    ASSERT_TRUE(alert) << "the caller still holds it";
    EXPECT_FALSE(alert->isVisible());
    EXPECT_FALSE(alert->cover());
    EXPECT_EQ(shownOverRoot(), 0) << "cover and card both gone, the root view stays";

    // Shown again: a new cover, the card centred on it, and its buttons answer as before.
    alert->show();
    ASSERT_TRUE(alert->cover());
    EXPECT_TRUE(alert->isVisible());
    EXPECT_EQ(shownOverRoot(), 2);
    EXPECT_EQ(alert->geometry().center(), window->rect().center());
    // Watches the cover through a QPointer, since the second show in a row has to destroy it and
    // the flush makes that visible.
    QPointer<QWidget> firstCover = alert->cover();
    alert->show();
    flushDeletes();
    EXPECT_TRUE(firstCover.isNull()) << "a show replaces its cover instead of stacking a second";
    EXPECT_EQ(shownOverRoot(), 2);
    tapAt(QPointF(20, 20));
    EXPECT_EQ(taps, QList<int>{2}) << "a tap on the cover calls nothing";
    EXPECT_EQ(shownOverRoot(), 0);
    alert->show();
    tapAt(ui_testing::centreInWindow(alert->buttons().at(0)));
    EXPECT_EQ(taps, (QList<int>{2, 0})) << "the third show's cancel";
    delete alert.data();
}
