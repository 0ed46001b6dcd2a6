/*
 * Small stateless tests and conversions on texts: membership in a mixed list, a range label, file
 * type by extension, hexadecimal reading and a letter check.
 */
#include "Base/Extensions/StringOtherMethod.h"

#include <QFileInfo>

namespace {

// extension must be given in lower case, as only the path's side is lowered. The part after the
// last dot counts: "a.b.KML" gives "kml".
bool hasExtension(const QString &path, QStringView extension)
{
    return QFileInfo(path).suffix().toLower() == extension;
}

} // namespace

bool isContainedByStringArray(const QString &text, const QVariantList &array)
{
    return std::any_of(array.cbegin(), array.cend(), [&](const QVariant &element) {
        return element.metaType().id() == QMetaType::QString && element.toString() == text;
    });
}

QString getDateStrRangeStringWithStringArray(const QStringList &array)
{
    if (array.isEmpty())
        return {};
    // A single entry serves as both ends: "x" gives "x - x".
    return QStringLiteral("%1 - %2").arg(array.first(), array.last());
}

bool isKMLFile(const QString &path) { return hasExtension(path, u"kml"); }
bool isGPXFile(const QString &path) { return hasExtension(path, u"gpx"); }
bool isKMZFile(const QString &path) { return hasExtension(path, u"kmz"); }

qint64 hexStringFromString(const QString &text)
{
    quint64 value = 0;
    for (QChar ch : text) {
        const int c = ch.unicode();
        int digit = 0;
        if (c >= '0' && c <= '9')
            digit = c - '0';
        else if (c >= 'A' && c <= 'F')
            digit = c - 'A' + 10;
        else
            digit = c - 87;
        // "1F" gives 1 * 16 + 15 = 31. Characters below code 87 outside the digit ranges give a
        // negative digit, and unsigned arithmetic keeps that and any overflow well defined.
        value = value * 16 + quint64(qint64(digit));
    }
    return qint64(value);
}

bool containLetter(const QString &text)
{
    return std::any_of(text.cbegin(), text.cend(), [](QChar c) {
        return (c >= u'A' && c <= u'Z') || (c >= u'a' && c <= u'z');
    });
}
