/*
 * Exercises the overlays put on a view while it loads or has something to say, and above all which
 * touches they hold back and when they leave. Input is sent through the window, so the widget on
 * top at that point decides who receives it, as with a real finger. Hide times and repeat limits
 * run on the platform clock, which the tests move by hand, so the sums of the advances matter. A
 * hidden overlay can remain a child until its deferred deletion is delivered; for that reason the
 * helpers count shown overlays only, and checks for destruction first flush the deletions.
 */
#include "Controls/Overlays/LoadingViewHUD.h"
#include "Controls/Overlays/ProgressHUD.h"
#include "Controls/Overlays/TaskProgressView.h"
#include "Controls/Overlays/ViewProgress.h"

#include "Controls/Style/ControlsTest.h"
#include "Platform/Foundation/Dispatch.h"
#include "Platform/Foundation/NotificationCenter.h"
#include "Platform/UI/ActivityIndicatorView.h"
#include "Platform/UI/GestureRecognizer.h"
#include "Platform/UI/Keyboard.h"
#include "Platform/UI/TableView.h"
#include "Platform/UI/TableViewCell.h"
#include "Platform/UI/UiTestSupport.h"
#include "support/TestUtilities.h"

#include <QLabel>
#include <QWheelEvent>
#include <thread>

namespace {

// The texts of the overlays showing directly on view, oldest first.
QStringList shownMessages(const QWidget *view)
{
    QStringList texts;
    // New children are appended and raise() moves a widget to the end, so this order is also the
    // stacking order, with the topmost last.
    for (QObject *child : view->children()) {
        auto *hud = qobject_cast<ProgressHUD *>(child);
        // An overlay that has hidden may still be among the children until its deletion is
        // delivered, and it must not count as a message.
        if (!hud || !hud->isShown())
            continue;
        const auto *label = qobject_cast<const QLabel *>(hud->customView());
        // A text label used as custom view is the message itself. With any other custom view, or a
        // label without text, the overlay's own label text is taken.
        texts.append(label && !label->text().isEmpty() ? label->text() : hud->labelText());
    }
    return texts;
}

QList<ProgressHUD *> shownOverlays(const QWidget *view)
{
    // Uses the same filter as shownMessages() but returns the overlays, so that last() gives the
    // topmost one, such as a message just shown.
    QList<ProgressHUD *> shown;
    for (QObject *child : view->children())
        if (auto *hud = qobject_cast<ProgressHUD *>(child); hud && hud->isShown())
            shown.append(hud);
    return shown;
}

class Rows : public platform::TableViewDataSource
{
public:
    // Open to change by a test, which must raise it before telling the table about inserted rows.
    int rows = 3;
    int numberOfRowsInSection(platform::TableView *, int) override { return rows; }
    platform::TableViewCell *cellForRowAtIndexPath(platform::TableView *, const platform::IndexPath &ip) override
    {
        auto *cell = new platform::TableViewCell;
        cell->textLabel()->setText(QStringLiteral("row %1").arg(ip.row));
        return cell;
    }
};

// Forty rows under a pinned section header; it counts the rows the user picks.
class PickedRows : public platform::TableViewDataSource, public platform::TableViewDelegate
{
public:
    // Holds row numbers in the order of the taps and stays empty as long as an overlay swallows
    // them.
    QList<int> picked;
    int numberOfRowsInSection(platform::TableView *, int) override { return 40; }
    platform::TableViewCell *cellForRowAtIndexPath(platform::TableView *table, const platform::IndexPath &ip) override
    {
        // Cells are reused under one identifier, so the text is set on every call; a reused cell
        // still carries that of its earlier row.
        platform::TableViewCell *cell = table->dequeueReusableCellWithIdentifier(QStringLiteral("row"));
        if (!cell)
            cell = new platform::TableViewCell(platform::TableViewCell::Style::Default, QStringLiteral("row"));
        cell->textLabel()->setText(QStringLiteral("轨迹 %1").arg(ip.row));
        return cell;
    }
    double heightForHeaderInSection(platform::TableView *, int) override { return 30; }
    QWidget *viewForHeaderInSection(platform::TableView *, int) override
    {
        auto *header = new QLabel(QStringLiteral("本地轨迹"));
        // A QLabel paints no background by default, and rows scrolling beneath the pinned header
        // would show through it.
        header->setAutoFillBackground(true);
        return header;
    }
    void didSelectRowAtIndexPath(platform::TableView *, const platform::IndexPath &ip) override { picked.append(ip.row); }
};

// Sends one wheel step to the middle of target, with dy as both pixel and angle delta; a negative
// dy scrolls towards later rows. Qt hands a wheel event that a widget ignores on to its parent, so
// an overlay that did not accept it would let the list scroll.
void wheel(QWidget *target, int dy)
{
    const QPointF at(target->width() / 2.0, target->height() / 2.0);
    QWheelEvent event(at, target->mapToGlobal(at), QPoint(0, dy), QPoint(0, dy), Qt::NoButton, Qt::NoModifier,
                      Qt::NoScrollPhase, false);
    QApplication::sendEvent(target, &event);
}

} // namespace

class ViewProgressTest : public ControlsTest
{
};

// Whatever overlay covers a list holds it: a drag on it neither scrolls nor pulls the list,
// a tap picks no row, the wheel does nothing, and it stays over the shown rows (above the
// pinned header too) when the list moves from code. Once it goes, the same drag scrolls.
TEST_F(ViewProgressTest, AnOverlayOverAListHoldsTheListUntilItHides)
{
    // One kind of overlay: show puts it on the table and returns it, and hide receives that same
    // widget back. This is why the static casts in the hide functions match the type made in show.
    struct Case
    {
        const char *name;
        std::function<QWidget *(platform::TableView *)> show;
        std::function<void(platform::TableView *, QWidget *)> hide;
    };
    // Outlives the loop and is never finished, so its overlay leaves only through dismiss(). The
    // case captures it by reference.
    LongTaskPtr task = LongTask::create(QStringLiteral("正在备份轨迹..."), TaskCancel::None);
    const QList<Case> cases = {
        {"loading overlay",
         [](platform::TableView *t) -> QWidget * {
             ViewProgress::startLoadingWithText(t, QStringLiteral("正在加载..."));
             return ViewProgress::progressView(t);
         },
         [](platform::TableView *t, QWidget *) { ViewProgress::stopLoading(t); }},
        {"message",
         [](platform::TableView *t) -> QWidget * { return ViewProgress::showMessage(t, QStringLiteral("已是最新"), 5.0); },
         [](platform::TableView *, QWidget *hud) { static_cast<ProgressHUD *>(hud)->hide(false); }},
        {"status message",
         [](platform::TableView *t) -> QWidget * {
             ViewProgress::showMessageWithStatus(t, QStringLiteral("保存失败"), MessageStatus::Error);
             // The overlay is fetched as the topmost shown one. On the main thread it is already
             // there when the call returns.
             return shownOverlays(t).last();
         },
         [](platform::TableView *, QWidget *hud) { static_cast<ProgressHUD *>(hud)->hide(false); }},
        {"loading view",
         [](platform::TableView *t) -> QWidget * { return LoadingViewHUD::showInView(t); },
         [](platform::TableView *t, QWidget *) { LoadingViewHUD::hideInView(t, false); }},
        {"long task",
         [&task](platform::TableView *t) -> QWidget * { return TaskProgressView::showInView(t, task); },
         [](platform::TableView *, QWidget *view) { static_cast<TaskProgressView *>(view)->dismiss(); }},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // Made anew for each case, so picks and scroll position do not carry over from the overlay
        // before.
        PickedRows rows;
        auto *table = new platform::TableView(platform::TableView::Style::Plain, window.get());
        table->setGeometry(window->rect());
        table->setDataSource(&rows);
        table->setTableDelegate(&rows);
        table->show();
        table->reloadData();
        QApplication::processEvents();

        // Guarded, because an overlay may be deleted while the clock moves on further down.
        QPointer<QWidget> overlay = c.show(table);
        ASSERT_TRUE(overlay);
        // The frame is kept as the reference for the checks after the drags and after the scroll
        // from code.
        const QRect placed = overlay->geometry();
        const QPointF centre = ui_testing::centreInWindow(overlay);
        ui_testing::drag(window.get(), centre, centre - QPointF(0, 200));
        EXPECT_EQ(table->contentOffset(), QPointF()) << "a drag up does not scroll";
        ui_testing::drag(window.get(), centre, centre + QPointF(0, 150));
        EXPECT_EQ(table->contentOffset(), QPointF()) << "a drag down does not pull";
        EXPECT_EQ(overlay->geometry(), placed) << "the overlay did not slide";
        // Two notches of an ordinary wheel at 120 each, in the direction in which a list at its
        // top could scroll.
        wheel(overlay, -240);
        EXPECT_EQ(table->contentOffset(), QPointF()) << "nor does the wheel scroll";

        // Scrolling from code is still allowed under the overlay. If the overlay moved with the
        // content, it would end up 300 higher.
        table->setContentOffset(QPointF(0, 300));
        EXPECT_EQ(overlay->geometry(), placed) << "it stays over the shown rows while the list moves";
        // Near the upper edge, where the 30-high header is pinned, so childAt() tells whether the
        // header or the overlay is in front.
        const QPoint top = QPoint(placed.center().x(), placed.top() + 5);
        EXPECT_EQ(table->childAt(top), overlay.data()) << "above the pinned header and the rows";
        if (QByteArray(c.name) == "loading view")
            testing_support::renderToPng(*window, QStringLiteral("Overlays/LoadingViewHUD-over-list"));

        platform::Clock::advance(1);
        ui_testing::tap(window.get(), centre);
        EXPECT_TRUE(rows.picked.isEmpty()) << "a tap reaches no row";

        // Null if the overlay has already been deleted by itself, and then there is nothing left
        // to hide.
        if (overlay)
            c.hide(table, overlay);
        // The overlay must really be gone, not just hidden, before the drag below is aimed at the
        // same spot.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        ui_testing::drag(window.get(), centre, centre - QPointF(0, 200));
        // The list stood at 300 from the call above, so anything greater shows that the drag got
        // through.
        EXPECT_GT(table->contentOffset().y(), 300) << "without the overlay the same drag scrolls";
        // rows dies at the end of this pass while window would keep the table, so the table is
        // detached from it and deleted here.
        table->setDataSource(nullptr);
        table->setTableDelegate(nullptr);
        delete table;
    }
}

// Over a plain view a loading overlay keeps the view's own gestures off; a message that takes
// no touches lets them through.
TEST_F(ViewProgressTest, ALoadingOverlayHoldsAPlainViewsTapsAndAMessageDoesNot)
{
    auto *view = new QWidget(window.get());
    view->setGeometry(window->rect());
    view->show();
    int taps = 0;
    auto *tap = new platform::TapGestureRecognizer(view);
    tap->setAction([&taps](platform::GestureRecognizer &) { ++taps; });
    const QPointF centre = ui_testing::centreInWindow(view);

    ViewProgress::startLoading(view);
    // The tap is given to the window at that point and not to view, so an overlay lying on top can
    // take it.
    ui_testing::tap(window.get(), centre);
    EXPECT_EQ(taps, 0) << "loading";
    ViewProgress::stopLoading(view);
    platform::Clock::advance(1);
    ViewProgress::showMessage(view, QStringLiteral("已复制"));
    ui_testing::tap(window.get(), centre);
    EXPECT_EQ(taps, 1) << "a message over a plain view takes no touches";
}

TEST_F(ViewProgressTest, LoadingOverlayIsOneObjectAndASecondStartOnlyChangesTheText)
{
    QWidget *view = new QWidget(window.get());
    view->setGeometry(window->rect());
    view->show();
    ViewProgress::startLoading(view);
    // Kept to show that the second start returns to this object and does not stack another one on
    // it.
    ProgressHUD *first = ViewProgress::progressView(view);
    ViewProgress::startLoadingWithText(view, QStringLiteral("正在加载..."));
    EXPECT_EQ(ViewProgress::progressView(view), first);
    EXPECT_EQ(first->labelText(), QStringLiteral("正在加载..."));
    EXPECT_EQ(shownOverlays(view).size(), 1);
    EXPECT_TRUE(first->blocksHostTouches());
    EXPECT_FALSE(first->testAttribute(Qt::WA_TransparentForMouseEvents)) << "loading holds the view's touches";
    testing_support::renderToPng(*window, QStringLiteral("controls_loading_overlay"));

    ViewProgress::stopLoading(view);
    EXPECT_FALSE(ViewProgress::isLoading(view));
    EXPECT_TRUE(shownOverlays(view).isEmpty());
    ViewProgress::stopLoading(view); // harmless when not loading
}

// A hide asked before the minimum show time waits for it; showing again starts the time anew
// and drops the waiting hide.
TEST_F(ViewProgressTest, AMinimumShowTimeHoldsAnEarlyHide)
{
    QWidget *view = new QWidget(window.get());
    view->setGeometry(window->rect());
    view->show();
    auto *hud = new ProgressHUD(view);
    hud->setMinShowTime(1.0);
    hud->show(false);
    // Times from the first show: a hide asked at 0.4 s is put off to 1.0 s. The second show at 0.9
    // s moves the earliest end to 1.9 s, so the overlay is still there at 1.1 s, when the first
    // hide would have run. The hide asked then holds at 1.8 s and has taken effect at 2.0 s.
    platform::Clock::advance(0.4);
    hud->hide(false);
    EXPECT_TRUE(hud->isShown()) << "0.4 s shown";
    platform::Clock::advance(0.5);
    EXPECT_TRUE(hud->isShown()) << "0.9 s shown";
    hud->show(false);
    platform::Clock::advance(0.2);
    EXPECT_TRUE(hud->isShown()) << "shown again: the earlier hide is dropped";
    hud->hide(false);
    platform::Clock::advance(0.7);
    EXPECT_TRUE(hud->isShown()) << "0.9 s since it was shown again";
    platform::Clock::advance(0.2);
    EXPECT_FALSE(hud->isShown());

    hud->setMinShowTime(0);
    // The same object is shown again after it has hidden, so hiding does not destroy an overlay
    // made directly like this one.
    hud->show(false);
    hud->hide(false);
    EXPECT_FALSE(hud->isShown()) << "without a minimum it hides at once";
}

TEST_F(ViewProgressTest, MessagesHideThemselvesAndBlockOnlyLists)
{
    QWidget *plain = new QWidget(window.get());
    plain->setGeometry(window->rect());
    plain->show();
    const int before = int(plain->children().size());
    // An empty text gives no overlay, so callers have to be ready for null.
    EXPECT_EQ(ViewProgress::showMessage(plain, QString()), nullptr);
    EXPECT_EQ(int(plain->children().size()), before) << "an empty text adds nothing";

    QPointer<ProgressHUD> note = ViewProgress::showMessage(plain, QStringLiteral("保存成功"));
    ASSERT_TRUE(note);
    EXPECT_TRUE(note->testAttribute(Qt::WA_TransparentForMouseEvents)) << "a plain view keeps taking touches";
    testing_support::renderToPng(*window, QStringLiteral("controls_message"));
    // 1.9 s is just short of the limit and 2.1 s in total just past it.
    advance(1.9);
    EXPECT_TRUE(note && note->isShown());
    advance(0.2);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_FALSE(note) << "removed after 2 seconds";

    platform::TableView table;
    table.resize(320, 400);
    ProgressHUD *overList = ViewProgress::showMessage(&table, QStringLiteral("x"));
    EXPECT_FALSE(overList->testAttribute(Qt::WA_TransparentForMouseEvents)) << "a list is held while it shows";

    // The true makes this message take touches even though it lies over a plain view.
    QPointer<ProgressHUD> tappable = ViewProgress::showMessage(plain, QStringLiteral("tap me"), true);
    // Calls the overlay's tap handling directly, so no mouse event or hit test is involved.
    tappable->tap();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_FALSE(tappable) << "a tap hides a touchable message at once";
}

TEST_F(ViewProgressTest, MessageOverAListIsCentredAboveTheKeyboard)
{
    platform::TableView table;
    table.resize(320, 500);
    KeyboardStateListener::sharedInstance(); // created at start, before any keyboard
    // The two rectangles are the keyboard's frame before and after it moves: it rises from y 667
    // to 451, by its height of 216.
    platform::NotificationCenter::defaultCenter().post(
        platform::KeyboardDidShowNote{{QRectF(0, 667, 320, 216), QRectF(0, 451, 320, 216)}});
    ASSERT_TRUE(KeyboardStateListener::sharedInstance().isVisible());
    ProgressHUD *overList = ViewProgress::showMessage(&table, QStringLiteral("x"));
    // The whole keyboard height comes off, which leaves 284. It is not only the overlap with the
    // table's own 500, which would be 500 - 451 = 49.
    EXPECT_EQ(overList->height(), 500 - 216);
    QWidget plain;
    plain.resize(320, 500);
    EXPECT_EQ(ViewProgress::showMessage(&plain, QStringLiteral("x"))->height(), 500) << "a plain view: whole view";
    // The listener is shared by the whole process, so the keyboard has to be put away again or
    // later tests would still find it visible.
    platform::NotificationCenter::defaultCenter().post(
        platform::KeyboardWillHideNote{{QRectF(0, 451, 320, 216), QRectF(0, 667, 320, 216)}});
    EXPECT_FALSE(KeyboardStateListener::sharedInstance().isVisible());
    EXPECT_EQ(KeyboardStateListener::sharedInstance().keyboardSize(), QSizeF());
}

TEST_F(ViewProgressTest, RepeatedErrorIsSuppressedForTwoSecondsPerView)
{
    QWidget a, b;
    a.resize(300, 300);
    b.resize(300, 300);
    auto count = [](const QWidget &view) { return shownOverlays(&view).size(); };
    const QString text = QStringLiteral("网络不给力");
    ViewProgress::displayErrorMessage(&a, text, -1);
    // The same text at the same moment on another view must still appear.
    ViewProgress::displayErrorMessage(&b, text, -1);
    EXPECT_EQ(count(b), 1) << "the memory is per view";
    platform::Clock::advance(1);
    ViewProgress::displayErrorMessage(&a, text, -1);
    platform::Clock::advance(0.9);
    ViewProgress::displayErrorMessage(&a, text, -1);
    EXPECT_EQ(count(a), 1) << "within 2 s the same text is suppressed";
    // 1 + 0.9 = 1.9 s since the first display. Had a suppressed call renewed the time, the
    // difference would be 0 and steady repeats would keep the message away for good.
    EXPECT_NEAR(platform::Clock::currentTime() - ViewProgress::lastErrorMessageTime(&a), 1.9, 1e-3)
        << "a suppressed call keeps the stored time";
    // 1.9 + 0.6 = 2.5 s, past the two seconds counted from the display that was really shown.
    platform::Clock::advance(0.6);
    ViewProgress::displayErrorMessage(&a, text, -1);
    EXPECT_EQ(count(a), 1) << "at 2.5 s it shows again (the first has hidden)";
    EXPECT_DOUBLE_EQ(ViewProgress::lastErrorMessageTime(&a), platform::Clock::currentTime());
    // Only 0.5 s after the last display, so the next message gets through because of its different
    // text and not because time has run out.
    platform::Clock::advance(0.5);
    ViewProgress::displayErrorMessage(&a, QStringLiteral("另一个错误"), -1);
    ASSERT_EQ(count(a), 1) << "a different text is always shown, in place of the last";
    EXPECT_EQ(shownMessages(&a), QStringList{QStringLiteral("另一个错误")});
}

TEST_F(ViewProgressTest, ANewMessageTakesThePlaceOfTheOneShowing)
{
    QWidget *view = new QWidget(window.get());
    view->setGeometry(window->rect());
    view->show();
    ViewProgress::startLoadingWithText(view, QStringLiteral("正在上传"));
    // Guarded, as the message that replaces this one may delete it. The checks accept either a
    // deleted or a merely hidden overlay.
    QPointer<ProgressHUD> first = ViewProgress::showMessage(view, QStringLiteral("开始备份"), 5.0);
    ASSERT_TRUE(first && first->isShown());
    ViewProgress::showMessageWithStatus(view, QStringLiteral("云备份完毕!"), MessageStatus::Success);
    EXPECT_FALSE(first && first->isShown()) << "a status message replaces a plain one";
    // The loading overlay was added first and so comes first in the list.
    EXPECT_EQ(shownMessages(view), (QStringList{QStringLiteral("正在上传"), QStringLiteral("云备份完毕!")}))
        << "the loading overlay is not a message and stays";

    QPointer<ProgressHUD> plain = ViewProgress::showMessage(view, QStringLiteral("再来一条"));
    EXPECT_EQ(shownMessages(view).last(), QStringLiteral("再来一条"));
    EXPECT_EQ(shownMessages(view).size(), 2) << "and a plain one replaces a status message";
    QWidget other;
    other.resize(200, 200);
    ViewProgress::showMessage(&other, QStringLiteral("别处"));
    EXPECT_TRUE(plain && plain->isShown()) << "a message on another view leaves this one";
    testing_support::renderToPng(*window, QStringLiteral("controls_message_replaced"));
    // Takes the last message past its two seconds. The loading overlay has no such limit and must
    // be all that remains.
    advance(2.1);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(shownMessages(view), QStringList{QStringLiteral("正在上传")});
    ViewProgress::stopLoading(view);
}

TEST_F(ViewProgressTest, StatusMessagesFromAnyThreadAndRowsStayUnderTheOverlay)
{
    QWidget *view = new QWidget(window.get());
    view->setGeometry(window->rect());
    view->show();
    std::thread worker([view] { ViewProgress::showMessageWithStatus(view, QStringLiteral("已保存"), MessageStatus::Success); });
    // Once joined, the worker's call has returned, so the empty list below shows that the overlay
    // was not made on the worker thread.
    worker.join();
    EXPECT_TRUE(shownOverlays(view).isEmpty()) << "handed over to the main queue";
    // Waiting lets the main queue run and deliver the message. An assertion, because first() below
    // needs a list that is not empty.
    ASSERT_TRUE(testing_support::waitUntil([view] { return !shownOverlays(view).isEmpty(); }));
    ProgressHUD *status = shownOverlays(view).first();
    EXPECT_EQ(status->labelText(), QStringLiteral("已保存"));
    EXPECT_EQ(status->mode(), ProgressHUD::Mode::CustomView);
    testing_support::renderToPng(*window, QStringLiteral("controls_status_message"));

    // From the main thread the message is in place on return, so no wait is needed before last().
    ViewProgress::showMessageWithStatus(view, QStringLiteral("only text"), MessageStatus::Plain);
    EXPECT_EQ(shownOverlays(view).last()->indicator(), nullptr);
    ViewProgress::showMessageWithStatus(view, QStringLiteral("spinner"), MessageStatus::Indicator);
    EXPECT_EQ(shownOverlays(view).last()->mode(), ProgressHUD::Mode::Indeterminate);

    Rows rows;
    platform::TableView table;
    table.resize(320, 400);
    table.setDataSource(&rows);
    table.reloadData();
    ViewProgress::startLoading(&table);
    // The count changes before the insertion is announced: 3 old rows plus rows 3, 4 and 5 of
    // section 0 make 6.
    rows.rows = 6;
    table.insertRowsAtIndexPaths({{0, 3}, {0, 4}, {0, 5}});
    // Added straight to the table after loading began, so on its own it would lie on top of the
    // overlay.
    auto *late = new QWidget(&table);
    late->show();
    const QObjectList children = table.children();
    // -1 stands for not found. A missing overlay then fails the comparison as long as late is
    // found.
    int hudIndex = -1, lateIndex = -1;
    for (int i = 0; i < children.size(); ++i) {
        if (children[i] == ViewProgress::progressView(&table))
            hudIndex = i;
        if (children[i] == late)
            lateIndex = i;
    }
    // A later place in the child list means nearer to the front.
    EXPECT_GT(hudIndex, lateIndex) << "a view added while loading goes under the overlay";
    qDeleteAll(table.findChildren<platform::TableViewCell *>()); // before the table goes
}

TEST_F(ViewProgressTest, OneCentredActivityIndicatorPerView)
{
    auto *view = new QWidget(window.get());
    view->resize(200, 100);
    view->show();
    auto *indicator = ViewProgress::activityIndicator(view);
    EXPECT_EQ(ViewProgress::activityIndicator(view), indicator);
    // QRect::center() rounds down in whole numbers, here to (99, 49), so the expected value is
    // taken from the same function and not written as (100, 50).
    EXPECT_EQ(indicator->geometry().center(), QRect(0, 0, 200, 100).center());
    // No further call is made for the indicator; it has to follow the view's new size by itself.
    view->resize(300, 300);
    EXPECT_EQ(indicator->geometry().center(), QRect(0, 0, 300, 300).center()) << "stays centred";
    ViewProgress::startActivityIndicator(view);
    EXPECT_TRUE(indicator->isAnimating());
    ViewProgress::stopActivityIndicator(view);
    EXPECT_FALSE(indicator->isAnimating());
}
