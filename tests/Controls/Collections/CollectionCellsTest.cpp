/*
 * Checks small pieces for collection views, a text chip with a delete badge, two title headers and
 * an image cell, without a collection view around them. The tests set properties on a widget, read
 * the geometry and state of its children, and in some cases render it and measure how much of a
 * child's area has a given colour. That last step catches a child that reports the right text or
 * visibility but is not drawn.
 */
#include "Controls/Collections/CollectionHeaders.h"
#include "Controls/Collections/QXTextCollectionViewCell.h"

#include "Controls/Icons/Icons.h"
#include "Controls/Style/ControlsTest.h"
#include "Controls/Style/Palette.h"
#include "Platform/UI/ImageView.h"
#include "support/TestUtilities.h"

#include <QPushButton>
#include <QVBoxLayout>

class CollectionCellsTest : public ControlsTest
{
};

TEST_F(CollectionCellsTest, ChipShowsTheDeleteBadgeOnlyWhileEditing)
{
    QXTextCollectionViewCell cell;
    cell.setParent(window.get());
    cell.setGeometry(20, 100, 100, 40);
    cell.setText(QStringLiteral("山顶"));
    cell.show();
    EXPECT_EQ(cell.textLabel()->text(), QStringLiteral("山顶"));
    EXPECT_FALSE(cell.deleteButton()->isVisible());
    // The badge is 20 square in a cell 100 wide, so it starts at 100 - 20 = 80 and its centre is
    // (90, 10). The label runs from that height to the bottom, 40 - 10 = 30, and is 90 wide.
    EXPECT_EQ(cell.deleteButton()->geometry(), QRect(80, 0, 20, 20)) << "on the top right corner";
    EXPECT_EQ(cell.textLabel()->geometry(), QRect(0, 10, 90, 30)) << "from the badge's centre down and left";

    // The second call must change nothing: a setter that toggled the badge would hide it again
    // here.
    cell.setEditing(true);
    cell.setEditing(true);
    EXPECT_TRUE(cell.editing());
    EXPECT_TRUE(cell.deleteButton()->isVisible());
    // As drawn: the bordered chip with its text and, while editing, the red badge on its corner.
    const QColor badgeRed = Palette::color(Icons::defaultRole(IconId::CellDelete));
    const QImage editing = testing_support::renderPicture(cell, QStringLiteral("Collections/QXTextCollectionViewCell-editing"));
    ASSERT_FALSE(editing.isNull());
    EXPECT_GT(testing_support::shareOfColour(editing, cell, *cell.deleteButton(), badgeRed, 40), 0.3);
    // Half a pixel in from the left and half way down the label's height of 30, which is on the
    // border and away from the corners.
    const QColor edge = testing_support::colourAt(editing, cell, *cell.textLabel(), QPointF(0.5, 15));
    EXPECT_TRUE(testing_support::closeColours(edge, Palette::color(PaletteRole::TagBorder), 40)) << edge.name().toStdString();
    EXPECT_GT(testing_support::shareOfColour(editing, cell, *cell.textLabel(), Palette::color(PaletteRole::TextHeavy), 60), 0.01)
        << "the text is drawn in the chip";

    cell.setEditing(false);
    EXPECT_FALSE(cell.deleteButton()->isVisible());
    const QImage done = testing_support::renderPicture(cell, QStringLiteral("Collections/QXTextCollectionViewCell"));
    ASSERT_FALSE(done.isNull());
    EXPECT_LT(testing_support::shareOfColour(done, cell, *cell.deleteButton(), badgeRed, 40), 0.01) << "no badge after editing";
}

TEST_F(CollectionCellsTest, BadgeCallsTheHandlerWithTheCellWhenThereIsOne)
{
    QXTextCollectionViewCell cell;
    // click() works on a button that is not on screen, so this cell needs neither a parent nor
    // show().
    cell.setEditing(true);
    cell.deleteButton()->click(); // no handler: nothing happens
    QList<QXTextCollectionViewCell *> deleted;
    cell.setDeleteHandler([&](QXTextCollectionViewCell *from) { deleted.append(from); });
    cell.deleteButton()->click();
    EXPECT_EQ(deleted, QList<QXTextCollectionViewCell *>{&cell});
}

TEST_F(CollectionCellsTest, ChipColoursTextAndBorderAndShortensLongTextInTheMiddle)
{
    QXTextCollectionViewCell cell;
    cell.setParent(window.get());
    cell.setGeometry(0, 0, 90, 40);
    cell.show();
    EXPECT_EQ(cell.textLabel()->textColor(), Palette::color(PaletteRole::TextHeavy));
    // One call recolours both text and border, although they start from different palette roles.
    cell.setTextColor(Qt::red);
    EXPECT_EQ(cell.textLabel()->textColor(), QColor(Qt::red));
    EXPECT_EQ(cell.textLabel()->borderColor(), QColor(Qt::red));

    // text() keeps the full string while displayedText() holds the shortened one. The first and
    // last letters both survive only when the cut is made between them.
    cell.setText(QStringLiteral("Summit of the northern ridge trail"));
    const QString shown = cell.textLabel()->displayedText();
    EXPECT_NE(shown, cell.text());
    EXPECT_TRUE(shown.startsWith(u'S')) << shown.toStdString();
    EXPECT_TRUE(shown.endsWith(u'l')) << shown.toStdString();
    EXPECT_TRUE(shown.contains(QChar(0x2026))) << "the ellipsis sits inside the text";
}

TEST_F(CollectionCellsTest, HeadersShowTheirTitles)
{
    QWidget page(window.get());
    page.setGeometry(0, 0, 375, 120);
    auto *bold = new QXTitleCollectionReusableView(&page);
    bold->setGeometry(0, 0, 375, 40);
    bold->setTitle(QStringLiteral("热门标签"));
    auto *plain = new TitleCollectionReusableView(&page);
    plain->setGeometry(0, 50, 375, TitleCollectionReusableView::kHeight);
    plain->cTitleLabel()->setText(QStringLiteral("Tags"));
    page.show();
    EXPECT_EQ(bold->titleLabel()->text(), QStringLiteral("热门标签"));
    EXPECT_TRUE(bold->titleLabel()->font().bold());
    EXPECT_EQ(bold->titleLabel()->font().pixelSize(), 16);
    EXPECT_EQ(bold->titleLabel()->geometry(), QRect(0, 0, 375, 40)) << "pinned to all four edges";
    // A second size shows that the label follows the header rather than keeping the 375 by 40 it
    // was given first.
    bold->resize(200, 30);
    EXPECT_EQ(bold->titleLabel()->geometry(), QRect(0, 0, 200, 30));
    const QImage picture = testing_support::renderPicture(page, QStringLiteral("Collections/CollectionHeaders"));
    ASSERT_FALSE(picture.isNull());
    EXPECT_GT(testing_support::shareOfColour(picture, page, *bold->titleLabel(), Qt::black, 60), 0.01)
        << "the bold title is drawn in black";
    EXPECT_EQ(plain->cTitleLabel()->text(), QStringLiteral("Tags"));
    EXPECT_GT(testing_support::shareOfColour(picture, page, *plain->cTitleLabel(),
                                             plain->cTitleLabel()->palette().color(QPalette::WindowText), 60),
              0.002)
        << "and the plain one in its own colour";
}

TEST_F(CollectionCellsTest, EmotionCellMakesItsImageViewOnceAtTheSizeItHasThen)
{
    EmotionCell cell;
    cell.resize(40, 40);
    EXPECT_TRUE(cell.image().isNull());
    QImage smile(32, 32, QImage::Format_ARGB32);
    smile.fill(Qt::yellow);
    cell.setImage(smile);
    platform::ImageView *view = cell.imageView();
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(view->geometry(), QRect(0, 0, 40, 40));
    EXPECT_EQ(cell.image(), smile);
    // The cell grows before the second image, and the pointer must still be the same: the view is
    // made at the first setImage() and only its picture is replaced later.
    cell.resize(60, 60);
    QImage other(16, 16, QImage::Format_ARGB32);
    other.fill(Qt::blue);
    cell.setImage(other);
    EXPECT_EQ(cell.imageView(), view);
    EXPECT_EQ(cell.image(), other);
}
