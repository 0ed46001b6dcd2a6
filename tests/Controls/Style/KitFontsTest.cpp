
/*
 * Keeps text sizes out of the code above the kit and checks the font roles that replace them. One
 * regular expression does the scanning: the first test runs it over the source tree and wants no
 * hits, and the second runs it over sample lines to pin what it catches and what it lets pass. The
 * last test walks the roles in order and holds each form of a role's size, font or style sheet
 * text, to the one number fontSize gives.
 */
#include "Controls/Style/KitFonts.h"
#include "Base/Text/TextSizing.h"

#include "SourceLines.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QRegularExpression>
#include <QStringList>

#include <algorithm>

namespace {

// A text size written as a number: a font call or a font setter given one (or a choice of two),
// a family font with a number after the family, a size in a style sheet or a rich text span.
// Sizes computed at run time (a parameter, a fitted or scaled size) pass.
const QRegularExpression &literalFontSize()
{
    // Built once and shared, because it is matched against each line of the tree. The first branch
    // has no word boundary, so it finds both systemFontOfSize(14) and boldSystemFontOfSize(18).
    // The setter branch wants the closing bracket right after the number, so
    // setPixelSize(font.pixelSize() + 2) passes. The last branch steps over escaped quotes inside
    // a literal, which is how it reaches font-size in a span whose style attribute is written with
    // \".
    static const QRegularExpression pattern(
        QStringLiteral(R"(FontOfSize\(\s*[0-9])"
                       R"(|\bset(PixelSize|PointSizeF?)\(\s*[0-9]+(\.[0-9]+)?\s*\))"
                       R"(|(FontOfSize|\bset(PixelSize|PointSizeF?))\([^();?]*\?\s*[0-9.]+\s*:\s*[0-9])"
                       R"(|\bQFont(\s+\w+)?\s*[({]\s*(\w+(::\w+)*(\("[^"]*"\))?|"[^"]*")\s*,\s*[0-9])"
                       R"(|"([^"\\]|\\.)*\bfont(-size)?:\s*(bold\s+)?[0-9]+(\.[0-9]+)?\s*(px|pt))"));
    return pattern;
}

// The kit's own table, and the layers below it that cannot use it: the platform, the base and
// the widget (it links only the platform).
bool mayWriteSizes(const QString &relative)
{
    // The closing slash matters: without it a folder whose name merely begins with Base would be
    // let off too.
    return relative.startsWith(QLatin1String("Controls/Style/"))
           || relative.startsWith(QLatin1String("Platform/"))
           || relative.startsWith(QLatin1String("Base/"))
           || relative.startsWith(QLatin1String("TodayWidget/"));
}

QStringList literalFontSizesUnder(const QString &root)
{
    // mayWriteSizes stands in the skip position, so a true answer means the file is not even
    // opened.
    return style_checks::sourceLinesWhere(root, mayWriteSizes,
                                          [](const QString &line) { return literalFontSize().match(line).hasMatch(); });
}

} // namespace

TEST(KitFontsTest, NoTextSizeIsWrittenAsANumberAboveTheKit)
{
    const QString root = QStringLiteral(PENDARI_SOURCE_DIR);
    // A wrong root would give the scan no files and so no hits, and the test would pass having
    // read nothing. A file known to exist rules that out first.
    ASSERT_TRUE(QFile::exists(root + QStringLiteral("/Controls/Style/KitFonts.h"))) << root.toStdString();
    const QStringList found = literalFontSizesUnder(root);
    EXPECT_TRUE(found.isEmpty()) << "text sizes written as numbers; give each a font role:\n"
                                 << found.join(QLatin1Char('\n')).toStdString();
}

TEST(KitFontsTest, TheScanTellsNumbersFromRoles)
{
    struct Case { const char *line; bool literal; const char *why; };
    // The flag is the answer expected of the pattern. The comment row passes because the style
    // sheet branch needs a quote before the word font, and that line has none.
    const Case cases[] = {
        {"label->setFont(TextSizing::systemFontOfSize(14));", true, "a system font"},
        {"TextSizing::boldSystemFontOfSize(18)", true, "a bold system font"},
        {"font.setPixelSize(12);", true, "pixels"},
        {"font.setPointSizeF(32);", true, "type points"},
        {"font.setPointSize(9);", true, "whole type points"},
        {"setFont(TextSizing::systemFontOfSize(wide ? 14 : 12));", true, "a choice of two numbers"},
        {"m_font.setPixelSize(H > 600 ? 14 : 12);", true, "a setter given a choice of two"},
        {R"(QFont font(QStringLiteral("Courier New"), 11);)", true, "a family font"},
        {R"(style.levelFont = QFont(QStringLiteral("Helvetica"), 11, QFont::Bold, true);)", true, "a family font, bold"},
        {"QFont titleFont(family, 14);", true, "a family held in a variable"},
        {R"(setStyleSheet(QStringLiteral("color: red; font-size: 14px;"));)", true, "a style sheet"},
        {R"(QStringLiteral("<span style=\"font-size:25pt\">%1</span>"))", true, "a rich text span in points"},
        {R"(QStringLiteral("<body style=\"font: 16.0px Helvetica;\">"))", true, "the font shorthand"},
        {"label->setFont(KitStyle::font(FontRole::Body));", false, "a role"},
        {"font.setPixelSize(KitStyle::fontSize(FontRole::Caption));", false, "a role's pixels"},
        {"setFont(KitStyle::font(wide ? FontRole::Body : FontRole::Caption));", false, "a choice of roles"},
        {"QFont font(QStringLiteral(\"Courier New\"), KitStyle::fontSize(FontRole::Footnote));", false, "a family at a role's size"},
        {R"(QStringLiteral("font-size: %1;").arg(KitStyle::cssFontSize(FontRole::Body)))", false, "a role in a style sheet"},
        {"label->setFont(TextSizing::systemFontOfSize(size));", false, "a parameter"},
        {"font.setPixelSize(font.pixelSize() + 2);", false, "a size computed from another"},
        {"font.setPixelSize(pixels);", false, "a fitted size"},
        {R"(QFont headingFont(QStringLiteral("Helvetica"));)", false, "a family without a size"},
        {R"(QStringLiteral("border: 1px solid %1; padding: 0 12px;"))", false, "pixels that are not a text size"},
        {"// the label was font-size: 14px before", false, "a comment"},
    };
    for (const Case &c : cases)
        EXPECT_EQ(literalFontSize().match(QString::fromUtf8(c.line)).hasMatch(), c.literal) << c.why << ": " << c.line;
}

TEST(KitFontsTest, RolesGrowAndBuildTheSystemFont)
{
    const QList<FontRole> roles = KitStyle::fontRoles();
    ASSERT_FALSE(roles.isEmpty());
    // Starting from 0 also makes the first role's size prove itself positive.
    int previous = 0;
    for (FontRole role : roles) {
        const int size = KitStyle::fontSize(role);
        // Smallest first and no size twice: two roles of one size would be one role.
        EXPECT_GT(size, previous) << "role " << int(role);
        previous = size;

        const QFont plain = KitStyle::font(role);
        EXPECT_EQ(plain, TextSizing::systemFontOfSize(size)) << "role " << int(role);
        EXPECT_EQ(plain.pixelSize(), size);
        const QFont bold = KitStyle::boldFont(role);
        EXPECT_TRUE(bold.bold());
        EXPECT_EQ(bold.family(), plain.family());
        EXPECT_EQ(bold.pixelSize(), size);
        // The same number goes out under both units without conversion: a size of 14 must give
        // 14px here and 14pt on the next line.
        EXPECT_EQ(KitStyle::cssFontSize(role), QString::number(size) + QStringLiteral("px"));
        EXPECT_EQ(KitStyle::cssPointSize(role), QString::number(size) + QStringLiteral("pt"));
    }
}
