/*
 * Checks helpers that move a widget by one edge, attach shapes, borders and a loading strip to it,
 * and turn points into a path. The first test chains its setters on one view, so every expected
 * frame starts from the frame the call before it left.
 */
#include "Controls/Extensions/ViewGeometry.h"

#include "support/PendariTest.h"

#include <QImage>
#include <QPainter>

class ViewGeometryTest : public PendariTest
{
};

TEST_F(ViewGeometryTest, EdgeSettersKeepTheRestOfTheFrame)
{
    QWidget parent;
    parent.resize(300, 300);
    auto *view = new QWidget(&parent);
    view->setGeometry(10, 20, 30, 40);
    // The right edge here means x + width, so x = 100 - 30 = 70; QRect::right() would report 99.
    ViewGeometry::setRight(view, 100);
    EXPECT_EQ(view->geometry(), QRect(70, 20, 30, 40));
    ViewGeometry::setBottom(view, 100);
    EXPECT_EQ(view->geometry(), QRect(70, 60, 30, 40));
    // Half the width is taken off: 50 - 30 / 2 = 35.
    ViewGeometry::setCenterX(view, 50);
    EXPECT_EQ(view->geometry(), QRect(35, 60, 30, 40)) << "centre y and size unchanged";
    ViewGeometry::setSize(view, QSizeF(10, 12));
    EXPECT_EQ(ViewGeometry::origin(view), QPointF(35, 60));
    EXPECT_EQ(ViewGeometry::animationOptionsWithCurve(2), 2u << 16);
}

TEST_F(ViewGeometryTest, LayersAndLoadingStrip)
{
    QWidget view;
    view.resize(200, 100);
    // Dash lengths lose their fraction: 4.7 and 2.2 become 4 and 2.
    ShapeLayer *dash = ViewDrawing::dashLineFromPoint(&view, {0, 0}, {100, 0}, 4.7, 2.2, Qt::red, 1);
    EXPECT_EQ(dash->lineDashPattern(), (QList<double>{4, 2}));

    ViewDrawing::roundCornerRadius(&view, 5, 2, Qt::green);
    ViewDrawing::roundCornerRadius(&view, 6, 1, std::nullopt);
    EXPECT_EQ(ViewDrawing::borderColor(&view), QColor(Qt::green)) << "no colour keeps the old one";
    EXPECT_EQ(ViewDrawing::cornerRadius(&view), 6);

    ViewGeometry::addLoadingViewWithText(&view, QStringLiteral("a"));
    ViewGeometry::addLoadingViewWithText(&view, QStringLiteral("b"));
    // No event loop runs here, so a strip released with deleteLater would still be counted among
    // the children.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    int strips = 0;
    for (QObject *child : view.children())
        if (child == ViewGeometry::loadingView(&view))
            ++strips;
    EXPECT_EQ(strips, 1);
    EXPECT_EQ(ViewGeometry::loadingView(&view)->geometry(), view.rect());
    ViewGeometry::removeLoadingView(&view);
    EXPECT_EQ(ViewGeometry::loadingView(&view), nullptr);
}

TEST_F(ViewGeometryTest, PolylinePassesOverNegativePoints)
{
    EXPECT_EQ(ContextTools::polylinePath({}).elementCount(), 0);
    // The point with x = -1 is skipped without breaking the line, leaving one move and one line
    // element.
    const QPainterPath path = ContextTools::polylinePath({QPointF(0, 5), QPointF(-1, 3), QPointF(10, 8)});
    ASSERT_EQ(path.elementCount(), 2);
    EXPECT_EQ(QPointF(path.elementAt(0)), QPointF(0, 5));
    EXPECT_EQ(QPointF(path.elementAt(1)), QPointF(10, 8));
}
