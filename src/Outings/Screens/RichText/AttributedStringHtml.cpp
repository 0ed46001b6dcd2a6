/*
 * Turns rich text with embedded pictures into HTML whose pictures live on the file server, and
 * prepares such text for display in rows. A conversion runs as a chain: collect copies the text
 * and lists its pictures, uploadImage sends them one after another, and finish swaps each for an
 * identifier, writes the HTML and puts image tags where the identifiers stand. One shared
 * Conversion carries the state through the chain and is kept alive by the pending callback. The
 * row functions instead cut the text at its wide pictures, and store each picture inside the
 * character format so that a piece stays complete away from its document.
 */
#include "Outings/Screens/RichText/AttributedStringHtml.h"

#include "Platform/Foundation/AtomicFile.h"
#include "Controls/RichText/HtmlRichText.h"
#include "Base/Text/HtmlSanitizer.h"
#include "Controls/RichText/HtmlString.h"
#include "Core/Network/HttpClientEngine.h"
#include "Core/Network/NSParameterHelper.h"
#include "Platform/Foundation/Dispatch.h"
#include "Core/Files/LocalFileManager.h"

#include <QBuffer>
#include <QAbstractTextDocumentLayout>
#include <QDir>
#include <QFile>
#include <QPixmap>
#include <QPointer>
#include <QRegularExpression>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextDocumentFragment>
#include <QUrl>

#include <algorithm>
#include <cmath>

namespace {

// A dynamic property on the document itself, so the mark disappears with the document and needs no
// separate table.
constexpr const char *kRichConvertingProperty = "pendariHtmlConverting";

// One picture in a text: the position of its character and the format that describes it.
struct RichAttachment
{
    int position = 0;
    QTextImageFormat format;
};

// Every image character in text order; a fragment of equal pictures side by side counts each.
QList<RichAttachment> richAttachmentsOf(const QTextDocument *text)
{
    QList<RichAttachment> out;
    for (QTextBlock block = text->begin(); block.isValid(); block = block.next()) {
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            const QTextFragment fragment = it.fragment();
            if (!fragment.charFormat().isImageFormat())
                continue;
            const QTextImageFormat format = fragment.charFormat().toImageFormat();
            // Neighbouring characters with equal formats form one fragment: at position 4 with
            // length 3 it yields the pictures 4, 5 and 6.
            for (int i = 0; i < fragment.length(); ++i)
                out.append({fragment.position() + i, format});
        }
    }
    return out;
}

// Image resources may be stored as an image, a pixmap or encoded bytes. Other types, and bytes
// that cannot be decoded, give a null image, which callers treat as no picture.
QImage richImageFromVariant(const QVariant &value)
{
    if (value.metaType().id() == QMetaType::QImage)
        return value.value<QImage>();
    if (value.metaType().id() == QMetaType::QPixmap)
        return value.value<QPixmap>().toImage();
    if (value.metaType().id() == QMetaType::QByteArray)
        return QImage::fromData(value.toByteArray());
    return {};
}

// The size a picture takes in the text: the format's when it gives one, else the picture's own.
QSizeF richBoundsOf(const QTextDocument *text, const QTextImageFormat &format)
{
    const double w = format.width();
    const double h = format.height();
    if (w > 0 && h > 0)
        return {w, h};
    // Looked up after the early return, as the image is needed just when a side is missing. A
    // format width of 200 on a 400 by 300 picture gives 200 by 150. Without an image the result is
    // an invalid size with negative sides, so the picture counts as narrow.
    const QImage image = AttributedStringHtml::attachmentImage(text, format);
    const QSizeF natural = image.isNull() ? QSizeF() : image.deviceIndependentSize();
    if (w > 0 && natural.width() > 0)
        return {w, w / natural.width() * natural.height()};
    if (h > 0 && natural.height() > 0)
        return {h / natural.height() * natural.width(), h};
    return natural;
}

// Selects exactly one character, so that equal pictures beside it keep their format. Changing a
// format moves no text, and positions collected earlier stay valid.
void richSetFormatAt(QTextDocument *text, int position, const QTextCharFormat &format)
{
    QTextCursor cursor(text);
    cursor.setPosition(position);
    cursor.setPosition(position + 1, QTextCursor::KeepAnchor);
    cursor.setCharFormat(format);
}

// The characters [start, end) of text as a fragment that carries its pictures in its formats.
QTextDocumentFragment fragmentWithPictures(const QTextDocument *text, int start, int end)
{
    // QTextCursor accepts no const document; the cast is for selecting alone, and nothing is
    // written through this cursor.
    QTextCursor cursor(const_cast<QTextDocument *>(text));
    cursor.setPosition(start);
    cursor.setPosition(end, QTextCursor::KeepAnchor);
    RichTextDocument piece; // never loads a picture by its name
    QTextCursor(&piece).insertFragment(cursor.selection());
    for (const RichAttachment &a : richAttachmentsOf(&piece)) {
        // Looked up in the source text, because a picture known there by name alone has no
        // resource in the new piece. From here on the format carries the image itself.
        const QImage image = AttributedStringHtml::attachmentImage(text, a.format);
        if (image.isNull())
            continue;
        QTextImageFormat format = a.format;
        format.setProperty(AttributedStringHtml::kAttachmentImageProperty, image);
        richSetFormatAt(&piece, a.position, format);
    }
    return QTextDocumentFragment(&piece);
}

// Encodes in memory first and then writes the file in one step, so a failed encoding leaves no
// partial file for the upload.
bool richWriteJpeg(const QImage &image, const QString &path)
{
    if (image.isNull())
        return false;
    QByteArray jpeg;
    QBuffer buffer(&jpeg);
    buffer.open(QIODevice::WriteOnly);
    if (!image.save(&buffer, "JPEG", AttributedStringHtml::kJpegQuality))
        return false;
    return platform::writeFileAtomically(path, jpeg).ok();
}

} // namespace

// State of one running conversion. Pieces move from toUpload to done, so the two together always
// hold every collected picture. The source is held weakly since its owner may delete it during an
// upload; the copy belongs to the conversion.
struct AttributedStringHtml::Conversion
{
    QPointer<QTextDocument> source;
    std::unique_ptr<QTextDocument> copy;
    QList<QXRichModelImagePtr> toUpload;
    QList<QXRichModelImagePtr> done;
    Progress progress;
    Completion completion;
};

void AttributedStringHtml::convertRichTextToHtmlOnOperationQueue(QTextDocument *text, const OperationQueue &queue,
                                                                 Progress progress, Completion completion)
{
    if (!text || text->isEmpty() || isConverting(text))
        return;
    // Set before the operation is queued, not when it runs, so a second call made in between is
    // already refused. finish takes it off again.
    text->setProperty(kRichConvertingProperty, true);
    auto conversion = std::make_shared<Conversion>();
    conversion->source = text;
    conversion->progress = std::move(progress);
    conversion->completion = std::move(completion);
    auto operation = [conversion] { collect(conversion); };
    if (queue)
        queue(operation);
    else
        platform::Dispatch::asyncOnMain(operation);
}

bool AttributedStringHtml::isConverting(const QTextDocument *text)
{
    return text && text->property(kRichConvertingProperty).toBool();
}

// Copies the text and notes each picture with its position. Both happen in the same call, so
// positions read from the source also fit the copy.
void AttributedStringHtml::collect(const std::shared_ptr<Conversion> &conversion)
{
    // A text deleted before its turn has nobody left to tell.
    if (!conversion->source)
        return;
    // The ranges below are those of this copy, whatever happens to the text meanwhile.
    conversion->copy.reset(conversion->source->clone());
    for (const RichAttachment &a : richAttachmentsOf(conversion->source)) {
        const QImage image = attachmentImage(conversion->source, a.format);
        if (image.isNull())
            continue; // written by the HTML writer like any other picture
        auto piece = std::make_shared<QXRichModelImage>();
        piece->setImage(image);
        piece->setRange({quint64(a.position), 1});
        conversion->toUpload.append(piece);
    }
    uploadImage(conversion);
}

// Handles one picture, then calls itself through moveOn until none is waiting, so there is no more
// than one upload at a time. A text without pictures goes straight to finish.
void AttributedStringHtml::uploadImage(const std::shared_ptr<Conversion> &conversion)
{
    const auto waiting = std::find_if(conversion->toUpload.cbegin(), conversion->toUpload.cend(),
                                      [](const QXRichModelImagePtr &p) { return p->url().isEmpty() && p->picid() == -1; });
    if (waiting == conversion->toUpload.cend()) {
        finish(conversion);
        return;
    }
    // Taken out of the iterator as a shared pointer, because moveOn changes the list the iterator
    // points into.
    const QXRichModelImagePtr piece = *waiting;
    // Runs after success and failure alike, so one bad picture does not stop the rest. The total
    // stays constant: three pictures report 1 of 3, 2 of 3 and 3 of 3.
    auto moveOn = [conversion, piece] {
        conversion->toUpload.removeOne(piece);
        conversion->done.append(piece);
        if (conversion->progress)
            conversion->progress(conversion->done.size(), conversion->done.size() + conversion->toUpload.size());
        uploadImage(conversion);
    };

    const QString path = QDir(LocalFileManager::cacheFolderPath()).filePath(piece->identifier());
    if (!richWriteJpeg(piece->image(), path)) {
        piece->setPicid(-2);
        moveOn();
        return;
    }
    HttpClientEngine::shareClientEngine().uploadFile(
        path, 0, 0,
        [piece, path, moveOn](qint64 fileId) {
            // The file server has its copy now, or never will: the JPEG has done its job.
            QFile::remove(path);
            if (fileId != 0) {
                piece->setPicid(fileId);
                piece->setUrl(NSParameterHelper::urlForFileID(fileId, 0));
            } else {
                piece->setPicid(-3);
            }
            moveOn();
        },
        {});
}

// Builds the HTML in two passes. Identifiers go into the text first, because a tag inserted there
// would be escaped by toHtml; the tags replace them in the finished HTML.
void AttributedStringHtml::finish(const std::shared_ptr<Conversion> &conversion)
{
    QList<QXRichModelImagePtr> &done = conversion->done;
    // The backward walk below needs text order, and the completion receives the pieces in that
    // order too.
    std::stable_sort(done.begin(), done.end(), [](const QXRichModelImagePtr &a, const QXRichModelImagePtr &b) {
        return a->range().location < b->range().location;
    });
    QTextDocument *copy = conversion->copy.get();
    // From the last picture back, so that the earlier ranges stay valid.
    for (auto it = done.crbegin(); it != done.crend(); ++it) {
        const TextRange range = (*it)->range();
        QTextCursor cursor(copy);
        cursor.setPosition(int(range.location));
        cursor.setPosition(int(range.location + range.length), QTextCursor::KeepAnchor);
        // The identifier takes the text attributes the picture stood in.
        QTextCharFormat format = cursor.charFormat();
        // Everything that marks the character as a picture has to go, or the identifier would be
        // inserted as an image and not as readable text.
        format.setObjectType(QTextFormat::NoObject);
        format.clearProperty(QTextFormat::ImageName);
        format.clearProperty(QTextFormat::ImageWidth);
        format.clearProperty(QTextFormat::ImageHeight);
        format.clearProperty(kAttachmentImageProperty);
        cursor.insertText((*it)->identifier(), format);
    }
    QString html = copy->toHtml();
    bool allStored = true;
    for (const QXRichModelImagePtr &piece : done) {
        // Failed pieces carry a negative picid and no url, so they fall to the placeholder.
        const bool stored = piece->picid() > 0 && !piece->url().isEmpty();
        allStored = allStored && stored;
        const QString tag = stored ? HtmlString::imgTagWithUrl(piece->url())
                                   : HtmlString::imgTempleStringWithWidth(kFailedPictureWidth);
        html.replace(piece->identifier(), tag, Qt::CaseInsensitive);
    }
    conversion->copy.reset();
    // Cleared before the completion runs, so that the completion may start a new conversion of the
    // same text.
    if (conversion->source)
        conversion->source->setProperty(kRichConvertingProperty, false);
    if (conversion->completion)
        conversion->completion(html, done, allStored);
}

// Changes the display size in the format and leaves the image data alone. At width 300 a 600 by
// 400 picture becomes 300 by 200, while one of 300 or less is skipped.
void AttributedStringHtml::fixAttachImageWidth(QTextDocument *text, double width)
{
    if (!text || width <= 0)
        return;
    for (const RichAttachment &a : richAttachmentsOf(text)) {
        const QSizeF bounds = richBoundsOf(text, a.format);
        if (bounds.width() <= width)
            continue;
        QTextImageFormat format = a.format;
        format.setWidth(width);
        format.setHeight(width / bounds.width() * bounds.height());
        richSetFormatAt(text, a.position, format);
    }
}

// Walks the pictures in order, with endMark at the first character not yet put in a row. A picture
// exactly as wide as width gets its own row, so those narrowed by fixAttachImageWidth to the same
// width do as well. In "ab", break, wide picture, break, "cd", the rows are "ab", the picture and
// "cd".
QList<QXRichModelPtr> AttributedStringHtml::separateByImageWidth(const QTextDocument *text, double width,
                                                                 const QList<QXRichModelImagePtr> &attaches)
{
    QList<QXRichModelPtr> out;
    if (!text || text->isEmpty())
        return out;
    // Adds the characters from start up to but not including end as one text row. At most one
    // break is cut from each side, so further blank lines inside the text remain.
    auto addText = [&](int start, int end) {
        // The paragraph break that ends a picture's line, or leads to the next one, is no text
        // of its own row.
        if (start < end && text->characterAt(start) == QChar::ParagraphSeparator)
            ++start;
        if (start < end && text->characterAt(end - 1) == QChar::ParagraphSeparator)
            --end;
        if (start >= end)
            return;
        const QTextDocumentFragment fragment = fragmentWithPictures(text, start, end);
        QTextDocument probe;
        QTextCursor(&probe).insertFragment(fragment);
        if (probe.toPlainText().trimmed().isEmpty() && richAttachmentsOf(&probe).isEmpty())
            return; // an empty row between two pictures shows nothing
        auto piece = std::make_shared<QXRichModel>();
        piece->setRichString(fragment);
        piece->setHeight(heightOfFragment(fragment, width));
        out.append(piece);
    };

    int endMark = 0;
    int counter = 0;
    for (const RichAttachment &a : richAttachmentsOf(text)) {
        const QSizeF bounds = richBoundsOf(text, a.format);
        if (bounds.width() >= width) {
            addText(endMark, a.position);
            // A piece from attaches is used itself and not copied, so the caller's object receives
            // the rich string and height set here. Without one, a new piece is made.
            QXRichModelImagePtr piece = counter < attaches.size() && attaches.at(counter)
                                            ? attaches.at(counter)
                                            : std::make_shared<QXRichModelImage>();
            piece->setRichString(fragmentWithPictures(text, a.position, a.position + 1));
            piece->setHeight(float(bounds.height()));
            // An image the piece already holds is kept; the text's own serves just to fill a gap.
            if (piece->image().isNull())
                piece->setImage(attachmentImage(text, a.format));
            out.append(piece);
            endMark = a.position + 1;
        }
        ++counter; // every picture, so that it stays in step with attaches
    }
    // The document's last paragraph separator is no character of the text.
    addText(endMark, text->characterCount() - 1);
    return out;
}

// With three tags of which the second has no address to fetch, the pieces p and q become p, null,
// q. Without the null, separateByImageWidth would give q to the second picture.
QList<QXRichModelImagePtr> AttributedStringHtml::attachesInDocumentOrder(const QString &html,
                                                                         const QList<QXRichModelImagePtr> &pieces)
{
    // The same walk as the reading makes: every img tag becomes one picture of the text, and
    // only those with an address it may fetch get a piece, in the same order.
    static const QRegularExpression imgTag(QStringLiteral("<img\\b[^>]*>"), QRegularExpression::CaseInsensitiveOption);
    static const QRegularExpression scheme(QStringLiteral("^(http|https|ftp|./)"), QRegularExpression::CaseInsensitiveOption);
    QString copy = html;
    HtmlString::filterTagForHtmlString(copy);
    QList<QXRichModelImagePtr> out;
    int next = 0;
    for (auto it = imgTag.globalMatch(copy); it.hasNext();) {
        const QStringList sources = HtmlSanitizer::imageSources(it.next().captured(0));
        const bool hasPiece = !sources.isEmpty() && scheme.match(sources.first()).hasMatch();
        // next advances just when a piece is handed out; once the pieces run out, the remaining
        // pictures get null.
        out.append(hasPiece && next < pieces.size() ? pieces.at(next++) : nullptr);
    }
    return out;
}

bool AttributedStringHtml::shouldSaveForActivity(const QTextDocument *text)
{
    if (!text)
        return false;
    // characterCount includes the closing paragraph separator, hence the 1, and each picture is
    // one character. A count of 33 with two pictures leaves 30, which is just enough.
    const qsizetype length = qsizetype(text->characterCount()) - 1 - richAttachmentsOf(text).size();
    return length >= kWrittenDescriptionLength;
}

// The carried image comes first, so a cut piece shows the right picture even in a document that
// does not know its name.
QImage AttributedStringHtml::attachmentImage(const QTextDocument *text, const QTextImageFormat &format)
{
    const QImage own = richImageFromVariant(format.property(kAttachmentImageProperty));
    if (!own.isNull())
        return own;
    if (!text || format.name().isEmpty())
        return {};
    return richImageFromVariant(text->resource(QTextDocument::ImageResource, QUrl(format.name())));
}

// Reads the carried image alone, as a fragment has no document to look a name up in. Pieces made
// by fragmentWithPictures carry it.
QImage AttributedStringHtml::imageOfFirstAttachment(const QTextDocumentFragment &fragment)
{
    QTextDocument probe;
    QTextCursor(&probe).insertFragment(fragment);
    const QList<RichAttachment> attachments = richAttachmentsOf(&probe);
    if (attachments.isEmpty() || attachments.first().position != 0)
        return {};
    return richImageFromVariant(attachments.first().format.property(kAttachmentImageProperty));
}

void AttributedStringHtml::showFragment(QTextDocument *target, const QTextDocumentFragment &fragment)
{
    if (!target)
        return;
    target->clear();
    QTextCursor(target).insertFragment(fragment);
    // The text layout finds pictures by resource name and knows nothing of the custom property, so
    // each carried image is registered under its format's name.
    for (const RichAttachment &a : richAttachmentsOf(target)) {
        const QImage image = richImageFromVariant(a.format.property(kAttachmentImageProperty));
        if (!image.isNull())
            target->addResource(QTextDocument::ImageResource, QUrl(a.format.name()), image);
    }
}

// Lays the fragment out in a throwaway document, filled by showFragment so that its pictures take
// their real size.
float AttributedStringHtml::heightOfFragment(const QTextDocumentFragment &fragment, double width)
{
    RichTextDocument probe;
    // A document has a margin by default, which would be added to every row's height.
    probe.setDocumentMargin(0);
    showFragment(&probe, fragment);
    probe.setTextWidth(width);
    // Rounding up keeps the last line from being cut off: 41.2 gives 42.
    return float(std::ceil(probe.documentLayout()->documentSize().height()));
}
