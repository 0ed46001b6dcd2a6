/*
 * Drives the two picker panels through simulated taps inside a test window and checks what they
 * report, where they sit and when they go away. Each fixture owns a recorder that is set as the
 * panel's delegate, so a test compares the recorded calls with the expected list after each step.
 * A closed panel is detached from its parent at once but deleted only through Qt's deferred
 * deletion, so the tests hold it in a QPointer, read its last state, then flush the deletions and
 * expect null. The date panel also works with a scroll view whose offset it may raise to keep the
 * edited row visible.
 */
#include "Controls/Pickers/DatePickerView.h"
#include "Controls/Pickers/PickerPopupView.h"

#include "Controls/Style/ControlsTest.h"
#include "Platform/UI/UiTestSupport.h"
#include "Controls/Buttons/KRButton.h"
#include "Platform/Foundation/Localization.h"
#include "Platform/UI/DatePicker.h"
#include "Platform/UI/ScrollView.h"
#include "support/TestUtilities.h"

#include <QCoreApplication>
#include <QEvent>
#include <QLabel>

namespace {

struct PopupRecorder : PickerPopupViewDelegate
{
    QList<qint64> rows;
    void pickerPopupViewDidSelectedRow(qint64 row) override { rows.append(row); }
};

void runDeferredDeletes()
{
    // No event loop runs between the steps of a test, so pending deleteLater() calls have to be
    // delivered by hand. The null receiver means the events of every object in this thread.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

class PickerPopupViewTest : public ControlsTest
{
protected:
    QPointer<PickerPopupView> show()
    {
        // Created without a parent: showInView() gives it one. Callers get a QPointer because
        // closing the popup ends in its deletion.
        auto *popup = new PickerPopupView;
        popup->setTitleString(QStringLiteral("选择签到点"));
        popup->setItems({QStringLiteral("North gate"), QStringLiteral("Summit"), QStringLiteral("Lake")});
        popup->setDelegate(&recorder);
        popup->showInView(window.get());
        return popup;
    }
    // Counts from the wheel's middle row, so 0 is the selected row and 1 the row below it. Tapping
    // that lower row turns the wheel to it.
    QPointF wheelCentre(const PickerPopupView *popup, double rows = 0) const
    {
        return ui_testing::centreInWindow(popup->pickerView()) + QPointF(0, rows * platform::PickerView::kDefaultRowHeight);
    }

    // Kept for the whole test, so reports add up over several popups: the first confirm leaves
    // {0}, the second {0, 1}.
    PopupRecorder recorder;
};

TEST_F(PickerPopupViewTest, ConfirmReportsTheWheelsRowAndCloses)
{
    QPointer<PickerPopupView> popup = show();
    EXPECT_EQ(popup->geometry(), window->rect()) << "it covers the screen";
    // The tolerance covers whole-pixel geometry: a 280 by 200 card in 375 by 667 would start at
    // 47.5 and 233.5, so each axis may be half a point off.
    EXPECT_LE((QRectF(popup->cardView()->geometry()).center() - QRectF(window->rect()).center()).manhattanLength(), 1.5);
    EXPECT_EQ(popup->cardView()->size(), QSize(280, 200));
    EXPECT_EQ(popup->titleLb()->text(), QStringLiteral("选择签到点"));
    EXPECT_EQ(popup->pickerView()->numberOfRowsInComponent(0), 3);
    EXPECT_EQ(popup->doneButton()->currentTitle(), KRLocalizedString(QStringLiteral("确定")));
    EXPECT_DOUBLE_EQ(popup->opacity(), 1.0);
    EXPECT_FALSE(testing_support::renderToPng(*window, QStringLiteral("Controls/PickerPopupView")).isEmpty());

    // Taps on the card away from the button neither close nor report.
    ui_testing::tap(window.get(), popup->cardView()->mapTo(window.get(), QPointF(20, 20)));
    ui_testing::tap(window.get(), popup->cardView()->mapTo(window.get(), QPointF(20, 190)));
    EXPECT_TRUE(popup->isVisible());
    EXPECT_TRUE(recorder.rows.isEmpty());

    // Untouched, the wheel's first row is reported.
    ui_testing::tap(window.get(), ui_testing::centreInWindow(popup->doneButton()));
    EXPECT_EQ(recorder.rows, QList<qint64>{0});
    EXPECT_FALSE(popup->isVisible());
    // Detached already, while the object itself lives until the deferred deletes run. Reading the
    // popup is valid only before that flush.
    EXPECT_EQ(popup->parentWidget(), nullptr);
    runDeferredDeletes();
    EXPECT_TRUE(popup.isNull()) << "gone once closed";

    // Turned one row down first, the second row is reported.
    popup = show();
    ui_testing::tap(window.get(), wheelCentre(popup, 1));
    EXPECT_TRUE(recorder.rows.size() == 1) << "turning the wheel reports nothing by itself";
    ui_testing::tap(window.get(), ui_testing::centreInWindow(popup->doneButton()));
    EXPECT_EQ(recorder.rows, (QList<qint64>{0, 1}));
}

TEST_F(PickerPopupViewTest, ATapOnTheDimmedAreaClosesWithoutAReport)
{
    QPointer<PickerPopupView> popup = show();
    // (10, 10) is well outside the centred card, which begins about 47 points from the left and
    // 233 from the top.
    ui_testing::tap(window.get(), QPointF(10, 10));
    EXPECT_FALSE(popup->isVisible());
    EXPECT_TRUE(recorder.rows.isEmpty());
    runDeferredDeletes();
    EXPECT_TRUE(popup.isNull());
}

struct DateRecorder : DatePickerViewDelegate
{
    // One list of strings for every kind of call, so a single comparison checks the order between
    // them as well as their content.
    QStringList calls;
    void pickerWithDate(DatePickerView *, const QDateTime &date) override
    {
        calls.append(QStringLiteral("date ") + date.toString(Qt::ISODate));
    }
    void pickerWithText(DatePickerView *, const QString &text) override { calls.append(QStringLiteral("text ") + text); }
    void cancelPicker(DatePickerView *, QAbstractButton *) override { calls.append(QStringLiteral("cancel")); }
};

class DatePickerViewTest : public ControlsTest
{
protected:
    void SetUp() override
    {
        // The base set-up has to come first, since the widgets below are built on its window. Qt
        // parentage then frees them: the window owns screen, and screen owns form.
        ControlsTest::SetUp();
        screen = new QWidget(window.get());
        screen->setGeometry(window->rect());
        screen->show();
        form = new platform::ScrollView(screen);
        form->setGeometry(screen->rect());
        form->setContentSize(QSizeF(500, 1500));
        form->show();
    }
    DatePickerView *open(const QRectF &row)
    {
        auto *view = new DatePickerView(form, row, screen);
        view->datePicker()->setDatePickerMode(platform::DatePicker::Mode::Date);
        view->datePicker()->setDate(kPicked);
        view->setDelegate(&recorder);
        // An animation is asked for, yet the tests read final positions right after this returns,
        // so they depend on animations completing at once here.
        view->showAnimated(true, 0.25);
        return view;
    }

    // Noon UTC falls on 5 March in local time for zones from 12 hours behind to just under 12
    // ahead, so the day comparison does not hinge on the machine's zone.
    const QDateTime kPicked = QDateTime(QDate(2024, 3, 5), QTime(12, 0), Qt::UTC);
    QWidget *screen = nullptr;
    platform::ScrollView *form = nullptr;
    DateRecorder recorder;
};

TEST_F(DatePickerViewTest, ShowingKeepsTheEditedRowAboveThePanel)
{
    struct Case
    {
        QPointF start;
        QRectF row;
        QPointF expected;
        const char *why;
    };
    // 667 points of form, 220 of panel: a row's bottom may reach 447.
    const Case cases[] = {
        {{0, 0}, {0, 100, 375, 44}, {0, 0}, "a row high in the form stays where it is"},
        {{0, 0}, {0, 600, 375, 44}, {0, 197}, "a row near the bottom rises to the panel's top"},
        {{0, 300}, {0, 500, 375, 44}, {0, 300}, "never scrolled back up"},
        {{40, 0}, {0, 100, 375, 44}, {0, 0}, "a form scrolled sideways comes back to the left"},
    };
    // In the second case the row ends at 600 + 44 = 644, which is 197 below the limit of 447. In
    // the third it ends at 544 and needs only 97, less than the 300 already scrolled, so the
    // larger offset wins.
    for (const Case &c : cases) {
        SCOPED_TRACE(c.why);
        // Set again on each pass, because the previous panel leaves the form where it moved it. It
        // must be in place before open(), which records it as the original offset.
        form->setContentOffset(c.start, false);
        QPointer<DatePickerView> view = open(c.row);
        EXPECT_EQ(view->geometry(), form->geometry());
        EXPECT_EQ(view->originalContentOffset(), c.start);
        EXPECT_EQ(form->contentOffset(), c.expected);
        EXPECT_EQ(view->containerView()->geometry(), QRect(0, 667 - 220, 375, 220));
        EXPECT_DOUBLE_EQ(view->dimming(), 0.15);
        view->cancelButtonClick(view->cancelButton());
        EXPECT_EQ(form->contentOffset(), c.expected) << "hiding leaves the form where the panel put it";
        runDeferredDeletes();
        EXPECT_TRUE(view.isNull());
    }
}

TEST_F(DatePickerViewTest, DoneReportsDateTextAndBlockInOrderThenCloses)
{
    QPointer<DatePickerView> view = open(QRectF(0, 600, 375, 44));
    // Writes to the delegate's list, so the order of delegate calls and block can be compared in
    // one go.
    view->setPickedDateBlock([this](DatePickerView *, const QDateTime &date) {
        recorder.calls.append(QStringLiteral("block ") + date.toString(Qt::ISODate));
    });
    EXPECT_EQ(view->doneButton()->currentTitle(), KRLocalizedString(QStringLiteral("done")));
    EXPECT_EQ(view->doneButton()->geometry(), QRect(325, 0, 40, 30));
    EXPECT_FALSE(testing_support::renderToPng(*window, QStringLiteral("Controls/DatePickerView")).isEmpty());

    // The dimmed area takes taps and does nothing with them.
    ui_testing::tap(window.get(), QPointF(100, 100));
    EXPECT_TRUE(view->isVisible());
    EXPECT_TRUE(recorder.calls.isEmpty());

    const QDateTime picked = view->datePicker()->date();
    // Only the calendar day is compared with kPicked. The expected strings are built from what the
    // picker returns, so they follow whatever time or zone it gives back.
    EXPECT_EQ(picked.date(), kPicked.date());
    ui_testing::tap(window.get(), ui_testing::centreInWindow(view->doneButton()));
    const QString iso = picked.toString(Qt::ISODate);
    EXPECT_EQ(recorder.calls, (QStringList{QStringLiteral("date ") + iso,
                                           QStringLiteral("text ") + DatePickerView::textOfDate(picked),
                                           QStringLiteral("block ") + iso}));
    EXPECT_FALSE(view->isVisible());
    EXPECT_EQ(view->parentWidget(), nullptr);
    EXPECT_EQ(form->contentOffset(), QPointF(0, 197));
}

TEST_F(DatePickerViewTest, CancelReportsOnlyTheCancelAndAPanelWithoutAFormScrollsNothing)
{
    // This constructor takes no scroll view, so the form's offset of 50 must survive both showing
    // and closing.
    auto *view = new DatePickerView(QRectF(screen->rect()), screen);
    view->setDelegate(&recorder);
    bool blockCalled = false;
    view->setPickedDateBlock([&blockCalled](DatePickerView *, const QDateTime &) { blockCalled = true; });
    form->setContentOffset(QPointF(0, 50), false);
    view->showAnimated(true, 0.25);
    EXPECT_EQ(form->contentOffset(), QPointF(0, 50));
    EXPECT_EQ(view->containerView()->y(), 667 - 220);
    ui_testing::tap(window.get(), ui_testing::centreInWindow(view->cancelButton()));
    EXPECT_EQ(recorder.calls, QStringList{QStringLiteral("cancel")});
    EXPECT_FALSE(blockCalled);

    bool hidden = false;
    auto *other = new DatePickerView(QRectF(screen->rect()), screen);
    other->showAnimated(false, 0);
    // Testing the parent inside the callback proves the order: hidden turns true only if the panel
    // was already detached when the callback ran with true. It must also run before
    // hideViewAnimated() returns.
    other->hideViewAnimated(false, 0.25, [&hidden, other](bool finished) {
        hidden = finished && other->parentWidget() == nullptr;
    });
    EXPECT_TRUE(hidden) << "the callback comes after the removal, with yes";
}

TEST(DatePickerViewText, TheTextHasNoLeadingZeros)
{
    const QDateTime date(QDate(2024, 3, 5), QTime(12, 0), Qt::LocalTime);
    // The UTC value has to be turned back to local time before it is written. In a zone 13 hours
    // ahead, local noon on the 5th is 23:00 UTC on the 4th, and using the UTC date would give
    // 2024-3-4.
    EXPECT_EQ(DatePickerView::textOfDate(date.toUTC()), QStringLiteral("2024-3-5"));
    const QDateTime december(QDate(2023, 12, 25), QTime(12, 0), Qt::LocalTime);
    EXPECT_EQ(DatePickerView::textOfDate(december.toUTC()), QStringLiteral("2023-12-25"));
}

} // namespace
