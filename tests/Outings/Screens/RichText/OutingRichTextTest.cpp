/*
 * Exercises the round trip of an outing description: HTML is read into a rich text document, the
 * document is cut into text and picture pieces for table rows, and it is then converted back to
 * HTML while its pictures are uploaded. The helpers build documents from runs, list what a cut
 * produced and gather the callbacks of a conversion in one record. Conversion is asynchronous, so
 * the tests wait on that record before they check it. The fixture's server and the caches folder
 * show what was sent and what stayed on disk.
 */
#include "Outings/Screens/Rows/OutingRowsFixture.h"

#include "Controls/RichText/HtmlRichText.h"
#include "Controls/RichText/HtmlString.h"
#include "Platform/Foundation/Paths.h"
#include "Core/Files/LocalFileManager.h"
#include "Outings/Screens/RichText/AttributedStringHtml.h"
#include "Outings/Screens/Rows/QXRichContentRows.h"
#include "support/TestUtilities.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextDocumentFragment>
#include <QVBoxLayout>

#include <variant>

using testing_support::HttpRequestRecord;
using testing_support::HttpResponse;
using testing_support::renderToPng;
using testing_support::waitUntil;

namespace {

constexpr double kRichWidth = 345; // the detail table's width less 30

// A description as the editor holds it: runs of text and pictures of a given shown size.
struct RichPic
{
    // The same numbers serve as the image's pixels and as the size written in its format, so
    // pictures built this way are shown unscaled.
    int width;
    int height;
};
using DescriptionRun = std::variant<QString, RichPic>;

// Appends the runs at one cursor, so the document holds them in list order without adding a block
// of its own. Pictures are named pic:0, pic:1 and so on; text runs do not use up a number.
std::unique_ptr<RichTextDocument> richMakeText(const QList<DescriptionRun> &runs)
{
    auto text = std::make_unique<RichTextDocument>();
    QTextCursor cursor(text.get());
    int n = 0;
    for (const DescriptionRun &run : runs) {
        if (const auto *words = std::get_if<QString>(&run)) {
            cursor.insertText(*words);
            continue;
        }
        const RichPic pic = std::get<RichPic>(run);
        const QUrl name(QStringLiteral("pic:%1").arg(n++));
        QImage image(pic.width, pic.height, QImage::Format_RGB32);
        image.fill(QColor(90, 150, 90));
        // The format inserted below carries only a name. The document finds the pixels by that
        // name, so the resource has to be registered under the same address.
        text->addResource(QTextDocument::ImageResource, name, image);
        QTextImageFormat format;
        format.setName(name.toString());
        format.setWidth(pic.width);
        format.setHeight(pic.height);
        cursor.insertImage(format);
    }
    return text;
}

// Gives the sizes from the formats, in document order. Block iteration joins neighbours of equal
// format into one fragment; pictures from richMakeText stay apart even side by side, because each
// has its own name.
QList<QSizeF> richPictureSizes(const QTextDocument *text)
{
    QList<QSizeF> sizes;
    for (QTextBlock block = text->begin(); block.isValid(); block = block.next())
        for (auto it = block.begin(); !it.atEnd(); ++it)
            if (it.fragment().charFormat().isImageFormat()) {
                const QTextImageFormat f = it.fragment().charFormat().toImageFormat();
                sizes.append(QSizeF(f.width(), f.height()));
            }
    return sizes;
}

// "I" for a picture piece, "T" for a text piece.
QString richKinds(const QList<QXRichModelPtr> &pieces)
{
    // The kind comes from the dynamic type of the piece, so whatever is not a QXRichModelImage
    // counts as text.
    QString out;
    for (const auto &piece : pieces)
        out += std::dynamic_pointer_cast<QXRichModelImage>(piece) ? u'I' : u'T';
    return out;
}

// A picture inside the piece comes out as one object replacement character, which lets callers
// count pictures in plain text.
QString richPlain(const QXRichModel &piece)
{
    return piece.richString().toPlainText();
}

// Files the conversion may have left in the caches folder: named by a piece's identifier.
QStringList richLeftJpegs()
{
    // Exactly 64 letters or digits and no extension; other files in the folder are left out of the
    // list.
    static const QRegularExpression identifier(QStringLiteral("^[A-Za-z0-9]{64}$"));
    QStringList out;
    for (const QString &name : QDir(LocalFileManager::cacheFolderPath()).entryList(QDir::Files))
        if (identifier.match(name).hasMatch())
            out << name;
    return out;
}

// What one conversion reported. The callbacks write to it by reference, so it has to outlive the
// conversion.
struct RichConverted
{
    // Counted rather than flagged, so that a completion reported twice shows up as 2.
    int completions = 0;
    QString html;
    QList<QXRichModelImagePtr> pieces;
    bool allStored = false;
    QList<QPair<qint64, qint64>> progress;
};

// Starts a conversion and returns without waiting for it. A later completion overwrites html,
// pieces and allStored, while completions and progress go on growing when the same record is used
// again.
void richConvert(QTextDocument *text, RichConverted &into)
{
    AttributedStringHtml::convertRichTextToHtmlOnOperationQueue(
        text, {}, [&into](qint64 done, qint64 total) { into.progress.append({done, total}); },
        [&into](const QString &html, const QList<QXRichModelImagePtr> &pieces, bool allStored) {
            ++into.completions;
            into.html = html;
            into.pieces = pieces;
            into.allStored = allStored;
        });
}

// Written by a hostile user, with two pictures wider than the table, one narrow one and one
// whose address may never be fetched.
const char *kRichHostileDescription = R"html(
<p onclick="steal()" style="color:#505050">Day one: meet at the north gate at 7:00.<script>alert('x')</script></p>
<p><img src="https://files.example/wide1.jpg" onerror="alert(1)"></p>
<p>Bring water <img src="https://files.example/narrow.png"> and snacks <img src="data:image/png;base64,iVBORw0KGgo="> for the ridge.</p>
<p><img src="https://files.example/wide2.jpg"></p>
<p>Back in town by six. <a href="javascript:alert(2)">more</a></p>
)html";

} // namespace

class OutingRichTextTest : public OutingRowsTest
{
protected:
    // Handed to each reading. As a member of the fixture it is still there when the test body
    // ends, and it goes before the members of the base fixture.
    QObject owner;
};

TEST_F(OutingRichTextTest, HostileDescriptionIsCutIntoRowsAndConvertedBackWithOneUploadFailing)
{
    const QString html = QString::fromUtf8(kRichHostileDescription);
    HtmlRichText *read = HtmlRichText::paserHtmlStringInRenderMaxWidth(html, float(kRichWidth), &owner, {});
    ASSERT_NE(read, nullptr);
    ASSERT_EQ(read->pieces().size(), 3) << "the data picture is shown but never fetched";
    // The pictures are handed in here instead of being downloaded. The index counts pieces, not
    // img tags: 0 is wide1, 1 is narrow and 2 is wide2, since the data picture has no piece.
    read->applyImage(0, picture(900, 600, QColor(70, 130, 180)));
    read->applyImage(1, picture(60, 40, QColor(200, 90, 60)));
    read->applyImage(2, picture(800, 400, QColor(90, 160, 90)));

    // Cut at the wide pictures; the data picture before wide2 must not shift the pieces.
    const QList<QXRichModelImagePtr> attaches = AttributedStringHtml::attachesInDocumentOrder(html, read->pieces());
    // One entry for each picture in the document: wide1, narrow, a null for the data picture,
    // wide2. The null keeps the positions in step; without it wide2 would be taken for the third
    // picture.
    ASSERT_EQ(attaches.size(), 4);
    EXPECT_EQ(attaches.at(2), nullptr);
    const QList<QXRichModelPtr> pieces = AttributedStringHtml::separateByImageWidth(read->document(), kRichWidth, attaches);
    // Paragraph one, wide1, the water paragraph with its two narrow pictures, wide2, the closing
    // paragraph: text, image, text, image, text.
    ASSERT_EQ(richKinds(pieces), QStringLiteral("TITIT"));
    EXPECT_EQ(pieces.at(1), read->pieces().at(0));
    EXPECT_EQ(pieces.at(3), read->pieces().at(2)) << "wide2 keeps its own piece, url and cache path";
    EXPECT_EQ(std::static_pointer_cast<QXRichModelImage>(pieces.at(3))->url(), QStringLiteral("https://files.example/wide2.jpg"));
    // 345 * 600 / 900 = 230.
    EXPECT_FLOAT_EQ(pieces.at(1)->height(), 230) << "900 x 600 shown at the full width";
    EXPECT_TRUE(richPlain(*pieces.at(0)).contains(QStringLiteral("north gate")));
    // The script's content has to go along with its tag, or its source would be shown as words of
    // the description.
    EXPECT_FALSE(richPlain(*pieces.at(0)).contains(QStringLiteral("alert")));
    EXPECT_TRUE(richPlain(*pieces.at(2)).contains(QStringLiteral("Bring water")));
    EXPECT_EQ(richPlain(*pieces.at(2)).count(QChar::ObjectReplacementCharacter), 2) << "narrow pictures stay in the text";
    EXPECT_TRUE(richPlain(*pieces.at(4)).startsWith(QStringLiteral("Back in town")));
    for (const auto &piece : pieces)
        EXPECT_GT(piece->height(), 0);

    // The rows of the detail, one under the other as its table shows them.
    QWidget column(window.get());
    column.setGeometry(0, 0, 375, 667);
    column.setAutoFillBackground(true);
    int y = 0;
    for (int i = 0; i < pieces.size(); ++i) {
        QXOutingBaseCell *row = nullptr;
        int height = 0;
        if (auto image = std::dynamic_pointer_cast<QXRichModelImage>(pieces.at(i))) {
            auto *cell = new QXRichImageCell(platform::TableViewCell::Style::Default, QXRichImageCell::kReuseIdentifier, &column);
            cell->setImageAttach(image);
            EXPECT_EQ(cell->shownPicture(), QXRichImageCell::ShownPicture::Attachment);
            row = cell;
            // The static height is cut to a whole number and used both for the row and for the
            // next row's top, so the rows touch without gap or overlap.
            height = int(QXRichImageCell::rowHeight(*image));
        } else {
            auto *cell = new QXRichStringCell(platform::TableViewCell::Style::Default, QXRichStringCell::kReuseIdentifier, &column);
            cell->setRichObj(pieces.at(i));
            row = cell;
            height = int(QXRichStringCell::rowHeight(*pieces.at(i)));
        }
        row->setBackgroundStyle(i == 0 ? QXOutingBaseCell::First : i == pieces.size() - 1 ? QXOutingBaseCell::Last
                                                                                           : QXOutingBaseCell::Middle);
        row->setGeometry(0, y, 375, height);
        row->layoutConstraints();
        row->show();
        y += height;
    }
    column.show();
    EXPECT_FALSE(renderToPng(column, QStringLiteral("Outing/RichText/DescriptionRows")).isEmpty());

    // Back to HTML: four pictures (the placeholder of the data picture is a picture of the
    // text too), one at a time; the second upload fails.
    int uploads = 0;
    // Replies are numbered by arrival: 701, then a 500 for the second, then 703 and 704. The
    // failed request uses up its number too, so an id tells which upload it came from.
    server->route("POST", kUploadPath, [&uploads](const HttpRequestRecord &request) {
        ++uploads;
        // FF D8 are the two bytes a JPEG starts with. The part is tested first, so its data is
        // read only when the form has one.
        EXPECT_TRUE(request.part(QStringLiteral("Filedata")) && request.part(QStringLiteral("Filedata"))->data.startsWith("\xFF\xD8"))
            << "each picture travels as a JPEG";
        const HttpResponse reply = uploads == 2 ? HttpResponse::text("busy", "text/plain", 500)
                                                : HttpResponse::text(QByteArray::number(700 + uploads));
        // A held reply keeps the upload open until releaseHeld, which lets the loop below look at
        // the state in the middle of a transfer.
        return reply.held();
    });
    RichConverted result;
    richConvert(read->document(), result);
    // The mark is up as soon as the call returns, before an upload has been answered.
    EXPECT_TRUE(AttributedStringHtml::isConverting(read->document()));
    // Each pass waits for one open upload, checks it, lets its reply go and then waits for the
    // progress entry. That last wait makes sure the reply was handled before the next pass looks
    // at the server.
    for (int i = 1; i <= 4; ++i) {
        ASSERT_TRUE(waitUntil([&] { return server->heldCount() == 1; })) << "upload " << i;
        EXPECT_EQ(uploads, i) << "never two uploads of one conversion at once";
        EXPECT_EQ(richLeftJpegs().size(), 1) << "the JPEG of the picture on its way";
        server->releaseHeld(1);
        ASSERT_TRUE(waitUntil([&] { return result.progress.size() == i; }));
    }
    ASSERT_TRUE(waitUntil([&] { return result.completions == 1; }));
    // One more turn of the event loop gives a second completion the chance to arrive before the
    // count is checked.
    QCoreApplication::processEvents();
    EXPECT_EQ(result.completions, 1);
    EXPECT_FALSE(AttributedStringHtml::isConverting(read->document()));
    // Progress counts pictures dealt with, not pictures stored: the failed second upload still
    // moves it to 2 of 4.
    EXPECT_EQ(result.progress, (QList<QPair<qint64, qint64>>{{1, 4}, {2, 4}, {3, 4}, {4, 4}}));
    ASSERT_EQ(result.pieces.size(), 4);
    QList<qint64> ids;
    for (const auto &piece : result.pieces)
        ids << piece->picid();
    // Stored pictures carry the number the server answered. The refused upload leaves -3, and the
    // pieces keep document order around it.
    EXPECT_EQ(ids, (QList<qint64>{701, -3, 703, 704}));
    EXPECT_FALSE(result.allStored) << "a picture without a file id is reported";
    EXPECT_TRUE(richLeftJpegs().isEmpty()) << "every JPEG goes once its upload ended";

    EXPECT_FALSE(result.html.contains(QStringLiteral("script"), Qt::CaseInsensitive));
    EXPECT_FALSE(result.html.contains(QStringLiteral("onclick"), Qt::CaseInsensitive));
    EXPECT_FALSE(result.html.contains(QStringLiteral("javascript"), Qt::CaseInsensitive));
    // The identifier also names the JPEG in the caches folder; it is local and must not reach the
    // HTML that gets stored.
    for (const auto &piece : result.pieces)
        EXPECT_FALSE(result.html.contains(piece->identifier(), Qt::CaseInsensitive));
    EXPECT_EQ(result.html.count(QStringLiteral("icon_image_placeholder")), 1) << "the failed picture keeps its place";
    const qsizetype gate = result.html.indexOf(QStringLiteral("north gate"));
    const qsizetype first = result.html.indexOf(HtmlString::imgTagWithUrl(result.pieces.at(0)->url()));
    const qsizetype water = result.html.indexOf(QStringLiteral("Bring water"));
    const qsizetype last = result.html.indexOf(HtmlString::imgTagWithUrl(result.pieces.at(3)->url()));
    const qsizetype town = result.html.indexOf(QStringLiteral("Back in town"));
    // indexOf gives -1 for a missing text. Testing the first position against 0 is enough, because
    // the strict order then forces the later ones to be found as well.
    EXPECT_TRUE(gate >= 0 && gate < first && first < water && water < last && last < town) << result.html.toStdString();

    // And read again: the stored pictures come back as pieces with their download addresses.
    HtmlRichText *again = HtmlRichText::paserHtmlStringInRenderMaxWidth(result.html, float(kRichWidth), &owner, {});
    ASSERT_NE(again, nullptr);
    QStringList urls;
    for (const auto &piece : again->pieces())
        urls << piece->url();
    // Index 1 is absent because the narrow picture's upload failed and only a placeholder stands
    // in its place. Index 2, once the data picture, was uploaded like the others and now has an
    // address.
    EXPECT_EQ(urls, (QStringList{result.pieces.at(0)->url(), result.pieces.at(2)->url(), result.pieces.at(3)->url()}));
    EXPECT_TRUE(again->document()->toPlainText().contains(QStringLiteral("north gate")));
}

TEST_F(OutingRichTextTest, ConversionWithoutPicturesAndRepeatedCalls)
{
    // The upload route is served although no request is expected, so the empty request list below
    // means none was made, not that one went unanswered.
    server->serveUploads(kUploadPath);
    auto words = richMakeText({QStringLiteral("只有文字的活动介绍")});
    auto same = richMakeText({QStringLiteral("只有文字的活动介绍")});
    RichConverted first;
    RichConverted second;
    // The mark belongs to the document object, not to its content: the second call on words is
    // dropped, while same, with equal text, converts beside it.
    richConvert(words.get(), first);
    richConvert(words.get(), first); // dropped: this object converts already
    richConvert(same.get(), second); // another object with equal text runs
    ASSERT_TRUE(waitUntil([&] { return first.completions && second.completions; }));
    QCoreApplication::processEvents();
    EXPECT_EQ(first.completions, 1);
    EXPECT_EQ(second.completions, 1);
    EXPECT_TRUE(first.progress.isEmpty()) << "no picture, no progress";
    EXPECT_TRUE(first.pieces.isEmpty());
    // With no picture to upload nothing can fail, so the result counts as fully stored.
    EXPECT_TRUE(first.allStored);
    EXPECT_TRUE(first.html.contains(QStringLiteral("只有文字的活动介绍")));
    EXPECT_TRUE(server->requestsTo(kUploadPath).isEmpty());

    // The mark is down again, so the same object converts once more.
    richConvert(words.get(), first);
    ASSERT_TRUE(waitUntil([&] { return first.completions == 2; }));

    // Both callbacks set the same flag, so a progress call and a completion are ruled out
    // together.
    RichTextDocument empty;
    bool called = false;
    AttributedStringHtml::convertRichTextToHtmlOnOperationQueue(&empty, {}, [&](qint64, qint64) { called = true; },
                                                                [&](const QString &, const auto &, bool) { called = true; });
    QCoreApplication::processEvents();
    EXPECT_FALSE(called) << "an empty text calls nothing";
}

TEST_F(OutingRichTextTest, PictureThatCannotBeCachedIsReportedWithoutUpload)
{
    server->serveUploads(kUploadPath);
    // A file where the caches folder should be: no JPEG can be written there.
    const QString caches = LocalFileManager::cacheFolderPath();
    // The folder has to go first: a file cannot be opened for writing at a path that is still a
    // directory.
    ASSERT_TRUE(QDir(caches).removeRecursively());
    QFile blocker(caches);
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    // Closing leaves the empty file in place, so the path stays blocked for the whole conversion.
    blocker.close();

    auto text = richMakeText({QStringLiteral("看图 "), RichPic{400, 300}, QStringLiteral(" 完")});
    RichConverted result;
    richConvert(text.get(), result);
    ASSERT_TRUE(waitUntil([&] { return result.completions == 1; }));
    ASSERT_EQ(result.pieces.size(), 1);
    // -2 marks a picture whose JPEG could not be written, as distinct from the -3 of a refused
    // upload. The conversion still completes and still reports this picture as 1 of 1.
    EXPECT_EQ(result.pieces.first()->picid(), -2);
    EXPECT_FALSE(result.allStored);
    EXPECT_EQ(result.progress, (QList<QPair<qint64, qint64>>{{1, 1}}));
    EXPECT_TRUE(server->requestsTo(kUploadPath).isEmpty());
    EXPECT_TRUE(result.html.contains(QStringLiteral("icon_image_placeholder")));
    EXPECT_TRUE(result.html.contains(QStringLiteral("看图")));
}

TEST_F(OutingRichTextTest, FittingPicturesToAWidth)
{
    auto text = richMakeText({QStringLiteral("a"), RichPic{600, 400}, RichPic{300, 120}, RichPic{100, 80}});
    AttributedStringHtml::fixAttachImageWidth(text.get(), 300);
    // 600 x 400 at width 300 becomes 300 x 200, keeping its proportions. The picture of exactly
    // 300 is not touched, and the smaller one is not enlarged.
    EXPECT_EQ(richPictureSizes(text.get()), (QList<QSizeF>{{300, 200}, {300, 120}, {100, 80}}))
        << "only pictures wider than the width are narrowed";
}

TEST_F(OutingRichTextTest, WhatCountsAsAWrittenDescription)
{
    struct Case { QList<DescriptionRun> runs; bool want; const char *why; };
    // Exactly the least length that counts. The case with 29 characters and two pictures would
    // reach 31 if the pictures' replacement characters were counted, and the split case has to add
    // 15 and 15 across the picture.
    const QString thirty(30, u'字');
    const Case cases[] = {
        {{thirty}, true, "30 characters"},
        {{QString(29, u'字'), RichPic{50, 50}, RichPic{50, 50}}, false, "pictures never count"},
        {{QString(15, u'a'), RichPic{50, 50}, QString(15, u'b')}, true, "30 around a picture"},
        {{}, false, "nothing"},
    };
    // The document made for a case is a temporary that lives to the end of the whole expression,
    // so the raw pointer stays valid during the call.
    for (const Case &c : cases)
        EXPECT_EQ(AttributedStringHtml::shouldSaveForActivity(richMakeText(c.runs).get()), c.want) << c.why;
}

TEST_F(OutingRichTextTest, CuttingAtWidePictures)
{
    // The cut is made at 345 points: pictures of 400 and 500 stand alone, 80 and 120 stay inside
    // the text, and 345 itself already counts as wide.
    struct Case { QList<DescriptionRun> runs; QString kinds; const char *why; };
    const Case cases[] = {
        {{QStringLiteral("before"), RichPic{400, 200}, RichPic{500, 250}, QStringLiteral("after")}, QStringLiteral("TIIT"),
         "no empty text piece between adjacent wide pictures"},
        {{QStringLiteral("a"), RichPic{80, 60}, QStringLiteral("b"), RichPic{120, 60}}, QStringLiteral("T"), "narrow pictures stay in the text"},
        {{}, QString(), "an empty text gives no piece"},
        {{QStringLiteral("x"), RichPic{int(kRichWidth), 100}}, QStringLiteral("TI"), "a picture exactly as wide gets its own piece"},
        {{RichPic{400, 200}}, QStringLiteral("I"), "a lone picture is one piece"},
    };
    for (const Case &c : cases) {
        auto text = richMakeText(c.runs);
        // With no pieces handed in, the cut makes its own piece for each wide picture.
        const QList<QXRichModelPtr> pieces = AttributedStringHtml::separateByImageWidth(text.get(), kRichWidth, {});
        EXPECT_EQ(richKinds(pieces), c.kinds) << c.why;
    }

    auto text = richMakeText({QStringLiteral("before"), RichPic{400, 200}, RichPic{500, 250}, QStringLiteral("after")});
    // Starts out blank: the height checked below is filled in by the cut. The list has one entry
    // for two wide pictures, so the second gets a new piece.
    auto given = std::make_shared<QXRichModelImage>();
    const QList<QXRichModelPtr> pieces = AttributedStringHtml::separateByImageWidth(text.get(), kRichWidth, {given});
    ASSERT_EQ(pieces.size(), 4);
    EXPECT_EQ(pieces.at(1), given) << "the reading's piece is used for its picture";
    // The height is the one in the picture's format. The cut does not scale to the width, which
    // would give 172.5 here; in the first test the 230 was there because the text had been read
    // with a maximum width.
    EXPECT_FLOAT_EQ(pieces.at(1)->height(), 200);
    EXPECT_FLOAT_EQ(pieces.at(2)->height(), 250);
    EXPECT_EQ(richPlain(*pieces.at(0)), QStringLiteral("before"));
    EXPECT_EQ(richPlain(*pieces.at(3)), QStringLiteral("after"));
    EXPECT_FALSE(AttributedStringHtml::imageOfFirstAttachment(pieces.at(2)->richString()).isNull())
        << "a picture piece carries its picture wherever it goes";
}
