#pragma once

#include <QByteArray>
#include <QString>

#include <memory>
#include <optional>

// The command word: module letter (main) in the low byte, operation (sub) in the high byte.
struct KorvaneIMCommand
{
    quint8 main = 0;
    quint8 sub = 0;

    quint16 word() const { return quint16(main | (quint16(sub) << 8)); }
    static KorvaneIMCommand fromWord(quint16 word) { return {quint8(word & 0xFF), quint8(word >> 8)}; }
    // The command of the packet that answers this one.
    KorvaneIMCommand answer() const { return {main, quint8(sub + 1)}; }
    friend bool operator==(const KorvaneIMCommand &, const KorvaneIMCommand &) = default;
};

// One packet of the message socket: the 28-byte header and a body that the two subclasses
// lay out. All multi-byte fields are little-endian.
class KorvaneIMPackage
{
public:
    static constexpr int kHeaderLength = 28;
    static constexpr int kSessionLength = 16;
    static constexpr int kMaxPacketLength = 32767;
    static constexpr quint8 kStartMarker = 0x22;

    enum StreamType : qint32 { Request = 1, Response = 2, Push = 3, PushAnswer = 4 };

    virtual ~KorvaneIMPackage() = default;

    // The header of the packet at the front of bytes; none for fewer than 28 bytes.
    static std::optional<KorvaneIMPackage> initWithData(const QByteArray &bytes);

    // The header followed by payload; sets packetLength.
    QByteArray packCmmand(KorvaneIMCommand command, const QByteArray &payload,
                          const std::optional<QByteArray> &session, qint16 index);

    KorvaneIMCommand command;
    qint16 index = 0;
    qint32 stream_type = Request;
    QByteArray session;
    QByteArray userData;

    qint32 packetLength() const { return m_packetLength; }
    quint8 headerLength() const { return m_headerLength; }

protected:
    bool readHeader(const QByteArray &bytes);
    // The end of the body as far as both the declared length and the bytes reach.
    qsizetype bodyEnd(const QByteArray &bytes) const;

    qint32 m_packetLength = 0;
    quint8 m_headerLength = kHeaderLength;
};

// A request (client to server) or a push (server to client): the user id, then the payload.
class KorvaneIMPackageSend : public KorvaneIMPackage
{
public:
    KorvaneIMPackageSend() { stream_type = Request; }
    static std::shared_ptr<KorvaneIMPackageSend> initWithData(const QByteArray &bytes);
    QByteArray packetData();

    quint64 userID = 0;
};

// A response (server to client) or an answer to a push: the error code and text, then the
// payload.
class KorvaneIMPackageResponse : public KorvaneIMPackage
{
public:
    KorvaneIMPackageResponse() { stream_type = PushAnswer; }
    static KorvaneIMPackageResponse initFromSendPackage(const KorvaneIMPackageSend &push);
    // None when the error text runs past the packet.
    static std::shared_ptr<KorvaneIMPackageResponse> initWithData(const QByteArray &bytes);
    QByteArray packetData();

    qint32 errorCode = 0;
    QString errorDescription;
};

using KorvaneIMPackageSendPtr = std::shared_ptr<KorvaneIMPackageSend>;
using KorvaneIMPackageResponsePtr = std::shared_ptr<KorvaneIMPackageResponse>;
