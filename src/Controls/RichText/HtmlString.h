#pragma once

#include "Controls/RichText/QXRichModel.h"

#include <QList>
#include <QRegularExpressionMatch>
#include <QString>

#include <optional>

// The small HTML helpers of the outing description screens: normalisation of a description
// before it is shown, its pictures, pattern matching and the tags the editor writes.
class HtmlString
{
public:
    // Sanitises html (HtmlSanitizer) and normalises it in place: a body with the description
    // font when it has none, CSS sizes in pixels, and double line feeds inside a paragraph as
    // line breaks.
    static void filterTagForHtmlString(QString &html);

    // The picture pieces of the img tags of html, in document order; nullopt for none.
    static std::optional<QList<QXRichModelImagePtr>> fetchAllAttachs(const QString &html);

    // All matches, case-insensitive with '.' matching line breaks; nullopt for a bad pattern.
    static std::optional<QList<QRegularExpressionMatch>> matchPattern(const QString &text, const QString &pattern);
    // Every match replaced by the template (same options); text itself for a bad pattern.
    static QString stringByReplaceMatchString(const QString &text, const QString &pattern, const QString &templ);

    // MD5 of the UTF-8 bytes, 32 upper-case hexadecimal digits.
    static QString md5(const QString &text);
    // The address of the first src attribute; nullopt when there is none.
    static std::optional<QString> fetchFirstSrc(const QString &text);

    static QString imgTempleStringWithWidth(float width);
    static QString imgTagWithUrl(const QString &url);
    static QString randomStringWithLength(int length);

    // "pic_<md5>.png" in the image folder of the local file layout.
    static QString localPathForImageUrl(const QString &url);
};
