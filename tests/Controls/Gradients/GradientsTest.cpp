/*
 * Checks a gradient button and a gradient view by painting them into images and reading single
 * pixels. The button tests cover how a state without its own colour falls back, what the presets
 * set, and how border and highlight change the shape. The view tests cover when a gradient is
 * drawn at all and where along its line it shows. Colours are mostly compared with a tolerance,
 * because a pixel's centre lies a little way into the gradient.
 */
#include "Controls/Gradients/AKGradientButton.h"
#include "Controls/Gradients/LinearGradientView.h"

#include "Controls/Style/ControlsTest.h"
#include "Platform/UI/ViewUtilities.h"
#include "support/TestUtilities.h"

#include <QLabel>

namespace {

// Starts from a clear image and leaves out the window background flag, so a pixel the widget does
// not paint keeps alpha 0; the tests for clear areas depend on that. The result is converted from
// premultiplied form so that colours can be read as plain values.
QImage rendered(QWidget &widget)
{
    QImage image(widget.size(), QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    widget.render(&image, {}, {}, QWidget::DrawChildren);
    return image.convertToFormat(QImage::Format_ARGB32);
}

// Compares channel by channel, alpha included, so a clear pixel never matches an opaque colour.
// The default of 3 absorbs rounding; callers near the end of a gradient pass more.
bool near(const QColor &a, const QColor &b, int tolerance = 3)
{
    return std::abs(a.red() - b.red()) <= tolerance && std::abs(a.green() - b.green()) <= tolerance
           && std::abs(a.blue() - b.blue()) <= tolerance && std::abs(a.alpha() - b.alpha()) <= tolerance;
}

// The fill expected from preset 3.
const QColor kGreen(54, 166, 108);

} // namespace

class GradientsTest : public ControlsTest
{
};

TEST_F(GradientsTest, NormalColoursServeEveryStateWithoutItsOwn)
{
    AKGradientButton button;
    button.resize(120, 40);
    button.setStartingGradientColor(QColor(Qt::red), KRButton::Normal);
    button.setEndingGradientColor(QColor(Qt::blue), KRButton::Normal);

    // Only the normal state has colours, so the pressed button must paint the same red top and
    // blue bottom.
    for (const bool pressed : {false, true}) {
        button.setHighlighted(pressed);
        const QImage image = rendered(button);
        EXPECT_TRUE(near(image.pixelColor(60, 0), Qt::red, 8)) << "top, pressed " << pressed;
        EXPECT_TRUE(near(image.pixelColor(60, 39), Qt::blue, 8)) << "bottom, pressed " << pressed;
    }
    button.setHighlighted(false);
    button.setEnabled(false);
    EXPECT_EQ(button.startingGradientColorForState(KRButton::Disabled), QColor(Qt::red));
    EXPECT_TRUE(near(rendered(button).pixelColor(60, 0), Qt::red, 8));
    // A border colour that was never set gives transparent, so a new button shows no border.
    EXPECT_EQ(AKGradientButton().borderColorForState(KRButton::Normal), QColor(Qt::transparent))
        << "normal without an entry is clear";
}

TEST_F(GradientsTest, PresetsFillFlatAndKeepTheirFallbacks)
{
    // The page is a child of the window but lives on the stack; it is destroyed first and takes
    // itself out of the window's children. The buttons belong to the page.
    QWidget page(window.get());
    page.setGeometry(0, 0, 375, 200);
    platform::setBackgroundColor(&page, Qt::white);
    page.show();
    AKGradientButton *green = AKGradientButton::buttonWithPreset(3, &page);
    green->setGeometry(20, 20, 160, 44);
    green->setRadius(4);
    green->setTitle(QStringLiteral("保存"), KRButton::Normal);
    green->show();
    AKGradientButton *red = AKGradientButton::buttonWithPreset(0, &page);
    red->setGeometry(195, 20, 160, 44);
    red->setRadius(4);
    red->setTitle(QStringLiteral("删除"), KRButton::Normal);
    red->show();
    AKGradientButton *off = AKGradientButton::buttonWithPreset(3, &page);
    off->setGeometry(20, 80, 160, 44);
    off->setRadius(4);
    off->setTitle(QStringLiteral("提交"), KRButton::Normal);
    off->setEnabled(false);
    off->show();
    testing_support::renderToPng(page, QStringLiteral("Controls/AKGradientButton-presets"));
    // The title is drawn in white: its brightest pixel is white, none is darker than the fill.
    const QImage title = green->grab(green->titleLabel()->geometry()).toImage();
    // Starting at the opposite ends makes the first pixel replace both values.
    int darkest = 255, brightest = 0;
    for (int y = 0; y < title.height(); ++y)
        for (int x = 0; x < title.width(); ++x) {
            darkest = std::min(darkest, title.pixelColor(x, y).lightness());
            brightest = std::max(brightest, title.pixelColor(x, y).lightness());
        }
    EXPECT_GE(brightest, 240);
    // The grab includes the fill behind the title, so the darkest pixel should be the fill itself,
    // less 3 for rounding. Dark title text would fall below it.
    EXPECT_GE(darkest, kGreen.lightness() - 3);
    EXPECT_TRUE(near(rendered(*green).pixelColor(80, 5), kGreen));
    EXPECT_TRUE(near(rendered(*green).pixelColor(80, 40), kGreen)) << "a flat fill";
    EXPECT_TRUE(near(rendered(*off).pixelColor(80, 5), QColor::fromRgbF(0.854f, 0.854f, 0.854f)));
    EXPECT_EQ(green->titleLabel()->font().pixelSize(), 14);
    EXPECT_EQ(green->titleColorForState(KRButton::Normal), QColor(Qt::white));

    // An empty value removes the entry for that state, after which the lookup gives the normal
    // colour rather than none.
    green->setStartingGradientColor(std::nullopt, KRButton::Highlighted);
    EXPECT_EQ(green->startingGradientColorForState(KRButton::Highlighted), kGreen) << "falls back to normal";
    EXPECT_EQ(green->endingGradientColorForState(KRButton::Highlighted), kGreen);

    AKGradientButton unknown;
    // A number without a preset still sets the disabled grey, the title's size and its white
    // colour; only the normal and highlighted fills are clear.
    AKGradientButton::configButton(unknown, 42);
    EXPECT_EQ(unknown.startingGradientColorForState(KRButton::Normal), QColor(Qt::transparent));
    EXPECT_EQ(unknown.endingGradientColorForState(KRButton::Highlighted), QColor(Qt::transparent));
    EXPECT_EQ(unknown.startingGradientColorForState(KRButton::Disabled), QColor::fromRgbF(0.854f, 0.854f, 0.854f));
    EXPECT_EQ(unknown.titleLabel()->font().pixelSize(), 14);
    EXPECT_EQ(unknown.titleColorForState(KRButton::Normal), QColor(Qt::white));
}

TEST_F(GradientsTest, BorderInsetsTheShapeAndTheHighlightLightsTheTopEdge)
{
    AKGradientButton button;
    button.resize(100, 40);
    button.setBorderWidth(1);
    button.setRadius(4);
    // The shape is inset by the border width on every side: 100 - 2 = 98 and 40 - 2 = 38.
    EXPECT_EQ(button.shapePath().boundingRect(), QRectF(1, 1, 98, 38));

    AKGradientButton::configButton(button, 5);
    // Border and radius are zeroed after the preset is applied, so the fill reaches row 0, which
    // is sampled next as the colour to compare with.
    button.setBorderWidth(0);
    button.setRadius(0);
    const QColor blue = rendered(button).pixelColor(50, 0);
    button.setHighlightColor(QColor(Qt::yellow));
    const QImage lit = rendered(button);
    EXPECT_GT(lit.pixelColor(50, 0).lightness(), blue.lightness() + 40) << "a light line inside the top edge";
    EXPECT_EQ(lit.pixelColor(50, 2), blue) << "only one point high";

    button.setHighlightColor(std::nullopt);
    button.setBorderWidth(2);
    button.setBorderColor(QColor(Qt::black), KRButton::Normal);
    const QImage bordered = rendered(button);
    // With a width of 2 the shape's top edge is at y = 2 and the stroke is centred on it, covering
    // 1 to 3, so row 2 is fully black. Row 20 shows that the fill is untouched.
    EXPECT_TRUE(near(bordered.pixelColor(50, 2), Qt::black, 10)) << "the line runs on the inset shape";
    EXPECT_TRUE(near(bordered.pixelColor(50, 20), blue, 3));
}

// The points are fractions of the view's size, not pixels; colours tells whether both colours are
// set.
struct GradientCase
{
    QPointF start, end;
    bool colours;
    bool draws;
    const char *why;
};

// The drawn cases start at 0.05 rather than 0 to stay well away from (0, 0), which counts as no
// start. The first case does set colours, so only its start point can stop the drawing.
const GradientCase kGradients[] = {
    {{0, 0}, {0.5, 1}, true, false, "a start at (0, 0) draws nothing"},
    {{0.5, 0.05}, {0.5, 1}, false, false, "no colours draw nothing"},
    {{0.5, 0.05}, {0.5, 1}, true, true, "top to bottom"},
    {{0.05, 0.5}, {1, 0.5}, true, true, "left to right"},
};

TEST_F(GradientsTest, GradientViewDrawsOnlyWithBothColoursAndPoints)
{
    for (const GradientCase &c : kGradients) {
        SCOPED_TRACE(c.why);
        LinearGradientView view;
        view.resize(100, 100);
        if (c.colours) {
            view.setStartColor(QColor(Qt::red));
            view.setEndColor(QColor(Qt::blue));
        }
        view.setStartPoint(c.start);
        view.setEndPoint(c.end);
        EXPECT_EQ(view.drawsGradient(), c.draws);
        const QImage image = rendered(view);
        EXPECT_EQ(image.pixelColor(50, 50).alpha() > 0, c.draws);
        if (c.draws) {
            // Pixels before the start stay clear, so the sample is one pixel further in: (0.5,
            // 0.05) gives (51, 6). The end is scaled by 99 to stay inside the image: (0.5, 1)
            // gives (49, 99).
            const QPoint first(int(c.start.x() * 100) + 1, int(c.start.y() * 100) + 1);
            EXPECT_TRUE(near(image.pixelColor(first), Qt::red, 12));
            const QPoint last(int(c.end.x() * 99), int(c.end.y() * 99));
            EXPECT_TRUE(near(image.pixelColor(last), Qt::blue, 12));
        }
    }
}

TEST_F(GradientsTest, GradientViewLeavesWhatLiesBeyondTheLineClear)
{
    QWidget page(window.get());
    page.setGeometry(0, 0, 375, 240);
    platform::setBackgroundColor(&page, Qt::white);
    page.show();
    auto *band = new LinearGradientView(&page);
    band->setGeometry(0, 40, 375, 160);
    // Both colours are black and differ only in alpha, so alpha alone tells how far along the line
    // a pixel is.
    band->setStartColor(QColor(0, 0, 0, 0));
    band->setEndColor(QColor(0, 0, 0, 200));
    // In a height of 160 the line runs from y = 40 to 120. Rows 10 and 150 lie outside it; row 50
    // should have an alpha near 25 and row 110 near 175.
    band->setStartPoint({0.5, 0.25});
    band->setEndPoint({0.5, 0.75});
    band->show();
    testing_support::renderToPng(page, QStringLiteral("Controls/LinearGradientView-band"));

    const QImage image = rendered(*band);
    EXPECT_EQ(image.pixelColor(100, 10).alpha(), 0) << "before the start";
    EXPECT_EQ(image.pixelColor(100, 150).alpha(), 0) << "past the end";
    EXPECT_GT(image.pixelColor(100, 110).alpha(), 80) << "along the line";
    EXPECT_LT(image.pixelColor(100, 50).alpha(), image.pixelColor(100, 110).alpha());
}
