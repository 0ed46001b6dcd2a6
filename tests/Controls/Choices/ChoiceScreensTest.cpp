/*
 * Drives three table screens through taps in a window and checks which rows they tick, what they
 * report and when they leave. The fixture puts a root screen at the bottom of a navigation
 * controller; a test opens a screen on top of it, taps rows or bar buttons, and compares the
 * recorded reports and the screen now on top with what it expects. The helpers run the event loop
 * after a step, so that layout and navigation are handled before the next check reads them.
 */
#include "Controls/Style/ControlsTest.h"
#include "Platform/UI/UiTestSupport.h"

#include "Controls/Cells/CheckmarkCell.h"
#include "Controls/Choices/ChoiceViewController.h"
#include "Controls/Choices/KOEditTableViewController.h"
#include "Controls/Choices/MultiChoiceViewController.h"
#include "Base/Text/TextSizing.h"
#include "Controls/Overlays/ProgressHUD.h"
#include "Controls/Screens/GlobalConfig.h"
#include "Controls/Screens/KorvaViewController.h"
#include "Controls/Style/Palette.h"
#include "Platform/Foundation/Localization.h"
#include "Platform/UI/ImageView.h"
#include "Platform/UI/NavigationBar.h"
#include "Platform/UI/NavigationController.h"
#include "support/TestUtilities.h"

#include <QLabel>
#include <QPointer>

using platform::IndexPath;
using platform::NavigationController;
using platform::TableViewCell;

namespace {

const QStringList kArrows = {QStringLiteral("默认箭头"), QStringLiteral("蓝色箭头"), QStringLiteral("红色箭头")};
const QStringList kPrompts = {QStringLiteral("里程"), QStringLiteral("用时"), QStringLiteral("配速"),
                              QStringLiteral("速度"), QStringLiteral("海拔")};

// The size of 30 by 30 matters to the edit table test: that screen shows its images at 36 by 36,
// so the size found there proves that the picture was scaled.
QImage swatch(const QColor &color)
{
    QImage image(30, 30, QImage::Format_ARGB32_Premultiplied);
    image.fill(color);
    return image;
}

// Keeps the delegate's calls as text. The first test's block appends to the same list, so the list
// also shows which of the two was called first.
struct ChoiceRecorder : ChoiceViewControllerDelegate
{
    void didSelectedAtIndex(ChoiceViewController *, quint64 index, const std::optional<IndexPath> &indexPath) override
    {
        // The row printed is that of the index path handed over with the call, not the tapped one:
        // the path {2, 4} with a tap on row 2 reads "delegate 2 at row 4". A call without a path
        // reads -1.
        calls << QStringLiteral("delegate %1 at row %2").arg(index).arg(indexPath ? indexPath->row : -1);
    }
    QStringList calls;
};

struct MultiRecorder : MultiChoiceViewControllerDelegate
{
    void didSelectedWithIndexset(MultiChoiceViewController *, const ChoiceIndexSet &indexSet) override
    {
        reports.append(indexSet);
    }
    QList<ChoiceIndexSet> reports;
};

} // namespace

class ChoiceScreensTest : public ControlsTest
{
protected:
    // The base class goes first, because the window used below is set up there. The hooks are
    // installed before the first screen is made, since tapBack() needs the back button they add.
    void SetUp() override
    {
        ControlsTest::SetUp();
        GlobalConfig::installGlobalHooks();
        root = new KorvaViewController;
        root->setTitle(QStringLiteral("设置"));
        navigation = new NavigationController(root);
        window->setRootViewController(navigation);
        QApplication::processEvents();
    }

    void push(platform::ViewController *screen)
    {
        navigation->pushViewController(screen, false);
        QApplication::processEvents();
    }
    // Taps through the window at the middle of the cell, so the row has to be on screen. A failed
    // ASSERT returns from this helper only; the test itself carries on with its next line.
    void tapRow(platform::TableView *table, int row)
    {
        // Moves the test clock on first, so two taps in a row do not carry the same time.
        platform::Clock::advance(1);
        TableViewCell *cell = table->cellForRowAtIndexPath({0, row});
        ASSERT_NE(cell, nullptr) << "row " << row << " is on screen";
        ui_testing::tap(window.get(), ui_testing::centreInWindow(cell));
        QApplication::processEvents();
    }
    // The back button the screen hooks put at the left of the bar.
    void tapBack()
    {
        platform::BarButtonItem *back = navigation->topViewController()->navigationItem()->leftBarButtonItem();
        ASSERT_NE(back, nullptr);
        back->trigger();
        QApplication::processEvents();
    }
    static QStringList messagesOn(QWidget *view)
    {
        // Messages already handed to deleteLater() remain children until their deferred delete is
        // delivered; delivering it here keeps an old one out of the list.
        QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QStringList texts;
        for (ProgressHUD *hud : view->findChildren<ProgressHUD *>())
            if (hud->isShown())
                if (auto *label = qobject_cast<QLabel *>(hud->customView()))
                    texts.append(label->text());
        return texts;
    }
    // Reads the ticks from the cells rather than from the screen's index set, so it sees changes
    // not yet applied. A row whose cell is missing or of another type counts as unticked, so the
    // rows asked about must be on screen.
    static std::set<int> ticked(MultiChoiceViewController *screen, int rows)
    {
        std::set<int> on;
        for (int row = 0; row < rows; ++row)
            if (auto *cell = qobject_cast<CheckmarkCell *>(screen->tableView()->cellForRowAtIndexPath({0, row})))
                if (cell->isChecked())
                    on.insert(row);
        return on;
    }

    KorvaViewController *root = nullptr;
    NavigationController *navigation = nullptr;
};

TEST_F(ChoiceScreensTest, ChoiceReportsTheTappedRowToTheDelegateThenTheBlockAndGoesBack)
{
    ChoiceRecorder recorder;
    QStringList blockCalls;
    auto *screen = new ChoiceViewController;
    screen->setTitle(QStringLiteral("位置箭头样式"));
    screen->setItems(kArrows);
    screen->setSelectedIndex(1);
    // Row 4 does not exist among the three choices, so the recorded row can only come from this
    // path and not from the tap.
    screen->setIndexPath(IndexPath{2, 4});
    screen->setDelegate(&recorder);
    screen->setSelectedIndexBlock([&](ChoiceViewController *, quint64 index) {
        recorder.calls << QStringLiteral("block %1").arg(index);
    });
    push(screen);
    platform::TableView *table = screen->tableView();
    EXPECT_EQ(table->style(), platform::TableView::Style::Grouped);
    EXPECT_EQ(table->backgroundColor(), Palette::color(PaletteRole::Background));
    EXPECT_EQ(table->numberOfRowsInSection(0), 3);
    EXPECT_EQ(table->cellForRowAtIndexPath({0, 1})->accessoryType(), TableViewCell::AccessoryType::Checkmark);
    EXPECT_EQ(table->cellForRowAtIndexPath({0, 0})->accessoryType(), TableViewCell::AccessoryType::None);
    EXPECT_EQ(table->cellForRowAtIndexPath({0, 0})->height(), 44);
    EXPECT_GE(table->cellForRowAtIndexPath({0, 0})->mapTo(window.get(), QPoint(0, 0)).y(), 64) << "below the bar";
    testing_support::renderToPng(*window, QStringLiteral("Controls/ChoiceViewController"));

    tapRow(table, 2);
    EXPECT_EQ(recorder.calls, (QStringList{QStringLiteral("delegate 2 at row 4"), QStringLiteral("block 2")}));
    EXPECT_EQ(navigation->topViewController(), root) << "went back";

    auto *again = new ChoiceViewController;
    again->setItems(kArrows);
    again->setSelectedIndex(0);
    again->setSelectedIndexBlock([&](ChoiceViewController *, quint64 index) { blockCalls << QString::number(index); });
    push(again);
    tapRow(again->tableView(), 0);
    EXPECT_EQ(blockCalls, QStringList{QStringLiteral("0")}) << "the ticked row is reported just the same";

    // blockCalls still holds the one entry from the screen before; its size staying at 1 shows
    // that the back button added nothing.
    auto *leftAlone = new ChoiceViewController;
    leftAlone->setItems(kArrows);
    leftAlone->setSelectedIndexBlock([&](ChoiceViewController *, quint64 index) { blockCalls << QString::number(index); });
    push(leftAlone);
    tapBack();
    EXPECT_EQ(navigation->topViewController(), root);
    EXPECT_EQ(blockCalls.size(), 1) << "going back reports nothing";
}

// Three images against two texts: the images give the number of rows, and row 2 has a picture but
// an empty label.
TEST_F(ChoiceScreensTest, ImagesDecideTheRowsAndTheHeaderIsAtLeast40High)
{
    auto *screen = new ChoiceViewController;
    screen->setItems({QStringLiteral("蓝"), QStringLiteral("红")});
    screen->setImageItems({swatch(Qt::blue), swatch(Qt::red), swatch(Qt::green)});
    screen->setSelectedIndex(9);
    push(screen);
    platform::TableView *table = screen->tableView();
    ASSERT_EQ(table->numberOfRowsInSection(0), 3);
    EXPECT_EQ(table->cellForRowAtIndexPath({0, 2})->textLabel()->text(), QString()) << "beyond the texts: no text";
    EXPECT_FALSE(table->cellForRowAtIndexPath({0, 2})->imageView()->image().isNull());
    for (int row = 0; row < 3; ++row)
        EXPECT_EQ(table->cellForRowAtIndexPath({0, row})->accessoryType(), TableViewCell::AccessoryType::None)
            << "an index beyond the rows ticks nothing";
    EXPECT_NEAR(table->rectForHeaderInSection(0).height(), 40, 0.01) << "no header text";

    screen->setHeaderTitle(QStringLiteral("选择样式"));
    EXPECT_NEAR(table->rectForHeaderInSection(0).height(), 40, 1) << "one short line and its margins: about the least";
    const QString longText = QString(120, QChar(0x5B57));
    screen->setHeaderTitle(longText);
    // The expected height is that of the text at size 14, wrapped to 375 - 32 = 343, plus 20 for
    // the margins. It is first checked to exceed 40, because a shorter text would only measure the
    // minimum height.
    const double needed = TextSizing::heightWithFont(longText, TextSizing::systemFontOfSize(14), 375 - 32) + 20;
    EXPECT_GT(needed, 40);
    EXPECT_NEAR(table->rectForHeaderInSection(0).height(), needed, 0.01);
    for (const QLabel *label : table->findChildren<QLabel *>())
        EXPECT_FALSE(label->isVisibleTo(table) && label->text() == QStringLiteral("选择样式"))
            << "the replaced header leaves the screen with its text";
    testing_support::renderToPng(*window, QStringLiteral("Controls/ChoiceViewController-images"));
}

// Two screens share one recorder and start from the same set. The first is left by the back
// button, the second by the button on the right, and only the second may report.
TEST_F(ChoiceScreensTest, MultiChoiceAppliesItsTicksOnDoneAndGoingBackKeepsTheOldOnes)
{
    MultiRecorder recorder;
    const ChoiceIndexSet before = {0, 2};
    auto *screen = new MultiChoiceViewController;
    screen->setTitle(QStringLiteral("播报内容"));
    screen->setItems(kPrompts);
    screen->setSelectedIndexSet(before);
    screen->setMaxSelectedCount(3);
    screen->setHeaderTitle(KRLocalizedString(QStringLiteral("max_selected_3")));
    screen->setDelegate(&recorder);
    push(screen);
    EXPECT_EQ(ticked(screen, 5), (std::set<int>{0, 2}));
    EXPECT_EQ(screen->navigationItem()->rightBarButtonItem()->title(), QStringLiteral("完成"));
    EXPECT_NEAR(screen->tableView()->rectForHeaderInSection(0).height(), 40, 0.01);

    tapRow(screen->tableView(), 0); // untick
    tapRow(screen->tableView(), 3);
    EXPECT_EQ(ticked(screen, 5), (std::set<int>{2, 3}));
    // The cells already show {2, 3} while selectedIndexSet() still returns {0, 2}: the edits stay
    // apart from the applied set until the choice is finished.
    EXPECT_EQ(screen->selectedIndexSet(), before) << "nothing applied yet";
    tapBack();
    EXPECT_TRUE(recorder.reports.isEmpty()) << "going back reports nothing";

    QPointer<MultiChoiceViewController> second = new MultiChoiceViewController;
    second->setItems(kPrompts);
    second->setSelectedIndexSet(before);
    second->setMaxSelectedCount(3);
    second->setHeaderTitle(KRLocalizedString(QStringLiteral("max_selected_3")));
    second->setDelegate(&recorder);
    push(second);
    EXPECT_EQ(ticked(second, 5), (std::set<int>{0, 2})) << "the old ticks, as they were before going back";
    // With {0, 2} ticked, row 4 brings the count to the maximum of 3; row 1 would make it 4, so
    // that tap leaves the ticks as they are.
    tapRow(second->tableView(), 4);
    tapRow(second->tableView(), 1);
    EXPECT_EQ(ticked(second, 5), (std::set<int>{0, 2, 4})) << "a fourth is refused";
    EXPECT_EQ(messagesOn(second->view()), QStringList{KRLocalizedString(QStringLiteral("max_selected_3"))});
    testing_support::renderToPng(*window, QStringLiteral("Controls/MultiChoiceViewController-limit"));
    // Unticking is allowed at the limit: without row 0 the set is {2, 4}, which leaves room for
    // row 1.
    tapRow(second->tableView(), 0);
    tapRow(second->tableView(), 1);
    EXPECT_EQ(ticked(second, 5), (std::set<int>{1, 2, 4})) << "untick one, tick another";
    second->navigationItem()->rightBarButtonItem()->trigger();
    QApplication::processEvents();
    ASSERT_EQ(recorder.reports.size(), 1);
    EXPECT_EQ(recorder.reports.first(), (ChoiceIndexSet{1, 2, 4}));
    EXPECT_EQ(navigation->topViewController(), root);
}

// The first round of taps ticks the five rows and the second unticks them. Finishing with nothing
// ticked must still send a report, with an empty set.
TEST_F(ChoiceScreensTest, MultiChoiceWithoutAMaximumTakesEveryRowAndMayReportNone)
{
    MultiRecorder recorder;
    auto *screen = new MultiChoiceViewController;
    screen->setItems(kPrompts);
    screen->setDelegate(&recorder);
    push(screen);
    for (int row = 0; row < 5; ++row)
        tapRow(screen->tableView(), row);
    EXPECT_EQ(ticked(screen, 5), (std::set<int>{0, 1, 2, 3, 4})) << "0 is no limit";
    for (int row = 0; row < 5; ++row)
        tapRow(screen->tableView(), row);
    screen->done();
    ASSERT_EQ(recorder.reports.size(), 1);
    EXPECT_TRUE(recorder.reports.first().empty()) << "no minimum";
}

TEST_F(ChoiceScreensTest, EditTableTicksTheCurrentTypeAndGoesBackOnAnotherOne)
{
    const QList<KOEditTableItem> types = {{QStringLiteral("徒步"), swatch(QColor(54, 166, 108))},
                                          {QStringLiteral("骑行"), swatch(Qt::darkYellow)},
                                          {QStringLiteral("自驾"), swatch(Qt::darkCyan)}};
    QList<qint64> reports;
    auto report = [&reports](KOEditTableViewController *, qint64 row) { reports << row; };

    // An empty list and a missing parent are both turned down with a null result. The stack size
    // of 1 shows that no screen was left on it.
    EXPECT_EQ(KOEditTableViewController::showEditTableBy(root, QString(), {}, 0, report), nullptr);
    EXPECT_EQ(KOEditTableViewController::showEditTableBy(nullptr, QString(), types, 0, report), nullptr);
    EXPECT_EQ(navigation->viewControllers().size(), 1) << "nothing pushed";

    // The call both makes the screen and pushes it, so no push() is needed. The empty title makes
    // the screen fall back to the localized default checked below.
    QPointer<KOEditTableViewController> screen =
        KOEditTableViewController::showEditTableBy(root, QString(), types, 1, report);
    ASSERT_TRUE(screen);
    QApplication::processEvents();
    EXPECT_EQ(navigation->topViewController(), screen.data());
    EXPECT_EQ(screen->title(), KRLocalizedString(QStringLiteral("选择")));
    EXPECT_TRUE(screen->hidesBottomBarWhenPushed());
    TableViewCell *cycling = screen->tableView()->cellForRowAtIndexPath({0, 1});
    ASSERT_NE(cycling, nullptr);
    EXPECT_EQ(cycling->height(), 50);
    EXPECT_EQ(cycling->accessoryType(), TableViewCell::AccessoryType::Checkmark);
    EXPECT_EQ(cycling->textLabel()->palette().color(QPalette::WindowText), Palette::color(PaletteRole::NavigationBar));
    EXPECT_EQ(cycling->imageView()->image().size(), QSize(36, 36));
    EXPECT_EQ(cycling->selectionStyle(), TableViewCell::SelectionStyle::None);
    TableViewCell *hiking = screen->tableView()->cellForRowAtIndexPath({0, 0});
    EXPECT_EQ(hiking->textLabel()->palette().color(QPalette::WindowText), Palette::color(PaletteRole::TextBlack));
    testing_support::renderToPng(*window, QStringLiteral("Controls/KOEditTableViewController"));

    // A tap on the ticked row is reported but does not go back; the tap on a different row, 2,
    // does both.
    tapRow(screen->tableView(), 1);
    EXPECT_EQ(reports, QList<qint64>{1});
    EXPECT_EQ(navigation->topViewController(), screen.data()) << "the ticked row stays on the screen";
    tapRow(screen->tableView(), 2);
    EXPECT_EQ(reports, (QList<qint64>{1, 2}));
    EXPECT_EQ(navigation->topViewController(), root);

    // The types fill rows 0 to 2, so 3 is the first index past the end and must tick nothing.
    QPointer<KOEditTableViewController> none =
        KOEditTableViewController::showEditTableBy(root, QStringLiteral("轨迹类型"), types, 3, report);
    QApplication::processEvents();
    EXPECT_EQ(none->title(), QStringLiteral("轨迹类型"));
    EXPECT_FALSE(none->selectedIndexPath());
    for (int row = 0; row < 3; ++row)
        EXPECT_EQ(none->tableView()->cellForRowAtIndexPath({0, row})->accessoryType(),
                  TableViewCell::AccessoryType::None);
    QPointer<KOEditTableViewController> negative =
        KOEditTableViewController::showEditTableBy(root, QString(), types, -1, report);
    EXPECT_FALSE(negative->selectedIndexPath()) << "a negative index ticks nothing";
}
