// The common point-name picker: its chips, both looks, the page indicator of the photo look,
// and every picker following the broadcast list.

#include "Media/Screens/PointNames/QXPointNameSettingView.h"

#include "Controls/Collections/QXTextCollectionViewCell.h"
#include "Base/Text/TextSizing.h"
#include "Navigation/Services/Routes/ScreenRoutes.h"
#include "Controls/Style/Palette.h"
#include "Platform/Foundation/Dispatch.h"
#include "Platform/UI/ViewUtilities.h"
#include "Media/MediaRoutes.h"
#include "Core/Files/ArchiverHelper.h"
#include "support/PendariTest.h"
#include "support/TestUtilities.h"

#include <QApplication>

namespace {

// Checks the point-name picker in both looks: style 0 as a plain run of chips, style 1 as pages
// with an indicator. Tests make their pickers through the media route and read frames, cells and
// page counts from the picker's collection view. The list of names lives outside the pickers:
// saving it broadcasts the change, and the pickers show it once events have been processed. The
// ten names here are what a picker shows while nothing is stored, in display order, so row 4 is
// 水源.
const QStringList kDefaults{"左转", "右转", "直行", "路口", "水源", "卫生间", "商店", "风景点", "危险区", "休息区"};

} // namespace

class QXPointNameSettingViewTest : public PendariTest
{
protected:
    void SetUp() override
    {
        PendariTest::SetUp();
        ScreenRoutes::install();
    }

    // A picker made by its route, laid out at the given size.
    QXPointNameSettingView *make(QWidget *parent, int style, const QSize &size)
    {
        auto *picker = qobject_cast<QXPointNameSettingView *>(MediaRoutes::shared().makePointNamePicker(
            parent, style, nullptr, [this](const QString &name) { m_chosen << name; }, {}));
        picker->resize(size);
        picker->show();
        parent->show();
        // The frames depend on a finished layout pass, so both widgets are shown and the events
        // run before a test reads anything.
        QApplication::processEvents();
        return picker;
    }

    // Collects the names from each picker a test makes, in the order of the taps.
    QStringList m_chosen;
};

TEST_F(QXPointNameSettingViewTest, TheListStyleShowsTheDefaultsAsChipsAndHandsOverATappedName)
{
    QWidget host;
    host.resize(375, 300);
    auto *picker = make(&host, 0, QSize(375, 200));
    EXPECT_EQ(picker->items(), kDefaults);
    // The defaults may still be on their way to storage on a global queue, so the test waits
    // before reading the stored list.
    platform::Dispatch::waitForGlobalQueues();
    EXPECT_EQ(ArchiverHelper::getPointNames(), kDefaults) << "the defaults are stored as the list";

    QFont font = TextSizing::systemFontOfSize(14);
    // A pixel size replaces the point size the font came with, so the widths expected below do not
    // change with the resolution of the display.
    font.setPixelSize(14);
    QXEquipmentContentView *chips = picker->contentView();
    ASSERT_EQ(chips->numberOfItemsInSection(0), 10);
    for (int row = 0; row < 10; ++row) {
        SCOPED_TRACE(row);
        const QRectF frame = chips->frameForItemAtIndexPath({0, row});
        EXPECT_DOUBLE_EQ(frame.height(), 45);
        // The chip is as wide as its text plus 30: a name 28 wide gives a chip of 58.
        EXPECT_DOUBLE_EQ(frame.width(), TextSizing::widthWithFont(kDefaults[row], font) + 30);
    }
    EXPECT_DOUBLE_EQ(chips->frameForItemAtIndexPath({0, 0}).topLeft().x(), 10);
    EXPECT_FALSE(chips->isScrollEnabled()) << "a long list is cut, not scrolled";
    // The ten names have rows 0 to 9, so row 10 is the first one outside.
    EXPECT_EQ(picker->sizeForItemAtIndexPath(chips, {0, 10}), QSizeF()) << "a row past the list is empty";

    platform::CollectionViewCell *chip = chips->cellForItemAtIndexPath({0, 4});
    ASSERT_TRUE(chip);
    emit chip->tapped();
    // There is no chip for row 12 to tap, so the picker's method is called directly. Only the tap
    // on row 4 may reach m_chosen.
    picker->didSelectItemAtIndexPath(chips, {0, 12});
    EXPECT_EQ(m_chosen, QStringList{"水源"}) << "a row outside the list is ignored";
    EXPECT_TRUE(chips->indexPathsForSelectedItems().isEmpty()) << "a tapped chip does not stay chosen";
    picker->settingButton()->click(); // no host: nothing happens
    testing_support::renderToPng(*picker, QStringLiteral("Media/QXPointNameSettingView"));
}

TEST_F(QXPointNameSettingViewTest, EveryPickerFollowsTheBroadcastList)
{
    QWidget host;
    host.resize(375, 600);
    auto *list = make(&host, 0, QSize(375, 200));
    auto *mask = make(&host, 1, QSize(375, 150));
    mask->hide();
    // A rebuilt view keeps following, through its one registration.
    mask->setStyle(1);

    const QStringList changed{"营地", "山顶"};
    // The new list is shorter than the old one, so a picker that missed the broadcast would still
    // report ten items.
    ArchiverHelper::savePointNames(changed);
    QApplication::processEvents();
    for (QXPointNameSettingView *picker : {list, mask}) {
        EXPECT_EQ(picker->items(), changed);
        EXPECT_EQ(picker->contentView()->numberOfItemsInSection(0), 2) << "also the one not on screen";
    }
}

TEST_F(QXPointNameSettingViewTest, ThePhotoStyleRunsInPagesWithAnIndicator)
{
    QWidget photo;
    photo.resize(320, 300);
    platform::setBackgroundColor(&photo, Palette::color(PaletteRole::TextCharcoal));
    auto *picker = make(&photo, 1, QSize(320, 170));
    ASSERT_TRUE(picker->pageControl());
    EXPECT_TRUE(picker->contentView()->isPagingEnabled());
    // Nothing is stored yet, so the first read broadcasts the defaults from inside the layout
    // pass: the chips must still be laid out once.
    QXEquipmentContentView *chips = picker->contentView();
    // A layout run twice would show here as a second section or as more than ten items.
    ASSERT_EQ(chips->numberOfSections(), 1);
    ASSERT_EQ(chips->numberOfItemsInSection(0), 10);
    EXPECT_EQ(chips->pageCount(), 2) << "ten names fill a page of two rows and start a second";
    EXPECT_EQ(picker->pageControl()->numberOfPages(), 2);
    // Two pages of the picker's width, 2 × 320.
    EXPECT_EQ(chips->contentSize().width(), 640);
    testing_support::renderToPng(photo, QStringLiteral("Media/QXPointNameSettingView-image"));

    // Each page shows its own names: every name once, the first nine on page one.
    QStringList shown;
    for (int page = 0; page < 2; ++page) {
        // The page is scrolled into view before its cells are asked for, as a chip outside the
        // visible part need not have a cell.
        chips->setContentOffset(QPointF(320 * page, 0));
        QApplication::processEvents();
        for (int row = 0; row < 10; ++row) {
            const QRectF frame = chips->frameForItemAtIndexPath({0, row});
            // A chip belongs to a page only if it lies wholly inside it; page 1 runs from 320 to
            // 640. One that straddled the border would be skipped on both pages and then be
            // missing from the final comparison.
            if (frame.left() < 320 * page || frame.right() > 320 * (page + 1))
                continue;
            auto *chip = static_cast<QXTextCollectionViewCell *>(chips->cellForItemAtIndexPath({0, row}));
            ASSERT_TRUE(chip) << "page " << page << " row " << row;
            shown << chip->text();
        }
        if (page == 0) {
            EXPECT_EQ(shown.size(), 9);
        }
    }
    EXPECT_EQ(shown, kDefaults);

    picker->contentView()->setContentOffset(QPointF(320, 0));
    // Moving the offset by code is no swipe, so the call that ends one is made by hand. An offset
    // of 320 at a page width of 320 gives page 1.
    picker->scrollViewDidEndDecelerating(picker->contentView());
    EXPECT_EQ(picker->pageControl()->currentPage(), 1);
    testing_support::renderToPng(photo, QStringLiteral("Media/QXPointNameSettingView-image-page2"));

    // The list shrinks while the second page is in view; a single name needs one page, so the
    // count has to fall from 2 to 1.
    ArchiverHelper::savePointNames(QStringList{"营地"});
    QApplication::processEvents();
    EXPECT_EQ(picker->pageControl()->numberOfPages(), 1);
    EXPECT_TRUE(picker->pageControl()->isHidden()) << "one page shows no indicator";
}
