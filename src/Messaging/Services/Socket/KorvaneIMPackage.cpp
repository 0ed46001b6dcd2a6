/*
 * Builds and parses the packets of the message socket. Parsing starts with readHeader, which fills
 * the shared header fields; the request and response classes then cut their own body out of the
 * same bytes, bounded by bodyEnd. Sending runs the other way: packetData lays out the body with
 * the codec and packCmmand puts the header in front. The body layouts in initWithData and
 * packetData of each class must therefore change together.
 */
#include "Messaging/Services/Socket/KorvaneIMPackage.h"

#include "Messaging/Services/Socket/KorvaneIMPackageData.h"

#include <QtEndian>

namespace {
// Byte positions in the header; packCmmand appends its fields in sequence without using these, so
// both must be kept in step.
constexpr int kOffsetHeaderLength = 2;
constexpr int kOffsetMain = 3;
constexpr int kOffsetSub = 4;
constexpr int kOffsetSession = 5;
constexpr int kOffsetIndex = 21;
constexpr int kOffsetLength = 23;
constexpr int kOffsetStreamType = 26;
constexpr quint8 kHeaderConstant = 3;
} // namespace

std::optional<KorvaneIMPackage> KorvaneIMPackage::initWithData(const QByteArray &bytes)
{
    KorvaneIMPackage package;
    if (!package.readHeader(bytes))
        return std::nullopt;
    return package;
}

bool KorvaneIMPackage::readHeader(const QByteArray &bytes)
{
    if (bytes.size() < kHeaderLength)
        return false;
    const auto *raw = reinterpret_cast<const uchar *>(bytes.constData());
    m_headerLength = raw[kOffsetHeaderLength];
    command = {raw[kOffsetMain], raw[kOffsetSub]};
    session = bytes.mid(kOffsetSession, kSessionLength);
    index = qFromLittleEndian<qint16>(raw + kOffsetIndex);
    m_packetLength = qFromLittleEndian<qint16>(raw + kOffsetLength); // sign-extended, as read by the server
    stream_type = raw[kOffsetStreamType];
    return true;
}

// With a declared length of 100 and 60 bytes at hand the body ends at 60. A length field of 0x8000
// or more was read as negative and counts as 0, which leaves no body.
qsizetype KorvaneIMPackage::bodyEnd(const QByteArray &bytes) const
{
    return qMin<qsizetype>(qMax<qint32>(m_packetLength, 0), bytes.size());
}

QByteArray KorvaneIMPackage::packCmmand(KorvaneIMCommand cmd, const QByteArray &payload,
                                        const std::optional<QByteArray> &sessionBytes, qint16 packetIndex)
{
    QByteArray out;
    out.reserve(kHeaderLength + payload.size());
    out.append(char(kStartMarker));
    out.append(char(KorvaneIMPackageData::hostEdianCode()));
    out.append(char(kHeaderLength));
    out.append(char(cmd.main));
    out.append(char(cmd.sub));
    // The session field must fill exactly 16 bytes or the later fields shift: longer ids are cut,
    // shorter or absent ones are padded with zeros.
    QByteArray sessionField = sessionBytes ? sessionBytes->left(kSessionLength) : QByteArray();
    sessionField.append(QByteArray(kSessionLength - sessionField.size(), '\0'));
    out.append(sessionField);
    // The length on the wire counts the header too, so a 12-byte payload gives 40.
    const qint32 total = qint32(payload.size() + kHeaderLength);
    char word[2];
    qToLittleEndian<qint16>(packetIndex, word);
    out.append(word, 2);
    qToLittleEndian<quint16>(quint16(total), word);
    out.append(word, 2);
    out.append(char(kHeaderConstant));
    out.append(char(stream_type));
    out.append('\0');
    out.append(payload);
    m_packetLength = total;
    return out;
}

// ---- requests and pushes

std::shared_ptr<KorvaneIMPackageSend> KorvaneIMPackageSend::initWithData(const QByteArray &bytes)
{
    auto package = std::make_shared<KorvaneIMPackageSend>();
    if (!package->readHeader(bytes))
        return nullptr;
    // The body starts where the packet says its header ends, not at the constant 28, so a longer
    // header is skipped correctly.
    const qsizetype begin = package->m_headerLength;
    const qsizetype end = package->bodyEnd(bytes);
    // For a header of 28 and a length of 40, the id takes bytes 28 to 35 and the payload the 4
    // bytes from 36. A body under 8 bytes still yields a package, with id 0 and no payload.
    if (begin + 8 <= end)
        package->userID = qFromLittleEndian<quint64>(bytes.constData() + begin);
    if (begin + 8 < end)
        package->userData = bytes.mid(begin + 8, end - begin - 8);
    return package;
}

QByteArray KorvaneIMPackageSend::packetData()
{
    KorvaneIMPackageData payload;
    payload.addLongData(qint64(userID));
    payload.addRawData(userData);
    return packCmmand(command, payload.data(), session.isEmpty() ? std::nullopt : std::optional(session), index);
}

// ---- responses and answers to pushes

KorvaneIMPackageResponse KorvaneIMPackageResponse::initFromSendPackage(const KorvaneIMPackageSend &push)
{
    // Index and session are copied so that the answer carries the same identifiers as its push;
    // the error code stays 0 and the text empty unless the caller sets them.
    KorvaneIMPackageResponse answer;
    answer.stream_type = PushAnswer;
    answer.command = push.command.answer();
    answer.index = push.index;
    answer.session = push.session;
    return answer;
}

std::shared_ptr<KorvaneIMPackageResponse> KorvaneIMPackageResponse::initWithData(const QByteArray &bytes)
{
    auto package = std::make_shared<KorvaneIMPackageResponse>();
    if (!package->readHeader(bytes))
        return nullptr;
    const qsizetype begin = package->m_headerLength;
    const qsizetype end = package->bodyEnd(bytes);
    if (begin + 4 <= end)
        package->errorCode = qFromLittleEndian<qint32>(bytes.constData() + begin);
    qsizetype consumed = 0;
    if (begin + 4 < end) {
        // Any bytes after the error code must begin with a complete length-prefixed text, so a
        // single stray byte rejects the packet. Text that is not valid UTF-8 does not: it reads as
        // empty and consumed still covers it.
        const std::optional<QString> text =
            KorvaneIMPackageData::stringFromLengthPrefixedBytes(bytes, begin + 4, end, &consumed);
        if (!text)
            return nullptr;
        package->errorDescription = *text;
    }
    // With a 28-byte header and the text "no", consumed is 4 (prefix 2, text 2) and the payload
    // starts at 36. Without a text it stays 0.
    const qsizetype payloadBegin = begin + 4 + consumed;
    if (payloadBegin < end)
        package->userData = bytes.mid(payloadBegin, end - payloadBegin);
    return package;
}

QByteArray KorvaneIMPackageResponse::packetData()
{
    KorvaneIMPackageData payload;
    payload.addIntData(errorCode);
    payload.addStringData(errorDescription);
    payload.addRawData(userData);
    return packCmmand(command, payload.data(), session.isEmpty() ? std::nullopt : std::optional(session), index);
}
