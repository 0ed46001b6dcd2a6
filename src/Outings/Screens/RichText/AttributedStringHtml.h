#pragma once

#include "Controls/RichText/QXRichModel.h"

#include <QImage>
#include <QList>
#include <QString>
#include <QTextFormat>

#include <functional>
#include <memory>

class QTextDocument;
class QTextDocumentFragment;
class QTextImageFormat;

using QXRichModelPtr = std::shared_ptr<QXRichModel>;

// The conversions the outing side needs on rich text (a QTextDocument whose pictures are image
// characters): to the description's HTML form with each picture uploaded first, fitting
// pictures to a width, cutting the text into rows at its wide pictures, and whether a text is
// long enough to count as a written description. Main thread only.
class AttributedStringHtml
{
public:
    using Progress = std::function<void(qint64 completed, qint64 total)>;
    // allStored is false when a picture could not be cached (picid -2) or the file server gave
    // it no id (picid -3); the HTML then shows the placeholder picture in its place.
    using Completion = std::function<void(const QString &html, const QList<QXRichModelImagePtr> &pieces, bool allStored)>;
    // Runs one operation; empty: the main queue.
    using OperationQueue = std::function<void(std::function<void()> operation)>;

    static constexpr int kJpegQuality = 60;
    static constexpr float kFailedPictureWidth = 300;
    static constexpr int kWrittenDescriptionLength = 30;
    // Where a cut piece keeps its picture inside its own formats, so that the piece shows it
    // wherever it goes.
    static constexpr int kAttachmentImageProperty = QTextFormat::UserProperty + 0x5109;

    // Nothing at all (no callback) for an empty text or while a conversion of this same object
    // runs. The text is copied when the operation runs; later edits do not reach the result.
    static void convertRichTextToHtmlOnOperationQueue(QTextDocument *text, const OperationQueue &queue,
                                                      Progress progress, Completion completion);
    static bool isConverting(const QTextDocument *text);

    // Narrows every picture wider than width to it, keeping its proportions.
    static void fixAttachImageWidth(QTextDocument *text, double width);

    // Text pieces and picture pieces in text order: every picture at least width wide is a
    // piece of its own, the text between (with its narrow pictures) a text piece. attaches
    // holds one entry per picture of the text in order (null where a picture has none), as
    // attachesInDocumentOrder gives it.
    static QList<QXRichModelPtr> separateByImageWidth(const QTextDocument *text, double width,
                                                      const QList<QXRichModelImagePtr> &attaches);
    // The pieces a reading of html returned (only pictures it may fetch have one), spread to
    // one entry per picture of the read text, null for a picture without a piece.
    static QList<QXRichModelImagePtr> attachesInDocumentOrder(const QString &html,
                                                              const QList<QXRichModelImagePtr> &pieces);

    // At least 30 UTF-16 units of text; pictures never count.
    static bool shouldSaveForActivity(const QTextDocument *text);

    // The picture of an image character: the one the format carries, else the document's
    // resource of its name; null when there is neither.
    static QImage attachmentImage(const QTextDocument *text, const QTextImageFormat &format);
    // The picture of the fragment's first character when that is a picture, else null.
    static QImage imageOfFirstAttachment(const QTextDocumentFragment &fragment);
    // Replaces target's content by the fragment, with the pictures it carries as resources.
    static void showFragment(QTextDocument *target, const QTextDocumentFragment &fragment);
    // Height of the fragment laid out at width, unlimited, raised to the next whole point.
    static float heightOfFragment(const QTextDocumentFragment &fragment, double width);

private:
    struct Conversion;
    static void collect(const std::shared_ptr<Conversion> &conversion);
    static void uploadImage(const std::shared_ptr<Conversion> &conversion);
    static void finish(const std::shared_ptr<Conversion> &conversion);
};
