// The row of the point choice screen follows its point: check mark, badges, address and
// fading, and stops following a point once it shows another; the list row does the same.

#include "Points/Services/Upload/PointDetailFixture.h"

#include "Platform/UI/TableView.h"
#include "Points/Screens/Cells/NewInterestPointCell.h"
#include "Points/Screens/Cells/SelectInterestPointCell.h"
#include "support/TestUtilities.h"

#include <QGraphicsOpacityEffect>

using testing_support::renderToPng;

// The helpers build a row that stands alone, with no table, and the tests then change the point
// through its setters and read the row's widgets straight after. No events are processed in
// between, so a row passes only if it reacts within the setter call itself. Row and test hold the
// same point object, which is what makes that link testable.
class SelectInterestPointCellTest : public PointDetailTest
{
protected:
    // The size and the choice mode are set before the point, so the first layout already has the
    // final width and knows whether the check mark takes room. The caller owns the row.
    std::unique_ptr<SelectInterestPointCell> cell(const InterestPointDataPtr &p, bool multiple)
    {
        auto made = std::make_unique<SelectInterestPointCell>(QStringLiteral("cellIdentifier"));
        made->resize(375, 70);
        made->setEnableSelect(multiple);
        made->setInterestPointData(p);
        // No table or window lays this row out, so the layout is run by hand; the geometry checks
        // depend on it.
        made->layoutSubviews();
        return made;
    }
    InterestPointDataPtr addressed(const QString &name, const QString &address)
    {
        auto p = point(name);
        p->setLocationInfo(address);
        return p;
    }
};

TEST_F(SelectInterestPointCellTest, CheckMarkShowsOnlyInMultipleModeAndFollowsThePoint)
{
    auto p = addressed(QStringLiteral("Lake"), QStringLiteral("Hangzhou"));
    p->setIsChecked(true);
    // The point is already checked here, so only the single mode can be what hides the mark.
    auto single = cell(p, false);
    EXPECT_TRUE(single->checkButton()->isHidden()) << "single choice never shows it";

    auto multiple = cell(p, true);
    EXPECT_FALSE(multiple->checkButton()->isHidden());
    EXPECT_TRUE(multiple->checkButton()->isChecked());
    p->setIsChecked(false);
    EXPECT_FALSE(multiple->checkButton()->isChecked()) << "a change of the point shows at once";
    // QRect::right() is the last pixel inside the rectangle, so adding 1 gives the real edge: 364
    // + 1 = 365 = 375 - 10.
    EXPECT_EQ(multiple->checkButton()->geometry().right() + 1, 375 - 10) << "10 from the right edge";
}

TEST_F(SelectInterestPointCellTest, BadgesFollowTheAddressLoadedFirstAndALongAddressMakesRoom)
{
    // 22 characters repeated six times give 132, far more than a 375 wide row can hold, so the
    // address has to be cut.
    auto p = addressed(QStringLiteral("Tower"), QString(QStringLiteral("Very long street name ")).repeated(6));
    p->setShowType(1);
    p->setIsSynced(false);
    auto row = cell(p, true);
    QPushButton *loaded = row->loadButtons();
    QPushButton *backup = row->backupsButton();
    ASSERT_FALSE(loaded->isHidden());
    ASSERT_FALSE(backup->isHidden());
    EXPECT_EQ(loaded->text(), QStringLiteral("已加载"));
    EXPECT_EQ(backup->text(), QStringLiteral("未备份"));
    // The parts form a chain with gaps of 5: with an address whose last pixel is 199, the badge
    // starts at 199 + 1 + 5 = 205.
    EXPECT_EQ(loaded->x(), row->addressLabel()->geometry().right() + 1 + 5);
    EXPECT_EQ(backup->x(), loaded->geometry().right() + 1 + 5);
    EXPECT_LE(backup->geometry().right(), row->checkButton()->x()) << "the badges stay clear of the check mark";
    // Sized in points, not in the pixels of their twice-size pictures: the row's parts keep to
    // their lines and never cover one another.
    EXPECT_EQ(row->iconView()->size(), QSize(36, 36));
    EXPECT_EQ(row->checkButton()->size(), QSize(22, 22));
    for (QPushButton *badge : {loaded, backup}) {
        EXPECT_LE(badge->height(), 20);
        EXPECT_GE(badge->y(), row->addressLabel()->y());
        EXPECT_LE(badge->geometry().bottom(), row->addressLabel()->geometry().bottom());
        EXPECT_FALSE(badge->geometry().intersects(row->titleLabel()->geometry())) << badge->text().toStdString();
        // The width is measured in the badge's own font at 12 pixels, and 8 more must remain
        // around the text.
        QFont title = badge->font();
        title.setPixelSize(12);
        EXPECT_GE(badge->width(), QFontMetrics(title).horizontalAdvance(badge->text()) + 8) << "its title fits";
    }
    EXPECT_GE(row->addressLabel()->width(), 100) << "small badges leave the address room";
    // The label's own text ends with the ellipsis character, so the cut is made in the string and
    // not while painting.
    EXPECT_TRUE(row->addressLabel()->text().endsWith(QChar(0x2026))) << "the address is cut";
    renderToPng(*row, QStringLiteral("Points/SelectInterestPointCell-badges"));

    p->setIsSynced(true);
    EXPECT_TRUE(backup->isHidden()) << "backed up now";
    p->setShowType(0);
    EXPECT_TRUE(loaded->isHidden());
}

TEST_F(SelectInterestPointCellTest, AnAddressThatArrivesLaterFillsTheLine)
{
    auto p = point(QStringLiteral("Nowhere yet"));
    p->setIsSynced(true);
    auto row = cell(p, false);
    EXPECT_TRUE(row->addressLabel()->text().isEmpty());
    p->setLocationInfo(QStringLiteral("Mount Mo"));
    EXPECT_EQ(row->addressLabel()->text(), QStringLiteral("Mount Mo"));
    // Setting the text is not enough: the label must also have a width, or the address would stay
    // invisible.
    EXPECT_GT(row->addressLabel()->width(), 0);
}

TEST_F(SelectInterestPointCellTest, AnExcludedPointIsFadedAndNotHighlighted)
{
    auto p = addressed(QStringLiteral("Closed"), QStringLiteral("Gate"));
    p->setIsForbidSelect(true);
    auto row = cell(p, true);
    EXPECT_EQ(row->selectionStyle(), platform::TableViewCell::SelectionStyle::None);
    // The pointer is used again after the point is set a second time. QWidget deletes an old
    // effect when another replaces it, so the row has to change the opacity of this same effect.
    auto *fade = qobject_cast<QGraphicsOpacityEffect *>(row->contentView()->graphicsEffect());
    ASSERT_NE(fade, nullptr);
    EXPECT_DOUBLE_EQ(fade->opacity(), 0.3);
    p->setIsForbidSelect(false);
    row->setInterestPointData(p);
    EXPECT_DOUBLE_EQ(fade->opacity(), 1.0);
    EXPECT_EQ(row->selectionStyle(), platform::TableViewCell::SelectionStyle::Gray);
}

TEST_F(SelectInterestPointCellTest, AReusedCellStopsFollowingItsFirstPoint)
{
    auto first = addressed(QStringLiteral("First"), QStringLiteral("One"));
    auto second = addressed(QStringLiteral("Second"), QStringLiteral("Two"));
    auto row = cell(first, true);
    row->setInterestPointData(second);
    // Both changes go to the point shown before; a connection left over would put "Changed" and a
    // check mark into the row of the second.
    first->setLocationInfo(QStringLiteral("Changed"));
    first->setIsChecked(true);
    EXPECT_EQ(row->titleLabel()->text(), QStringLiteral("Second"));
    EXPECT_EQ(row->addressLabel()->text(), QStringLiteral("Two"));
    EXPECT_FALSE(row->checkButton()->isChecked());
}

TEST_F(SelectInterestPointCellTest, AListRowFollowsOnlyThePointItShowsAndAGoneRowNothing)
{
    auto first = addressed(QStringLiteral("First"), QStringLiteral("One"));
    auto second = addressed(QStringLiteral("Second"), QStringLiteral("Two"));
    platform::TableView table;
    // The returned row is put into a unique_ptr so that the test decides when it dies, which the
    // last step needs.
    std::unique_ptr<NewInterestPointCell> row(
        NewInterestPointCell::dequeueShowing(&table, QStringLiteral("cellIdentifier"), 1, first));
    ASSERT_TRUE(row);
    EXPECT_EQ(row->pointCellType(), 1u);
    EXPECT_EQ(row->backupBadge()->text(), QStringLiteral("未同步"));
    EXPECT_EQ(row->interestPointData(), first);
    first->setLocationInfo(QStringLiteral("Changed"));
    EXPECT_EQ(row->addressLabel()->text(), QStringLiteral("Changed"));

    row->setInterestPointData(second);
    // The text is compared with what the row showed just before, so this holds however the row
    // formats an address.
    const QString shown = row->addressLabel()->text();
    first->setLocationInfo(QStringLiteral("Again"));
    EXPECT_EQ(row->addressLabel()->text(), shown) << "the first point is no longer followed";
    second->setLocationInfo(QStringLiteral("Moved"));
    EXPECT_EQ(row->addressLabel()->text(), QStringLiteral("Moved"));

    // The row dies while its point lives on. The setters below have no expectation of their own: a
    // callback still registered would reach into the destroyed row.
    row.reset();
    second->setLocationInfo(QStringLiteral("After"));
    second->setIsChecked(true);
}
