#pragma once

#include <QString>
#include <QStringList>

// Rich text written by other users, cut down to what the text views may show: an allowlist of
// tags and attributes, links only to web addresses, no scripts, frames, forms or event
// attributes, no style that could load anything. Pictures keep their address; whether one is
// fetched is decided later (RichTextImagePolicy).
class HtmlSanitizer
{
public:
    // The allowed markup of html; text outside tags is kept as written (its entities are left
    // for the document reader), attribute values are decoded, checked and written back escaped.
    static QString sanitize(const QString &html);

    // Size values of a CSS declaration list from points to pixels ("12pt" -> "12px"); words
    // that merely contain "pt" are left alone.
    static QString pointsToPixels(const QString &css);

    // The addresses of the img tags of sanitised markup, in document order, decoded.
    static QStringList imageSources(const QString &sanitizedHtml);

    // The value with its character references decoded (&amp;, &#58;, &#x3a; ...).
    static QString decodeEntities(const QString &value);
};
