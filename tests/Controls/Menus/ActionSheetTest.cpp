/*
 * Checks the action sheet: the size of its panel, the look of its rows, which taps report an
 * index, and how it comes and goes. Tests build a sheet from titles or items, show it in the root
 * view, find its parts by tag and tap them at window positions. Reported indexes collect in the
 * fixture's list, so an empty list proves silence. Expected heights are worked out from the
 * measured system font, so they follow whichever font is installed.
 */
#include "Controls/Style/Palette.h"
#include "Controls/Menus/MenuTesting.h"

#include "Controls/Menus/ActionSheetItemView.h"
#include "Controls/Menus/LYTActionSheet.h"
#include "Controls/Menus/MenuSupport.h"
#include "Controls/Popups/QXPopupView.h"
#include "Base/Text/TextSizing.h"
#include "Platform/UI/ImageView.h"
#include "Platform/UI/ScrollView.h"
#include "support/TestUtilities.h"

#include <QFontMetricsF>
#include <QPointer>

#include <cmath>

namespace {

// The captions count from 1, while the indexes the sheet reports count from 0.
QStringList titles(int count)
{
    QStringList list;
    for (int i = 0; i < count; ++i)
        list << QStringLiteral("选项 %1").arg(i + 1);
    return list;
}

// One line of the system font at that size, as the rows measure it.
double lineHeight(double pointSize)
{
    // Two characters fit easily within the 305-point wrapping width, so this measures a single
    // line.
    return TextSizing::boundingSize(QStringLiteral("拍照"), TextSizing::systemFontOfSize(pointSize), QSizeF(305, 0))
        .height();
}

// Searches inside the scroll view, which leaves out the cancel row in the panel around it. The
// cast is unchecked, so the index must belong to a row the sheet has built.
ActionSheetItemView *row(LYTActionSheet *sheet, int index)
{
    return static_cast<ActionSheetItemView *>(
        MenuSupport::viewWithTag(sheet->scrollView(), LYTActionSheet::kRowTag + index));
}

} // namespace

class ActionSheetTest : public MenuTest
{
protected:
    // Returns a sheet that is already showing. The sheet goes away by itself once hidden, so
    // callers hold it in a QPointer, which turns null on deletion.
    LYTActionSheet *sheetWith(const QString &title, const QString &cancel, int count)
    {
        auto *sheet = new LYTActionSheet(title, cancel, titles(count));
        sheet->showInView(rootView, [this](qint64 index) { chosen << index; });
        return sheet;
    }
    // Indexes in the order reported, across all the sheets a test shows.
    QList<qint64> chosen;
};

struct SheetCase
{
    bool titled;
    bool cancel;
    int rows;
    // The expected count, written out by hand instead of derived, so that the limit of six is
    // itself under test.
    int visibleRows;
    const char *why;
};

TEST_F(ActionSheetTest, PanelHoldsTheTitleUpToSixRowsTheGapAndTheCancelRow)
{
    // A row without a detail line is its text plus 14 points above and 14 below. Inside this test
    // the name hides the row() helper.
    const double row = lineHeight(16) + 28;
    const SheetCase cases[] = {
        {false, true, 3, 3, "three rows, a gap, cancel"},
        {true, true, 3, 3, "a title row on top"},
        {false, true, 6, 6, "six rows: all visible"},
        {false, true, 7, 6, "seven rows: six visible, the seventh scrolls"},
        {true, true, 12, 6, "twelve rows"},
        {false, false, 2, 2, "no cancel row: the gap stays at the bottom"},
    };
    for (const SheetCase &c : cases) {
        SCOPED_TRACE(c.why);
        QPointer<LYTActionSheet> sheet =
            sheetWith(c.titled ? QStringLiteral("选择路线方式") : QString(), c.cancel ? QStringLiteral("取消") : QString(),
                      c.rows);
        const double title = c.titled ? row : 0;
        // The 5-point gap is there even without a cancel row. For twelve titled rows this gives
        // one title, six visible rows and cancel: eight row heights plus 5.
        const double panel = title + c.visibleRows * row + (c.cancel ? row : 0) + 5;
        EXPECT_EQ(sheet->geometry(), rootView->rect());
        EXPECT_NEAR(sheet->contentView()->height(), panel, 1);
        // QRect::bottom() is the last pixel inside the rectangle, one less than y plus height;
        // hence the -1 here and for the cancel row.
        EXPECT_EQ(sheet->contentView()->geometry().bottom(), rootView->height() - 1) << "resting on the bottom edge";
        EXPECT_EQ(sheet->contentView()->width(), 375);
        EXPECT_NEAR(sheet->scrollView()->y(), title, 1);
        // The visible height stops at six rows, while the content height below counts them all,
        // and that difference is what scrolls.
        EXPECT_NEAR(sheet->scrollView()->height(), c.visibleRows * row, 1);
        EXPECT_NEAR(sheet->scrollView()->contentSize().height(), c.rows * row, 1);
        EXPECT_EQ(sheet->scrollView()->isScrollEnabled(), c.rows > 6);
        EXPECT_EQ(sheet->titleLabel() != nullptr, c.titled);
        EXPECT_EQ(MenuSupport::viewWithTag(sheet->contentView(), LYTActionSheet::kTitleSeparatorTag) != nullptr, c.titled);
        QWidget *cancel = MenuSupport::viewWithTag(sheet->contentView(), LYTActionSheet::kCancelTag);
        EXPECT_EQ(cancel != nullptr, c.cancel);
        if (cancel) {
            EXPECT_EQ(cancel->geometry().bottom(), sheet->contentView()->height() - 1);
        }
        // Seven rows have separators 0 to 5. Rows scrolled out of view are checked as well, since
        // they are built along with the others.
        for (int i = 0; i < c.rows; ++i)
            EXPECT_EQ(MenuSupport::viewWithTag(sheet->scrollView(), LYTActionSheet::kSeparatorTag + i) != nullptr,
                      i + 1 < c.rows)
                << "a line under every row but the last";
        EXPECT_DOUBLE_EQ(sheet->backgroundView()->alpha(), LYTActionSheet::kBackdropAlpha);
        if (c.rows == 7)
            testing_support::renderToPng(*window, QStringLiteral("Controls/LYTActionSheet-scrolling"));
        // -1 stands for no choice: the list of reported indexes is still empty after the loop. The
        // sheet is deleted later, not inside the call, so flushDeletes() has to run before the
        // pointer turns null.
        sheet->hideWithAnimated(false, -1);
        flushDeletes();
        EXPECT_TRUE(sheet.isNull());
    }
    EXPECT_TRUE(chosen.isEmpty());
}

TEST_F(ActionSheetTest, RowsAreTheTextHeightsWith14AboveAnd14BelowAnd2Between)
{
    ActionSheetItem plain(QStringLiteral("拍照"));
    EXPECT_TRUE(plain.enable());
    EXPECT_NEAR(plain.size().height(), lineHeight(16) + 28, 0.01);
    EXPECT_EQ(plain.size().width(), 375);
    ActionSheetItem detailed(QStringLiteral("从相册选择"));
    detailed.setDetailTitle(QStringLiteral("最多选择9张"));
    // The 30 points are 14 above the title, 2 between title and detail, and 14 below.
    EXPECT_NEAR(detailed.size().height(), lineHeight(16) + lineHeight(12) + 30, 0.01);
    // 60 full-width characters at 16 points need about 960 points, more than three times the
    // wrapping width.
    ActionSheetItem longTitle(QString(60, QChar(0x5F55))); // wraps at 305 points
    EXPECT_GT(longTitle.titleTextSize().height(), 1.5 * lineHeight(16));
    EXPECT_FALSE(ActionSheetItem().enable()) << "a plain item is not enabled";

    auto *view = new ActionSheetItemView(detailed, rootView);
    // Rounded up, because cutting off the fraction could clip the last line of text.
    view->setGeometry(0, 0, 375, int(std::ceil(detailed.size().height())));
    view->show();
    EXPECT_EQ(view->titleLabel()->y(), 14);
    // bottom() + 1 is the first free pixel under the title, and the 2 is the space between the
    // lines.
    EXPECT_EQ(view->detailTitleLabel()->y(), view->titleLabel()->geometry().bottom() + 1 + 2);
    EXPECT_NEAR(view->titleLabel()->geometry().center().x(), 187, 1) << "centred";
}

TEST_F(ActionSheetTest, TheBlockHearsTheTappedRowOnlyAndNeverCancel)
{
    QPointer<LYTActionSheet> sheet = sheetWith(QString(), QStringLiteral("取消"), 3);
    tapAt(ui_testing::centreInWindow(row(sheet, 0)));
    EXPECT_EQ(chosen, QList<qint64>{0}) << "the first row is 0";
    // The tap takes the sheet out of its parent at once but leaves the object alive until deferred
    // deletes run, so it can still be asked here.
    EXPECT_EQ(sheet->parentWidget(), nullptr);

    QPointer<LYTActionSheet> second = sheetWith(QString(), QStringLiteral("取消"), 3);
    tapAt(ui_testing::centreInWindow(row(second, 2)));
    EXPECT_EQ(chosen, (QList<qint64>{0, 2}));

    QPointer<LYTActionSheet> cancelled = sheetWith(QString(), QStringLiteral("取消"), 3);
    tapAt(ui_testing::centreInWindow(MenuSupport::viewWithTag(cancelled->contentView(), LYTActionSheet::kCancelTag)));
    EXPECT_EQ(cancelled->parentWidget(), nullptr);
    QPointer<LYTActionSheet> outside = sheetWith(QString(), QStringLiteral("取消"), 3);
    // A point on the backdrop, above the panel that rests on the bottom edge.
    tapAt(QPointF(100, 100));
    EXPECT_EQ(outside->parentWidget(), nullptr);
    EXPECT_EQ(chosen, (QList<qint64>{0, 2})) << "cancel and the backdrop say nothing";
}

TEST_F(ActionSheetTest, DisabledRowsAreFadedAndDeafAndTheChosenRowIsTicked)
{
    ActionSheetItem photo(QStringLiteral("拍照"));
    ActionSheetItem video(QStringLiteral("录像"), QColor(51, 51, 51), false);
    video.setDetailTitle(QStringLiteral("已达上限"));
    ActionSheetItem album(QStringLiteral("从相册选择"));
    QPointer<LYTActionSheet> sheet = new LYTActionSheet(QString(), QStringLiteral("取消"), {photo, video, album});
    // Set before showing, so the rows are built with the check mark in place. Counting from 0,
    // index 2 is the album row.
    sheet->setSelectedIndex(2);
    sheet->showInView(rootView, [this](qint64 index) { chosen << index; });

    ActionSheetItemView *disabled = row(sheet, 1);
    EXPECT_FALSE(disabled->isEnabled());
    // Disabling halves the opacity of the text colour itself, for title and detail alike, so the
    // palette shows it.
    EXPECT_NEAR(disabled->titleLabel()->palette().color(QPalette::WindowText).alphaF(), 0.5, 0.01);
    EXPECT_NEAR(disabled->detailTitleLabel()->palette().color(QPalette::WindowText).alphaF(), 0.5, 0.01);
    EXPECT_NEAR(row(sheet, 0)->titleLabel()->palette().color(QPalette::WindowText).alphaF(), 1, 0.01);

    auto *cancel = static_cast<ActionSheetItemView *>(
        MenuSupport::viewWithTag(sheet->contentView(), LYTActionSheet::kCancelTag));
    EXPECT_EQ(cancel->titleLabel()->palette().color(QPalette::WindowText), Palette::color(PaletteRole::LinkDeep)) << "a blue cancel";
    EXPECT_EQ(row(sheet, 0)->selectedImageView(), nullptr) << "no check mark on the other rows";
    ASSERT_NE(row(sheet, 2)->selectedImageView(), nullptr);
    const QRect check = row(sheet, 2)->selectedImageView()->geometry();
    EXPECT_EQ(check.x(), 10);
    EXPECT_NEAR(check.center().y(), row(sheet, 2)->height() / 2.0, 2) << "centred on the row";
    testing_support::renderToPng(*window, QStringLiteral("Controls/LYTActionSheet"));

    tapAt(ui_testing::centreInWindow(disabled));
    // Unlike a tap on the backdrop, this one does not close the sheet either.
    EXPECT_EQ(sheet->parentWidget(), rootView) << "a disabled row does not react";
    EXPECT_TRUE(chosen.isEmpty());
}

TEST_F(ActionSheetTest, ASheetShownAgainReusesItsRows)
{
    QPointer<LYTActionSheet> sheet = new LYTActionSheet(QStringLiteral("标题"), QStringLiteral("取消"), titles(3));
    sheet->showInView(rootView, [](qint64) {});
    ActionSheetItemView *first = row(sheet, 0);
    // Shown a second time without being hidden in between, which would double the rows if showing
    // built them anew.
    sheet->showInView(rootView, [](qint64) {});
    EXPECT_EQ(row(sheet, 0), first);
    EXPECT_EQ(sheet->scrollView()->findChildren<ActionSheetItemView *>().size(), 3);
    // The search is limited to direct children because the three rows sit deeper, inside the
    // scroll view; a full search would count four.
    EXPECT_EQ(sheet->contentView()->findChildren<ActionSheetItemView *>(Qt::FindDirectChildrenOnly).size(), 1)
        << "one cancel row";
    EXPECT_EQ(sheet->parentWidget(), rootView);
}

using ActionSheetAnimationTest = WithAnimations<ActionSheetTest>;

TEST_F(ActionSheetAnimationTest, SlidesUpFromTheBottomAndReportsOnlyOnceItHasSlidOut)
{
    QPointer<LYTActionSheet> sheet = sheetWith(QString(), QStringLiteral("取消"), 2);
    QVariantAnimation *slide = running(sheet);
    ASSERT_NE(slide, nullptr);
    const int height = sheet->contentView()->height();
    EXPECT_EQ(sheet->contentView()->y(), rootView->height()) << "starts below the bottom edge";
    // Setting the time jumps to the end of the 250 ms slide without waiting for it.
    slide->setCurrentTime(250);
    EXPECT_EQ(sheet->contentView()->y(), rootView->height() - height);

    sheet->hideWithAnimated(true, 1);
    QVariantAnimation *out = running(sheet);
    ASSERT_NE(out, nullptr);
    out->setCurrentTime(200);
    EXPECT_TRUE(chosen.isEmpty()) << "not while it slides";
    // The index passed to hideWithAnimated() is held back until the last moment of the slide, and
    // the sheet leaves its parent at the same point.
    out->setCurrentTime(250);
    EXPECT_EQ(chosen, QList<qint64>{1});
    EXPECT_EQ(sheet->parentWidget(), nullptr);
}

TEST_F(ActionSheetTest, ShownWithoutAViewItCoversTheKeyWindowAsAChild)
{
    QPointer<LYTActionSheet> sheet = new LYTActionSheet(QString(), QStringLiteral("取消"), titles(2));
    // With no view given, the sheet becomes a child of the window and fills its whole area; taps
    // on rows report as they do in a chosen view.
    sheet->showWithBlock([this](qint64 index) { chosen << index; });
    EXPECT_EQ(sheet->parentWidget(), window.get()) << "inside the one window, never a window of its own";
    EXPECT_FALSE(sheet->isWindow());
    EXPECT_EQ(sheet->geometry(), window->rect());
    tapAt(ui_testing::centreInWindow(row(sheet, 1)));
    EXPECT_EQ(chosen, QList<qint64>{1});
}
