
/*
 * Keeps colours written as numbers out of the code and checks the palette that holds them instead.
 * Two scans share one walk over the source tree and one list of exempt places: the first looks for
 * colours built from numbers in code, the second for colours inside string literals. A table test
 * pins both scans and the exempt places with samples. The remaining tests check the palette's
 * data: valid and distinct roles, enough contrast between pairs, agreement with the platform's
 * start-up look, and the fixed colour tables.
 */
#include "Controls/Style/Palette.h"
#include "Platform/UI/Appearance.h"

#include "SourceLines.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QRegularExpression>
#include <QSet>
#include <QStringList>

#include <algorithm>
#include <cmath>

namespace {

// A colour written as numbers: QColor(…), a QColor declared with numbers, fromRgb…(…) or
// qRgb(…) with a number first. Colours built from variables (a mix, a parsed value) pass.
const QRegularExpression &numericColour()
{
    // Only the first argument is looked at, so qRgba(level, level, level, qAlpha(pixel)) passes
    // and qRgba(12, 12, 12, 255) does not. The second branch allows a variable name between the
    // type and the bracket, as in QColor m_tint{0, 122, 255}. The fromRgb branch also accepts a
    // leading point, for fractions such as .5.
    static const QRegularExpression pattern(
        QStringLiteral(R"(\bQColor\s*[({]\s*(0x[0-9a-fA-F]+|[0-9]+)\s*[,)}])"
                       R"(|\bQColor\s+\w+\s*[({]\s*(0x[0-9a-fA-F]+|[0-9]))"
                       R"(|\bfromRgb(F|a|aF|a64)?\s*\(\s*(0x|[0-9.]))"
                       R"(|\bqRgba?\s*\(\s*(0x|[0-9]))"));
    return pattern;
}

// A colour written in a style sheet or rich text: rgb() or rgba() with numbers, or #rgb,
// #rrggbb or #aarrggbb, inside a string literal. Arguments (%1) and object names (#toolBar) pass.
const QRegularExpression &paletteSheetColour()
{
    // The closing lookahead refuses a hex run that goes on as a name. In #faceView the letters fac
    // would pass for #rgb, but the e after them stops the match, while #555 followed by a
    // semicolon is taken.
    static const QRegularExpression pattern(
        QStringLiteral(R"(\brgba?\(\s*[0-9.]|#(?:[0-9a-fA-F]{8}|[0-9a-fA-F]{6}|[0-9a-fA-F]{3})(?![\w-]))"));
    return pattern;
}

// One whole string literal with its quotes. A backslash is taken together with the character after
// it, so an escaped quote does not end the literal early.
const QRegularExpression &paletteQuoted()
{
    static const QRegularExpression pattern(QStringLiteral(R"("(?:[^"\\]|\\.)*")"));
    return pattern;
}

// The literals of a line before its comment, if any.
bool holdsSheetColour(const QString &line)
{
    // Everything before this position has been dealt with, so a // inside a literal already passed
    // is not found again and taken for a comment.
    int from = 0;
    while (from < line.size()) {
        const QRegularExpressionMatch literal = paletteQuoted().match(line, from);
        // A // counts as a comment only when it comes before the next literal. In sheet); // was
        // "color: #555" it does, and the line is cleared; inside the literal, as in a web address,
        // it lies after the opening quote and is ignored.
        const int comment = line.indexOf(QLatin1String("//"), from);
        if (!literal.hasMatch() || (comment >= 0 && comment < literal.capturedStart()))
            return false;
        if (paletteSheetColour().match(literal.captured()).hasMatch())
            return true;
        // A literal is at least its two quotes long, so each round moves forward and the loop
        // ends.
        from = literal.capturedEnd();
    }
    // Reached for an empty line, or when a literal without a colour closes the line.
    return false;
}

// A subsystem's style header: a file named *Style.h or *Style.cpp in its screens, kit or
// logic (the logic draws some pictures of its own); its services draw nothing.
bool isSubsystemStyle(const QString &relative)
{
    // The lookahead turns away the shared layers before anything else is tried. The rest wants one
    // capitalised folder, then Screens, Kit or Logic directly under it, then folders to any depth.
    // Something must stand before Style in the file name, so Tracks/Screens/Style.h fails, and the
    // anchored end refuses TracksStyleSheet.cpp.
    static const QRegularExpression pattern(QStringLiteral(
        R"(^(?!(?:Platform|Base|Core|Controls|TodayWidget)/)[A-Z]\w*/(?:Screens|Kit|Logic)/(?:\w+/)*\w+Style\.(?:h|cpp)$)"));
    return pattern.match(relative).hasMatch();
}

// The places allowed to hold numbers: the palette, the subsystems' style headers, the
// platform's own stock colours (the platform sits below the palette and cannot use it) and
// the widget's look (the widget links only the platform).
bool mayHoldNumbers(const QString &relative)
{
    // The point that ends the SystemColors and TodayWidgetLook prefixes admits the header and the
    // source but not a file with a longer name.
    return relative.startsWith(QLatin1String("Controls/Style/")) || isSubsystemStyle(relative)
           || relative.startsWith(QLatin1String("Platform/UI/SystemColors."))
           || relative.startsWith(QLatin1String("TodayWidget/TodayWidgetLook."));
}

// A plain function pointer is enough for both callers: the lambda of the first test captures
// nothing and so converts to one.
QStringList coloursUnder(const QString &root, bool (*holds)(const QString &line))
{
    return style_checks::sourceLinesWhere(root, mayHoldNumbers, holds);
}

// Relative luminance and contrast ratio as the web accessibility guidelines define them.
double luminance(const QColor &c)
{
    // Each channel runs from 0 to 1 and is made linear before weighting. The three weights add up
    // to 1, so white gives 1 and black 0. Alpha plays no part.
    auto channel = [](double v) { return v <= 0.03928 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4); };
    return 0.2126 * channel(c.redF()) + 0.7152 * channel(c.greenF()) + 0.0722 * channel(c.blueF());
}

// The order of the arguments does not matter, since the lighter colour is always put on top. The
// result runs from 1 for equal luminance to 21 for white against black, 1.05 / 0.05; the added
// 0.05 also keeps the divisor above zero.
double contrast(const QColor &a, const QColor &b)
{
    const double la = luminance(a), lb = luminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

} // namespace

TEST(PaletteTest, NoColourIsWrittenAsNumbersOutsideThePalette)
{
    const QString root = QStringLiteral(PENDARI_SOURCE_DIR);
    // Guards against a wrong source folder, where the scan would find no files and report success.
    ASSERT_TRUE(QFile::exists(root + QStringLiteral("/Controls/Style/Palette.cpp"))) << root.toStdString();
    const QStringList found = coloursUnder(root, [](const QString &line) { return numericColour().match(line).hasMatch(); });
    EXPECT_TRUE(found.isEmpty()) << "colours written as numbers; give each a palette role:\n"
                                 << found.join(QLatin1Char('\n')).toStdString();
}

TEST(PaletteTest, NoStyleSheetHoldsAColourOutsideThePalette)
{
    const QStringList found = coloursUnder(QStringLiteral(PENDARI_SOURCE_DIR), holdsSheetColour);
    EXPECT_TRUE(found.isEmpty()) << "colours written into style sheets; take Palette::css of a role or a style header's colour:\n"
                                 << found.join(QLatin1Char('\n')).toStdString();
}

TEST(PaletteTest, TheScanTellsNumbersFromRoles)
{
    // One row type for both sample tables: numeric is the answer expected from whichever scan the
    // table is run through.
    struct Case { const char *line; bool numeric; const char *why; };
    const Case cases[] = {
        {"p.setBrush(QColor(54, 166, 108));", true, "three channels"},
        {"QColor(0, 0, 0, 128)", true, "four channels"},
        {"QColor(0x2b, 0x8a, 0x5e)", true, "hexadecimal channels"},
        {"const QColor kGreen(54, 166, 108);", true, "a declaration with numbers"},
        {"QColor m_tint{0, 122, 255};", true, "a member with braces"},
        {"QColor::fromRgbF(0.75, 0.75, 0.75)", true, "fractions"},
        {"QColor::fromRgb(0xff36a66c)", true, "a packed value"},
        {"line[x] = qRgba(12, 12, 12, 255);", true, "qRgba"},
        {"Palette::color(PaletteRole::Brand)", false, "a role"},
        {"QColor(Qt::white)", false, "a named Qt colour"},
        {"QColor::fromRgbF(r, g, b)", false, "channels computed elsewhere"},
        {"qRgba(level, level, level, qAlpha(pixel))", false, "a computed grey"},
        {"const QColor tint = palette().color(QPalette::Text);", false, "the widget's palette"},
    };
    for (const Case &c : cases)
        EXPECT_EQ(numericColour().match(QString::fromUtf8(c.line)).hasMatch(), c.numeric) << c.why;

    // These raw strings need a delimiter of their own, because the row with rgba(%1, %2, %3, %4)
    // contains a bracket followed by a quote, which would end a plain raw string.
    const Case sheets[] = {
        {R"s(label->setStyleSheet(QStringLiteral("color: rgb(186, 178, 161);"));)s", true, "rgb() with numbers"},
        {R"s(QStringLiteral("background: rgba(0,0,0,60);"))s", true, "rgba() without spaces"},
        {R"s(QStringLiteral("color: rgba(255,255,255,0.6);"))s", true, "a fractional alpha"},
        {R"s(QStringLiteral("color: #555; font-size: 13px;"))s", true, "#rgb"},
        {R"s("<span style=\"color:#e02020;\">%1</span>")s", true, "#rrggbb in rich text"},
        {R"s(QStringLiteral("#dcffffff"))s", true, "#aarrggbb"},
        {R"s(QStringLiteral("color: %1;").arg(Palette::css(PaletteRole::Text)))s", false, "an argument"},
        {R"s(QStringLiteral("rgba(%1, %2, %3, %4)"))s", false, "rgba() of arguments"},
        {R"s(QStringLiteral("#toolBar { background: %1; }"))s", false, "an object name"},
        {R"s(QStringLiteral("#cancelButton, #faceView { border: none; }"))s", false, "object names that start in hex letters"},
        {R"s(p.fillRect(r, QColor("#ffffff")); // "#fff" in a comment)s", true, "a hex name in code is a sheet colour too"},
        {R"s(button->setStyleSheet(sheet); // was "color: #555")s", false, "a string in a comment"},
    };
    for (const Case &c : sheets)
        EXPECT_EQ(holdsSheetColour(QString::fromUtf8(c.line)), c.numeric) << c.why;

    struct Place { const char *path; bool allowed; const char *why; };
    // Paths are written relative to the source root with forward slashes, as the walk hands them
    // to mayHoldNumbers. The refused rows each break one part of the rule: the layer, the folder
    // or the file name.
    const Place places[] = {
        {"Controls/Style/Palette.cpp", true, "the palette"},
        {"Tracks/Screens/TracksStyle.h", true, "a subsystem's screens style header"},
        {"Teams/Screens/List/TeamListStyle.h", true, "a style header deeper in the screens"},
        {"Account/Screens/AccountStyle.h", true, "the account's style header"},
        {"Media/Logic/Camera/CameraStyle.h", true, "a style header of drawing logic"},
        {"Outings/Kit/Rows/RowsStyle.cpp", true, "a kit's style source"},
        {"Platform/UI/SystemColors.cpp", true, "the platform's stock colours"},
        {"TodayWidget/TodayWidgetLook.cpp", true, "the widget's look"},
        {"Map/Services/Sources/SourceStyle.h", false, "services draw nothing"},
        {"Tracks/TracksStyle.h", false, "outside the subsystem's parts"},
        {"Tracks/Screens/List/TrackCell.cpp", false, "a screen"},
        {"Tracks/Screens/TracksStyleSheet.cpp", false, "a name that only starts like a style header"},
        {"Tracks/Screens/Style.h", false, "a style header names its subsystem or screens"},
        {"Base/Text/TextStyle.h", false, "the base layer uses no colours"},
        {"Controls/Cells/CellStyle.h", false, "the controls take roles"},
        {"Core/Files/FileStyle.h", false, "the core beside the account uses no colours"},
        {"Platform/UI/AlertController.cpp", false, "the platform's controls take its stock colours"},
    };
    for (const Place &p : places)
        EXPECT_EQ(mayHoldNumbers(QString::fromUtf8(p.path)), p.allowed) << p.path << ": " << p.why;
}

TEST(PaletteTest, EveryRoleHasAnOpaqueOrDeliberateColour)
{
    const QList<PaletteRole> roles = Palette::roles();
    // Stops the test here when the list is empty, because max_element below would then return the
    // end of the set, which must not be read.
    ASSERT_FALSE(roles.isEmpty());
    QSet<int> seen;
    for (PaletteRole role : roles) {
        EXPECT_TRUE(Palette::color(role).isValid()) << "role " << int(role);
        EXPECT_FALSE(seen.contains(int(role))) << "role listed twice: " << int(role);
        seen.insert(int(role));
    }
    // The list is the whole enumeration: its values run from 0 without a gap.
    EXPECT_EQ(*std::max_element(seen.begin(), seen.end()), roles.size() - 1);
}

TEST(PaletteTest, RolesThatMustBeToldApartAre)
{
    // The minimum is a floor for the contrast ratio, so a colour may change freely as long as its
    // pair stays above it.
    struct Pair { PaletteRole fore, back; double minimum; const char *why; };
    const Pair pairs[] = {
        {PaletteRole::Text, PaletteRole::Background, 7.0, "body text on the page"},
        {PaletteRole::Text, PaletteRole::BarBackground, 7.0, "body text on a light bar"},
        {PaletteRole::SecondaryText, PaletteRole::Background, 2.0, "captions on the page"},
        {PaletteRole::Separator, PaletteRole::Text, 3.0, "a hairline is not text"},
        {PaletteRole::Brand, PaletteRole::Background, 2.5, "green buttons on the page"},
        {PaletteRole::Danger, PaletteRole::Background, 3.0, "errors on the page"},
    };
    for (const Pair &p : pairs)
        EXPECT_GE(contrast(Palette::color(p.fore), Palette::color(p.back)), p.minimum) << p.why;

    // Brand and danger differ in hue, not only in lightness, so a red button never reads as go.
    const int brandHue = Palette::color(PaletteRole::Brand).hslHue();
    const int dangerHue = Palette::color(PaletteRole::Danger).hslHue();
    const int apart = std::abs(brandHue - dangerHue);
    // Hue is an angle, so the distance is taken the shorter way round: hues of 350 and 10 differ
    // by 340 as numbers but lie only 20 apart. At least a quarter of the circle is asked for.
    EXPECT_GE(std::min(apart, 360 - apart), 90);
    EXPECT_NE(Palette::color(PaletteRole::Warning), Palette::color(PaletteRole::Danger));
    EXPECT_LT(Palette::color(PaletteRole::Dimming).alpha(), 255) << "the veil must let the screen show through";
}

TEST(PaletteTest, StartUpAppearanceIsThePalettes)
{
    // The platform keeps its own copy of the start-up look; the two must not drift.
    const platform::Appearance look = platform::Appearance::applicationLook();
    // Table cells and switches both follow the Brand role, so changing that role means changing
    // both tints in the platform's copy.
    EXPECT_EQ(look.tableCellTint, Palette::color(PaletteRole::Brand));
    EXPECT_EQ(look.switchOnTint, Palette::color(PaletteRole::Brand));
    EXPECT_EQ(look.navigationBarTint, Palette::color(PaletteRole::NavigationBar));
    EXPECT_EQ(look.tableBackground, Palette::color(PaletteRole::Background));
}

TEST(PaletteTest, DataTablesHoldDistinctColours)
{
    struct Table { const QList<QColor> &colours; qsizetype size; const char *why; };
    // The sizes count both ends of the range: types 0 to 12 make 13 colours, presets 0 to 9 make
    // 10. A new point type needs a new colour and a new number here.
    const Table tables[] = {
        {Palette::pointTypeColours(), 13, "one colour per point type 0 to 12"},
        {Palette::resultTrackColours(), 10, "one line colour per track of a result block"},
        {Palette::gradientButtonColours(), 10, "gradient button presets 0 to 9"},
    };
    for (const Table &t : tables) {
        EXPECT_EQ(t.colours.size(), t.size) << t.why;
        // Colours are compared as packed 8-bit channels with alpha, so two that differ only in
        // opacity count as different. The set starts afresh for each table, and a colour may
        // appear in more than one.
        QSet<QRgb> seen;
        for (const QColor &c : t.colours) {
            EXPECT_TRUE(c.isValid()) << t.why;
            EXPECT_FALSE(seen.contains(c.rgba())) << t.why << ": a colour twice";
            seen.insert(c.rgba());
        }
    }
    // Ties preset 3 to the Brand role, so neither can be changed without the other.
    EXPECT_EQ(Palette::gradientButtonColours().at(3), Palette::color(PaletteRole::Brand));
}
