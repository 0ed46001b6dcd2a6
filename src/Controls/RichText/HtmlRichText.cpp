/*
 * Builds a text document from HTML in which each img tag points to a numbered resource, first
 * filled with a placeholder. start sanitises and rewrites the markup, reports the document once
 * and then loads each piece. A downloaded picture is decoded on a worker and comes back to the
 * main thread, where setPicture swaps the resource and resizes the image in place. Pieces and img
 * tags are numbered separately, and m_imageOfPiece leads from the first to the second.
 */
#include "Controls/RichText/HtmlRichText.h"

#include "Controls/Icons/Icons.h"
#include "Controls/Images/ImageExtension.h"
#include "Base/Images/ImageScaling.h"
#include "Base/Text/HtmlSanitizer.h"
#include "Core/Network/HttpClientEngine.h"
#include "Platform/Foundation/Dispatch.h"
#include "Controls/RichText/HtmlString.h"
#include "Controls/RichText/RichTextImagePolicy.h"
#include "Controls/Style/Palette.h"

#include <QBuffer>
#include <QFileInfo>
#include <QImageReader>
#include <QNetworkRequest>
#include <QPainter>
#include <QRegularExpression>
#include <QTextBlock>
#include <QTextCursor>

namespace {

// Scheme of the names under which the document's own pictures are registered.
const QString kScheme = QStringLiteral("pendari-rich");

// The picture shown until the real one arrives: a grey frame with a hill and a sun.
QImage placeholderImage()
{
    QImage image(90, 68, QImage::Format_ARGB32_Premultiplied);
    image.fill(Palette::color(PaletteRole::FillControlLight));
    QPainter p(&image);
    const QImage mark = Icons::image(IconId::ImagePlaceholder, 40, PaletteRole::FillControl, 1);
    p.drawImage(QPointF((image.width() - mark.width()) / 2.0, (image.height() - mark.height()) / 2.0), mark);
    return image;
}

// Takes the placeholder's place as the resource when there is no picture to show.
QImage transparentPixel()
{
    QImage image(1, 1, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    return image;
}

constexpr double kShownShorterSide = 300;

// Decodes without trusting the header: pictures past the size limit are not decoded at all,
// and a larger one is decoded straight to the size it is shown at where its format can.
QImage decodeLimited(const QByteArray &data)
{
    // Only the size is read before the limit is checked; data whose size cannot be told is refused
    // too, with a null image.
    QBuffer buffer;
    buffer.setData(data);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer);
    const QSize size = reader.size();
    if (!size.isValid() || size.isEmpty() || size.width() > RichTextImagePolicy::kMaxImageSide
        || size.height() > RichTextImagePolicy::kMaxImageSide)
        return {};
    const int shorter = std::min(size.width(), size.height());
    // A picture of 1200 x 900 has a shorter side of 900, so it is read at a third: 400 x 300.
    // Smaller ones keep their size.
    if (shorter > kShownShorterSide)
        reader.setScaledSize(size * (kShownShorterSide / shorter));
    return reader.read();
}

// What a downloaded picture shows as: at most the shown size, re-encoded so that nothing the
// file carried besides its pixels stays. Runs on a worker.
QImage preparedPicture(const QImage &image)
{
    // applyImage also calls this directly, on its caller's thread.
    if (image.isNull())
        return {};
    const QImage scaled = ImageScaling::resizeByShorterSideLimit(image, kShownShorterSide);
    QByteArray jpeg;
    QBuffer buffer(&jpeg);
    buffer.open(QIODevice::WriteOnly);
    scaled.save(&buffer, "JPEG", 60);
    QImage decoded = QImage::fromData(jpeg, "JPEG");
    // The JPEG bytes do not carry the pixel ratio. Without it applyPrepared would take a
    // high-density picture for a larger one.
    decoded.setDevicePixelRatio(scaled.devicePixelRatio());
    return decoded;
}

} // namespace

// Reached only for names that have no added resource. The empty answer replaces the base class's
// own lookup, which could read files.
QVariant RichTextDocument::loadResource(int, const QUrl &)
{
    return {};
}

HtmlRichText *HtmlRichText::paserHtmlStringInRenderMaxWidth(const QString &html, float maxWidth, QObject *owner,
                                                           Callback callback)
{
    if (html.isEmpty())
        return nullptr;
    auto *parse = new HtmlRichText(maxWidth, owner, std::move(callback));
    // start reports before it returns, so the first callback runs inside this call, before the
    // caller has the returned pointer.
    parse->start(html);
    return parse;
}

HtmlRichText::HtmlRichText(float maxWidth, QObject *owner, Callback callback)
    : QObject(owner)
    , m_maxWidth(maxWidth)
    , m_callback(std::move(callback))
    , m_document(new RichTextDocument(this))
{
}

// The index counts img tags, including those that gave no piece. To name a piece's picture, go
// through m_imageOfPiece first.
QUrl HtmlRichText::resourceName(int index)
{
    return QUrl(kScheme + u':' + QString::number(index));
}

void HtmlRichText::start(const QString &html)
{
    QString copy = html;
    HtmlString::filterTagForHtmlString(copy);

    // Every picture becomes a numbered resource of the document, so that what it shows is
    // only ever what was put there.
    static const QRegularExpression imgTag(QStringLiteral("<img\\b[^>]*>"), QRegularExpression::CaseInsensitiveOption);
    static const QRegularExpression scheme(QStringLiteral("^(http|https|ftp|./)"), QRegularExpression::CaseInsensitiveOption);
    const QImage placeholder = placeholderImage();
    QSizeF shown = placeholder.deviceIndependentSize();
    // Shrinks the placeholder in proportion: at a maximum width of 45, the 90 x 68 frame shows as
    // 45 x 34. A maximum of 0 means no limit here.
    if (shown.width() > m_maxWidth && m_maxWidth > 0)
        shown = QSizeF(m_maxWidth, m_maxWidth / shown.width() * shown.height());

    QString rewritten;
    qsizetype last = 0;
    int index = 0;
    // index moves on for every tag, a piece is added only for an accepted source. With three tags
    // of which the second has no source, pieces 0 and 1 belong to tags 0 and 2.
    for (auto it = imgTag.globalMatch(copy); it.hasNext(); ++index) {
        const auto match = it.next();
        rewritten += QStringView(copy).mid(last, match.capturedStart() - last);
        last = match.capturedEnd();
        const QStringList sources = HtmlSanitizer::imageSources(match.captured(0));
        if (!sources.isEmpty() && scheme.match(sources.first()).hasMatch()) {
            auto piece = std::make_shared<QXRichModelImage>();
            piece->setUrl(sources.first());
            piece->setPath(HtmlString::localPathForImageUrl(sources.first()));
            m_pieces.append(piece);
            m_imageOfPiece.append(index);
        }
        // The whole tag is replaced, so its other attributes are dropped along with the original
        // address.
        rewritten += QStringLiteral("<img src=\"%1\" width=\"%2\" height=\"%3\" />").arg(resourceName(index).toString())
                         .arg(shown.width())
                         .arg(shown.height());
    }
    rewritten += QStringView(copy).mid(last);

    m_document->setHtml(rewritten);
    // Tags without a piece get the placeholder as well, and nothing replaces it later.
    for (int i = 0; i < index; ++i)
        m_document->addResource(QTextDocument::ImageResource, resourceName(i), placeholder);
    if (m_maxWidth > 0)
        m_document->setTextWidth(m_maxWidth);
    // Reported before loading, so that the text can be shown at once; a "./" picture is applied
    // and reported again during the loop below.
    report();

    for (int i = 0; i < m_pieces.size(); ++i)
        load(i);
}

// A "./" address is looked up by its file name alone and applied at once; "./a/b.png" asks for
// "b.png". Other addresses must pass the image policy before a request is made. Only requests
// count as pending.
void HtmlRichText::load(int index)
{
    const QString address = m_pieces.at(index)->url();
    if (address.startsWith(QStringLiteral("./"))) {
        applyImage(index, ImageExtension::imageWithName(QFileInfo(address).fileName()));
        report();
        return;
    }
    const QUrl url(address);
    if (!RichTextImagePolicy::isAllowedImageUrl(url))
        return; // keeps its placeholder

    // Through the engine's outside transports: a deadline however the bytes trickle, a bound
    // on the header section and on the body, no redirect followed (the file server never needs
    // one, and one could lead anywhere).
    ++m_pending;
    // The answer can arrive after the parse has been deleted, and this pointer is null by then.
    QPointer<HtmlRichText> self(this);
    const HttpOperationPtr operation = HttpClientEngine::httpGetRequest(
        QNetworkRequest(url), {},
        [self, index](const QVariant &response, bool ok) {
            if (!self)
                return;
            const QByteArray data = ok && response.typeId() == QMetaType::QByteArray ? response.toByteArray() : QByteArray();
            if (data.isEmpty()) {
                self->loaded(index, {}, false);
                return;
            }
            // Someone else's picture: decoded, scaled and re-encoded off the main thread.
            platform::Dispatch::async(platform::QueuePriority::Default, [self, index, data] {
                QImage picture = preparedPicture(decodeLimited(data));
                platform::Dispatch::asyncOnMain([self, index, picture = std::move(picture)] {
                    if (self)
                        self->loaded(index, picture, true);
                });
            });
        },
        RichTextImagePolicy::kMaxImageBytes, false);
    // Held weakly, so that the list does not keep finished operations alive.
    if (operation)
        m_operations.append(operation);
}

// answered tells two failures apart. When no data came, the placeholder stays; when data came but
// could not be decoded, the picture is hidden. Both are reported, with the pending count already
// lowered, so a callback can see from pendingLoads whether more will follow.
void HtmlRichText::loaded(int index, const QImage &picture, bool answered)
{
    --m_pending;
    if (!picture.isNull())
        applyPrepared(index, picture);
    else if (answered)
        applyImage(index, {}); // no picture in what came: the placeholder goes
    report();
}

HtmlRichText::~HtmlRichText()
{
    // Operations that are already gone no longer lock and are passed over.
    for (const std::weak_ptr<HQHTTPRequestOperation> &weak : std::as_const(m_operations))
        if (const HttpOperationPtr operation = weak.lock())
            operation->cancel();
}

// index is that of a piece; one out of range is ignored. A null image shrinks the picture to
// nothing and leaves the piece's own image as it was.
void HtmlRichText::applyImage(int index, const QImage &image)
{
    if (index < 0 || index >= m_pieces.size())
        return;
    const int imageIndex = m_imageOfPiece.at(index);
    if (image.isNull()) {
        setPicture(imageIndex, {}, QSizeF(0, 0));
        return;
    }
    applyPrepared(index, preparedPicture(image));
}

void HtmlRichText::applyPrepared(int index, const QImage &decoded)
{
    if (index < 0 || index >= m_pieces.size())
        return;
    const int imageIndex = m_imageOfPiece.at(index);
    const QSizeF size = decoded.deviceIndependentSize();
    // Pictures wider than 100 are fitted to the full width, up or down: at a maximum of 320, 200 x
    // 150 becomes 320 x 240. One of 80 x 60 keeps its size.
    const QSizeF bounds = size.width() > 100 ? QSizeF(m_maxWidth, m_maxWidth / size.width() * size.height()) : size;
    m_pieces.at(index)->setImage(decoded);
    setPicture(imageIndex, decoded, bounds);
}

void HtmlRichText::setPicture(int imageIndex, const QImage &image, const QSizeF &size)
{
    if (!m_document)
        return;
    const QUrl name = resourceName(imageIndex);
    // The resource is replaced before the format changes, so the layout that follows already finds
    // the new picture.
    m_document->addResource(QTextDocument::ImageResource, name, image.isNull() ? transparentPixel() : image);
    for (QTextBlock block = m_document->begin(); block.isValid(); block = block.next()) {
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            const QTextFragment fragment = it.fragment();
            const QTextCharFormat format = fragment.charFormat();
            // Names differ from tag to tag, so neighbouring pictures remain separate fragments and
            // the name finds exactly one.
            if (!format.isImageFormat() || format.toImageFormat().name() != name.toString())
                continue;
            QTextImageFormat updated = format.toImageFormat();
            updated.setWidth(size.width());
            updated.setHeight(size.height());
            QTextCursor cursor(m_document);
            cursor.setPosition(fragment.position());
            cursor.setPosition(fragment.position() + fragment.length(), QTextCursor::KeepAnchor);
            // Setting the format makes the document lay this picture out again at its new size.
            // The loop ends right after, since the fragments being walked may have changed.
            cursor.setCharFormat(updated);
            return;
        }
    }
}

void HtmlRichText::report()
{
    // The document pointer turns null if someone deletes the document, and nothing is reported
    // then.
    if (m_callback && m_document)
        m_callback(m_document, m_pieces);
}
