#include "Controls/RichText/HtmlString.h"
#include "Controls/RichText/RichTextImagePolicy.h"
#include "Core/Network/ServerEnvironment.h"
#include "support/PendariTest.h"

#include <QRegularExpression>
#include <QUrl>
#include <gtest/gtest.h>

class HtmlStringTest : public PendariTest
{
};

TEST_F(HtmlStringTest, NormalisesDescriptions)
{
    QString bare = QStringLiteral("<p>one</p>");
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
    EXPECT_FALSE(HtmlString::fetchAllAttachs(QStringLiteral("<p>no pictures</p>")).has_value());

    const QString address = QStringLiteral("http://file.pendari.app/f/a.png?x=1&y=2");
    const auto pieces = HtmlString::fetchAllAttachs(
        QStringLiteral("<P><IMG SRC='http://file.pendari.app/f/a.png?x=1&amp;y=2'></P><img src=\"data:image/png,AA\"><img src=\"./local.png\">"));
    ASSERT_TRUE(pieces.has_value());
    ASSERT_EQ(pieces->size(), 2) << "the data picture is no piece";
    EXPECT_EQ(pieces->at(0)->url(), address) << "the address as meant, its ampersand unescaped";
    EXPECT_TRUE(pieces->at(0)->path().endsWith(QStringLiteral("pic_") + HtmlString::md5(address) + QStringLiteral(".png")));
    EXPECT_EQ(pieces->at(0)->picid(), -1);
    EXPECT_EQ(pieces->at(1)->url(), QStringLiteral("./local.png"));
    EXPECT_NE(pieces->at(0)->identifier(), pieces->at(1)->identifier());
    EXPECT_EQ(pieces->at(0)->identifier().size(), 64);
}

TEST_F(HtmlStringTest, SmallUtilities)
{
    EXPECT_EQ(HtmlString::md5(QStringLiteral("abc")), QStringLiteral("900150983CD24FB0D6963F7D28E17F72"));
    EXPECT_EQ(HtmlString::md5(QString()).size(), 32);
    EXPECT_EQ(HtmlString::fetchFirstSrc(QStringLiteral("<img src=\"https://a/b.png\" />")), QStringLiteral("https://a/b.png"));
    EXPECT_FALSE(HtmlString::fetchFirstSrc(QStringLiteral("<p>none</p>")).has_value());
    EXPECT_FALSE(HtmlString::matchPattern(QStringLiteral("abc"), QStringLiteral("(unclosed")).has_value());
    EXPECT_EQ(HtmlString::matchPattern(QStringLiteral("aX\nxa"), QStringLiteral("x."))->size(), 2) << "case-insensitive, dot takes line feeds";
    EXPECT_EQ(HtmlString::stringByReplaceMatchString(QStringLiteral("abc"), QStringLiteral("(unclosed"), QStringLiteral("z")), QStringLiteral("abc"));
    EXPECT_EQ(HtmlString::stringByReplaceMatchString(QStringLiteral("aBc"), QStringLiteral("b"), QStringLiteral("z")), QStringLiteral("azc"));
    EXPECT_EQ(HtmlString::imgTagWithUrl(QStringLiteral("https://a/b.png")), QStringLiteral("<img src=\"https://a/b.png\" />"));
    const QString random = HtmlString::randomStringWithLength(200);
    EXPECT_EQ(random.size(), 200);
    EXPECT_TRUE(QRegularExpression(QStringLiteral("^[A-Za-z0-9]+$")).match(random).hasMatch());
}

TEST_F(HtmlStringTest, FetchesPicturesOnlyOverHttpsFromTheEnvironment)
{
    ServerEnvironment::registerDefaultNetworkSetting();
    const QString fileHost = QUrl(ServerEnvironment::downloadBaseUrl()).host();
    ASSERT_FALSE(fileHost.isEmpty());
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
