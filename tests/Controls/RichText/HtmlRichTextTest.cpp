/*
 * Covers the path from untrusted HTML to a text document. Parsing cleans the markup, gives
 * pictures numbered placeholders and calls back once with the document; a picture applied later
 * replaces its placeholder by index. The tests then walk the finished document and compare what it
 * really holds, rather than trusting the input or the generated HTML alone. The text view tests
 * sit on top of this and check that an unchanged text is not parsed again and that a replaced
 * document is released.
 */
#include "Controls/RichText/HtmlRichText.h"
#include "Controls/RichText/TextViewHtml.h"
#include "Core/Network/ServerEnvironment.h"
#include "Platform/Foundation/UserDefaults.h"
#include "support/LoopbackHttpServer.h"
#include "support/TestUtilities.h"
#include "Controls/Style/ControlsTest.h"

#include <QCoreApplication>
#include <QPainter>
#include <QTextBlock>
#include <QPointer>
#include <QTextEdit>
#include <gtest/gtest.h>

namespace {

// Written by a hostile user: everything here but the text, the bold, the https link and the
// pictures' placeholders must be gone when it is shown.
const char *kHostile = R"html(
<p onclick="steal()" style="font-size:12pt; background:url(https://evil.example/bg.png)">Opt for 12pt <b>bold</b></p>
<script>document.write('pwned')</script>
<img src="x" onerror="alert('img')">
<a href="javascript:alert('link')">script link</a>
<a href="https://www.pendari.app/outing/1">good link</a>
<img src="http://file.pendari.app/f/dn1/a.png">
<img src="data:image/png;base64,iVBORw0KGgo=">
<iframe src="https://evil.example/frame">framed</iframe>
<table background="https://evil.example/t.png"><tr><td>cell</td></tr></table>
)html";

// What a reader of the document would meet: link targets and pictures in document order. The
// picture names and sizes are filled together, so the same index in both lists is the same
// picture.
struct Shown
{
    QStringList anchors;
    QStringList imageNames;
    QList<QSizeF> imageSizes;
};

// Goes through every text fragment of every block, table cells included. A link whose text changes
// format halfway is two fragments and would be listed twice, so links in test markup are kept in
// one format.
Shown inspect(const QTextDocument *document)
{
    Shown shown;
    for (QTextBlock block = document->begin(); block.isValid(); block = block.next())
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            const QTextCharFormat format = it.fragment().charFormat();
            if (format.isAnchor() && !format.anchorHref().isEmpty())
                shown.anchors.append(format.anchorHref());
            if (format.isImageFormat()) {
                shown.imageNames.append(format.toImageFormat().name());
                shown.imageSizes.append(QSizeF(format.toImageFormat().width(), format.toImageFormat().height()));
            }
        }
    return shown;
}

// A plain opaque picture. The tests look at its size, not at what it shows.
QImage filled(int w, int h)
{
    QImage image(w, h, QImage::Format_RGB32);
    image.fill(QColor(80, 140, 200));
    return image;
}

} // namespace

class HtmlRichTextTest : public ControlsTest
{
protected:
    void SetUp() override
    {
        ControlsTest::SetUp();
        // The rule for which pictures may be fetched takes its hosts from the server environment,
        // so the defaults are registered before anything is parsed.
        ServerEnvironment::registerDefaultNetworkSetting();
    }
    QObject owner;
};

TEST_F(HtmlRichTextTest, HostileMarkupShowsOnlyTheAllowedParts)
{
    int calls = 0;
    HtmlRichText *parse = HtmlRichText::paserHtmlStringInRenderMaxWidth(
        QString::fromUtf8(kHostile), 300, &owner, [&](QTextDocument *, const QList<QXRichModelImagePtr> &) { ++calls; });
    ASSERT_NE(parse, nullptr);
    EXPECT_EQ(calls, 1) << "no picture may be fetched, so only the first call";
    EXPECT_EQ(parse->pendingLoads(), 0) << "plain http, even from the file server, is never fetched";

    // Words are checked in the plain text and attributes in the HTML, because an address or a
    // script link could survive in the markup without being visible.
    const QString text = parse->document()->toPlainText();
    EXPECT_TRUE(text.contains(QStringLiteral("Opt for 12pt"))) << "prose keeps its words";
    EXPECT_TRUE(text.contains(QStringLiteral("bold")));
    EXPECT_TRUE(text.contains(QStringLiteral("script link"))) << "a refused link keeps its text";
    EXPECT_TRUE(text.contains(QStringLiteral("cell")));
    for (const char *gone : {"pwned", "alert", "framed", "steal", "evil"})
        EXPECT_FALSE(text.contains(QString::fromUtf8(gone))) << gone;
    const QString html = parse->document()->toHtml();
    EXPECT_FALSE(html.contains(QStringLiteral("evil.example")));
    EXPECT_FALSE(html.contains(QStringLiteral("javascript"), Qt::CaseInsensitive));
    // The size in the style turned from points to pixels, while the same 12pt in the prose above
    // stayed as written.
    EXPECT_TRUE(html.contains(QStringLiteral("font-size:12px"))) << html.toStdString();

    const Shown shown = inspect(parse->document());
    EXPECT_EQ(shown.anchors, QStringList{QStringLiteral("https://www.pendari.app/outing/1")});
    ASSERT_EQ(shown.imageNames.size(), 3) << "every picture keeps a placeholder";
    // A placeholder is named by its number and not by its address, so the document holds nothing
    // it could load from by itself.
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(shown.imageNames.at(i), HtmlRichText::resourceName(i).toString());
    // Being a piece and being fetched are separate steps: the http picture is listed as a piece,
    // yet no load was pending for it.
    ASSERT_EQ(parse->pieces().size(), 1) << "only the http picture is a piece";
    EXPECT_EQ(parse->pieces().first()->url(), QStringLiteral("http://file.pendari.app/f/dn1/a.png"));

    QTextEdit view(window.get());
    view.setGeometry(0, 0, 375, 400);
    view.setReadOnly(true);
    view.setDocument(parse->document());
    view.show();
    testing_support::renderToPng(view, QStringLiteral("RichText/HtmlRichText-hostile"));
}

TEST_F(HtmlRichTextTest, NeverFetchesPlainHttpFromTheFileServer)
{
    testing_support::LoopbackHttpServer server;
    ASSERT_TRUE(server.listen());
    // Making the local server the download base puts its host among the environment's own. That
    // leaves the plain http scheme as the reason for refusing the picture, and not an unknown
    // host.
    platform::UserDefaults::standardUserDefaults().setObject(server.url(QStringLiteral("/f/dn1")), kDownloadBaseUrlSetting);
    int calls = 0;
    HtmlRichText *parse = HtmlRichText::paserHtmlStringInRenderMaxWidth(
        QStringLiteral("<img src=\"") + server.url(QStringLiteral("/f/dn1/a.png")) + QStringLiteral("\">"), 300, &owner,
        [&](QTextDocument *, const QList<QXRichModelImagePtr> &) { ++calls; });
    ASSERT_NE(parse, nullptr);
    EXPECT_EQ(parse->pendingLoads(), 0);
    // Gives a request that had been started the chance to go out before the server's list is
    // checked.
    QCoreApplication::processEvents();
    EXPECT_TRUE(server.requests().isEmpty());
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(inspect(parse->document()).imageNames.size(), 1);
}

TEST_F(HtmlRichTextTest, EmptyHtmlCallsNothing)
{
    bool called = false;
    // A null result is how empty input is reported. The callback stays silent, so a caller cannot
    // wait for it to learn that there is nothing to show.
    EXPECT_EQ(HtmlRichText::paserHtmlStringInRenderMaxWidth(QString(), 300, &owner,
                                                            [&](QTextDocument *, const auto &) { called = true; }),
              nullptr);
    EXPECT_FALSE(called);
}

TEST_F(HtmlRichTextTest, PicturesAreSizedToTheWidth)
{
    struct Case { QImage image; QSizeF want; const char *why; };
    // Two limits act in turn. A picture 600 wide is stored at no more than 450, giving 450 x 300,
    // and is then laid out at the 300 width, giving 300 x 200. One 80 wide is below both and keeps
    // its size.
    const Case cases[] = {
        {filled(600, 400), QSizeF(300, 200), "scaled to 450 x 300, then shown at the full width"},
        {filled(80, 60), QSizeF(80, 60), "a small picture keeps its size"},
        {QImage(), QSizeF(0, 0), "a picture that does not decode gets zero bounds"},
    };
    // A host outside the environment: the piece is applied by hand, nothing is fetched.
    for (const auto &c : cases) {
        // No callback is given here, so applying a picture has to work without one.
        HtmlRichText *parse = HtmlRichText::paserHtmlStringInRenderMaxWidth(
            QStringLiteral("<p>a<img src=\"https://elsewhere.example/a.png\">b</p>"), 300, &owner, {});
        ASSERT_EQ(parse->pieces().size(), 1);
        // The index is that of the placeholder, so the picture lands where the image tag stood in
        // the text.
        parse->applyImage(0, c.image);
        const Shown shown = inspect(parse->document());
        ASSERT_EQ(shown.imageSizes.size(), 1);
        EXPECT_EQ(shown.imageSizes.first(), c.want) << c.why;
        if (!c.image.isNull()) {
            EXPECT_EQ(parse->pieces().first()->image().width(), c.image.width() > 450 ? 450 : c.image.width());
            const QImage inDocument = parse->document()->resource(QTextDocument::ImageResource,
                                                                   HtmlRichText::resourceName(0)).value<QImage>();
            EXPECT_FALSE(inDocument.isNull()) << c.why;
        }
        // The parse is removed at the end of each round, which also takes it from its owner before
        // the fixture is torn down.
        delete parse;
    }
}

TEST_F(HtmlRichTextTest, MissingBundledPictureLosesItsPlaceholder)
{
    int calls = 0;
    HtmlRichText *parse = HtmlRichText::paserHtmlStringInRenderMaxWidth(
        QStringLiteral("<img src=\"./no_such_picture.png\">"), 300, &owner, [&](QTextDocument *, const auto &) { ++calls; });
    EXPECT_EQ(calls, 2) << "once with the placeholder, once at once for the bundled picture";
    // The fallback of value(0) is an invalid size, not a zero one, so this also fails if the
    // placeholder has vanished from the document altogether.
    EXPECT_EQ(inspect(parse->document()).imageSizes.value(0), QSizeF(0, 0));
}

TEST_F(HtmlRichTextTest, DocumentLoadsNothingByItself)
{
    RichTextDocument document;
    document.setHtml(QStringLiteral("<img src=\"file:///etc/hostname\"><img src=\"qrc:/anything.png\">"));
    // Asking for the resource is what would make a plain text document try the address. An invalid
    // answer shows that even a local file is not opened.
    EXPECT_FALSE(document.resource(QTextDocument::ImageResource, QUrl(QStringLiteral("file:///etc/hostname"))).isValid());
}

TEST_F(HtmlRichTextTest, TextViewParsesEachTextOnce)
{
    QTextEdit view(window.get());
    view.setGeometry(0, 0, 375, 300);
    TextViewHtml::setHtmlString(&view, QStringLiteral("<p>first <b>outing</b></p>"));
    // The parse is found as a child of the view, so it goes when the view goes, and counting these
    // children shows how often the text was parsed.
    const auto parses = view.findChildren<HtmlRichText *>();
    ASSERT_EQ(parses.size(), 1);
    EXPECT_EQ(view.document(), parses.first()->document());
    TextViewHtml::setHtmlString(&view, QStringLiteral("<p>first <b>outing</b></p>"));
    EXPECT_EQ(view.findChildren<HtmlRichText *>(), parses) << "the same text is not parsed again";
    EXPECT_EQ(TextViewHtml::htmlString(&view), QStringLiteral("<p>first <b>outing</b></p>"));

    // A QPointer turns null when its object is destroyed, so the old document can be watched
    // without keeping it alive.
    const QPointer<QTextDocument> first = view.document();
    TextViewHtml::setHtmlString(&view, QStringLiteral("<p>second</p>"));
    EXPECT_TRUE(view.toPlainText().contains(QStringLiteral("second")));
    // Objects handed to deleteLater() wait for the event loop, which does not run inside a test.
    // Sending the deferred deletes by hand makes the release happen now.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(first.isNull()) << "the document shown before goes";
    view.show();
    testing_support::renderToPng(view, QStringLiteral("RichText/TextViewHtml-second"));
}
