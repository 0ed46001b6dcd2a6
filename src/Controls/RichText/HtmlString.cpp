/*
 * Stateless helpers that prepare description HTML, list its pictures, run patterns over text and
 * write img tags and local picture names. filterTagForHtmlString and fetchAllAttachs both sanitise
 * first, so callers pass them the raw description. Pieces get their local path from
 * localPathForImageUrl, which derives it from the address through md5.
 */
#include "Controls/RichText/HtmlString.h"

#include "Base/Text/HtmlSanitizer.h"
#include "Controls/Style/KitFonts.h"
#include "Controls/Style/Palette.h"
#include "Core/Files/LocalFileManager.h"

#include <QCryptographicHash>
#include <QDir>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <QUrl>

namespace {

// Shared by the patterns here that may run over several lines or meet tags in either case.
constexpr QRegularExpression::PatternOptions kOptions =
    QRegularExpression::CaseInsensitiveOption | QRegularExpression::DotMatchesEverythingOption;

const QString kAlphabet = QStringLiteral("abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789");

} // namespace

void HtmlString::filterTagForHtmlString(QString &html)
{
    html = HtmlSanitizer::sanitize(html);
    // The wrapper is added after sanitising, so its style attribute does not pass through the
    // sanitiser. A description with its own body keeps that one's styling.
    if (!html.contains(QStringLiteral("<body"), Qt::CaseInsensitive))
        html = QStringLiteral("<body style=\"font: %1 Helvetica; color: %2;\">").arg(KitStyle::cssFontSize(FontRole::Title)).arg(Palette::css(PaletteRole::TextMid)) + html + QStringLiteral("</body>");

    // Working from the last paragraph back keeps the earlier ranges valid while the text grows.
    static const QRegularExpression paragraph(QStringLiteral("<p[^>]*>(?:(?!</p>)[\\s\\S])*</p>"), kOptions);
    // All matches are collected before the first edit, so their positions refer to the text as it
    // was. Each replaced pair of line feeds adds three characters, which would shift the
    // paragraphs behind it.
    QList<QRegularExpressionMatch> matches;
    for (auto it = paragraph.globalMatch(html); it.hasNext();)
        matches.append(it.next());
    for (auto it = matches.crbegin(); it != matches.crend(); ++it) {
        QString body = it->captured(0);
        body.replace(QStringLiteral("\n\n"), QStringLiteral("<br/>"));
        html.replace(it->capturedStart(), it->capturedLength(), body);
    }
}

// Uses the same source test as HtmlRichText::start; change both together, or the two piece lists
// will differ for the same html.
std::optional<QList<QXRichModelImagePtr>> HtmlString::fetchAllAttachs(const QString &html)
{
    static const QRegularExpression scheme(QStringLiteral("^(http|https|ftp|./)"), QRegularExpression::CaseInsensitiveOption);
    QList<QXRichModelImagePtr> pieces;
    for (const QString &source : HtmlSanitizer::imageSources(HtmlSanitizer::sanitize(html))) {
        if (!scheme.match(source).hasMatch())
            continue;
        auto piece = std::make_shared<QXRichModelImage>();
        piece->setUrl(source);
        piece->setPath(localPathForImageUrl(source));
        pieces.append(piece);
    }
    if (pieces.isEmpty())
        return std::nullopt;
    return pieces;
}

// An empty list means that a valid pattern found nothing, which callers can tell from nullopt.
std::optional<QList<QRegularExpressionMatch>> HtmlString::matchPattern(const QString &text, const QString &pattern)
{
    const QRegularExpression expression(pattern, kOptions);
    if (!expression.isValid())
        return std::nullopt;
    QList<QRegularExpressionMatch> matches;
    for (auto it = expression.globalMatch(text); it.hasNext();)
        matches.append(it.next());
    return matches;
}

QString HtmlString::stringByReplaceMatchString(const QString &text, const QString &pattern, const QString &templ)
{
    const QRegularExpression expression(pattern, kOptions);
    if (!expression.isValid())
        return text;
    QString out = text;
    // The template may refer to captured groups, as \1 for the first.
    out.replace(expression, templ);
    return out;
}

QString HtmlString::md5(const QString &text)
{
    return QString::fromLatin1(QCryptographicHash::hash(text.toUtf8(), QCryptographicHash::Md5).toHex()).toUpper();
}

std::optional<QString> HtmlString::fetchFirstSrc(const QString &text)
{
    // Needs at least one character between the quotes, so an empty src is passed over and the
    // search goes on.
    static const QRegularExpression src(QStringLiteral("src=['\"][^'\"]+['\"]"), kOptions);
    const auto match = src.match(text);
    if (!match.hasMatch())
        return std::nullopt;
    const QString found = match.captured(0).trimmed();
    // Cuts the five characters up to the opening quote and the closing one: src="a.png" has 11, so
    // 5 are taken from index 5, giving a.png.
    return found.mid(5, found.size() - 6);
}

QString HtmlString::imgTempleStringWithWidth(float width)
{
    const QString placeholder = QStringLiteral("qrc:/images/icon_image_placeholder.png");
    // The width serves as the height too, which makes the picture square. Both are written with
    // six decimals, so 90 becomes 90.000000.
    return QStringLiteral("<img src=\"%1\" width=\"%2\" height=\"%3\" />").arg(placeholder)
        .arg(double(width), 0, 'f', 6)
        .arg(double(width), 0, 'f', 6);
}

QString HtmlString::imgTagWithUrl(const QString &url)
{
    // Escaping keeps a quote in the address from ending the attribute; an & is written as &amp;.
    return QStringLiteral("<img src=\"%1\" />").arg(url.toHtmlEscaped());
}

QString HtmlString::randomStringWithLength(int length)
{
    QString out;
    out.reserve(qMax(length, 0));
    // 62 is the length of kAlphabet and must change with it, or characters would be left out or
    // the index run past the end. A length of zero or less gives an empty string.
    for (int i = 0; i < length; ++i)
        out.append(kAlphabet.at(int(QRandomGenerator::system()->generate() % 62u)));
    return out;
}

// The same address gives the same path each time, so a picture can be found again from its address
// alone. The ending is .png whatever the address ends in.
QString HtmlString::localPathForImageUrl(const QString &url)
{
    return QDir(LocalFileManager::folderUrlForFileType(0)).filePath(QStringLiteral("pic_") + md5(url) + QStringLiteral(".png"));
}
