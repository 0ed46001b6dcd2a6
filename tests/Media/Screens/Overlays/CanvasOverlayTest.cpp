// The doodle: strokes, undo and the 100-stroke limit, repainting only what a stroke covers,
// the bars while drawing, the colour strip and the line menu with its stored settings.

#include "Media/Screens/Overlays/QXCanvasColorSlider.h"
#include "Media/Screens/Overlays/QXCanvasMenuView.h"
#include "Media/Screens/Overlays/QXCanvasOverlayView.h"
#include "Media/Screens/Overlays/QXCanvasView.h"
#include "Media/Logic/Editor/OverlayTestSupport.h"

#include "Controls/Buttons/KRButton.h"
#include "Core/Setting/SettingManager.h"
#include "Platform/Foundation/Clock.h"
#include "Platform/UI/Animation.h"
#include "support/PendariTest.h"
#include "support/TestUtilities.h"

#include <QApplication>
#include <QPaintEvent>
#include <QSignalSpy>
#include <QSlider>
#include <QTest>

using overlay_test::PhotoStage;
using CanvasPhase = QXCanvasView::TouchPhase;

namespace {

// Counts the delegate's calls.
struct CanvasDelegateCalls : QXCanvasViewDelegate
{
    // Starts and ends are counted apart, because an end can be reported without a start before it.
    int starts = 0, ends = 0;
    void canvasViewDrawingWillStart(QXCanvasView *) override { ++starts; }
    void canvasViewDrawingDidEnd(QXCanvasView *) override { ++ends; }
};

// Plays a whole touch: the first point begins it, those between move it and the last one closes it
// with the given phase. Three points give one move, two give none. The list must not be empty.
void canvasStroke(QXCanvasView &canvas, const QList<QPointF> &points, CanvasPhase last = CanvasPhase::Ended)
{
    canvas.handleTouch(CanvasPhase::Began, points.first());
    for (qsizetype i = 1; i + 1 < points.size(); ++i)
        canvas.handleTouch(CanvasPhase::Moved, points[i]);
    canvas.handleTouch(last, points.last());
}

// Records the areas a widget is asked to repaint.
class CanvasPaintRecorder : public QObject
{
public:
    // The filter sees the events before the widget does. Qt drops it by itself when the recorder
    // is destroyed.
    explicit CanvasPaintRecorder(QWidget *widget) { widget->installEventFilter(this); }
    QRegion painted;

protected:
    bool eventFilter(QObject *, QEvent *event) override
    {
        // Adds up the regions of all paint events since the last reset, so several small repaints
        // count together.
        if (event->type() == QEvent::Paint)
            painted += static_cast<QPaintEvent *>(event)->region();
        // False passes the event on, so the widget still paints itself.
        return false;
    }
};

} // namespace

class QXCanvasViewTest : public PendariTest
{
};

// Follows one canvas through drawing, a change of pen and undoing past the start, with the
// delegate's calls and the undo signal counted along the way.
TEST_F(QXCanvasViewTest, StrokesTakeTheCanvasPenAndUndoOneByOne)
{
    QXCanvasView canvas;
    canvas.resize(375, 667);
    CanvasDelegateCalls calls;
    canvas.setDelegate(&calls);
    QSignalSpy revert(&canvas, &QXCanvasView::canRevertChanged);
    EXPECT_FALSE(canvas.canRevert());

    canvasStroke(canvas, {{10, 10}, {50, 40}, {90, 20}});
    ASSERT_EQ(canvas.paths().size(), 1);
    EXPECT_EQ(canvas.paths()[0].lineColor, QColor(241, 25, 26)) << "no colour set: red";
    EXPECT_EQ(canvas.paths()[0].lineWidth, 4) << "width 0 draws at 4";
    // One element for the start and one for each later point. The point of the closing touch
    // belongs to the stroke too.
    EXPECT_EQ(canvas.paths()[0].path.elementCount(), 3);
    // The finished stroke has moved into paths(), so no stroke is left in progress.
    EXPECT_FALSE(canvas.currentPath().has_value());
    EXPECT_TRUE(canvas.canRevert());
    EXPECT_EQ(calls.starts, 1);
    EXPECT_EQ(calls.ends, 1);

    // A new pen applies to the next stroke only; a cancelled touch keeps what was drawn; a
    // tap adds a stroke of no length.
    canvas.setLineColor(QColor(13, 58, 187));
    canvas.setLineWidth(9);
    canvasStroke(canvas, {{100, 100}, {150, 160}}, CanvasPhase::Cancelled);
    canvasStroke(canvas, {{200, 200}, {200, 200}});
    ASSERT_EQ(canvas.paths().size(), 3);
    // A stroke stores its own colour and width when drawn, so the first one is untouched by the
    // new pen.
    EXPECT_EQ(canvas.paths()[0].lineWidth, 4);
    EXPECT_EQ(canvas.paths()[1].lineColor, QColor(13, 58, 187));
    EXPECT_EQ(canvas.paths()[1].lineWidth, 9);
    EXPECT_EQ(canvas.paths()[2].path.boundingRect().size(), QSizeF(0, 0));

    // A move or an end without a begin draws nothing, but the end is still told.
    canvas.handleTouch(CanvasPhase::Moved, {5, 5});
    canvas.handleTouch(CanvasPhase::Ended, {6, 6});
    EXPECT_EQ(canvas.paths().size(), 3);
    // Four ends: the first stroke, the cancelled one, the tap and the stray end just sent.
    EXPECT_EQ(calls.ends, 4);

    canvas.revertToPreStep();
    canvas.revertToPreStep();
    EXPECT_EQ(canvas.paths().size(), 1);
    EXPECT_TRUE(canvas.canRevert());
    canvas.revertToPreStep();
    EXPECT_TRUE(canvas.paths().isEmpty());
    EXPECT_FALSE(canvas.canRevert());
    // Undoing on an empty canvas is allowed and, as the count below shows, sends no signal either.
    canvas.revertToPreStep();
    EXPECT_TRUE(canvas.paths().isEmpty());
    // Told once on the first stroke and once when the last went.
    ASSERT_EQ(revert.size(), 2);
    EXPECT_EQ(revert[1][0].toBool(), false);
}

// Stroke i starts at x = i, so the x of its first element tells which strokes are left. After 101
// strokes the one at 0 has been dropped and those from 1 to 100 remain.
TEST_F(QXCanvasViewTest, TheNewest100StrokesAreKeptAndNoMoreAreUndone)
{
    QXCanvasView canvas;
    canvas.resize(375, 667);
    for (int i = 0; i < 101; ++i)
        canvasStroke(canvas, {{double(i), 0}, {double(i), 100}});
    ASSERT_EQ(canvas.paths().size(), QXCanvasView::kMaxPaths);
    EXPECT_EQ(canvas.paths().first().path.elementAt(0).x, 1) << "the oldest stroke went";
    EXPECT_EQ(canvas.paths().last().path.elementAt(0).x, 100);

    int undone = 0;
    // The loop ends only if canRevert() turns false once the last stroke is gone.
    while (canvas.canRevert()) {
        canvas.revertToPreStep();
        ++undone;
    }
    EXPECT_EQ(undone, 100);
    EXPECT_TRUE(canvas.paths().isEmpty());
}

TEST_F(QXCanvasViewTest, AStrokeRepaintsOnlyWhereItGoes)
{
    QWidget window;
    window.resize(375, 667);
    auto *canvas = new QXCanvasView(&window);
    canvas->setGeometry(window.rect());
    // Fifty strokes far away in the lower right, from x = 300 and y = 500 on. Repainting the whole
    // drawing for a new stroke would show up in the recorded area.
    for (int i = 0; i < 50; ++i)
        canvasStroke(*canvas, {{300, 500.0 + i}, {360, 600.0 + i}});
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    // Whatever the first showing left to paint is painted now, before recording.
    window.repaint();
    QApplication::processEvents();
    CanvasPaintRecorder recorder(canvas);

    canvas->setLineWidth(6);
    canvasStroke(*canvas, {{20, 20}, {40, 30}, {60, 25}});
    // Update requests are gathered and painted when events are processed, so nothing is recorded
    // before this.
    QApplication::processEvents();
    ASSERT_FALSE(recorder.painted.isEmpty());
    // The stroke's box, widened by half the pen and the antialiased rim.
    EXPECT_TRUE(QRect(14, 14, 52, 22).contains(recorder.painted.boundingRect())) << "painted "
        << recorder.painted.boundingRect().x() << "," << recorder.painted.boundingRect().y() << " "
        << recorder.painted.boundingRect().width() << "x" << recorder.painted.boundingRect().height();

    // Forgets the stroke's own repaint, so that the next check sees what undo paints.
    recorder.painted = QRegion();
    canvas->revertToPreStep();
    QApplication::processEvents();
    // This fails too if undo paints nothing, as QRect::contains answers false for a null
    // rectangle.
    EXPECT_TRUE(QRect(14, 14, 52, 22).contains(recorder.painted.boundingRect())) << "undo repaints the stroke's box";
}

// The strip divides its width evenly among the colours: 300 / 10 = 30 a cell. The index is the
// touch's x over 30, held between 0 and 9, so 185 gives 6 and 400 gives 9 instead of 13.
TEST_F(QXCanvasViewTest, TheColourStripHoldsItsIndexWithinThePalette)
{
    QXCanvasColorSlider strip;
    strip.resize(300, 40);
    QSignalSpy changed(&strip, &QXCanvasColorSlider::valueChanged);
    ASSERT_EQ(strip.colors().size(), 10);
    EXPECT_EQ(strip.colors()[6], QStringLiteral("f1191a"));
    // Until a colour is chosen there is no current one, although the strip already has its
    // palette.
    EXPECT_TRUE(strip.currentColorHexStr().isEmpty());

    struct Touch
    {
        double x;
        int index;
        const char *hex;
        const char *why;
    };
    const Touch touches[] = {
        {185, 6, "f1191a", "the seventh cell"},
        {299, 9, "ffffff", "the last cell"},
        {400, 9, "ffffff", "past the right end keeps the last colour"},
        {-20, 0, "c4ff2f", "left of the strip keeps the first"},
        {30, 1, "64da36", "a cell is 30 wide"},
    };
    for (const Touch &t : touches) {
        strip.handleTouch({t.x, 20});
        EXPECT_EQ(strip.stepValue(), t.index) << t.why;
        EXPECT_EQ(strip.currentColorHexStr(), QString::fromUtf8(t.hex)) << t.why;
    }
    // The touches select 6, 9, 9, 0 and 1 in turn. The second 9 is no change, which leaves four
    // signals out of five touches.
    EXPECT_EQ(changed.size(), 4) << "past the end selects nothing new";

    strip.setStepValue(15);
    EXPECT_EQ(strip.stepValue(), 9) << "held within the palette";
    strip.setStepValue(-3);
    EXPECT_EQ(strip.stepValue(), 0);

    // Chosen by its string, without a report; a colour outside the palette is ignored.
    changed.clear();
    strip.setCurrentColorHexStr(QStringLiteral("0d3abb"));
    EXPECT_EQ(strip.stepValue(), 3);
    // An unknown colour leaves the index at 3 and does not fall back to some default.
    strip.setCurrentColorHexStr(QStringLiteral("123456"));
    EXPECT_EQ(strip.currentColorHexStr(), QStringLiteral("0d3abb"));
    EXPECT_TRUE(changed.isEmpty());

    // By the finger: a press in the tenth cell.
    QTest::mouseClick(&strip, Qt::LeftButton, {}, QPoint(290, 20));
    EXPECT_EQ(strip.stepValue(), 9);
    EXPECT_EQ(changed.size(), 1);
}

// Shows the doodle over a photo, with the stage as its parent and its delegate. Animations are
// off, so the bars and the menu change at once, and the clock moves only when a test advances it.
class QXCanvasOverlayViewTest : public PendariTest
{
protected:
    void SetUp() override
    {
        PendariTest::SetUp();
        platform::Animation::setEnabled(false);
        // Any fixed moment would do. What matters is that the clock stands still, so the delay
        // before the bars return can be stepped through exactly.
        platform::Clock::setNow(QDateTime::fromSecsSinceEpoch(1700000000, Qt::UTC));
        m_stage = std::make_unique<PhotoStage>(overlay_test::photo(4000, 3000));
        m_overlay = new QXCanvasOverlayView(m_stage.get());
        m_overlay->setDelegate(m_stage.get());
        m_overlay->setGeometry(m_stage->rect());
        m_stage->show();
        QApplication::processEvents();
    }
    void TearDown() override
    {
        // The overlay is deleted with the stage before the clock runs again, so a pending return
        // of the bars cannot fire into the clean-up.
        m_stage.reset();
        platform::Clock::resume();
        platform::Animation::setEnabled(true);
        PendariTest::TearDown();
    }
    // Not the opposite of barsHidden(): with one bar shown and the other hidden both answer false,
    // so either check catches a half-done change.
    bool barsShown() const { return !m_overlay->topBar()->isHidden() && !m_overlay->bottomBar()->isHidden(); }
    bool barsHidden() const { return m_overlay->topBar()->isHidden() && m_overlay->bottomBar()->isHidden(); }

    std::unique_ptr<PhotoStage> m_stage;
    QXCanvasOverlayView *m_overlay = nullptr;
};

// Follows the bars through two strokes on the stepped clock, then checks undo, the host's buttons
// and the snapshot.
TEST_F(QXCanvasOverlayViewTest, DrawingHidesTheBarsAndUndoFollowsTheStrokes)
{
    QXCanvasView *canvas = m_overlay->canvasView();
    EXPECT_EQ(canvas->geometry(), m_overlay->rect());
    EXPECT_EQ(m_overlay->topBar()->geometry(), QRect(0, 0, 375, 50));
    EXPECT_EQ(m_overlay->bottomBar()->geometry(), QRect(0, 667 - 60, 375, 60));
    // Centred across the bar: (375 - 50) / 2 = 162.5, held as 162.
    EXPECT_EQ(m_overlay->settingButton()->geometry(), QRect(162, 5, 50, 50));
    EXPECT_FALSE(m_overlay->undoButton()->isEnabled());
    EXPECT_TRUE(barsShown());

    canvas->handleTouch(CanvasPhase::Began, {60, 200});
    EXPECT_TRUE(barsHidden()) << "out of the way of the finger";
    canvas->handleTouch(CanvasPhase::Moved, {120, 260});
    canvas->handleTouch(CanvasPhase::Ended, {200, 240});
    // Undo is enabled when the stroke ends, even though its bar is still out of sight.
    EXPECT_TRUE(m_overlay->undoButton()->isEnabled());
    platform::Clock::advance(0.6);
    EXPECT_TRUE(barsHidden());

    // A new stroke within the second keeps them hidden; they come back a second after it.
    canvasStroke(*canvas, {{80, 400}, {160, 380}, {300, 430}});
    // Now 1.2 seconds after the first stroke but 0.6 after the second. Had the second stroke not
    // restarted the wait, the bars would be back already. Another 0.5 makes 1.1 and shows them.
    platform::Clock::advance(0.6);
    EXPECT_TRUE(barsHidden());
    platform::Clock::advance(0.5);
    EXPECT_TRUE(barsShown());

    m_overlay->undoButton()->click();
    EXPECT_EQ(canvas->paths().size(), 1);
    EXPECT_TRUE(m_overlay->undoButton()->isEnabled());
    m_overlay->undoButton()->click();
    EXPECT_TRUE(canvas->paths().isEmpty());
    EXPECT_FALSE(m_overlay->undoButton()->isEnabled()) << "until the next stroke ends";

    m_overlay->cancelButton()->click();
    m_overlay->doneButton()->click();
    // The host is handed the button that was pressed, and the lists prove that it was told just
    // once.
    EXPECT_EQ(m_stage->backs, QList<QWidget *>{m_overlay->cancelButton()});
    EXPECT_EQ(m_stage->dones, QList<QWidget *>{m_overlay->doneButton()});
    m_overlay->prepareSnapshotImage();
    EXPECT_TRUE(barsHidden());
    m_overlay->endSnapshotImage();
    EXPECT_TRUE(barsShown());
}

// Draws three strokes with three pens, the first with the defaults, and renders the result to a
// picture.
TEST_F(QXCanvasOverlayViewTest, StrokesOverAPhoto)
{
    QXCanvasView *canvas = m_overlay->canvasView();
    canvasStroke(*canvas, {{40, 260}, {90, 230}, {150, 270}, {210, 225}, {260, 250}});
    canvas->setLineColor(QColor(0x6d, 0xe0, 0xff));
    canvas->setLineWidth(8);
    canvasStroke(*canvas, {{60, 400}, {120, 340}, {200, 420}, {320, 360}});
    canvas->setLineColor(QColor(0xfb, 0xd0, 0x4e));
    canvas->setLineWidth(2);
    canvasStroke(*canvas, {{300, 220}, {330, 250}, {300, 280}, {270, 250}, {300, 220}});
    // A full second after the last stroke the bars return, so the picture includes them.
    platform::Clock::advance(1.0);
    ASSERT_TRUE(barsShown());
    EXPECT_EQ(canvas->paths().size(), 3);
    testing_support::renderToPng(*m_stage, QStringLiteral("Media/QXCanvasOverlayView"));
}

// The settings hold the pen between editors. Opening the menu loads it from there, changes stay
// within the menu, and only the done button writes them back and hands them to the canvas.
TEST_F(QXCanvasOverlayViewTest, TheMenuOpensWithTheStoredPenAndOnlyConfirmStoresIt)
{
    SettingManager &settings = SettingManager::defaultManager();
    EXPECT_FALSE(m_overlay->hasCanvasMenu()) << "made on first use";
    m_overlay->settingButton()->click();
    ASSERT_TRUE(m_overlay->hasCanvasMenu());
    QXCanvasMenuView *menu = m_overlay->canvasMenu();
    ASSERT_TRUE(menu->isOnScreen());
    EXPECT_EQ(menu->geometry(), QRect(0, 667 - 260, 375, 260));
    // The dimmed area exists while the menu is open and is gone after closing, so it is checked
    // before use.
    ASSERT_NE(menu->maskView(), nullptr);
    EXPECT_EQ(menu->maskView()->geometry(), m_overlay->rect());
    // A new installation: width 4 and the seventh colour, a 4-point red preview.
    EXPECT_EQ(menu->lineWidth(), 4);
    EXPECT_EQ(menu->lineColor(), QStringLiteral("f1191a"));
    EXPECT_EQ(menu->colorSlider()->stepValue(), 6);
    EXPECT_EQ(menu->linePreView()->height(), 4);
    // The slider's minimum stands for a width of 1, so width 4 sits at four times that value, and
    // its maximum gives 10.
    EXPECT_EQ(menu->widthSlider()->value(), menu->widthSlider()->minimum() * 4);
    testing_support::renderToPng(*m_stage, QStringLiteral("Media/QXCanvasMenuView"));

    // Widest line, then cancel: the preview changed, the settings did not.
    menu->widthSlider()->setValue(menu->widthSlider()->maximum());
    EXPECT_EQ(menu->lineWidth(), 10);
    EXPECT_EQ(menu->linePreView()->height(), 10);
    menu->cancelButton()->click();
    EXPECT_FALSE(menu->isOnScreen());
    EXPECT_EQ(menu->maskView(), nullptr);
    EXPECT_EQ(settings.canvaslineWidth(), 4);
    EXPECT_EQ(m_overlay->canvasView()->lineWidth(), 4);

    // Opened again it shows the stored pen; the button while shown closes it unapplied.
    m_overlay->settingButton()->click();
    // The width of 10 dropped by the cancel must not reappear, although the same menu object is
    // used again.
    EXPECT_EQ(menu->lineWidth(), 4);
    menu->widthSlider()->setValue(menu->widthSlider()->maximum());
    m_overlay->settingButton()->click();
    EXPECT_FALSE(menu->isOnScreen());
    EXPECT_EQ(settings.canvaslineWidth(), 4);

    // Confirm: the canvas and the settings take the pen, the button shows it.
    m_overlay->settingButton()->click();
    menu->widthSlider()->setValue(menu->widthSlider()->maximum());
    // x = 95 lies in cell 3, which runs from 90 to 120 with cells 30 wide.
    menu->colorSlider()->handleTouch({3 * 30 + 5, 20});
    EXPECT_EQ(menu->lineColor(), QStringLiteral("0d3abb"));
    menu->doneButton()->click();
    EXPECT_FALSE(menu->isOnScreen());
    EXPECT_EQ(settings.canvaslineWidth(), 10);
    EXPECT_EQ(settings.canvaslineColorHexStr(), QStringLiteral("0d3abb"));
    EXPECT_EQ(m_overlay->canvasView()->lineWidth(), 10);
    EXPECT_EQ(m_overlay->canvasView()->lineColor(), QColor(0x0d, 0x3a, 0xbb));
    // The button's picture is a sample of the line, 40 points long and as high as the pen is wide.
    // The size is compared in points, so the screen's pixel ratio does not matter.
    const QImage pen = m_overlay->settingButton()->imageForState(KRButton::Normal);
    EXPECT_EQ(pen.deviceIndependentSize().toSize(), QSize(40, 10));
    EXPECT_EQ(pen.pixelColor(4, 4), QColor(0x0d, 0x3a, 0xbb));
    canvasStroke(*m_overlay->canvasView(), {{20, 100}, {80, 120}});
    EXPECT_EQ(m_overlay->canvasView()->paths().last().lineWidth, 10);

    // A new editor starts with the pen chosen last.
    QXCanvasOverlayView again;
    EXPECT_EQ(again.canvasView()->lineWidth(), 10);
    EXPECT_EQ(again.canvasView()->lineColor(), QColor(0x0d, 0x3a, 0xbb));
    EXPECT_EQ(again.settingButton()->imageForState(KRButton::Normal).deviceIndependentSize().toSize(), QSize(40, 10));
}

// The menu covers the lowest 260 points, from y = 407 down. A tap above that line closes it
// without confirming.
TEST_F(QXCanvasOverlayViewTest, ATapOnTheDimmedAreaClosesTheMenu)
{
    m_overlay->settingButton()->click();
    QXCanvasMenuView *menu = m_overlay->canvasMenu();
    int done = 0;
    // The counter would catch a close that passes through the confirming path by mistake.
    menu->setDoneBlock([&] { ++done; });
    ASSERT_TRUE(menu->isOnScreen());

    // Inside the menu's area nothing closes.
    menu->maskViewHandleTap(QPointF(100, 667 - 100));
    EXPECT_TRUE(menu->isOnScreen());
    // Above it, by the finger.
    QTest::mouseClick(menu->maskView(), Qt::LeftButton, {}, QPoint(180, 200));
    EXPECT_FALSE(menu->isOnScreen());
    EXPECT_EQ(done, 0) << "closing outside applies nothing";
    EXPECT_TRUE(menu->isHidden());
}

TEST_F(QXCanvasOverlayViewTest, StrokesStaySharpWhenRenderedAtThePhotosSize)
{
    // The editor renders the overlay onto the photo at the photo's resolution: a stroke is a
    // path, so it is as wide as the scale makes it, not an enlarged screen bitmap.
    QXCanvasView *canvas = m_overlay->canvasView();
    canvas->setLineWidth(4);
    canvasStroke(*canvas, {{50, 300}, {300, 300}});
    // Takes the bars out before rendering. A pixel near the top left corner is checked for this at
    // the end.
    m_overlay->prepareSnapshotImage();
    const int scale = 8;
    QImage picture(m_overlay->size() * scale, QImage::Format_ARGB32_Premultiplied);
    // A transparent ground lets the alpha value alone tell where something was drawn.
    picture.fill(Qt::transparent);
    {
        QPainter painter(&picture);
        painter.scale(scale, scale);
        // DrawChildren alone leaves out the window background, so an undrawn pixel keeps an alpha
        // of 0.
        m_overlay->render(&painter, QPoint(), QRegion(), QWidget::DrawChildren);
    }
    m_overlay->endSnapshotImage();
    int inked = 0;
    // Goes down one column through the middle of the stroke, from 10 points above to 10 below its
    // line at y = 300. Pixels more than half covered count: a width of 4 at scale 8 gives 32, with
    // 2 allowed for the soft edges.
    for (int y = 290 * scale; y < 310 * scale; ++y)
        inked += qAlpha(picture.pixel(150 * scale, y)) > 128 ? 1 : 0;
    EXPECT_NEAR(inked, 4 * scale, 2);
    EXPECT_EQ(qAlpha(picture.pixel(10, 10)), 0) << "the bars stay out of the picture";
}
