#include "UiTestSupport.h"

#include "Platform/UI/Fonts.h"

#include <QGlyphRun>
#include <QLabel>
#include <QRawFont>
#include <QTextLayout>

using namespace platform;

namespace {

// The families Qt actually draws a text with: one per glyph run, fallbacks included.
QStringList drawnFamilies(const QString &text, const QFont &font)
{
    QTextLayout layout(text, font);
    layout.beginLayout();
    layout.createLine();
    layout.endLayout();
    QStringList families;
    for (const QGlyphRun &run : layout.glyphRuns())
        families << run.rawFont().familyName().toLower();
    families.removeDuplicates();
    return families;
}

} // namespace

using FontsTest = UiTest;

// Whatever else the desktop installs (DejaVu, URW's Nimbus, Droid fallbacks), Latin, digits
// and Chinese are drawn in the one family, so screens measure the same on every machine.
TEST_F(FontsTest, EveryTextIsDrawnInTheApplicationsFamilies)
{
    ASSERT_TRUE(Fonts::install()) << "fonts-dejavu-core and fonts-noto-cjk are dependencies";
    ASSERT_TRUE(Fonts::hasEmojiFamily()) << "so is fonts-noto-color-emoji";
    const QString latin = QStringLiteral("dejavu sans");
    const QString chinese = QStringLiteral("noto sans cjk sc");

    struct Case { QFont font; const char *why; };
    const Case fonts[] = {
        {QFont(), "the default font of every widget"},
        {QFont(QStringLiteral("Helvetica")), "the family the track and outing screens name"},
        {QFont(QStringLiteral("PingFang SC")), "the phone's Chinese family"},
        {QFont(QStringLiteral("Sans Serif")), "the generic sans a style sheet falls back to"},
    };
    struct Text { QString text; QStringList drawnIn; };
    const Text texts[] = {
        {QStringLiteral("12.34 km/h"), {latin}},
        {QStringLiteral("00:42:17"), {latin}},
        {QStringLiteral("海拔"), {chinese}},
        {QStringLiteral("海拔 1234 m"), {chinese, latin}},
        // DejaVu draws the older emoticons itself (😀); the newer ones come from the emoji font.
        {QStringLiteral("登顶🧭"), {chinese, QStringLiteral("noto color emoji")}},
    };
    for (const Case &c : fonts) {
        for (const Text &t : texts) {
            SCOPED_TRACE(std::string(c.why) + ": " + t.text.toStdString());
            QStringList drawn = drawnFamilies(t.text, c.font);
            drawn.sort();
            QStringList want = t.drawnIn;
            want.sort();
            EXPECT_EQ(drawn, want);
        }
    }

    QLabel label(QStringLiteral("5.2 km"));
    EXPECT_EQ(QFontInfo(label.font()).family().toLower(), latin);
}
