/*
 * Tests three ways of offering a choice: a table centred over a veil, a type list that can sit in
 * a drop-down, and an option panel that hangs from the top of its popup. The fixtures build each
 * control and attach a recorder or callback; the tests then tap and compare reports, positions and
 * surviving objects. Lifetimes differ: the centred table is deleted after one showing, the
 * drop-down goes but leaves its list behind, and the option popup stays for the next opening. The
 * last suite steps running animations by hand instead of waiting for them.
 */
#include "Controls/Menus/MenuTesting.h"

#include "Controls/Choices/ChooseTableView.h"
#include "Controls/Choices/SearchOptionPopupView.h"
#include "Controls/Choices/TypeChoiceTableView.h"
#include "Controls/Menus/ChoicePopupView.h"
#include "Controls/Popups/QXPopupView.h"
#include "Controls/Style/Palette.h"
#include "support/TestUtilities.h"

#include <QPointer>

#include <optional>

using platform::TableViewCell;

namespace {

const QStringList kSortOrders = {QStringLiteral("按时间排序"), QStringLiteral("按里程排序"),
                                 QStringLiteral("按名称排序")};

// The tests address entries by position, so the order counts: row 1 is 徒步 and row 2 is 骑行.
QList<TypeChoiceItem> trackTypes()
{
    return {{QStringLiteral("全部类型"), QStringLiteral("icon_sun"), 0, {}},
            {QStringLiteral("徒步"), QStringLiteral("icon_sun"), 1, {}},
            {QStringLiteral("骑行"), QStringLiteral("icon_sun"), 2, {}}};
}

// Notes the chosen title, and also where the list was at the moment of the call, which shows
// whether the report came before or after the popup let go of it.
struct TypeRecorder : TypeChoiceTableViewDelegate
{
    void didSelectedWithModel(TypeChoiceTableView *list, const TypeChoiceItem &item) override
    {
        chosen << item.title;
        // qobject_cast gives null both for a missing parent and for one of another class, so
        // either counts as outside the popup.
        listInPopup = qobject_cast<ChoicePopupView *>(list->parentWidget()) != nullptr;
    }
    QStringList chosen;
    // Starts as true, so a false can only come from an actual report.
    bool listInPopup = true;
};

struct OptionRecorder : SearchOptionPopupViewDelegate
{
    void searchOptionPopupViewCancelSelectOption(SearchOptionPopupView *) override { ++cancels; }
    int cancels = 0;
};

} // namespace

class ChooseTableViewTest : public MenuTest
{
protected:
    // The table is built without a parent and gets one from showInView(). It is returned as a
    // QPointer because it is deleted after closing, which the caller can then observe.
    QPointer<ChooseTableView> open(qint64 selectIndex)
    {
        auto *table = new ChooseTableView(QRect(0, 0, 300, 300), platform::TableView::Style::Plain);
        table->setTitles(kSortOrders);
        table->setSelectIndex(selectIndex);
        table->setDismissWithSelectAtIndex([this](ChooseTableView *, qint64 index) { reports << index; });
        table->showInView(rootView);
        QApplication::processEvents();
        return table;
    }
    // Collects over all tables opened in one test, so later checks see the earlier reports too.
    QList<qint64> reports;
};

TEST_F(ChooseTableViewTest, DropsToTheMiddleOverAVeilWithTheCurrentOrderTicked)
{
    QPointer<ChooseTableView> table = open(1);
    EXPECT_EQ(table->parentWidget(), rootView);
    // Both halves fall between points: x is (375 - 300) / 2 = 37.5 and ends at 37, while y is
    // 183.5 and ends at 184.
    EXPECT_EQ(table->geometry(), QRect(37, 184, 300, 300)) << "centred both ways (333.5 − 150, rounded)";
    EXPECT_EQ(table->ctBackgroundView()->geometry(), rootView->rect());
    EXPECT_DOUBLE_EQ(table->ctBackgroundView()->alpha(), 1);
    TableViewCell *ticked = table->cellForRowAtIndexPath({0, 1});
    TableViewCell *other = table->cellForRowAtIndexPath({0, 0});
    ASSERT_NE(ticked, nullptr);
    EXPECT_EQ(ticked->height(), 50);
    EXPECT_EQ(ticked->accessoryType(), TableViewCell::AccessoryType::Checkmark);
    EXPECT_EQ(ticked->textLabel()->palette().color(QPalette::WindowText), Palette::color(PaletteRole::Brand));
    EXPECT_EQ(other->accessoryType(), TableViewCell::AccessoryType::None);
    EXPECT_EQ(other->textLabel()->palette().color(QPalette::WindowText), Palette::color(PaletteRole::TextMid));
    testing_support::renderToPng(*window, QStringLiteral("Controls/ChooseTableView"));

    // With three titles the valid rows are 0 to 2. An index past the end is accepted and leaves
    // every row without a tick.
    QPointer<ChooseTableView> beyond = open(7);
    for (int row = 0; row < 3; ++row)
        EXPECT_EQ(beyond->cellForRowAtIndexPath({0, row})->accessoryType(), TableViewCell::AccessoryType::None);
}

TEST_F(ChooseTableViewTest, ARowReportsItselfAndATapOutsideReportsTheOrderItOpenedWith)
{
    QPointer<ChooseTableView> table = open(1);
    tapAt(ui_testing::centreInWindow(table->cellForRowAtIndexPath({0, 2})));
    EXPECT_EQ(reports, QList<qint64>{2});
    // Closing detaches the table at once but deletes it later, so it can still be read here and is
    // gone only after the flush.
    EXPECT_EQ(table->parentWidget(), nullptr);
    flushDeletes();
    EXPECT_TRUE(table.isNull()) << "made for one showing";

    QPointer<ChooseTableView> again = open(1);
    QPointer<QXPopupBackdrop> veil = again->ctBackgroundView();
    // The table ends at y 184 + 300 = 484, so 600 is clear of it.
    tapAt(QPointF(187, 600)); // on the veil, below the table
    // The 2 comes from the first table. The tap on the veil adds 1, the index this table was
    // opened with, so a dismissal also calls the callback.
    EXPECT_EQ(reports, (QList<qint64>{2, 1}));
    EXPECT_EQ(veil->parentWidget(), nullptr);
}

class TypeChoiceTableViewTest : public MenuTest
{
protected:
    // Returned without a parent; each test places it in a popup or straight into the root view.
    TypeChoiceTableView *typeList()
    {
        auto *list = new TypeChoiceTableView;
        list->resize(375, 400);
        list->setItems(trackTypes());
        list->setCellHeight(60);
        list->setDelegate(&recorder);
        return list;
    }
    TypeRecorder recorder;
};

TEST_F(TypeChoiceTableViewTest, ATapInTheDropDownClosesItThenReportsTheEntry)
{
    TypeChoiceTableView *list = typeList();
    // Set before showing, and different from the row tapped later, so the test can see whether the
    // tap moves it.
    list->setCurrentSelectedIndex(1);
    QPointer<ChoicePopupView> popup = new ChoicePopupView(QRect(0, 64, 375, 603), rootView);
    popup->setContentView(list);
    popup->showWithAnimated(false);
    QApplication::processEvents();
    TableViewCell *hiking = list->tableView()->cellForRowAtIndexPath({0, 1});
    ASSERT_NE(hiking, nullptr);
    EXPECT_EQ(hiking->height(), 60);
    EXPECT_EQ(hiking->accessoryType(), TableViewCell::AccessoryType::Checkmark);
    EXPECT_EQ(hiking->tintColor(), Palette::color(PaletteRole::Brand)) << "a green tick";
    EXPECT_EQ(list->tableView()->cellForRowAtIndexPath({0, 0})->accessoryType(), TableViewCell::AccessoryType::None);
    testing_support::renderToPng(*window, QStringLiteral("Controls/TypeChoiceTableView"));

    // Taps row 2 while row 1 is ticked. By the time the recorder hears of it, the list has already
    // left the popup.
    tapAt(ui_testing::centreInWindow(list->tableView()->cellForRowAtIndexPath({0, 2})));
    EXPECT_EQ(recorder.chosen, QStringList{QStringLiteral("骑行")});
    EXPECT_FALSE(recorder.listInPopup) << "told once the panel has closed";
    EXPECT_EQ(list->currentSelectedIndex(), 1u) << "the caller moves the tick";
    flushDeletes();
    EXPECT_TRUE(popup.isNull());
    // The list was handed on to the root view, so it survives the deletion of its popup.
    EXPECT_EQ(list->parentWidget(), rootView);
}

TEST_F(TypeChoiceTableViewTest, OutsideADropDownTapsReportNothingAndRowsDefaultTo44)
{
    TypeChoiceTableView *list = typeList();
    // A height of 0 stands for the default, which the check below finds to be 44.
    list->setCellHeight(0);
    // QWidget::setParent() hides the widget, so show() has to come after it.
    list->setParent(rootView);
    list->move(0, 64);
    list->show();
    QApplication::processEvents();
    TableViewCell *first = list->tableView()->cellForRowAtIndexPath({0, 0});
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->height(), 44);
    tapAt(ui_testing::centreInWindow(first));
    // The parent here is the root view and not a drop-down, so the tap is not passed on to the
    // delegate.
    EXPECT_TRUE(recorder.chosen.isEmpty());
    EXPECT_FALSE(list->tableView()->indexPathForSelectedRow()) << "deselected at once";
}

class SearchOptionPopupViewTest : public MenuTest
{
protected:
    // The root view owns the popup as its parent. The panel comes without a size; the popup gives
    // it one.
    SearchOptionPopupView *options()
    {
        auto *popup = new SearchOptionPopupView(QRect(0, 64, 375, 603), rootView);
        auto *panel = new QWidget;
        platform::setBackgroundColor(panel, Qt::white);
        popup->setOptionView(panel);
        popup->setDelegate(&recorder);
        return popup;
    }
    OptionRecorder recorder;
};

TEST_F(SearchOptionPopupViewTest, PanelHangsFromTheTopWhenShownAndEveryCloseIsReported)
{
    SearchOptionPopupView *popup = options();
    EXPECT_TRUE(popup->isHidden()) << "built hidden";
    // 0.7 of 603 is 422.1, which becomes 422. At y = -422 the panel's lower edge just touches the
    // top of the popup.
    EXPECT_EQ(popup->optionView()->geometry(), QRect(0, -422, 375, 422)) << "0.7 of the height, above the edge";
    popup->showWithAnimated(false);
    EXPECT_FALSE(popup->isHidden());
    EXPECT_EQ(popup->optionView()->y(), 0);
    EXPECT_DOUBLE_EQ(popup->backgroundView()->alpha(), SearchOptionPopupView::kBackdropAlpha);
    testing_support::renderToPng(*window, QStringLiteral("Controls/SearchOptionPopupView"));

    // The open panel ends at 64 + 422 = 486 in the window, so y 564 lands on the backdrop.
    tapAt(QPointF(187, 64 + 500)); // below the panel
    EXPECT_EQ(recorder.cancels, 1);
    EXPECT_TRUE(popup->isHidden());
    EXPECT_EQ(popup->optionView()->y(), -422);

    popup->showWithAnimated(false);
    // An empty optional tells "never called" apart from "called with false".
    std::optional<bool> finished;
    popup->hideWithAnimated(false, [&finished](bool done) { finished = done; });
    EXPECT_EQ(recorder.cancels, 2) << "a close after a choice is reported too";
    // No events are processed in between, so an unanimated hide has to call back before it
    // returns.
    EXPECT_EQ(finished, std::optional<bool>(true));
    EXPECT_EQ(popup->parent(), rootView) << "kept for the next opening";
}

using SearchOptionPopupViewAnimationTest = WithAnimations<SearchOptionPopupViewTest>;

TEST_F(SearchOptionPopupViewAnimationTest, ShowingAShownPopupReplaysTheSlide)
{
    SearchOptionPopupView *popup = options();
    popup->showWithAnimated(true);
    QVariantAnimation *slide = running(popup);
    ASSERT_NE(slide, nullptr);
    EXPECT_EQ(slide->duration(), 250);
    // Jumping to the full duration makes a Qt animation finish at once, so the end position can be
    // checked without waiting.
    slide->setCurrentTime(250);
    EXPECT_EQ(popup->optionView()->y(), 0);

    // The second call comes while the panel is fully down at y = 0. It has to start again from
    // -422, with the backdrop kept at full strength and not faded in anew.
    popup->showWithAnimated(true);
    EXPECT_EQ(popup->optionView()->y(), -422) << "jumps up";
    EXPECT_DOUBLE_EQ(popup->backgroundView()->alpha(), SearchOptionPopupView::kBackdropAlpha) << "the backdrop stays";
    QVariantAnimation *replay = running(popup);
    ASSERT_NE(replay, nullptr);
    replay->setCurrentTime(250);
    EXPECT_EQ(popup->optionView()->y(), 0);

    popup->hideWithAnimated(true);
    QVariantAnimation *out = running(popup);
    ASSERT_NE(out, nullptr);
    // Hiding takes 300 ms against 250 for showing, so the jump to the end must use this longer
    // time.
    EXPECT_EQ(out->duration(), 300);
    out->setCurrentTime(300);
    EXPECT_TRUE(popup->isHidden());
}
