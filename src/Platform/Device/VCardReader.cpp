#include "Platform/Device/VCardReader.h"

#include <QFile>
#include <QFileInfo>
#include <QStringDecoder>

namespace platform {

namespace {

struct VCardLine
{
    QByteArray text;
    int number = 0;
};

// What the parameters of one property say about its value.
struct VCardParameters
{
    bool quotedPrintable = false;
    bool base64 = false;
    QByteArray charset;
};

bool vCardIsQuotedPrintable(const QByteArray &line)
{
    const int colon = line.indexOf(':');
    const QByteArray head = colon < 0 ? line : line.left(colon);
    return head.toUpper().contains("QUOTED-PRINTABLE");
}

// Unfolds the physical lines: a line that starts with a space or a tab goes on the one before
// (3.0 and 4.0), and a quoted-printable value ending in "=" goes on over the line break (2.1).
QList<VCardLine> vCardLogicalLines(const QByteArray &data)
{
    QList<VCardLine> lines;
    int number = 0;
    qsizetype start = 0;
    while (start <= data.size()) {
        qsizetype end = data.indexOf('\n', start);
        if (end < 0)
            end = data.size();
        QByteArray raw = data.mid(start, end - start);
        start = end + 1;
        ++number;
        if (raw.endsWith('\r'))
            raw.chop(1);
        if (!lines.isEmpty()) {
            VCardLine &last = lines.last();
            if (vCardIsQuotedPrintable(last.text) && last.text.endsWith('=')) {
                last.text.chop(1);
                last.text.append(raw);
                continue;
            }
            if (!raw.isEmpty() && (raw.at(0) == ' ' || raw.at(0) == '\t')) {
                last.text.append(raw.mid(1));
                continue;
            }
        }
        if (!raw.trimmed().isEmpty())
            lines.append({raw, number});
    }
    return lines;
}

// Splits at the separator outside double quotes.
QList<QByteArray> vCardSplitOutsideQuotes(const QByteArray &text, char separator)
{
    QList<QByteArray> parts;
    QByteArray current;
    bool quoted = false;
    for (char c : text) {
        if (c == '"')
            quoted = !quoted;
        if (c == separator && !quoted) {
            parts.append(current);
            current.clear();
        } else {
            current.append(c);
        }
    }
    parts.append(current);
    return parts;
}

qsizetype vCardValueColon(const QByteArray &line)
{
    bool quoted = false;
    for (qsizetype i = 0; i < line.size(); ++i) {
        if (line.at(i) == '"')
            quoted = !quoted;
        else if (line.at(i) == ':' && !quoted)
            return i;
    }
    return -1;
}

VCardParameters vCardParametersOf(const QList<QByteArray> &parameters)
{
    VCardParameters result;
    for (const QByteArray &parameter : parameters) {
        const int equals = parameter.indexOf('=');
        const QByteArray key = equals < 0 ? QByteArray() : parameter.left(equals).trimmed().toUpper();
        QByteArray value = (equals < 0 ? parameter : parameter.mid(equals + 1)).trimmed();
        if (value.size() >= 2 && value.startsWith('"') && value.endsWith('"'))
            value = value.mid(1, value.size() - 2);
        const QByteArray upper = value.toUpper();
        if (key == "CHARSET") {
            result.charset = value;
        } else if (key.isEmpty() || key == "ENCODING") {
            // 2.1 writes bare values ("QUOTED-PRINTABLE", "BASE64") as well as ENCODING=….
            if (upper == "QUOTED-PRINTABLE")
                result.quotedPrintable = true;
            else if (upper == "BASE64" || upper == "B")
                result.base64 = true;
        }
    }
    return result;
}

QByteArray vCardDecodeQuotedPrintable(const QByteArray &value)
{
    QByteArray out;
    out.reserve(value.size());
    for (qsizetype i = 0; i < value.size(); ++i) {
        const char c = value.at(i);
        if (c == '=' && i + 2 < value.size()) {
            bool ok = false;
            const int byte = value.mid(i + 1, 2).toInt(&ok, 16);
            if (ok) {
                out.append(char(byte));
                i += 2;
                continue;
            }
        }
        out.append(c);
    }
    return out;
}

QString vCardDecodeText(const QByteArray &bytes, const QByteArray &charset)
{
    if (!charset.isEmpty() && charset.toUpper() != "UTF-8" && charset.toUpper() != "UTF8") {
        QStringDecoder decoder(charset.constData());
        if (decoder.isValid()) {
            const QString text = decoder.decode(bytes);
            if (!decoder.hasError())
                return text;
        }
    }
    return QString::fromUtf8(bytes);
}

// The backslash escapes of 3.0 and 4.0 ("\n", "\,", "\;", "\\"); any other pair is kept.
QString vCardUnescape(const QString &text)
{
    QString out;
    out.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        if (c != QLatin1Char('\\') || i + 1 >= text.size()) {
            out.append(c);
            continue;
        }
        const QChar next = text.at(++i);
        if (next == QLatin1Char('n') || next == QLatin1Char('N'))
            out.append(QLatin1Char('\n'));
        else if (next == QLatin1Char(',') || next == QLatin1Char(';') || next == QLatin1Char('\\') || next == QLatin1Char(':'))
            out.append(next);
        else
            out.append(c).append(next);
    }
    return out;
}

// The components of a structured value (N, ORG), split at the semicolons that are not escaped.
QStringList vCardComponents(const QString &text)
{
    QStringList parts;
    QString current;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        if (c == QLatin1Char('\\') && i + 1 < text.size()) {
            current.append(c).append(text.at(++i));
        } else if (c == QLatin1Char(';')) {
            parts.append(vCardUnescape(current));
            current.clear();
        } else {
            current.append(c);
        }
    }
    parts.append(vCardUnescape(current));
    return parts;
}

QImage vCardPhoto(const QByteArray &value, const VCardParameters &parameters)
{
    QByteArray encoded;
    if (value.startsWith("data:")) {
        const int comma = value.indexOf(',');
        if (comma < 0 || !value.left(comma).contains(";base64"))
            return {};
        encoded = value.mid(comma + 1);
    } else if (parameters.base64) {
        encoded = value;
    } else {
        return {}; // a link to elsewhere: nothing is fetched
    }
    encoded = encoded.simplified().replace(' ', QByteArray());
    if (encoded.size() / 4 * 3 > VCardReader::kMaxPhotoBytes)
        return {};
    return QImage::fromData(QByteArray::fromBase64(encoded));
}

class VCardParser
{
public:
    QList<AddressBookPerson> people;
    QString error;

    void read(const QByteArray &data)
    {
        const QList<VCardLine> lines = vCardLogicalLines(data);
        int depth = 0;
        int openedAt = 0;
        AddressBookPerson person;
        bool foundCard = false;
        for (const VCardLine &line : lines) {
            const qsizetype colon = vCardValueColon(line.text);
            if (colon < 0) {
                if (depth > 0)
                    fail(line.number, QStringLiteral("a line without a value"));
                continue;
            }
            QList<QByteArray> head = vCardSplitOutsideQuotes(line.text.left(colon), ';');
            QByteArray name = head.takeFirst().trimmed().toUpper();
            if (const int dot = name.lastIndexOf('.'); dot >= 0)
                name = name.mid(dot + 1); // "item1.TEL": the group is not used
            const QByteArray value = line.text.mid(colon + 1);
            if (name == "BEGIN" && value.trimmed().toUpper() == "VCARD") {
                // A card inside a card (2.1's AGENT) is skipped with its owner kept.
                if (depth++ == 0) {
                    person = AddressBookPerson();
                    openedAt = line.number;
                    foundCard = true;
                }
                continue;
            }
            if (name == "END" && value.trimmed().toUpper() == "VCARD") {
                if (depth == 0) {
                    fail(line.number, QStringLiteral("a card ends that never began"));
                    continue;
                }
                if (--depth == 0 && !finish(person, line.number))
                    return;
                continue;
            }
            if (depth == 1)
                property(person, name, vCardParametersOf(head), value);
        }
        if (depth > 0)
            fail(openedAt, QStringLiteral("the card is not closed"));
        else if (!foundCard && !data.trimmed().isEmpty())
            fail(1, QStringLiteral("no vCard in the text"));
    }

private:
    void fail(int line, const QString &what)
    {
        if (error.isEmpty())
            error = QStringLiteral("line %1: %2").arg(line).arg(what);
    }

    bool finish(AddressBookPerson &person, int line)
    {
        if (people.size() >= VCardReader::kMaxPeople) {
            fail(line, QStringLiteral("more than %1 cards").arg(VCardReader::kMaxPeople));
            return false;
        }
        if (person.identifier.isEmpty())
            person.identifier = QString::number(people.size() + 1);
        people.append(person);
        return true;
    }

    static void property(AddressBookPerson &person, const QByteArray &name, const VCardParameters &parameters,
                         const QByteArray &rawValue)
    {
        if (name == "PHOTO") {
            if (person.photo.isNull())
                person.photo = vCardPhoto(rawValue.trimmed(), parameters);
            return;
        }
        const QByteArray bytes = parameters.quotedPrintable ? vCardDecodeQuotedPrintable(rawValue) : rawValue;
        const QString text = vCardDecodeText(bytes, parameters.charset);
        if (name == "N") {
            const QStringList parts = vCardComponents(text);
            person.familyName = parts.value(0).trimmed();
            person.givenName = parts.value(1).trimmed();
            person.middleName = parts.value(2).trimmed();
        } else if (name == "FN") {
            person.formattedName = vCardUnescape(text).trimmed();
        } else if (name == "NICKNAME") {
            person.nickname = vCardUnescape(text).trimmed();
        } else if (name == "ORG") {
            person.organization = vCardComponents(text).value(0).trimmed();
        } else if (name == "UID") {
            person.identifier = vCardUnescape(text).trimmed();
        } else if (name == "TEL") {
            QString number = vCardUnescape(text).trimmed();
            // 4.0 may write the number as a tel: link.
            if (number.startsWith(QLatin1String("tel:"), Qt::CaseInsensitive))
                number = number.mid(4);
            if (!number.isEmpty())
                person.phoneNumbers.append(number);
        }
    }
};

} // namespace

QList<AddressBookPerson> VCardReader::parse(const QByteArray &data, QString *error)
{
    VCardParser parser;
    parser.read(data);
    if (error)
        *error = parser.error;
    return parser.people;
}

QList<AddressBookPerson> VCardReader::readFile(const QString &path, QString *error)
{
    if (error)
        error->clear();
    const QFileInfo info(path);
    if (path.isEmpty() || !info.exists())
        return {};
    if (info.size() > kMaxFileSize) {
        if (error)
            *error = QStringLiteral("the contacts file is larger than %1 bytes").arg(kMaxFileSize);
        return {};
    }
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        if (error)
            *error = file.errorString();
        return {};
    }
    return parse(file.readAll(), error);
}

} // namespace platform
