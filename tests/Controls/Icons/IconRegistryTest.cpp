/*
 * Checks the icon registry: every id can be drawn, names and ids lead to each other, tints reach
 * the pixels, and a drawing can be replaced at run time. Most tests loop over the registry's own
 * list of ids, so a new icon is covered without a change here. The registry is shared by the
 * tests, so the one that replaces a drawing puts the original back. A sheet with all icons is also
 * painted, for checking the shapes by eye.
 */
#include "Controls/Style/ControlsTest.h"
#include "Controls/Icons/Icons.h"
#include "Controls/Icons/KitDrawings.h"
#include "support/TestUtilities.h"

#include <QPainter>
#include <QSet>
#include <QWidget>

namespace {

// Counts pixels with any alpha at all, faint edges included. The conversion comes first because
// reading a line as QRgb needs 32 bit pixels in that layout.
int paintedPixels(const QImage &image)
{
    const QImage argb = image.convertToFormat(QImage::Format_ARGB32);
    int count = 0;
    for (int y = 0; y < argb.height(); ++y) {
        const auto *line = reinterpret_cast<const QRgb *>(argb.constScanLine(y));
        for (int x = 0; x < argb.width(); ++x)
            count += qAlpha(line[x]) > 0;
    }
    return count;
}

// Every icon with its id, in a grid, for a reviewer to look at the shapes.
class IconSheet : public QWidget
{
public:
    static constexpr int kColumns = 6, kCellWidth = 125, kCellHeight = 66;
    IconSheet()
    {
        // Rounds up so that a last, partly filled row gets its space: 7 icons give (7 + 5) / 6 = 2
        // rows.
        const int rows = (int(Icons::allIds().size()) + kColumns - 1) / kColumns;
        resize(kColumns * kCellWidth, rows * kCellHeight);
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        p.fillRect(rect(), Qt::white);
        QFont font = p.font();
        font.setPixelSize(9);
        p.setFont(font);
        const QList<IconId> ids = Icons::allIds();
        for (int i = 0; i < ids.size(); ++i) {
            // Fills row by row: index 7 is column 1 of row 1, so its cell starts at (125, 66).
            const QRect cell((i % kColumns) * kCellWidth, (i / kColumns) * kCellHeight, kCellWidth, kCellHeight);
            // Light icons show on a mid grey plate.
            const PaletteRole role = Icons::defaultRole(ids[i]);
            const bool light = Palette::color(role).lightness() > 235;
            // The plate is 36 square; taking 2 off each side leaves 32, the size the icon is asked
            // for, so it is not scaled.
            const QRect plate(cell.center().x() - 18, cell.top() + 4, 36, 36);
            if (light)
                p.fillRect(plate, QColor(120, 120, 120));
            p.drawImage(QRectF(plate.adjusted(2, 2, -2, -2)), Icons::image(ids[i], 32));
            p.setPen(Qt::black);
            p.drawText(QRect(cell.left(), cell.top() + 42, cell.width(), 12), Qt::AlignCenter, Icons::idName(ids[i]));
            p.setPen(Qt::gray);
            // Shows only the first name; value(0) gives an empty string for an icon without names,
            // where indexing would be out of range.
            p.drawText(QRect(cell.left(), cell.top() + 53, cell.width(), 12), Qt::AlignCenter,
                       Icons::partsNames(ids[i]).value(0));
        }
    }
};

using IconRegistryTest = ControlsTest;

TEST_F(IconRegistryTest, EveryIdDrawsAtTwoSizes)
{
    // Sizes are in points: 24 at a ratio of 2 is 48 pixels, while 13 at 1 covers a small, odd
    // size.
    const struct { int points; qreal dpr; } sizes[] = {{24, 2}, {13, 1}};
    for (IconId id : Icons::allIds()) {
        for (const auto &size : sizes) {
            const QImage image = Icons::image(id, size.points, Palette::color(Icons::defaultRole(id)), size.dpr);
            // A null image ends the test here, as the checks after it would only repeat the
            // failure.
            ASSERT_FALSE(image.isNull()) << Icons::idName(id).toStdString() << " at " << size.points;
            EXPECT_GT(paintedPixels(image), 0) << Icons::idName(id).toStdString() << " at " << size.points;
            EXPECT_EQ(image.deviceIndependentSize().toSize(), QSize(size.points, size.points))
                << Icons::idName(id).toStdString();
        }
    }
}

TEST_F(IconRegistryTest, NamesMapOnceAndResolve)
{
    EXPECT_TRUE(Icons::namesMappedTwice().isEmpty()) << Icons::namesMappedTwice().join(u' ').toStdString();
    for (IconId id : Icons::allIds()) {
        EXPECT_FALSE(Icons::partsNames(id).isEmpty()) << Icons::idName(id).toStdString() << " answers to no name";
        for (const QString &name : Icons::partsNames(id)) {
            bool ok = false;
            // The way back has to reach the same id, so a name listed under two icons fails for at
            // least one of them.
            EXPECT_EQ(Icons::idForName(name, &ok), id) << name.toStdString();
            EXPECT_TRUE(ok) << name.toStdString();
        }
    }
}

TEST_F(IconRegistryTest, RunTimeNames)
{
    const struct { const char *name; IconId want; bool ok; const char *why; } cases[] = {
        {"sport_3", IconId::SportClimb, true, "a sport type by number"},
        {"poi_2.png", IconId::PointFood, true, "a resource name keeps its suffix"},
        {"interestPoint-12", IconId::PointEducation, true, "a point kind by its other prefix"},
        {"icon-track-type-big-outline-0", IconId::TrackTypeAll, true, "code 0 of the big list is every type"},
        {"mapImg_terrain_sel", IconId::MapTerrainSelected, true, "a map type's chosen picture"},
        {"sport_99", IconId::Missing, false, "an unknown number"},
        {"", IconId::Missing, false, "no name"},
        {"Sport_1", IconId::Missing, false, "names are exact"},
    };
    for (const auto &c : cases) {
        // Starts as the opposite of the expected answer, so a call that never writes the flag
        // fails.
        bool ok = !c.ok;
        EXPECT_EQ(Icons::idForName(QString::fromLatin1(c.name), &ok), c.want) << c.why;
        EXPECT_EQ(ok, c.ok) << c.why;
    }
    EXPECT_TRUE(Icons::imageForName(QStringLiteral("no_such_picture")).isNull());
    EXPECT_FALSE(Icons::imageForName(QStringLiteral("setting_map"), 20).isNull());
}

TEST_F(IconRegistryTest, TintColoursTheDrawnPixels)
{
    const QColor track(200, 30, 160);
    for (IconId id : {IconId::SportRun, IconId::SportBasketball, IconId::StepHeadSolid}) {
        const QImage image = Icons::image(id, 24, track, 2).convertToFormat(QImage::Format_ARGB32);
        int opaque = 0;
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x) {
                const QColor pixel = image.pixelColor(x, y);
                // Edge pixels are partly transparent and their colour is rounded when
                // premultiplied, so only fully opaque ones can be compared exactly.
                if (pixel.alpha() < 255)
                    continue;
                ++opaque;
                EXPECT_EQ(pixel.rgb(), track.rgb()) << Icons::idName(id).toStdString() << " at " << x << "," << y;
            }
        // Without this, an icon with no opaque pixels would pass, since the colour check above
        // would never have run.
        EXPECT_GT(opaque, 20) << Icons::idName(id).toStdString();
    }
    // Copies of a QImage that share their data have the same cache key, so the key tells whether
    // two calls returned the same picture.
    EXPECT_NE(Icons::image(IconId::SportRun, 24, PaletteRole::Brand).cacheKey(),
              Icons::image(IconId::SportRun, 24, PaletteRole::Danger).cacheKey())
        << "the cache keeps tints apart";
    EXPECT_EQ(Icons::image(IconId::SportRun, 24).cacheKey(), Icons::image(IconId::SportRun, 24).cacheKey())
        << "a second call is the cached image";
}

TEST_F(IconRegistryTest, RegisteredDrawingIsDrawnAtTheAskedSize)
{
    QSize asked;
    // The drawing keeps a reference to a local of this test, so it must not stay registered
    // afterwards; the loop at the end replaces it. Use only EXPECT in between, because a failing
    // ASSERT would return before that loop.
    Icons::registerDrawing(IconId::StepHeadEmpty, [&asked](QSize pixels, const QColor &tint, qreal dpr) {
        asked = pixels;
        QImage image(pixels, QImage::Format_ARGB32_Premultiplied);
        image.fill(tint);
        image.setDevicePixelRatio(dpr);
        return image;
    });
    const QImage image = Icons::image(IconId::StepHeadEmpty, QSize(20, 44), QColor(Qt::red), 2);
    // The drawing is asked for pixels, not points: 20 by 44 at a ratio of 2 is 40 by 88. Setting
    // the ratio on the image is what brings its logical size back to 20 by 44.
    EXPECT_EQ(asked, QSize(40, 88));
    EXPECT_EQ(image.deviceIndependentSize().toSize(), QSize(20, 44));
    EXPECT_EQ(image.pixelColor(5, 5), QColor(Qt::red));
    for (const auto &[kitId, drawing] : icons_internal::kitDrawings()) // the kit's own arrow again
        if (kitId == IconId::StepHeadEmpty)
            Icons::registerDrawing(kitId, drawing);
}

TEST_F(IconRegistryTest, PictureSheet)
{
    IconSheet sheet;
    // Only checks that something was written; whether the shapes look right is left to whoever
    // opens the picture.
    EXPECT_FALSE(testing_support::renderToPng(sheet, QStringLiteral("Controls/IconRegistry-sheet")).isEmpty());
}

} // namespace
