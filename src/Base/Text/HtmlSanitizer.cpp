/*
 * Rewrites HTML so that only listed tags, attributes and style properties remain. One pass from
 * left to right copies the text, parses each tag into a name and decoded attributes, and writes
 * allowed tags anew from those parts instead of copying their source. Values are decoded once
 * while parsing, checked in that form and escaped again on writing, so a check sees what a viewer
 * would see. The same tag parser serves to list the picture addresses of the result.
 */
#include "Base/Text/HtmlSanitizer.h"

#include <QRegularExpression>
#include <QSet>
#include <QUrl>

#include <utility>

namespace {

struct Tag
{
    QString name; // lower case
    bool closing = false;
    QList<std::pair<QString, QString>> attributes; // names lower case, values decoded
};

// A tag missing here loses only its markup, and the text inside it stays. That differs from
// droppedWithContent(), where the text goes as well.
const QSet<QString> &allowedTags()
{
    static const QSet<QString> tags = {
        QStringLiteral("html"), QStringLiteral("body"), QStringLiteral("p"), QStringLiteral("br"), QStringLiteral("hr"), QStringLiteral("div"), QStringLiteral("span"), QStringLiteral("b"),
        QStringLiteral("strong"), QStringLiteral("i"), QStringLiteral("em"), QStringLiteral("u"), QStringLiteral("s"), QStringLiteral("strike"), QStringLiteral("del"), QStringLiteral("ins"),
        QStringLiteral("sub"), QStringLiteral("sup"), QStringLiteral("small"), QStringLiteral("big"), QStringLiteral("font"), QStringLiteral("h1"), QStringLiteral("h2"), QStringLiteral("h3"),
        QStringLiteral("h4"), QStringLiteral("h5"), QStringLiteral("h6"), QStringLiteral("ul"), QStringLiteral("ol"), QStringLiteral("li"), QStringLiteral("dl"), QStringLiteral("dt"), QStringLiteral("dd"),
        QStringLiteral("blockquote"), QStringLiteral("pre"), QStringLiteral("code"), QStringLiteral("tt"), QStringLiteral("a"), QStringLiteral("img"), QStringLiteral("table"),
        QStringLiteral("thead"), QStringLiteral("tbody"), QStringLiteral("tfoot"), QStringLiteral("tr"), QStringLiteral("td"), QStringLiteral("th"), QStringLiteral("caption"),
        QStringLiteral("center"), QStringLiteral("cite"), QStringLiteral("q"), QStringLiteral("address"),
    };
    return tags;
}

// Elements whose content is no text for the reader: dropped with everything inside them.
const QSet<QString> &droppedWithContent()
{
    // sanitize() asks this list before the allowed one. A closing tag of these that stands alone
    // is dropped without skipping anything after it.
    static const QSet<QString> tags = {
        QStringLiteral("script"), QStringLiteral("style"), QStringLiteral("iframe"), QStringLiteral("frame"), QStringLiteral("frameset"), QStringLiteral("object"),
        QStringLiteral("embed"), QStringLiteral("applet"), QStringLiteral("noscript"), QStringLiteral("noembed"), QStringLiteral("noframes"),
        QStringLiteral("template"), QStringLiteral("title"), QStringLiteral("head"), QStringLiteral("svg"), QStringLiteral("math"), QStringLiteral("textarea"),
        QStringLiteral("select"), QStringLiteral("xmp"), QStringLiteral("plaintext"), QStringLiteral("audio"), QStringLiteral("video"), QStringLiteral("canvas"),
    };
    return tags;
}

// Elements without content: they are written with " />", and a closing form such as "</br>" is
// written as nothing.
const QSet<QString> &voidTags()
{
    static const QSet<QString> tags = {QStringLiteral("br"), QStringLiteral("hr"), QStringLiteral("img")};
    return tags;
}

const QSet<QString> &allowedCssProperties()
{
    // A declaration whose property is not listed is dropped whole. Each property needs its own
    // entry: "margin" does not admit "margin-top", nor "background-color" the shorthand
    // "background".
    static const QSet<QString> names = {
        QStringLiteral("color"), QStringLiteral("background-color"), QStringLiteral("font"), QStringLiteral("font-size"), QStringLiteral("font-family"),
        QStringLiteral("font-weight"), QStringLiteral("font-style"), QStringLiteral("font-variant"), QStringLiteral("text-align"),
        QStringLiteral("text-decoration"), QStringLiteral("text-indent"), QStringLiteral("line-height"), QStringLiteral("letter-spacing"),
        QStringLiteral("word-spacing"), QStringLiteral("white-space"), QStringLiteral("vertical-align"), QStringLiteral("margin"),
        QStringLiteral("margin-top"), QStringLiteral("margin-bottom"), QStringLiteral("margin-left"), QStringLiteral("margin-right"),
        QStringLiteral("padding"), QStringLiteral("padding-top"), QStringLiteral("padding-bottom"), QStringLiteral("padding-left"),
        QStringLiteral("padding-right"), QStringLiteral("width"), QStringLiteral("height"),
    };
    return names;
}

// readTag() and skipElementContent() both use this, so they agree on where a tag name ends.
bool isNameChar(QChar c)
{
    return c.isLetterOrNumber() || c == u'-' || c == u'_' || c == u':';
}

// Reads the tag starting at html[pos] == '<'; pos ends after its '>'. False when the text
// there is no tag (a lone '<') or the tag never ends.
bool readTag(const QString &html, qsizetype &pos, Tag &tag, bool &unterminated)
{
    // pos moves only when a whole tag was read; on failure the caller still stands at the '<' and
    // decides how to go on by unterminated.
    const qsizetype n = html.size();
    qsizetype i = pos + 1;
    unterminated = false;
    if (i < n && html[i] == u'/') {
        tag.closing = true;
        ++i;
    }
    // A name must follow at once, so the '<' in "a < b", "<3" or "</ p>" is plain text.
    if (i >= n || !html[i].isLetter())
        return false;
    const qsizetype nameStart = i;
    while (i < n && isNameChar(html[i]))
        ++i;
    tag.name = html.mid(nameStart, i - nameStart).toLower();
    while (i < n) {
        // A slash separates like a space, so "<br/>" ends normally and "<img/src=x>" still yields
        // its src.
        while (i < n && (html[i].isSpace() || html[i] == u'/'))
            ++i;
        if (i >= n)
            break;
        if (html[i] == u'>') {
            pos = i + 1;
            return true;
        }
        const qsizetype attrStart = i;
        while (i < n && !html[i].isSpace() && html[i] != u'=' && html[i] != u'>' && html[i] != u'/')
            ++i;
        if (i == attrStart) { // a stray '=': skip it
            ++i;
            continue;
        }
        const QString name = html.mid(attrStart, i - attrStart).toLower();
        // j looks past white space for a '='. When there is none, i stays right after the name,
        // and the attribute gets an empty value without swallowing the next one.
        qsizetype j = i;
        while (j < n && html[j].isSpace())
            ++j;
        QString value;
        if (j < n && html[j] == u'=') {
            ++j;
            while (j < n && html[j].isSpace())
                ++j;
            if (j < n && (html[j] == u'"' || html[j] == u'\'')) {
                const QChar quote = html[j];
                // A '>' inside the quotes belongs to the value. Without the closing quote the tag
                // never ends, and it is reported as unterminated.
                const qsizetype end = html.indexOf(quote, j + 1);
                if (end < 0)
                    break;
                value = html.mid(j + 1, end - j - 1);
                i = end + 1;
            } else {
                // An unquoted value runs to white space or '>', so its slashes belong to it:
                // "src=./a.png" gives "./a.png".
                const qsizetype valueStart = j;
                while (j < n && !html[j].isSpace() && html[j] != u'>')
                    ++j;
                value = html.mid(valueStart, j - valueStart);
                i = j;
            }
        }
        // Attributes keep their source order and repeated names are all kept. The value is decoded
        // here, before the checks: "java&#115;cript:" is judged as "javascript:".
        tag.attributes.append({name, HtmlSanitizer::decodeEntities(value)});
    }
    unterminated = true;
    return false;
}

// What lies in "<!-- -->", "<!DOCTYPE>", "<?xml?>" or "<![CDATA[ ]]>" is never shown.
bool skipDeclaration(const QString &html, qsizetype &pos)
{
    // Tested before the general '!' case, because a comment may contain '>': "<!-- a > b -->"
    // would otherwise end early and show " b -->". A comment that never closes takes the rest of
    // the text with it.
    if (html.mid(pos, 4) == QStringLiteral("<!--")) {
        const qsizetype end = html.indexOf(QStringLiteral("-->"), pos + 4);
        pos = end < 0 ? html.size() : end + 3;
        return true;
    }
    if (pos + 1 < html.size() && (html[pos + 1] == u'!' || html[pos + 1] == u'?')) {
        const qsizetype end = html.indexOf(u'>', pos + 2);
        pos = end < 0 ? html.size() : end + 1;
        return true;
    }
    return false;
}

// No white space or control character may hide a scheme ("java\tscript:").
QString compacted(const QString &value)
{
    QString out;
    out.reserve(value.size());
    for (QChar c : value)
        if (c.unicode() > 0x20 && c.unicode() != 0x7f)
            out.append(c);
    return out;
}

bool isWebLink(const QString &value)
{
    // A relative link has no scheme and is refused. mailto is answered first because such an
    // address has no host, which the web schemes must have.
    const QUrl url(compacted(value), QUrl::StrictMode);
    const QString scheme = url.scheme().toLower();
    if (scheme == QStringLiteral("mailto"))
        return url.isValid();
    return url.isValid() && (scheme == QStringLiteral("http") || scheme == QStringLiteral("https")) && !url.host().isEmpty();
}

bool isPictureAddress(const QString &value)
{
    const QString v = compacted(value);
    if (v.startsWith(QStringLiteral("./")))
        return v.size() > 2; // a picture of the application's own resources, by file name
    // Whatever does not start with "./" needs a listed scheme and a host, so "data:" and "file:"
    // addresses and bare file names are refused.
    const QUrl url(v, QUrl::StrictMode);
    const QString scheme = url.scheme().toLower();
    return url.isValid() && (scheme == QStringLiteral("http") || scheme == QStringLiteral("https") || scheme == QStringLiteral("ftp"))
           && !url.host().isEmpty();
}

bool isNumber(const QString &value)
{
    // "120", "1.5" and "50%" pass; "-1", "10px" and "123456" do not.
    static const QRegularExpression number(QStringLiteral("^\\s*\\d{1,5}(\\.\\d+)?%?\\s*$"));
    return number.match(value).hasMatch();
}

bool isPlainWord(const QString &value)
{
    // Enough for "#ff0000", "center" or "Arial, sans-serif". Quotes, colons, semicolons and
    // brackets fail, as does a value of more than 64 characters.
    static const QRegularExpression word(QStringLiteral("^[#\\w\\s,.\\-]{0,64}$"));
    return word.match(value).hasMatch();
}

QString sanitizedCss(const QString &css)
{
    QStringList kept;
    for (const QString &declaration : css.split(u';', Qt::SkipEmptyParts)) {
        const qsizetype colon = declaration.indexOf(u':');
        // A piece without a colon, or with nothing before it, names no property.
        if (colon <= 0)
            continue;
        const QString property = declaration.left(colon).trimmed().toLower();
        const QString value = declaration.mid(colon + 1).trimmed();
        if (!allowedCssProperties().contains(property) || value.isEmpty())
            continue;
        // Nothing that loads, evaluates or escapes: no url(), expression(), comments or escapes.
        const QString lower = compacted(value).toLower();
        // The words are sought anywhere in the value with its spaces removed, so "u rl(" is caught
        // as well. The price is that an ordinary value containing those letters goes too, such as
        // the font name "Curly".
        if (lower.contains(QStringLiteral("url")) || lower.contains(QStringLiteral("expression")) || lower.contains(u'\\')
            || lower.contains(QStringLiteral("/*")) || lower.contains(u'@') || lower.contains(u'<')
            || lower.contains(QStringLiteral("script")))
            continue;
        // The value is written with its own spaces; the compacted form served only for the check.
        kept.append(property + QStringLiteral(": ") + HtmlSanitizer::pointsToPixels(value));
    }
    return kept.join(QStringLiteral("; "));
}

// The attribute as it may stay on that tag, or an empty value to drop it.
QString allowedValue(const QString &tag, const QString &name, const QString &value)
{
    // The first rule that matches decides: those for every tag come first, then those for single
    // tags. Whatever no rule names, such as onclick, class or id, reaches the last return and is
    // dropped.
    if (name == QStringLiteral("style"))
        return sanitizedCss(value);
    if (name == QStringLiteral("align") || name == QStringLiteral("valign") || name == QStringLiteral("dir"))
        return isPlainWord(value) ? value : QString();
    // The compacted address is returned instead of the original, so that the text written is the
    // very text that was checked.
    if (tag == QStringLiteral("a") && name == QStringLiteral("href"))
        return isWebLink(value) ? compacted(value) : QString();
    if (tag == QStringLiteral("img")) {
        if (name == QStringLiteral("src"))
            return isPictureAddress(value) ? compacted(value) : QString();
        if (name == QStringLiteral("width") || name == QStringLiteral("height"))
            return isNumber(value) ? value.trimmed() : QString();
        // Free text needs no check of its own here, as writeTag() escapes it.
        if (name == QStringLiteral("alt"))
            return value;
    }
    if (tag == QStringLiteral("font") && (name == QStringLiteral("color") || name == QStringLiteral("size") || name == QStringLiteral("face")))
        return isPlainWord(value) ? value : QString();
    if ((tag == QStringLiteral("td") || tag == QStringLiteral("th")) && (name == QStringLiteral("colspan") || name == QStringLiteral("rowspan") || name == QStringLiteral("width")))
        return isNumber(value) ? value.trimmed() : QString();
    if (tag == QStringLiteral("table") && (name == QStringLiteral("border") || name == QStringLiteral("cellpadding") || name == QStringLiteral("cellspacing") || name == QStringLiteral("width")))
        return isNumber(value) ? value.trimmed() : QString();
    if (tag == QStringLiteral("ol") && (name == QStringLiteral("start") || name == QStringLiteral("type")))
        return isPlainWord(value) ? value : QString();
    return {};
}

QString writeTag(const Tag &tag)
{
    // Attributes on a closing tag are ignored.
    if (tag.closing)
        return voidTags().contains(tag.name) ? QString() : QStringLiteral("</") + tag.name + u'>';
    QString out = u'<' + tag.name;
    for (const auto &[name, value] : tag.attributes) {
        const QString kept = allowedValue(tag.name, name, value);
        // Escaping keeps a decoded quote from ending the attribute: a"b is written as a&quot;b. An
        // empty result drops the attribute, so alt="" disappears as well.
        if (!kept.isEmpty())
            out += u' ' + name + QStringLiteral("=\"") + kept.toHtmlEscaped() + u'"';
    }
    out += voidTags().contains(tag.name) ? QStringLiteral(" />") : QStringLiteral(">");
    return out;
}

// Skips to just after the end tag of name; to the end of the text when it never closes.
void skipElementContent(const QString &html, qsizetype &pos, const QString &name)
{
    // The content is searched as raw text, in any letter case, and nested elements are not
    // counted: the first matching end tag closes the element.
    const QString end = QStringLiteral("</") + name;
    qsizetype at = pos;
    while (true) {
        at = html.indexOf(end, at, Qt::CaseInsensitive);
        if (at < 0) {
            pos = html.size();
            return;
        }
        const qsizetype after = at + end.size();
        // The name must end here: "</styles>" does not close "style", and the search goes on
        // behind it. An end tag cut off by the end of the text still counts.
        if (after >= html.size() || !isNameChar(html[after])) {
            const qsizetype close = html.indexOf(u'>', after);
            pos = close < 0 ? html.size() : close + 1;
            return;
        }
        at = after;
    }
}

} // namespace

QString HtmlSanitizer::sanitize(const QString &html)
{
    QString out;
    out.reserve(html.size());
    qsizetype pos = 0;
    const qsizetype n = html.size();
    // Each turn either moves pos forward or leaves the loop; a new branch must do the same or the
    // loop would never end.
    while (pos < n) {
        const qsizetype lt = html.indexOf(u'<', pos);
        if (lt < 0) {
            out += QStringView(html).mid(pos);
            break;
        }
        // Text is copied with its entities untouched, so "&lt;b&gt;" stays text and does not
        // become a tag.
        out += QStringView(html).mid(pos, lt - pos);
        pos = lt;
        if (skipDeclaration(html, pos))
            continue;
        Tag tag;
        bool unterminated = false;
        qsizetype next = pos;
        if (!readTag(html, next, tag, unterminated)) {
            if (unterminated)
                break; // a tag cut off at the end is no text either
            // Only the '<' is consumed, and the characters after it are scanned again: "1 < 2 <b>"
            // gives "1 &lt; 2 <b>".
            out += QStringLiteral("&lt;");
            ++pos;
            continue;
        }
        pos = next;
        if (droppedWithContent().contains(tag.name)) {
            if (!tag.closing)
                skipElementContent(html, pos, tag.name);
            continue;
        }
        // For a tag outside the list nothing is written and the loop goes on with its content:
        // "<foo>hi</foo>" leaves "hi".
        if (allowedTags().contains(tag.name))
            out += writeTag(tag);
    }
    return out;
}

QString HtmlSanitizer::pointsToPixels(const QString &css)
{
    // Only the unit changes, the number is not scaled: "1.5pt" becomes "1.5px" and ".5PT" becomes
    // ".5px". The look-behind and the word boundary leave "h12pt" and "12ptx" alone.
    static const QRegularExpression points(QStringLiteral("(?<![\\w.])(\\d+(?:\\.\\d+)?|\\.\\d+)\\s*pt\\b"),
                                           QRegularExpression::CaseInsensitiveOption);
    QString out = css;
    out.replace(points, QStringLiteral("\\1px"));
    return out;
}

QStringList HtmlSanitizer::imageSources(const QString &sanitizedHtml)
{
    // Addresses come in document order with duplicates kept. readTag() decodes them, so an "&amp;"
    // written by sanitize() is a plain '&' again.
    QStringList sources;
    qsizetype pos = 0;
    while ((pos = sanitizedHtml.indexOf(u'<', pos)) >= 0) {
        Tag tag;
        bool unterminated = false;
        qsizetype next = pos;
        // After a '<' that begins no complete tag the search goes on one character later.
        if (!readTag(sanitizedHtml, next, tag, unterminated)) {
            ++pos;
            continue;
        }
        pos = next;
        if (tag.name != QStringLiteral("img") || tag.closing)
            continue;
        for (const auto &[name, value] : tag.attributes)
            if (name == QStringLiteral("src") && !value.isEmpty())
                sources.append(value);
    }
    return sources;
}

QString HtmlSanitizer::decodeEntities(const QString &value)
{
    if (!value.contains(u'&'))
        return value;
    // The semicolon is optional, so "&#106" is decoded like "&#106;". The digit limits keep every
    // number within 32 bits.
    static const QRegularExpression reference(QStringLiteral("&(#[xX][0-9a-fA-F]{1,6}|#\\d{1,7}|[a-zA-Z]{2,8});?"));
    QString out;
    qsizetype last = 0;
    auto it = reference.globalMatch(value);
    while (it.hasNext()) {
        // Decoded output is not scanned again: "&amp;lt;" becomes "&lt;" and not '<'.
        const auto match = it.next();
        out += QStringView(value).mid(last, match.capturedStart() - last);
        last = match.capturedEnd();
        const QString body = match.captured(1);
        char32_t code = 0;
        // "&#x41;" has the body "#x41", whose digits "41" read as hexadecimal give 'A'.
        if (body.startsWith(QStringLiteral("#x"), Qt::CaseInsensitive))
            code = body.mid(2).toUInt(nullptr, 16);
        else if (body.startsWith(u'#'))
            code = body.mid(1).toUInt();
        else {
            static const QHash<QString, char32_t> named = {
                {QStringLiteral("amp"), u'&'}, {QStringLiteral("lt"), u'<'}, {QStringLiteral("gt"), u'>'}, {QStringLiteral("quot"), u'"'},
                {QStringLiteral("apos"), u'\''}, {QStringLiteral("nbsp"), 0xa0}, {QStringLiteral("colon"), u':'}, {QStringLiteral("tab"), u'\t'},
                {QStringLiteral("newline"), u'\n'}, {QStringLiteral("sol"), u'/'},
            };
            // Names match in any letter case, so "&NewLine;" is found; an unknown name gives 0.
            code = named.value(body.toLower(), 0);
        }
        // An unknown name, a zero or a number beyond the Unicode range stays as it was written,
        // for example "&foo;" or "&#x110000;".
        if (code == 0 || code > 0x10ffff)
            out += match.captured(0);
        else
            out += QString::fromUcs4(&code, 1);
    }
    // Adds what follows the last reference; when nothing matched, last is still 0 and this is the
    // whole value.
    out += QStringView(value).mid(last);
    return out;
}
