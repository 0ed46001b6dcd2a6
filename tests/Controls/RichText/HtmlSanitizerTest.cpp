/*
 * Tests the text side of rich text, where HTML is handled as strings before any document exists.
 * Most tests are tables of input and expected output, with a reason printed on failure. The
 * sanitizer lets through known tags, attributes and schemes; the helpers then tidy descriptions,
 * pull out picture addresses and name the files for them. The last test holds the separate rule
 * that decides, from the server environment, whether a picture address may be fetched at all.
 */
#include "Base/Text/HtmlSanitizer.h"
#include "Controls/RichText/HtmlString.h"
#include "Controls/RichText/RichTextImagePolicy.h"
#include "Core/Network/ServerEnvironment.h"
#include "support/PendariTest.h"

#include <QRegularExpression>
#include <QUrl>
#include <gtest/gtest.h>

namespace {

// One sanitizer case, checked from both sides: a part that must survive and a part that must be
// gone. Checking only the second would let a sanitizer pass that throws everything away.
struct SanitizeCase
{
    const char *html;
    const char *mustContain;    // "" for nothing to check
    const char *mustNotContain; // "" for nothing to check
    const char *why;
};

// Addresses are judged by what they mean and not by how they are spelled. In jav&#x61;script the
// reference stands for the letter a, so the value reads javascript: and is refused, and a tab
// inside the scheme does not hide it either. A refused address costs the tag its attribute but
// keeps the tag and its text, while script, style and frame elements go together with their
// content.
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
            // Case is ignored when looking for what must be gone, since HTML names work in any
            // case. The check above is exact, because it also fixes the spelling of the output.
            EXPECT_FALSE(out.contains(QString::fromUtf8(c.mustNotContain), Qt::CaseInsensitive))
                << c.why << ": " << out.toStdString();
        }
    }
}

TEST(HtmlSanitizerTest, PointsBecomePixelsOnlyInSizes)
{
    // A unit is changed only where a number stands before it, with or without a space between. So
    // 12 PT becomes 12px, while Opt and apt have no digit in front and stay, as does the start of
    // Optima after 10pt.
    const std::pair<const char *, const char *> cases[] = {
        {"12pt", "12px"}, {"1.5pt", "1.5px"}, {"12 PT", "12px"}, {"margin: 0pt 2pt", "margin: 0px 2px"},
        {"Opt", "Opt"}, {"apt 3", "apt 3"}, {"font: 10pt Optima", "font: 10px Optima"},
    };
    for (const auto &[in, want] : cases)
        EXPECT_EQ(HtmlSanitizer::pointsToPixels(QString::fromUtf8(in)), QString::fromUtf8(want)) << in;
}

TEST(HtmlSanitizerTest, DecodesCharacterReferencesOfValues)
{
    // Decimal 58 and hexadecimal 3A are the same number, the colon, so both forms must give the
    // same character. A name that is not known is left as it stands.
    EXPECT_EQ(HtmlSanitizer::decodeEntities(QStringLiteral("a&amp;b&#58;&#x3A;&lt;&unknown;")), QStringLiteral("a&b::<&unknown;"));
    // Zero and values past 10FFFF, the last Unicode code point, stand for no usable character, so
    // their references stay in the text undecoded.
    EXPECT_EQ(HtmlSanitizer::decodeEntities(QStringLiteral("&#0;&#x110000;")), QStringLiteral("&#0;&#x110000;"));
}

class HtmlStringTest : public PendariTest
{
};

TEST_F(HtmlStringTest, NormalisesDescriptions)
{
    QString bare = QStringLiteral("<p>one</p>");
    // The string is changed in place, so a caller who still needs the original has to copy it
    // first.
    HtmlString::filterTagForHtmlString(bare);
    EXPECT_EQ(bare, QStringLiteral("<body style=\"font: 16px Helvetica; color: #505050;\"><p>one</p></body>"));

    QString bodied = QStringLiteral("<BODY><p>one</p></BODY>");
    HtmlString::filterTagForHtmlString(bodied);
    EXPECT_EQ(bodied, QStringLiteral("<body><p>one</p></body>")) << "an own body keeps its place and gets no wrapper";

    QString lines = QStringLiteral("<body>a\n\nb<p>c\n\nd\n\ne</p>f\n\ng</body>");
    HtmlString::filterTagForHtmlString(lines);
    EXPECT_EQ(lines, QStringLiteral("<body>a\n\nb<p>c<br/>d<br/>e</p>f\n\ng</body>"))
        << "double line feeds become breaks only inside paragraphs";
}

TEST_F(HtmlStringTest, FindsPicturePieces)
{
    // No pictures is reported as no value, not as an empty list, so callers must test the result
    // before using it.
    EXPECT_FALSE(HtmlString::fetchAllAttachs(QStringLiteral("<p>no pictures</p>")).has_value());

    // The HTML below writes the ampersand as &amp; and this is the decoded form. The file name is
    // made from the decoded form, so hashing the raw attribute would give another path for the
    // same picture.
    const QString address = QStringLiteral("http://file.pendari.app/f/a.png?x=1&y=2");
    const auto pieces = HtmlString::fetchAllAttachs(
        QStringLiteral("<P><IMG SRC='http://file.pendari.app/f/a.png?x=1&amp;y=2'></P><img src=\"data:image/png,AA\"><img src=\"./local.png\">"));
    // Stops here if there is no list, because the lines below reach into it.
    ASSERT_TRUE(pieces.has_value());
    ASSERT_EQ(pieces->size(), 2) << "the data picture is no piece";
    EXPECT_EQ(pieces->at(0)->url(), address) << "the address as meant, its ampersand unescaped";
    // The name depends on the address alone, so the same picture leads to the same file name each
    // time. The ending comes from the path, not from the query after it.
    EXPECT_TRUE(pieces->at(0)->path().endsWith(QStringLiteral("pic_") + HtmlString::md5(address) + QStringLiteral(".png")));
    // A piece read out of HTML carries -1 here.
    EXPECT_EQ(pieces->at(0)->picid(), -1);
    EXPECT_EQ(pieces->at(1)->url(), QStringLiteral("./local.png"));
    EXPECT_NE(pieces->at(0)->identifier(), pieces->at(1)->identifier());
    EXPECT_EQ(pieces->at(0)->identifier().size(), 64);
}

TEST_F(HtmlStringTest, SmallUtilities)
{
    // The digest is written in upper-case hexadecimal. File names are built from it, so changing
    // the case would change the names of pictures already stored.
    EXPECT_EQ(HtmlString::md5(QStringLiteral("abc")), QStringLiteral("900150983CD24FB0D6963F7D28E17F72"));
    EXPECT_EQ(HtmlString::md5(QString()).size(), 32);
    EXPECT_EQ(HtmlString::fetchFirstSrc(QStringLiteral("<img src=\"https://a/b.png\" />")), QStringLiteral("https://a/b.png"));
    EXPECT_FALSE(HtmlString::fetchFirstSrc(QStringLiteral("<p>none</p>")).has_value());
    // A pattern that does not compile gives no value here, and in the replacing helper below it
    // leaves the text as it was. Neither case is an empty result.
    EXPECT_FALSE(HtmlString::matchPattern(QStringLiteral("abc"), QStringLiteral("(unclosed")).has_value());
    // The two matches are X with the line feed after it, then xa. If the dot stopped at line ends
    // or case counted, only the second would be found.
    EXPECT_EQ(HtmlString::matchPattern(QStringLiteral("aX\nxa"), QStringLiteral("x."))->size(), 2) << "case-insensitive, dot takes line feeds";
    EXPECT_EQ(HtmlString::stringByReplaceMatchString(QStringLiteral("abc"), QStringLiteral("(unclosed"), QStringLiteral("z")), QStringLiteral("abc"));
    EXPECT_EQ(HtmlString::stringByReplaceMatchString(QStringLiteral("aBc"), QStringLiteral("b"), QStringLiteral("z")), QStringLiteral("azc"));
    EXPECT_EQ(HtmlString::imgTagWithUrl(QStringLiteral("https://a/b.png")), QStringLiteral("<img src=\"https://a/b.png\" />"));
    const QString random = HtmlString::randomStringWithLength(200);
    EXPECT_EQ(random.size(), 200);
    // Two hundred characters make it likely that a wrong one in the alphabet would turn up in a
    // single run.
    EXPECT_TRUE(QRegularExpression(QStringLiteral("^[A-Za-z0-9]+$")).match(random).hasMatch());
}

TEST_F(HtmlStringTest, FetchesPicturesOnlyOverHttpsFromTheEnvironment)
{
    // The hosts in the table are read from the environment, so it has to be registered before they
    // are looked up.
    ServerEnvironment::registerDefaultNetworkSetting();
    const QString fileHost = QUrl(ServerEnvironment::downloadBaseUrl()).host();
    // With an empty host the addresses below would name no server, and the refusals would prove
    // nothing.
    ASSERT_FALSE(fileHost.isEmpty());
    // Scheme, host and user part must all fit. The host is compared as a whole and without regard
    // to case, so capitals pass, but the file host followed by .evil.example is a different server
    // and is refused. A user name before the right host is refused too, even over https.
    const std::pair<QString, bool> cases[] = {
        {QStringLiteral("https://") + fileHost + QStringLiteral("/f/dn1/a.png"), true},
        {QStringLiteral("https://") + fileHost.toUpper() + QStringLiteral("/a.png"), true},
        {QStringLiteral("https://") + QUrl(ServerEnvironment::webBaseUrl()).host() + QStringLiteral("/a.png"), true},
        {QStringLiteral("http://") + fileHost + QStringLiteral("/a.png"), false},
        {QStringLiteral("ftp://") + fileHost + QStringLiteral("/a.png"), false},
        {QStringLiteral("https://evil.example/a.png"), false},
        {QStringLiteral("https://") + fileHost + QStringLiteral(".evil.example/a.png"), false},
        {QStringLiteral("https://user@") + fileHost + QStringLiteral("/a.png"), false},
        {QStringLiteral("data:image/png;base64,AAAA"), false},
    };
    for (const auto &[address, allowed] : cases)
        EXPECT_EQ(RichTextImagePolicy::isAllowedImageUrl(QUrl(address)), allowed) << address.toStdString();
}
