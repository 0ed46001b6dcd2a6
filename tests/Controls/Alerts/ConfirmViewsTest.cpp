/*
 * Drives the alert helpers and the confirm, reminder, check box and slider views inside a real
 * window, by clicking their buttons or tapping at window positions. The fixture supplies a root
 * view controller for alerts to be presented over, and the tests read its presentedViewController
 * to see whether one is up. Dismissal, cross-thread calls and deletion finish later through the
 * event loop, so tests wait for a condition, advance the clock or flush deletions before checking.
 * Several tests also render an image of the window at the state they have just checked.
 */
#include "Controls/Alerts/AlertUtility.h"
#include "Controls/Alerts/ConfirmViews.h"
#include "Controls/Alerts/QXAlertView.h"

#include "Controls/Style/ControlsTest.h"
#include "Platform/UI/UiTestSupport.h"
#include "Controls/Extensions/ViewGeometry.h"
#include "Platform/Foundation/Dispatch.h"
#include "Platform/UI/AlertController.h"
#include "Platform/UI/ImageView.h"
#include "Platform/UI/ViewController.h"
#include "Platform/UI/ViewUtilities.h"
#include "support/TestUtilities.h"

#include <QAbstractButton>
#include <QLabel>
#include <QPushButton>
#include <QSlider>
#include <QThread>

#include <atomic>

using platform::AlertController;

// Gives each test a fresh window whose root controller is the starting point for presented alerts.
class ConfirmViewsTest : public ControlsTest
{
protected:
    // The base set-up comes first because it provides the window used here. Pending events are
    // processed before the test body, so layout and showing have settled when geometry is
    // compared.
    void SetUp() override
    {
        ControlsTest::SetUp();
        root = new platform::ViewController;
        window->setRootViewController(root);
        platform::setBackgroundColor(root->view(), QColor(70, 130, 180));
        QApplication::processEvents();
    }
    // Carries out pending deleteLater calls, which otherwise wait for the event loop. A QPointer
    // to a view that deletes itself becomes null only after this.
    static void flushDeletes() { QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete); }
    // Moves the clock on before the tap, so two taps in a row do not carry the same time. The tap
    // goes to the window at a position, so it also checks that the intended view is the one that
    // receives it.
    void tapAt(const QPointF &point)
    {
        platform::Clock::advance(1);
        ui_testing::tap(window.get(), point);
    }
    // Titles in the order of the alert's actions, which is also the order the tests use to index
    // actionButtons.
    QStringList buttonTitles(AlertController *alert) const
    {
        QStringList titles;
        for (const auto &action : alert->actions())
            titles.append(action.title);
        return titles;
    }

    platform::ViewController *root = nullptr;
};

TEST_F(ConfirmViewsTest, YesOrNoAnswersArriveAfterTheAlertHasGone)
{
    struct Case
    {
        int button;
        int expected;
    };
    for (const Case c : {Case{1, 1}, Case{0, 0}}) {
        QList<int> answers;
        // Declared before the call because the callback captures it by reference. It clears itself
        // when the alert is deleted, which is one of the states the callback accepts.
        QPointer<AlertController> alert;
        alert = UIAlertViewUtility::showYesOrNoWithMsg(
            QStringLiteral("确定要退出活动吗?"), QStringLiteral("退出后需重新报名"), [&](int index) {
                // Any of three states will do: the alert is deleted, is on its way out, or is no
                // longer presented. This lets a caller show another alert from its answer.
                EXPECT_TRUE(!alert || alert->isBeingDismissed() || !root->presentedViewController())
                    << "told after dismissal";
                answers.append(index);
            });
        ASSERT_TRUE(alert);
        EXPECT_EQ(root->presentedViewController(), alert.data());
        EXPECT_EQ(alert->title(), QStringLiteral("确定要退出活动吗?"));
        EXPECT_EQ(alert->message(), QStringLiteral("退出后需重新报名"));
        EXPECT_EQ(buttonTitles(alert), (QStringList{QStringLiteral("否"), QStringLiteral("是")}));
        EXPECT_TRUE(UIAlertViewUtility::selectionBlock(alert));
        if (c.button == 1)
            testing_support::renderToPng(*window, QStringLiteral("Alerts/UIAlertViewUtility-yes-or-no"));
        alert->actionButtons().at(c.button)->click();
        // The answer does not come from within click(); it follows the dismissal, so the test has
        // to let events run. The answer equals the button's position: 0 for no and 1 for yes.
        ASSERT_TRUE(testing_support::waitUntil([&] { return !answers.isEmpty(); }));
        EXPECT_EQ(answers, QList<int>{c.expected});
        EXPECT_EQ(root->presentedViewController(), nullptr);
    }
}

TEST_F(ConfirmViewsTest, TimedOkAlertClosesItselfOnce)
{
    QPointer<AlertController> alert = UIAlertViewUtility::showMsg(QStringLiteral("轨迹已保存"), 2u);
    ASSERT_TRUE(alert);
    EXPECT_EQ(buttonTitles(alert), QStringList{QStringLiteral("确定")});
    EXPECT_TRUE(alert->title().isEmpty());
    // The two steps bracket the 2 second limit: at 1.9 the alert must still be up, at 2.1 it must
    // be closing.
    advance(1.9);
    EXPECT_EQ(root->presentedViewController(), alert.data()) << "still up before its time";
    advance(0.2);
    ASSERT_TRUE(testing_support::waitUntil([&] { return root->presentedViewController() == nullptr; }));

    // Closed by the user first: the timer finds nothing to close.
    alert = UIAlertViewUtility::showAlert(QStringLiteral("提示"), QStringLiteral("网络不可用"), 2u);
    ASSERT_TRUE(alert);
    alert->actionButtons().at(0)->click();
    ASSERT_TRUE(testing_support::waitUntil([&] { return root->presentedViewController() == nullptr; }));
    // Shown without a time limit, so the only timer that can fire in the next 3 seconds is the one
    // left from the alert closed by hand. If that timer closed whatever is on top, this alert
    // would disappear.
    QPointer<AlertController> next = UIAlertViewUtility::showMsg(QStringLiteral("第二条"));
    advance(3);
    flushDeletes();
    EXPECT_EQ(root->presentedViewController(), next.data()) << "the earlier timer leaves a later alert alone";
}

TEST_F(ConfirmViewsTest, OkAlertFromAnotherThreadShowsOnTheMainThread)
{
    // Written on the worker thread and read on this one, hence atomic.
    std::atomic<bool> returnedNull{false};
    QThread *thread = QThread::create([&] {
        returnedNull = UIAlertViewUtility::showAlert(QStringLiteral("提示"), QStringLiteral("下载完成")) == nullptr;
    });
    thread->start();
    // This thread is blocked here and handles no events, so showAlert must hand over the work and
    // return at once. If it waited for the main thread, the worker would not finish and the 5
    // second limit would expire.
    ASSERT_TRUE(thread->wait(5000));
    delete thread;
    EXPECT_TRUE(returnedNull);
    // The handed-over call runs only now, while events are being processed. Since the worker got
    // null, the alert has to be found through the root controller.
    ASSERT_TRUE(testing_support::waitUntil([&] { return root->presentedViewController() != nullptr; }));
    auto *alert = qobject_cast<AlertController *>(root->presentedViewController());
    ASSERT_TRUE(alert);
    EXPECT_EQ(alert->thread(), QThread::currentThread());
    EXPECT_EQ(alert->message(), QStringLiteral("下载完成"));
}

TEST_F(ConfirmViewsTest, GivenButtonsShowOverTheTopmostScreenInTheirOrder)
{
    // Something is already presented on the root, so the alert has to go on the end of the chain,
    // over the sheet and not over the root.
    auto *sheet = new platform::ViewController;
    root->presentViewController(sheet, false);
    QApplication::processEvents();
    QStringList tapped;
    QPointer<AlertController> alert = UIAlertViewUtility::presentAlert(
        QStringLiteral("导出"), QStringLiteral("继续？"),
        {{QStringLiteral("取消"), platform::AlertAction::Style::Cancel, {}},
         {QStringLiteral("确定"), platform::AlertAction::Style::Default,
          [&](const platform::AlertAction &action) { tapped.append(action.title); }}});
    ASSERT_TRUE(alert);
    EXPECT_EQ(sheet->presentedViewController(), alert.data()) << "over what is already presented";
    EXPECT_EQ(alert->title(), QStringLiteral("导出"));
    EXPECT_EQ(alert->message(), QStringLiteral("继续？"));
    EXPECT_EQ(buttonTitles(alert), (QStringList{QStringLiteral("取消"), QStringLiteral("确定")}));
    alert->actionButtons().at(1)->click();
    ASSERT_TRUE(testing_support::waitUntil([&] { return !tapped.isEmpty(); }));
    EXPECT_EQ(tapped, QStringList{QStringLiteral("确定")});
}

TEST_F(ConfirmViewsTest, WithoutAScreenNothingIsShown)
{
    // Without a root controller there is nothing to present over. The helpers then return null, so
    // callers must check the result, and the answer callback is not run, not even as a "no".
    window->setRootViewController(nullptr);
    EXPECT_EQ(UIAlertViewUtility::showMsg(QStringLiteral("无处可显示")), nullptr);
    EXPECT_EQ(UIAlertViewUtility::presentAlert(QStringLiteral("?"), QString(), {}), nullptr);
    bool called = false;
    EXPECT_EQ(UIAlertViewUtility::showYesOrNoWithMsg(QStringLiteral("?"), [&](int) { called = true; }), nullptr);
    EXPECT_FALSE(called) << "no alert is no answer";
}

TEST_F(ConfirmViewsTest, FullscreenConfirmCoversTheWindowAndFades)
{
    QPointer<FullscreenConfirmView> confirm = new FullscreenConfirmView;
    // The view takes the full 375 by 667 window on construction, before show(). The label ends at
    // 10 + 587 = 597, exactly where the two buttons begin.
    EXPECT_EQ(confirm->geometry(), QRect(0, 0, 375, 667));
    EXPECT_EQ(confirm->textLabel()->geometry(), QRect(10, 10, 355, 587));
    EXPECT_EQ(confirm->okButton()->geometry(), QRect(117, 597, 140, 50));
    EXPECT_EQ(confirm->cancelButton()->geometry(), QRect(267, 597, 80, 50));
    EXPECT_DOUBLE_EQ(ViewDrawing::cornerRadius(confirm->okButton()), 5);
    confirm->textLabel()->setText(QStringLiteral("开始记录轨迹后将持续使用定位，确定开始吗?"));
    confirm->okButton()->setText(QStringLiteral("确定"));
    confirm->cancelButton()->setText(QStringLiteral("取消"));
    bool ok = false;
    QObject::connect(confirm->okButton(), &QPushButton::clicked, [&ok] { ok = true; });

    confirm->show();
    EXPECT_EQ(confirm->parentWidget(), window.get());
    EXPECT_TRUE(confirm->isVisible());
    testing_support::renderToPng(*window, QStringLiteral("Alerts/FullscreenConfirmView"));
    // A tap at the window position shows that the button can be reached on screen. The caller's
    // own clicked connection runs alongside the view's closing.
    tapAt(ui_testing::centreInWindow(confirm->okButton()));
    EXPECT_TRUE(ok) << "the caller's action runs";
    flushDeletes();
    EXPECT_TRUE(confirm.isNull()) << "and the view has gone";

    // Cancel closes the view in the same way without any connection by the caller. A new object is
    // needed because the first one deleted itself.
    confirm = new FullscreenConfirmView;
    confirm->show();
    confirm->cancelButton()->click();
    flushDeletes();
    EXPECT_TRUE(confirm.isNull());
}

TEST_F(ConfirmViewsTest, ReminderTogglesOnEveryTap)
{
    auto *reminder = new ReminderView(QRect(0, 200, 375, 50), root->view());
    reminder->reminderLab()->setText(QStringLiteral("下次不再提醒"));
    reminder->show();
    EXPECT_TRUE(reminder->isSelect()) << "starts checked";
    EXPECT_EQ(reminder->checkImageView()->geometry(), QRect(20, 12, 25, 25));
    // The label width is four fifths of the view less 33: 300 - 33 = 267.
    EXPECT_EQ(reminder->reminderLab()->geometry(), QRect(50, 0, 375 * 4 / 5 - 33, 50));
    // The tap lands on the text and not on the check image, so the label must let it through to
    // the whole reminder. Both taps use the same point, as toggling does not move the label.
    const QPointF at = ui_testing::centreInWindow(reminder->reminderLab());
    tapAt(at);
    EXPECT_FALSE(reminder->isSelect());
    EXPECT_EQ(reminder->checkImageName(), QStringLiteral("sport_item_select_no"));
    testing_support::renderToPng(*window, QStringLiteral("Alerts/ReminderView-unchecked"));
    tapAt(at);
    EXPECT_TRUE(reminder->isSelect());
    EXPECT_EQ(reminder->checkImageName(), QStringLiteral("sport_item_select_yes"));
    testing_support::renderToPng(*window, QStringLiteral("Alerts/ReminderView-checked"));
}

TEST_F(ConfirmViewsTest, YesOrCancelButtonsKeepTwoHairlinesAcrossResizes)
{
    auto *buttons = new YesOrCancelButtonsView(root->view());
    buttons->setGeometry(30, 300, 300, 44);
    buttons->show();
    EXPECT_EQ(buttons->cancelButton()->text(), QStringLiteral("取消"));
    EXPECT_EQ(buttons->yesButton()->text(), QStringLiteral("确定"));
    testing_support::renderToPng(*window, QStringLiteral("Alerts/YesOrCancelButtonsView"));
    // The resize changes each half from 150 to 100 wide, so the hairlines have to be built again
    // for the new size.
    buttons->resize(200, 44);
    EXPECT_EQ(buttons->cancelButton()->geometry(), QRect(0, 0, 100, 44));
    EXPECT_EQ(buttons->yesButton()->geometry(), QRect(100, 0, 100, 44));
    EXPECT_EQ(buttons->hairlines().size(), 2);
    // Counts the actual child layers and not the view's own list; old lines that were only dropped
    // from the list would still be painted and would be found here.
    EXPECT_EQ(buttons->findChildren<ShapeLayer *>().size(), 2) << "the old hairlines were removed";
    const ShapeLayer *vertical = buttons->hairlines().at(1);
    EXPECT_DOUBLE_EQ(vertical->path().boundingRect().center().x(), 100);
}

TEST_F(ConfirmViewsTest, AlertBodiesInsideTheStyledAlert)
{
    auto *body = new CheckBoxAlert;
    body->messageLabel()->setText(QStringLiteral("确定要删除此轨迹吗?"));
    body->checkBoxButton()->setText(QStringLiteral("同时删除在云端的轨迹"));
    // Starts as true so that the false at the end proves the button action ran and read the box.
    bool alsoCloud = true;
    auto *alert = new QXAlertView(QStringLiteral("删除轨迹"), QString(), QStringLiteral("取消"), QStringLiteral("确定"));
    alert->setContentView(body);
    // The action reads the check box when the button is tapped, so the body must still exist at
    // that moment. It sees the final state, not the one at the time the alert was set up.
    alert->setOtherButtonAction([&alsoCloud, body](AlertView *) { alsoCloud = body->checkBoxButton()->isChecked(); });
    alert->show();
    EXPECT_FALSE(body->checkBoxButton()->isChecked());
    body->checkBoxButton()->click();
    EXPECT_TRUE(body->checkBoxButton()->isChecked());
    testing_support::renderToPng(*window, QStringLiteral("Alerts/CheckBoxAlert"));
    // Calls the handler directly after a real click. The click set the mark, and the handler flips
    // it again, so one tap must lead to exactly one flip.
    body->checkBoxTapped(body->checkBoxButton());
    EXPECT_FALSE(body->checkBoxButton()->isChecked()) << "tapped twice is unchecked";
    alert->otherButton()->click();
    EXPECT_FALSE(alsoCloud);

    // This body needs no alert around it: its handler alone turns the selection on from the
    // unchecked start.
    UploadTrackMarkPointAlert upload;
    upload.selectButtonTapped(upload.selectButton());
    EXPECT_TRUE(upload.selectButton()->isChecked());
}

TEST_F(ConfirmViewsTest, SliderSetsWholeLineWidths)
{
    auto *slider = new SliderAlert;
    auto *alert = new QXAlertView(QStringLiteral("线宽"), QString(), QStringLiteral("取消"), QStringLiteral("确定"));
    alert->setContentView(slider);
    alert->show();
    // QSlider holds whole numbers only, so widths from 1 to 10 are stored multiplied by
    // kSliderScale to let the thumb move smoothly between them.
    EXPECT_EQ(slider->lineSlider()->minimum(), 1 * SliderAlert::kSliderScale);
    EXPECT_EQ(slider->lineSlider()->maximum(), 10 * SliderAlert::kSliderScale);

    slider->setLineWidth(5);
    EXPECT_EQ(slider->lineImgView()->height(), 5);
    EXPECT_DOUBLE_EQ(slider->sliderValue(), 5);
    const QRect before = slider->lineImgView()->geometry();

    // 370 is 3.7 in scaled units. The line width drops the fraction and becomes 3, while
    // sliderValue still reports 3.7, so the thumb is not pulled back to a whole step during a
    // drag.
    slider->lineSlider()->setValue(370); // the thumb dragged to 3.7
    EXPECT_EQ(slider->lineWidth(), 3);
    // The sample line keeps its top left corner and width; only its height follows the line width,
    // from 5 to 3.
    EXPECT_EQ(slider->lineImgView()->geometry(), QRect(before.topLeft(), QSize(before.width(), 3)));
    EXPECT_DOUBLE_EQ(slider->sliderValue(), 3.7) << "the thumb stays where the finger left it";
    testing_support::renderToPng(*window, QStringLiteral("Alerts/SliderAlert"));
    alert->dismiss();
}
