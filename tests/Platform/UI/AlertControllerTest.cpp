/*
 * Presents alerts and action sheets from a root view controller in a shown window, taps them at
 * window coordinates and reads back what their callbacks recorded. The fixture builds a
 * three-action controller whose handlers and completion write into two lists of the fixture, so a
 * test looks there for the outcome. The checks follow the tap with no wait between, so dismissal
 * and reporting have to be finished when tap returns.
 */
#include "UiTestSupport.h"

#include "Platform/UI/AlertController.h"
#include "Platform/UI/Window.h"

#include <QAbstractButton>
#include <QCoreApplication>
#include <QLineEdit>
#include <QPointer>

using namespace platform;
using ui_testing::centreInWindow;
using ui_testing::tap;

namespace {

class AlertControllerTest : public UiTest
{
protected:
    void SetUp() override
    {
        UiTest::SetUp();
        window.setRootViewController(root);
        window.makeKeyAndVisible();
    }
    // The order of the addAction calls fixes the indexes the tests rely on: Cancel is 0, Delete 1
    // and Archive 2. The callbacks write to fixture members, so the controller may outlive this
    // call but not the fixture.
    AlertController *make(AlertController::Style style)
    {
        auto *alert = new AlertController(QStringLiteral("Delete track?"), QStringLiteral("It cannot be undone."), style);
        alert->addAction({QStringLiteral("Cancel"), AlertAction::Style::Cancel, [&](const AlertAction &a) { handled << a.title; }});
        alert->addAction({QStringLiteral("Delete"), AlertAction::Style::Destructive, [&](const AlertAction &a) { handled << a.title; }});
        alert->addAction({QStringLiteral("Archive"), AlertAction::Style::Default, [&](const AlertAction &a) { handled << a.title; }});
        alert->setCompletion([&](int index) { indexes << index; });
        return alert;
    }
    Window window;
    ViewController *root = new ViewController;
    QStringList handled;
    QList<int> indexes;
};

TEST_F(AlertControllerTest, ATappedButtonDismissesThenReportsItsIndex)
{
    for (auto style : {AlertController::Style::Alert, AlertController::Style::ActionSheet}) {
        handled.clear();
        indexes.clear();
        // A QPointer turns null when its object is destroyed, which lets the last check of the
        // loop detect the deletion without touching freed memory.
        QPointer<AlertController> alert = make(style);
        root->presentViewController(alert, true);
        EXPECT_EQ(alert->view()->parentWidget(), &window) << "inside the one window";
        EXPECT_TRUE(root->view()->isVisible()) << "the screen stays under the backdrop";
        EXPECT_TRUE(alert->card()->geometry().intersects(window.rect()));
        ASSERT_EQ(alert->actionButtons().size(), 3);
        // Index 2 is Archive, so its title lands in handled and 2 in indexes.
        tap(&window, centreInWindow(alert->actionButtons().at(2)));
        EXPECT_EQ(handled, QStringList{"Archive"});
        EXPECT_EQ(indexes, QList<int>{2});
        EXPECT_EQ(root->presentedViewController(), nullptr);
        // Runs pending deleteLater requests now; without it the dismissed controller could still
        // exist at the next check.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_TRUE(alert.isNull());
    }
}

TEST_F(AlertControllerTest, SheetCancelSitsAtTheBottomAndTheBackdropCancels)
{
    AlertController *sheet = make(AlertController::Style::ActionSheet);
    root->presentViewController(sheet, false);
    QAbstractButton *cancel = sheet->actionButtons().at(0);
    // Cancel was added first, so its index is 0, yet it is laid out lowest. Both positions are
    // mapped to the window because y values are comparable only in one coordinate system, where
    // larger means lower.
    EXPECT_GT(cancel->mapTo(&window, QPoint(0, 0)).y(), sheet->actionButtons().at(2)->mapTo(&window, QPoint(0, 0)).y());
    // Mapping a point at the button's full height gives its bottom edge, expected at 667 - 8 =
    // 659.
    EXPECT_EQ(cancel->mapTo(&window, QPoint(0, cancel->height())).y(), 667 - 8);
    tap(&window, {187, 40});
    // A tap outside the card reports 0, the same index as tapping Cancel itself.
    EXPECT_EQ(indexes, QList<int>{0});

    // An alert's backdrop does nothing.
    AlertController *alert = make(AlertController::Style::Alert);
    root->presentViewController(alert, false);
    tap(&window, {187, 40});
    EXPECT_EQ(root->presentedViewController(), alert);
}

TEST_F(AlertControllerTest, TextFieldsAreReadableInTheHandler)
{
    auto *alert = new AlertController(QStringLiteral("Name"), QString(), AlertController::Style::Alert);
    alert->addTextFieldWithConfigurationHandler([](QLineEdit *field) { field->setPlaceholderText(QStringLiteral("name")); });
    QString typed;
    // The handler reads the field while it runs, so the alert and its text fields must still exist
    // at that moment.
    alert->addAction({QStringLiteral("OK"), AlertAction::Style::Default, [&](const AlertAction &) { typed = alert->textFields().first()->text(); }});
    alert->addAction({QStringLiteral("Cancel"), AlertAction::Style::Cancel, {}});
    root->presentViewController(alert, false);
    ASSERT_EQ(alert->textFields().size(), 1);
    EXPECT_EQ(alert->textFields().first()->placeholderText(), QStringLiteral("name"));
    alert->textFields().first()->setText(QStringLiteral("Ridge walk"));
    // Two actions sit side by side.
    EXPECT_EQ(alert->actionButtons().at(0)->mapTo(&window, QPoint()).y(), alert->actionButtons().at(1)->mapTo(&window, QPoint()).y());
    tap(&window, centreInWindow(alert->actionButtons().at(0)));
    EXPECT_EQ(typed, QStringLiteral("Ridge walk"));

    auto *sheet = new AlertController(QString(), QString(), AlertController::Style::ActionSheet);
    sheet->addTextFieldWithConfigurationHandler();
    EXPECT_TRUE(sheet->textFields().isEmpty()) << "sheets take no text";
    // This sheet was never presented, so the test still owns it and deletes it.
    delete sheet;
}

} // namespace
