/*
 * Builds the button controls on a white page inside the fixture's window, drives them with
 * simulated touches or state changes, and checks the frames, colours and click counts that come
 * out. Touches are sent in window coordinates, so a point given in a button's own space is mapped
 * to the window before it is used. Child frames are read after a forced layout, and the expected
 * positions allow about a point for rounding to whole widget coordinates. Pages made inside a loop
 * are deleted at the end of the round, so that one case's button cannot take the next case's tap.
 */
#include "Controls/Buttons/ButtonLayout.h"
#include "Controls/Buttons/ButtonSubtitle.h"
#include "Controls/Buttons/ImageTittledButton.h"
#include "Controls/Buttons/KRButton.h"
#include "Controls/Buttons/LeftTextRightImageButton.h"
#include "Controls/Buttons/TouchButton.h"

#include "Controls/Style/ControlsTest.h"
#include "Base/Text/TextSizing.h"
#include "Platform/UI/UiTestSupport.h"
#include "Controls/Style/Palette.h"
#include "Platform/UI/ViewUtilities.h"
#include "support/TestUtilities.h"

#include <QLabel>
#include <QPainter>

namespace {

// A round icon, as the small buttons of the screens carry.
QImage dotImage(int size, const QColor &color)
{
    // A new QImage holds uninitialised pixels, so it is cleared before drawing. The corners
    // outside the circle stay transparent, which is why the tests sample the middle of a dot and
    // not its edge.
    QImage image(size, size, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setBrush(color);
    painter.setPen(Qt::NoPen);
    painter.drawEllipse(QRectF(image.rect()));
    return image;
}

// The page is a child of the window, which deletes it at the latest when the fixture goes. A test
// that needs several pages deletes them itself, as a leftover one would stay in the window with
// its button.
QWidget *sheet(QWidget *window)
{
    auto *page = new QWidget(window);
    page->setGeometry(0, 0, 375, 667);
    platform::setBackgroundColor(page, Qt::white);
    page->show();
    return page;
}

} // namespace

class ButtonsTest : public ControlsTest
{
};

// One tap: the reach around the frame, where the finger lands and whether a click should follow.
// Coordinates below 0 or above 20 lie outside the visible button.
struct TouchCase
{
    float offset;
    QPointF point; // in the button's coordinates; the button is 20 × 20
    bool clicks;
    const char *why;
};

// A reach of 10 stretches the 20 point frame to run from -10 to 30 on both axes, so -9 and 29 are
// in and -11 is out. A reach of -5 would leave 5 to 15 if it were applied, yet (2, 2) must still
// count.
const TouchCase kTouches[] = {
    {10, {-9, 10}, true, "9 points left of the frame is inside a reach of 10"},
    {10, {-11, 10}, false, "11 points left is outside it"},
    {10, {29, 29}, true, "the corner of the reach on the bottom right"},
    {10, {10, -11}, false, "just above the reach"},
    {0, {-1, 10}, false, "no reach: the frame only"},
    {-5, {2, 2}, true, "negative reach never shrinks the area below the bounds"},
    {-5, {10, 10}, true, "negative reach, centre"},
};

// Taps land on the page (or a label that leaves touches to it) and reach the button.
TEST_F(ButtonsTest, TouchButtonTakesTapsInItsEnlargedArea)
{
    for (const TouchCase &c : kTouches) {
        SCOPED_TRACE(c.why);
        QWidget *page = sheet(window.get());
        auto *button = new TouchButton(page);
        button->setGeometry(100, 100, 20, 20);
        button->setImage(dotImage(12, Qt::darkGray), KRButton::Normal);
        button->setTouchOffset(c.offset);
        button->show();
        int clicks = 0;
        QObject::connect(button, &QAbstractButton::clicked, [&clicks] { ++clicks; });

        // The hit test and the delivered tap are checked apart: the first asks the button
        // directly, the second shows that a touch landing on the page is really passed on to it.
        EXPECT_EQ(button->pointInside(c.point), c.clicks);
        // With the button at (100, 100), the point (-9, 10) becomes (91, 110) in the window, which
        // lies on the page and not on the button widget.
        ui_testing::tap(window.get(), button->mapTo(window.get(), c.point));
        EXPECT_EQ(clicks, c.clicks ? 1 : 0);
        // Takes the button along, and with it the connection whose lambda refers to this round's
        // click counter.
        delete page;
    }
}

TEST_F(ButtonsTest, TouchButtonPressedOutsideItsFrameShowsPressedAndCancelsWhenDraggedAway)
{
    QWidget *page = sheet(window.get());
    auto *button = new TouchButton(page);
    button->setGeometry(160, 300, 20, 20);
    // The two states get different greens, so one pixel tells which image is on show.
    button->setImage(dotImage(14, QColor(54, 166, 108)), KRButton::Normal);
    button->setImage(dotImage(14, QColor(20, 90, 60)), KRButton::Highlighted);
    button->setTouchOffset(12);
    button->show();
    // A label beside the icon, over part of the reach; labels leave touches to their parent.
    auto *label = new QLabel(QStringLiteral("关闭"), page);
    label->setGeometry(120, 300, 38, 20);
    label->show();
    int clicks = 0;
    QObject::connect(button, &QAbstractButton::clicked, [&clicks] { ++clicks; });

    // The label starts at 120, so this point is 154 in the page. That is under the label, which
    // ends at 158, and inside the reach, which begins at 160 - 12 = 148.
    const QPointF onLabel = label->mapTo(window.get(), QPointF(34, 10)); // 4 points left of the button
    ui_testing::press(window.get(), onLabel);
    EXPECT_TRUE(button->isDown());
    EXPECT_EQ(button->state(), unsigned(KRButton::Highlighted));
    // (7, 7) is the middle of the 14 pixel dot, well inside its solid colour.
    EXPECT_EQ(button->imageView()->image().pixelColor(7, 7), QColor(20, 90, 60)) << "the pressed image shows";
    testing_support::renderToPng(*page, QStringLiteral("Controls/TouchButton-pressed"));
    ui_testing::release(window.get(), onLabel);
    EXPECT_EQ(clicks, 1);
    EXPECT_FALSE(button->isDown());

    ui_testing::press(window.get(), onLabel);
    // Moves the finger from 154 to 94, far past the edge of the reach at 148. The button has to
    // let go during the move, before the release arrives.
    ui_testing::move(window.get(), onLabel - QPointF(60, 0));
    EXPECT_FALSE(button->isDown()) << "dragged out of the reach";
    ui_testing::release(window.get(), onLabel - QPointF(60, 0));
    EXPECT_EQ(clicks, 1) << "released outside: no click";

    button->setEnabled(false);
    ui_testing::tap(window.get(), onLabel);
    // The counter runs through the whole test, so 1 still stands for the first press and release.
    EXPECT_EQ(clicks, 1) << "a disabled button takes no taps";
}

TEST_F(ButtonsTest, LeftTextRightImageButtonPutsTheTitleBeforeTheImage)
{
    QWidget *page = sheet(window.get());
    auto *button = new LeftTextRightImageButton(page);
    // The frame goes in through setFrame, because the extra width checked next is what comes out
    // of that call.
    button->setFrame(QRectF(20, 40, 60, 30));
    EXPECT_EQ(button->geometry(), QRect(20, 40, 65, 30)) << "five points wider than asked";
    button->setTitleColor(Qt::black, KRButton::Normal);
    button->setTitle(QStringLiteral("全部"), KRButton::Normal);
    button->setImage(dotImage(10, Qt::red), KRButton::Normal);
    button->show();
    // Forces any pending layout, so the child frames read below are current.
    button->layoutIfNeeded();

    const QRect title = button->titleLabel()->geometry();
    const QRect image = button->imageView()->geometry();
    EXPECT_LT(title.right(), image.left());
    // QRect::right() is the last column inside the rectangle. A title from 10 that is 20 wide has
    // right() 29, so 1 is added to get the edge at 30 before the gap is measured.
    EXPECT_NEAR(image.left() - (title.right() + 1), 4, 1) << "2 points more on either side";
    // Averages the outer edges of the pair, the title's left and the image's right, and compares
    // that with the middle of the widened button.
    EXPECT_NEAR((title.left() + image.right() + 1) / 2.0, button->width() / 2.0, 1) << "the pair stays centred";
    testing_support::renderToPng(*button, QStringLiteral("Controls/LeftTextRightImageButton"));
}

TEST_F(ButtonsTest, ImageTittledButtonStacksTheImageOverTheTitle)
{
    QWidget *page = sheet(window.get());
    auto *button = new ImageTittledButton(page);
    button->setGeometry(40, 40, 80, 80);
    button->setTitleColor(Qt::black, KRButton::Normal);
    button->setTitle(QStringLiteral("照片"), KRButton::Normal);
    button->setImage(dotImage(30, QColor(54, 166, 108)), KRButton::Normal);
    // The inset is set before layout. Its top value of 6 turns up below as the space between image
    // and title.
    button->setTitleEdgeInsets({6, 0, 0, 0});
    button->show();
    button->layoutIfNeeded();

    const QRect image = button->imageView()->geometry();
    const QRect title = button->titleLabel()->geometry();
    EXPECT_EQ(image.size(), QSize(30, 30));
    // QRect::center() rounds down: an image from 25 to 55 gives 39. The added half makes it 39.5,
    // within a point of the true centre at 40.
    EXPECT_NEAR(image.center().x() + 0.5, 40, 1);
    EXPECT_NEAR(title.center().x() + 0.5, 40, 1);
    EXPECT_EQ(title.top(), image.bottom() + 1 + 6) << "the title's top inset is the gap";
    EXPECT_NEAR((image.top() + title.bottom() + 1) / 2.0, 40, 1) << "the block is centred";
    EXPECT_EQ(button->titleLabel()->font().pixelSize(), 13);

    button->setHighlighted(true);
    // The test set a colour for the normal state alone, so the grey comes from the control.
    // Leaving the highlight has to bring the black back.
    EXPECT_EQ(button->titleLabel()->palette().color(QPalette::WindowText), Palette::color(PaletteRole::TertiaryText)) << "light grey";
    button->setHighlighted(false);
    EXPECT_EQ(button->titleLabel()->palette().color(QPalette::WindowText), QColor(Qt::black));
    testing_support::renderToPng(*button, QStringLiteral("Controls/ImageTittledButton"));

    // The platform's sizing first (side by side, from the origin), then the stack about its centre.
    const QSizeF sideBySide = button->sizeThatFits({});
    // Worked out before sizeToFit changes the frame. Sizes are rounded up to whole points: 56.3 by
    // 30 becomes 57 by 30, which puts the centre at (68.5, 55) for a button placed at (40, 40).
    const QPointF centre = QPointF(40, 40) + QPointF(std::ceil(sideBySide.width()), std::ceil(sideBySide.height())) / 2;
    button->sizeToFit();
    // The stack is as wide as the wider of its two parts and as high as both together. The title's
    // top inset of 6 is not counted in the height.
    EXPECT_EQ(button->width(), std::max(30, button->titleLabel()->width()));
    EXPECT_EQ(button->height(), 30 + button->titleLabel()->height());
    // manhattanLength adds the horizontal and vertical distances, so the two roundings together
    // may shift the centre by one point at most.
    EXPECT_LE((QRectF(button->geometry()).center() - centre).manhattanLength(), 1) << "sizing keeps that centre";
}

TEST_F(ButtonsTest, ANormalImageKeepsItsPixelRatio)
{
    QImage sharp = dotImage(60, Qt::red);
    // At a ratio of 2 the 60 pixels stand for 30 points. If the ratio were lost on the way into
    // the button, the image view would come out at 60.
    sharp.setDevicePixelRatio(2);
    // The button is on the stack although it has a parent. It is destroyed first, when the test
    // body ends, and Qt then removes it from the page's children, so the window does not delete it
    // a second time.
    KRButton button(sheet(window.get()));
    button.setImage(sharp, KRButton::Normal);
    button.sizeToFit();
    EXPECT_EQ(button.imageForState(KRButton::Normal).devicePixelRatio(), 2);
    EXPECT_EQ(button.imageView()->size(), QSize(30, 30)) << "30 points, not 60";

    // An icon set past the image takes its place.
    button.setIcon(QIcon(QPixmap::fromImage(dotImage(20, Qt::blue))));
    EXPECT_EQ(button.imageForState(KRButton::Normal).size(), QSize(20, 20));
}

TEST_F(ButtonsTest, RelayoutsMoveImageAndTitleByInsets)
{
    // A button with an image and no title. Both relayouts run on it and both sets of insets must
    // stay at zero.
    KRButton plain;
    plain.resize(120, 80);
    plain.setImage(dotImage(20, Qt::blue), KRButton::Normal);
    ButtonLayout::relayoutImageTopTextBottom(plain);
    ButtonLayout::relayoutTextLeftImageRight(plain);
    EXPECT_EQ(plain.imageEdgeInsets(), KRButton::EdgeInsets{}) << "no title: nothing changes";
    EXPECT_EQ(plain.titleEdgeInsets(), KRButton::EdgeInsets{});

    QWidget *page = sheet(window.get());
    auto *button = new KRButton(page);
    button->setGeometry(20, 20, 120, 80);
    button->setTitleColor(Qt::black, KRButton::Normal);
    button->setTitle(QStringLiteral("添加标注"), KRButton::Normal);
    button->setImage(dotImage(20, Qt::blue), KRButton::Normal);
    button->show();
    // Measured with the label's own font, so the expected insets below rest on the same text size
    // the button draws with.
    const QSizeF title = TextSizing::boundingSize(QStringLiteral("添加标注"), button->titleLabel()->font(), {});

    ButtonLayout::relayoutImageTopTextBottom(*button);
    // Insets are given as top, left, bottom, right. For a title of 64 by 20 the image moves up by
    // 10 + 20 = 30, and the right inset of -64 makes up for the title's width.
    EXPECT_EQ(button->imageEdgeInsets(), (KRButton::EdgeInsets{-(10 + title.height()), 0, 0, -title.width()}));
    // The title is pulled left by the image's width of 20, and its bottom inset is the image's
    // height of 20 plus the gap of 10.
    EXPECT_EQ(button->titleEdgeInsets(), (KRButton::EdgeInsets{0, -20, -30, 0}));
    button->layoutIfNeeded();
    EXPECT_LT(button->imageView()->geometry().bottom(), button->titleLabel()->geometry().top());
    EXPECT_NEAR(button->imageView()->geometry().center().x(), button->titleLabel()->geometry().center().x(), 1.5);
    testing_support::renderToPng(*button, QStringLiteral("Controls/ButtonLayout-imageTop"));

    const int imageLeft = button->imageView()->geometry().left();
    // Runs on the button that already carries the first arrangement. The insets expected next hold
    // nothing of it, so the second call must replace them and not add to them.
    ButtonLayout::relayoutTextLeftImageRight(*button);
    EXPECT_EQ(button->imageEdgeInsets(), (KRButton::EdgeInsets{0, title.width() + 10, 0, 0}));
    EXPECT_EQ(button->titleEdgeInsets(), (KRButton::EdgeInsets{0, 0, 3, 30}));
    button->layoutIfNeeded();
    EXPECT_GT(button->imageView()->geometry().left(), imageLeft) << "the image moves towards the right";
}

// The font sizes expected for the number and for the caption at one window width.
struct SubtitleCase
{
    int screenWidth;
    int titleSize, subtitleSize;
};

TEST_F(ButtonsTest, SubtitleTitlesSizeByTheScreenAndColourBySelection)
{
    for (const SubtitleCase c : {SubtitleCase{320, 18, 11}, SubtitleCase{375, 20, 13}}) {
        SCOPED_TRACE(c.screenWidth);
        // The width has to be in place before the title is built, since the font sizes depend on
        // it.
        window->resize(c.screenWidth, 667);
        QWidget *page = sheet(window.get());
        auto *button = new KRButton(page);
        button->setGeometry(20, 20, 140, 60);
        ButtonSubtitle::setButtonTitle(*button, QStringLiteral("1024"), QStringLiteral("今日步数"));
        button->show();

        const auto normal = button->attributedTitleForState(KRButton::Normal);
        const auto selected = button->attributedTitleForState(KRButton::Selected);
        ASSERT_TRUE(normal && selected);
        // Stops the test here if a run is missing, because the checks below index both runs.
        ASSERT_EQ(normal->runs.size(), 2);
        EXPECT_EQ(normal->string(), QStringLiteral("1024\n今日步数"));
        EXPECT_EQ(normal->runs[0].font.pixelSize(), c.titleSize);
        EXPECT_EQ(normal->runs[1].font.pixelSize(), c.subtitleSize);
        EXPECT_TRUE(normal->runs[0].font.bold());
        EXPECT_EQ(normal->runs[1].color, Palette::color(PaletteRole::SecondaryText));
        EXPECT_EQ(selected->runs[0].color, Palette::color(PaletteRole::Brand));

        // The label's rich text spells colours as #AARRGGBB: ff is opaque, and 36, a6, 6c are 54,
        // 166, 108. The green must be absent before selection, or finding it afterwards would
        // prove nothing.
        EXPECT_FALSE(button->titleLabel()->text().contains(QStringLiteral("#ff36a66c")));
        button->setSelected(true);
        EXPECT_TRUE(button->titleLabel()->text().contains(QStringLiteral("#ff36a66c"))) << "green once selected";
        EXPECT_GE(button->titleLabel()->height(), c.titleSize + c.subtitleSize) << "two lines";
        // Drawn for one width, as both rounds would write to the same picture name.
        if (c.screenWidth == 375)
            testing_support::renderToPng(*button, QStringLiteral("Controls/ButtonSubtitle-selected"));
        delete page;
    }
}
