/*
 * Checks three kinds of badge: a label that sizes itself to its text, dots and counts placed over
 * tab bar items, and a dot at a button's corner. The bar and button helpers work on a widget
 * passed in and find their badges on it again later, by item index or by tag, so the tests show,
 * query and hide through the same calls. Most expectations are exact pixel frames on a bar or
 * button of known size, and some are repeated after the host is resized or moved.
 */
#include "Controls/Badges/BadgeView.h"
#include "Controls/Badges/ButtonBadge.h"
#include "Controls/Badges/TabBarBadge.h"

#include "Controls/Style/ControlsTest.h"
#include "Controls/Buttons/KRButton.h"
#include "Controls/Extensions/ViewGeometry.h"
#include "Platform/UI/BarItems.h"
#include "Platform/UI/TabBarController.h"
#include "Platform/UI/ViewUtilities.h"
#include "support/TestUtilities.h"

#include <QApplication>

class BadgesTest : public ControlsTest
{
protected:
    // The sheet has to be shown, because isVisible on a badge is false while its parent is hidden.
    QWidget *page()
    {
        auto *page = new QWidget(window.get());
        page->setGeometry(0, 0, 375, 667);
        platform::setBackgroundColor(page, Qt::white);
        page->show();
        return page;
    }
};

// Any is for the hidden badge, whose size is not checked.
struct BadgeCase
{
    QString text;
    bool visible;
    enum Shape { Dot, Circle, Pill, Any } shape;
    const char *why;
};

TEST_F(BadgesTest, BadgeSizesItselfToItsText)
{
    const BadgeCase cases[] = {
        {QString(), false, BadgeCase::Any, "no text hides the badge"},
        {QStringLiteral(""), true, BadgeCase::Dot, "an empty text is a plain dot"},
        {QStringLiteral("7"), true, BadgeCase::Circle, "one digit is a circle"},
        {QStringLiteral("99+"), true, BadgeCase::Pill, "a longer count is a pill"},
    };
    QWidget *sheet = page();
    for (const BadgeCase &c : cases) {
        SCOPED_TRACE(c.why);
        auto *badge = new BadgeView(sheet);
        badge->setGeometry(30, 40, 0, 0);
        // Each case starts from a badge that already shows a digit, so the null text has to hide a
        // visible badge and the others have to resize one.
        badge->setText(QStringLiteral("3"));
        badge->setText(c.text);
        EXPECT_EQ(badge->isVisible(), c.visible);
        EXPECT_EQ(badge->pos(), QPoint(30, 40)) << "the origin stays";
        switch (c.shape) {
        case BadgeCase::Dot:
            EXPECT_EQ(badge->size(), QSize(8, 8));
            break;
        case BadgeCase::Circle:
            EXPECT_EQ(badge->width(), badge->height());
            // 11 is the badge font's pixel size, so the circle must be taller than its text.
            EXPECT_GT(badge->height(), 11);
            break;
        case BadgeCase::Pill:
            EXPECT_GT(badge->width(), badge->height());
            break;
        case BadgeCase::Any:
            break;
        }
        if (c.visible) {
            EXPECT_EQ(ViewDrawing::cornerRadius(badge), badge->height() / 2.0) << "round ends";
        }
        delete badge;
    }
}

TEST_F(BadgesTest, BadgeFontChangeKeepsTheOriginAndResizes)
{
    QWidget *sheet = page();
    BadgeView *small = BadgeView::viewWithString(QStringLiteral("12"), QPointF(100, 60), sheet);
    // The point given is the centre, not the corner. A tolerance of 1 allows for the frame lying
    // on whole pixels.
    EXPECT_NEAR(QRectF(small->geometry()).center().x(), 100, 1);
    EXPECT_NEAR(QRectF(small->geometry()).center().y(), 60, 1);
    EXPECT_EQ(small->font().pixelSize(), 11);
    EXPECT_EQ(small->palette().color(QPalette::WindowText), QColor(Qt::white));

    const QPoint origin = small->pos();
    const QSize before = small->size();
    QFont bigger = small->font();
    bigger.setPixelSize(16);
    small->setFont(bigger);
    // A font change keeps the top left corner, unlike creation, which places the centre: the badge
    // grows to the right and downwards.
    EXPECT_EQ(small->pos(), origin);
    EXPECT_GT(small->height(), before.height());
    EXPECT_GT(small->width(), before.width());
    EXPECT_EQ(ViewDrawing::cornerRadius(small), small->height() / 2.0);

    BadgeView::viewWithString(QStringLiteral("5"), QPointF(160, 60), sheet)->show();
    BadgeView::viewWithString(QStringLiteral("99+"), QPointF(200, 60), sheet)->show();
    BadgeView::viewWithString(QStringLiteral(""), QPointF(240, 60), sheet)->show();
    testing_support::renderToPng(*sheet, QStringLiteral("Controls/BadgeView"));
    EXPECT_EQ(sheet->grab().toImage().pixelColor(240, 60), QColor(Qt::red)) << "the dot is drawn red";
}

TEST_F(BadgesTest, TabBarDotSitsOverItsItemAndIsOnlyOnce)
{
    auto *bar = new platform::TabBar(window.get());
    bar->setGeometry(0, 667 - 49, 375, 49);
    QList<platform::TabBarItem *> items;
    for (const char *title : {"地图", "轨迹", "发现", "消息", "我"})
        items.append(new platform::TabBarItem(QString::fromUtf8(title), QImage(), QImage(), bar));
    bar->setItems(items);
    bar->show();

    // Item 4 is marked twice on purpose: the second call must not leave two dots.
    TabBarBadge::showBadgeOnItemIndex(*bar, 4);
    TabBarBadge::showBadgeOnItemIndex(*bar, 4);
    TabBarBadge::showBadgeOnItemIndex(*bar, 1);
    // A dot released with deleteLater would still be among the children, so pending deletes are
    // delivered before counting.
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    int dotsOfFour = 0;
    // The tag is the base tag plus the item index, and each match adds 1.
    for (QWidget *child : bar->findChildren<QWidget *>(Qt::FindDirectChildrenOnly))
        dotsOfFour += child->property("tag").toInt() == TabBarBadge::kBaseTag + 4;
    EXPECT_EQ(dotsOfFour, 1);
    ASSERT_NE(TabBarBadge::badgeOnItemIndex(*bar, 4), nullptr);
    // Five items on 375 points are 75 wide each, and the dot starts at 0.6 of its item: 75 * 4.6 =
    // 345 and 75 * 1.6 = 120.
    EXPECT_EQ(TabBarBadge::badgeOnItemIndex(*bar, 4)->geometry(), QRect(345, 5, 10, 10));
    EXPECT_EQ(TabBarBadge::badgeOnItemIndex(*bar, 1)->geometry(), QRect(120, 5, 10, 10));
    testing_support::renderToPng(*bar, QStringLiteral("Controls/TabBarBadge"));

    TabBarBadge::hideBadgeOnItemIndex(*bar, 4);
    EXPECT_EQ(TabBarBadge::badgeOnItemIndex(*bar, 4), nullptr);
    EXPECT_NE(TabBarBadge::badgeOnItemIndex(*bar, 1), nullptr) << "other items keep theirs";

    bar->setItems({items.first()});
    TabBarBadge::showBadgeOnItemIndex(*bar, 0);
    EXPECT_EQ(TabBarBadge::badgeOnItemIndex(*bar, 0), nullptr) << "no spacing to place it by";
}

TEST_F(BadgesTest, TabBarCountIsABadgeOverTheDotsPlaceAndBothFollowTheBar)
{
    auto *bar = new platform::TabBar(window.get());
    bar->setGeometry(0, 667 - 49, 375, 49);
    QList<platform::TabBarItem *> items;
    for (const char *title : {"地图", "轨迹", "发现", "消息", "我"})
        items.append(new platform::TabBarItem(QString::fromUtf8(title), QImage(), QImage(), bar));
    bar->setItems(items);
    bar->show();

    struct Case { int count; QString text; const char *why; };
    const Case cases[] = {
        {0, QString(), "nothing to count"},
        {7, QStringLiteral("7"), "a count"},
        {99, QStringLiteral("99"), "the largest number shown"},
        {100, QStringLiteral("99+"), "a hundred or more"},
        {-3, QString(), "nor below nothing"},
    };
    // Zero and negative counts give a null string, 99 is still written out, and from 100 on the
    // text stays at 99+.
    for (const Case &c : cases)
        EXPECT_EQ(TabBarBadge::countText(c.count), c.text) << c.why;

    TabBarBadge::showCountOnItemIndex(*bar, 4, 0);
    EXPECT_EQ(TabBarBadge::countOnItemIndex(*bar, 4), nullptr) << "no badge made for nothing";
    TabBarBadge::showBadgeOnItemIndex(*bar, 4);
    TabBarBadge::showCountOnItemIndex(*bar, 4, 12);
    BadgeView *count = TabBarBadge::countOnItemIndex(*bar, 4);
    ASSERT_NE(count, nullptr);
    EXPECT_TRUE(count->isVisible());
    EXPECT_EQ(count->text(), QStringLiteral("12"));
    // Centred on the dot, to the pixel.
    const auto offCentre = [&](const QRect &dot) {
        const QPointF d = QRectF(count->geometry()).center() - QRectF(dot).center();
        return std::max(std::abs(d.x()), std::abs(d.y()));
    };
    EXPECT_LE(offCentre(QRect(345, 5, 10, 10)), 1.0);
    testing_support::renderToPng(*bar, QStringLiteral("Controls/TabBarBadge-count"));

    // A wider bar: the dot and the count move with their item.
    bar->setGeometry(0, 667 - 49, 750, 49);
    QApplication::processEvents();
    const QRect dot = TabBarBadge::badgeOnItemIndex(*bar, 4)->geometry();
    EXPECT_EQ(dot, QRect(690, 5, 10, 10));
    EXPECT_LE(offCentre(dot), 1.0);

    TabBarBadge::showCountOnItemIndex(*bar, 4, 0);
    // A count of 0 hides the existing badge without deleting it, so this pointer remains usable.
    EXPECT_FALSE(count->isVisible());
    EXPECT_NE(TabBarBadge::badgeOnItemIndex(*bar, 4), nullptr) << "the dot is the count's neighbour, not its part";
}

TEST_F(BadgesTest, ButtonDotHangsAtTheTopRightCornerAndFollowsTheButton)
{
    QWidget *sheet = page();
    auto *button = new KRButton(sheet);
    button->setGeometry(40, 40, 80, 32);
    platform::setBackgroundColor(button, QColor(54, 166, 108));
    button->setTitle(QStringLiteral("意见反馈"), KRButton::Normal);
    button->show();

    ButtonBadge::hideBadge(*button); // nothing to hide
    EXPECT_EQ(ButtonBadge::badge(*button), nullptr);
    ButtonBadge::showBadge(*button);
    ButtonBadge::showBadge(*button);
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    int dots = 0;
    // Searches the whole sheet and not just the button: a child widget is clipped to its parent,
    // so a dot that shows beyond the button's edge cannot be its child.
    for (QWidget *child : sheet->findChildren<QWidget *>())
        dots += child->property("tag").toInt() == ButtonBadge::kTag;
    EXPECT_EQ(dots, 1);
    // The frame is in the button's coordinates. The button is 80 wide and 77 + 3 = 80, so the
    // dot's centre lies on its right edge.
    EXPECT_EQ(ButtonBadge::badgeFrame(*button), QRect(77, 4, 6, 6));
    EXPECT_TRUE(ButtonBadge::badge(*button)->isVisible());
    const QImage picture = sheet->grab().toImage();
    // This point is just past the button's right edge and at the dot's middle height, 4 + 3 = 7.
    EXPECT_EQ(picture.pixelColor(40 + 81, 40 + 7), QColor(Qt::red)) << "the half outside the frame shows";
    testing_support::renderToPng(*sheet, QStringLiteral("Controls/ButtonBadge"));

    button->move(100, 200);
    EXPECT_EQ(ButtonBadge::badgeFrame(*button), QRect(77, 4, 6, 6)) << "moves with the button";
    button->hide();
    // Hiding the button hides the dot but keeps it, whereas removeBadge leaves none to be found.
    EXPECT_FALSE(ButtonBadge::badge(*button)->isVisible());
    button->show();
    ButtonBadge::removeBadge(*button);
    EXPECT_EQ(ButtonBadge::badge(*button), nullptr);
}
