/*
 * Untrusted markup goes through HtmlSanitizer::sanitize and is compared with fragments that must
 * or must not be in the result. Two helpers are also tested alone: the change of point sizes to
 * pixels and the decoding of character references. The table covers whole elements, attributes,
 * link addresses and single CSS declarations, since each is filtered by its own rule.
 */
#include "Base/Text/HtmlSanitizer.h"
#include "support/PendariTest.h"

#include <gtest/gtest.h>


namespace {

struct SanitizeCase
{
    const char *html;
    // Only a fragment is compared, so a row does not fix the whole output and can name just the
    // part its rule is about.
    const char *mustContain;    // "" for nothing to check
    const char *mustNotContain; // "" for nothing to check
    const char *why;
};

// Some rows depend on the order of steps. In jav&#x61;script the reference stands for the letter
// a, so references have to be decoded before the scheme is judged, and white space taken out as
// well. In the style rows each declaration is judged alone: the background with a url goes while
// color: red stays.
const SanitizeCase kSanitizeCases[] = {
    {"<p>a</p><script>alert(1)</script><p>b</p>", "<p>a</p><p>b</p>", "alert", "script goes with its content"},
    {"<SCRIPT type=x>alert(1)</SCRIPT >x", "x", "alert", "script in capitals"},
    {"<script>never closed", "", "never", "an unclosed script drops the rest"},
    {"<img src=\"x.png\" onerror=\"alert(1)\">", "<img", "onerror", "event attributes dropped"},
    {"<b ONMOUSEOVER=alert(1)>b</b>", "<b>b</b>", "alert", "unquoted event attribute dropped"},
    {"<a href=\"javascript:alert(1)\">x</a>", "<a>x</a>", "javascript", "script link loses its address"},
    {"<a href=\"jav&#x61;script:alert(1)\">x</a>", "<a>x</a>", "alert", "entity-hidden scheme refused"},
    {"<a href=\" java\tscript:alert(1)\">x</a>", "<a>x</a>", "alert", "white space inside a scheme refused"},
    {"<a href=\"data:text/html,hi\">x</a>", "<a>x</a>", "data:", "data links refused"},
    {"<a href=\"https://www.pendari.app/a?b=1&amp;c=2\">x</a>", "href=\"https://www.pendari.app/a?b=1&amp;c=2\"", "",
     "web link kept, its ampersand escaped once"},
    {"<iframe src=\"https://evil.example/\">inner</iframe>after", "after", "iframe", "frames go with their content"},
    {"<object data=x></object><embed src=y><form><input></form>", "", "embed", "plugins and forms dropped"},
    {"<style>p{color:red}</style>t", "t", "color", "style sheets dropped"},
    {"<p style=\"background:url(https://evil.example/t.png); color: red\">t</p>", "color: red", "url",
     "CSS that loads anything dropped, the rest kept"},
    {"<p style=\"width: expression(alert(1))\">t</p>", "<p>", "expression", "CSS expressions dropped"},
    {"<p style=\"font-size:12pt\">Opt for 12pt</p>", "font-size: 12px\">Opt for 12pt</p>", "", "only CSS sizes become pixels"},
    {"<!-- <script>alert(1)</script> -->x", "x", "alert", "comments dropped"},
    {"a < b &lt;c&gt;", "a &lt; b &lt;c&gt;", "", "a lone < is text; entities of text left to the reader"},
    {"<img src=\"data:image/png;base64,AAAA\">", "<img />", "data:", "data pictures lose their address"},
    {"<img src='HTTP://file.pendari.app/a.png' width=\"80\" height=\"x\">",
     "<img src=\"HTTP://file.pendari.app/a.png\" width=\"80\" />", "height", "picture address kept, bad size dropped"},
    {"<font color=\"red\" onload=\"x()\">f</font>", "<font color=\"red\">f</font>", "onload", "font colour kept"},
    {"<u>under</u> <s>struck</s>", "<u>under</u> <s>struck</s>", "", "underline and strike-out kept"},
};

} // namespace

TEST(HtmlSanitizerTest, KeepsOnlyTheAllowedMarkup)
{
    for (const auto &c : kSanitizeCases) {
        const QString out = HtmlSanitizer::sanitize(QString::fromUtf8(c.html));
        if (*c.mustContain) {
            EXPECT_TRUE(out.contains(QString::fromUtf8(c.mustContain))) << c.why << ": " << out.toStdString();
        }
        if (*c.mustNotContain) {
            // Case is ignored here, so a forbidden word left in capitals, as in the ONMOUSEOVER
            // row, fails too.
            EXPECT_FALSE(out.contains(QString::fromUtf8(c.mustNotContain), Qt::CaseInsensitive))
                << c.why << ": " << out.toStdString();
        }
    }
}

TEST(HtmlSanitizerTest, PointsBecomePixelsOnlyInSizes)
{
    // A unit is changed only when a number stands before it, with or without a space and in either
    // case: 12 PT becomes 12px. In Opt and apt 3 no digit comes before the letters, so they stay,
    // as does Optima after the converted 10pt.
    const std::pair<const char *, const char *> cases[] = {
        {"12pt", "12px"}, {"1.5pt", "1.5px"}, {"12 PT", "12px"}, {"margin: 0pt 2pt", "margin: 0px 2px"},
        {"Opt", "Opt"}, {"apt 3", "apt 3"}, {"font: 10pt Optima", "font: 10px Optima"},
    };
    for (const auto &[in, want] : cases)
        EXPECT_EQ(HtmlSanitizer::pointsToPixels(QString::fromUtf8(in)), QString::fromUtf8(want)) << in;
}

TEST(HtmlSanitizerTest, DecodesCharacterReferencesOfValues)
{
    // The decimal 58 and the hexadecimal 3A are the same number and both give a colon. A name that
    // is not known stays as written, including its ampersand and semicolon.
    EXPECT_EQ(HtmlSanitizer::decodeEntities(QStringLiteral("a&amp;b&#58;&#x3A;&lt;&unknown;")), QStringLiteral("a&b::<&unknown;"));
    // Zero and 0x110000, one past the last Unicode code point 0x10FFFF, give no usable character,
    // so both references are left as text.
    EXPECT_EQ(HtmlSanitizer::decodeEntities(QStringLiteral("&#0;&#x110000;")), QStringLiteral("&#0;&#x110000;"));
}
