/*
 * Checks several small table cells, and the helpers that attach a white card or extra views to a
 * plain cell. Each test builds its cells on the stack as children of the fixture's window, so they
 * leave the window when the test ends. Expected positions are worked out from the cell size, and
 * views that are hidden, replaced or removed are followed by pointer to see whether they are
 * reused or deleted.
 */
#include "Controls/Style/ControlsTest.h"

#include "Controls/Cells/CellUtility.h"
#include "Controls/Cells/CheckmarkCell.h"
#include "Controls/Cells/EditToolBarCell.h"
#include "Controls/Cells/QXTableViewCell.h"
#include "Controls/Extensions/ViewGeometry.h"
#include "Controls/Icons/Icons.h"
#include "Platform/UI/ImageView.h"
#include "support/TestUtilities.h"

#include <QLabel>
#include <QPushButton>

using platform::TableViewCell;

namespace {
// Adds nothing to the base fixture; it gives these tests a suite name of their own.
class SmallCellsTest : public ControlsTest
{
};
} // namespace

TEST_F(SmallCellsTest, BadgeDotSitsByTheAccessoryAndComesBackInThesamePlace)
{
    QXTableViewCell plain(TableViewCell::Style::Default, QStringLiteral("me"), window.get());
    plain.setGeometry(0, 64, 375, 44);
    plain.show();
    plain.setShowBadge(true);
    ASSERT_NE(plain.badgeView(), nullptr);
    // The 5 points are measured to the dot's left side, so x is 370. Vertically it is centred: (44
    // - 6) / 2 = 19.
    EXPECT_EQ(plain.badgeView()->geometry(), QRect(375 - 5, 19, 6, 6)) << "no accessory: 5 points from the edge";

    QXTableViewCell disclosed(TableViewCell::Style::Default, QStringLiteral("me"), window.get());
    // Starts at 64 + 44 = 108, right below the first cell, so both show in the rendered picture.
    disclosed.setGeometry(0, 108, 375, 44);
    disclosed.setAccessoryType(TableViewCell::AccessoryType::DisclosureIndicator);
    disclosed.textLabel()->setText(QStringLiteral("新消息"));
    disclosed.show();
    disclosed.setShowBadge(true);
    // Kept to prove that hiding and showing again brings back this very object at the same place.
    QWidget *dot = disclosed.badgeView();
    const QRect placed = dot->geometry();
    EXPECT_EQ(placed.left(), 375 - 41) << "with a disclosure indicator: 41 points from the edge";
    testing_support::renderToPng(*window, QStringLiteral("Cells/QXTableViewCell-badge"));

    disclosed.setShowBadge(false);
    EXPECT_FALSE(dot->isVisible());
    // Hiding also takes the dot out of the content view, but it stays alive: the same pointer is
    // used again below.
    EXPECT_NE(dot->parentWidget(), disclosed.contentView());
    disclosed.setShowBadge(true);
    EXPECT_EQ(disclosed.badgeView(), dot) << "the same dot is reused";
    EXPECT_EQ(dot->geometry(), placed);
    EXPECT_EQ(dot->parentWidget(), disclosed.contentView());
    EXPECT_TRUE(dot->isVisible());
}

TEST_F(SmallCellsTest, CheckmarkShowsTheSelectedPictureOnlyWhenTicked)
{
    CheckmarkCell cell(TableViewCell::Style::Default, QStringLiteral("choice"), window.get());
    cell.setGeometry(0, 64, 375, 44);
    cell.textLabel()->setText(QStringLiteral("步行"));
    cell.show();
    // Setting the name alone leaves the picture empty; it is setIsChecked() that fills it in.
    cell.setCheckmarkName(QStringLiteral("tableViewCell_check"));
    EXPECT_TRUE(cell.checkmarkView()->image().isNull()) << "a new name waits for the next tick";
    cell.setIsChecked(true);
    EXPECT_EQ(cell.checkmarkView()->image(), Icons::image(IconId::CheckOn, 22, PaletteRole::Brand, 1));
    // The expected place follows from the real picture size. A picture of 22 by 22 would give x =
    // 375 - 42 = 333 and y = (44 - 22) / 2 = 11.
    const QSize size = cell.checkmarkView()->image().size();
    EXPECT_EQ(cell.checkmarkView()->geometry(),
              QRect(375 - (size.width() + 20), (44 - size.height()) / 2, size.width(), size.height()));
    testing_support::renderToPng(*window, QStringLiteral("Cells/CheckmarkCell-checked"));
    cell.setIsChecked(false);
    EXPECT_EQ(cell.checkmarkView()->image(), Icons::image(IconId::CheckOff, 22, PaletteRole::Separator, 1));
    // If both icons came out alike, the two comparisons above could not tell ticked from unticked.
    EXPECT_NE(Icons::image(IconId::CheckOff, 22, PaletteRole::Separator, 1),
              Icons::image(IconId::CheckOn, 22, PaletteRole::Brand, 1));
}

TEST_F(SmallCellsTest, WhiteCardIsAddedOnceAndFollowsItsInsets)
{
    TableViewCell cell(TableViewCell::Style::Value1, QStringLiteral("card"), window.get());
    cell.setGeometry(0, 64, 375, 60);
    cell.setBackgroundColor(QColor(239, 239, 244));
    cell.textLabel()->setText(QStringLiteral("离线地图"));
    cell.show();
    // Insets and corner radius are given before the card exists, so they have to be remembered and
    // applied once it is made.
    CellUtility::setWhiteBackViewInsets(&cell, QMargins(10, 5, 10, 5));
    CellUtility::setWhiteBackViewRound(&cell, 6);
    CellUtility::setHasWhiteRoundCornerBackView(&cell, true);
    CellUtility::showWhiteRoundCornerBackView(&cell);
    int cards = 0;
    // Searches direct children only, and each match adds 1 to the count.
    for (QWidget *child : cell.findChildren<QWidget *>(QString(), Qt::FindDirectChildrenOnly))
        cards += child->property("tag").toInt() == CellUtility::kWhiteBackViewTag;
    EXPECT_EQ(cards, 1) << "showing twice adds one card";
    QWidget *card = CellUtility::whiteBackView(&cell);
    ASSERT_NE(card, nullptr);
    // The insets come off both sides: 375 - 10 - 10 = 355 wide and 60 - 5 - 5 = 50 high.
    EXPECT_EQ(card->geometry(), QRect(10, 5, 355, 50));
    EXPECT_EQ(ViewDrawing::cornerRadius(card), 6) << "the corners were rounded";
    EXPECT_TRUE(CellUtility::hasWhiteRoundCornerBackView(&cell));
    testing_support::renderToPng(*window, QStringLiteral("Cells/WhiteRoundCornerBackView"));

    // Only the cell is resized here, with no call to the helper, so the card has to follow by
    // itself: 80 - 10 = 70 high.
    cell.resize(375, 80);
    EXPECT_EQ(card->geometry(), QRect(10, 5, 355, 70)) << "the card keeps to the cell's edges";
    // New insets move a card that is already showing, without another call to show it.
    CellUtility::setWhiteBackViewInsets(&cell, QMargins(0, 0, 0, 0));
    EXPECT_EQ(card->geometry(), cell.rect());
    CellUtility::setHasWhiteRoundCornerBackView(&cell, false);
    EXPECT_EQ(CellUtility::whiteBackView(&cell), nullptr);
    EXPECT_FALSE(CellUtility::hasWhiteRoundCornerBackView(&cell));
}

TEST_F(SmallCellsTest, BlockAddedSubviewsLeaveBeforeTheNextConfiguration)
{
    TableViewCell cell(TableViewCell::Style::Default, QStringLiteral("me"), window.get());
    // The order matters: views from the previous round are removed before the new label is added
    // and registered, because registering replaces the list by which the old ones are found.
    auto configure = [&cell](const QString &text) {
        CellUtility::removeBlockAddedSubviews(&cell);
        auto *label = new QLabel(text, cell.contentView());
        CellUtility::setBlockAddedSubviews(&cell, {label});
        return label;
    };
    // A QPointer turns null when its object is deleted, which lets the test see the first label
    // go. The second one outlives the checks, so a plain pointer will do.
    QPointer<QLabel> firstLabel = configure(QStringLiteral("first"));
    EXPECT_EQ(CellUtility::blockAddedSubviews(&cell), QList<QWidget *>{firstLabel.data()});
    QLabel *second = configure(QStringLiteral("second"));
    // The first label may still be waiting for its deletion, which needs this flush without a
    // running event loop.
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(firstLabel.isNull()) << "the earlier block's view is gone";
    EXPECT_EQ(cell.contentView()->findChildren<QLabel *>(QString(), Qt::FindDirectChildrenOnly).count(second), 1);
    EXPECT_EQ(CellUtility::blockAddedSubviews(&cell), QList<QWidget *>{second});
}

TEST_F(SmallCellsTest, ToolbarCellCarriesOneButtonOverItsContent)
{
    EditToolBarCell cell(QStringLiteral("tool"), window.get());
    cell.setGeometry(0, 0, 44, 44);
    cell.itemButton()->setText(QStringLiteral("B"));
    cell.show();
    EXPECT_EQ(cell.itemButton()->parentWidget(), cell.contentView());
    // The button fills the content view exactly, so the whole content area takes the tap.
    EXPECT_EQ(cell.itemButton()->geometry(), cell.contentView()->rect());
}
