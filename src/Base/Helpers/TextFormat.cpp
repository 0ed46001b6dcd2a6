/*
 * Expands a printf-style format in one left-to-right scan. Plain characters are copied; at a
 * percent sign a second index reads flags, width, precision and length letters up to the
 * conversion letter. The next argument is then coerced to the kind that letter wants, padded and
 * appended, and the scan resumes after the letter.
 */
#include "Base/Helpers/TextFormat.h"

#include <vector>

namespace {

qint64 asInteger(const FormatArg &arg)
{
    if (const auto *i = std::get_if<qint64>(&arg))
        return *i;
    // The fraction is cut off towards zero, so 2.9 gives 2; a text that is no number gives 0
    // below.
    if (const auto *d = std::get_if<double>(&arg))
        return qint64(*d);
    return std::get<QString>(arg).toLongLong();
}

double asDouble(const FormatArg &arg)
{
    if (const auto *d = std::get_if<double>(&arg))
        return *d;
    if (const auto *i = std::get_if<qint64>(&arg))
        return double(*i);
    return std::get<QString>(arg).toDouble();
}

QString asText(const FormatArg &arg)
{
    if (const auto *s = std::get_if<QString>(&arg))
        return *s;
    if (const auto *i = std::get_if<qint64>(&arg))
        return QString::number(*i);
    return QString::number(std::get<double>(arg), 'g', QLocale::FloatingPointShortest);
}

// Left alignment wins over zeros. Zeros go after a minus sign: -5 at width 4 becomes "-005".
// Longer text is never cut.
QString pad(QString text, int width, bool leftAlign, bool zero)
{
    if (text.size() >= width)
        return text;
    const qsizetype fill = width - text.size();
    if (leftAlign)
        return text + QString(fill, u' ');
    if (zero) {
        const qsizetype signEnd = text.startsWith(u'-') ? 1 : 0;
        return text.insert(signEnd, QString(fill, u'0'));
    }
    return QString(fill, u' ') + text;
}

} // namespace

QString formatText(const QString &format, std::initializer_list<FormatArg> args)
{
    const std::vector<FormatArg> values(args);
    size_t next = 0;
    QString out;
    out.reserve(format.size() + 16);
    const qsizetype n = format.size();
    for (qsizetype i = 0; i < n; ++i) {
        const QChar c = format.at(i);
        // A percent sign that ends the format has no conversion and is copied as it stands.
        if (c != u'%' || i + 1 >= n) {
            out.append(c);
            continue;
        }
        qsizetype j = i + 1;
        if (format.at(j) == u'%') {
            out.append(u'%');
            i = j;
            continue;
        }
        bool zero = false, leftAlign = false;
        // "+" and space are read past without effect. A 0 counts as a flag only before the width:
        // "%02d" means zero fill and width 2, while "%10d" has width 10.
        while (j < n && (format.at(j) == u'0' || format.at(j) == u'-' || format.at(j) == u'+' || format.at(j) == u' ')) {
            zero |= format.at(j) == u'0';
            leftAlign |= format.at(j) == u'-';
            ++j;
        }
        int width = 0;
        while (j < n && format.at(j).isDigit())
            width = width * 10 + format.at(j++).digitValue();
        int precision = -1;
        if (j < n && format.at(j) == u'.') {
            precision = 0;
            ++j;
            while (j < n && format.at(j).isDigit())
                precision = precision * 10 + format.at(j++).digitValue();
        }
        while (j < n && (format.at(j) == u'l' || format.at(j) == u'h' || format.at(j) == u'q'))
            ++j;
        // The format ended inside a conversion, so its beginning is kept as text.
        if (j >= n) {
            out.append(format.mid(i));
            break;
        }
        const QChar conversion = format.at(j);
        const bool known = QStringView(u"diu@sf").contains(conversion);
        // An unknown conversion is copied whole and uses up no argument.
        if (!known) {
            out.append(format.mid(i, j - i + 1));
            i = j;
            continue;
        }
        // Missing arguments read as 0, which keeps the index inside the vector.
        const FormatArg arg = next < values.size() ? values[next] : FormatArg(qint64(0));
        ++next;
        QString piece;
        if (conversion == u'f') {
            piece = QString::number(asDouble(arg), 'f', precision < 0 ? 6 : precision);
            piece = pad(piece, width, leftAlign, zero);
        } else if (conversion == u'@' || conversion == u's') {
            piece = pad(asText(arg), width, leftAlign, false);
        } else {
            const qint64 value = asInteger(arg);
            // Negating as unsigned also works for the smallest qint64, whose positive value does
            // not fit the signed type.
            QString digits = QString::number(value < 0 ? -quint64(value) : quint64(value));
            if (precision >= 0 && digits.size() < precision)
                digits.prepend(QString(precision - digits.size(), u'0'));
            if (value < 0)
                digits.prepend(u'-');
            // A precision switches off zero padding, as in printf.
            piece = pad(digits, width, leftAlign, zero && precision < 0);
        }
        out.append(piece);
        i = j;
    }
    return out;
}
