#pragma once

#include "Messaging/Services/Messages/KorvaIMMessageBody.h"
#include "Platform/Device/Location.h"
#include "Platform/Store/ObjectId.h"

#include <QByteArray>
#include <QDateTime>
#include <QList>
#include <QMetaType>
#include <QString>
#include <QVariantMap>

#include <memory>

class KorvaneIMPackageData;

// Hand-microphone packets: what phones pass to each other by radio through their handsets.
// On the wire a packet is a 14-byte header (magic, sender id, type) and a body: the regular
// part of its type, then the extra part (team ids, nick name). Numbers are big-endian.
// Received bytes come from anybody in radio range: every read is bounded by the bytes at hand,
// a short field reads as 0, and nothing read here is trusted as an identity.
//
// A help packet is also the body of an SOS chat message (type 433), so the messaging core
// knows these classes.
class AprsData : public KorvaIMMessageBody
{
public:
    enum AprsType : qint8 { kBaseType = -1, kPosition = 0, kText = 1, kHelp = 2, kFowardUserPos = 3 };

    static constexpr int kHeaderLength = 14;
    static constexpr int kMagicLength = 5;
    static constexpr int kNickNameLength = 12;
    static constexpr int kLocationLength = 14;
    static inline const QByteArray kAssistMagic = QByteArrayLiteral("**QVX");
    static inline const QByteArray kOtherMagic = QByteArrayLiteral("**PPT");

    AprsData() = default;
    ~AprsData() override = default;

    // An empty packet of the wire type, or null for a type outside 0 to 3.
    static std::shared_ptr<AprsData> aprsDataOfType(int type);

    virtual qint8 aprsType() const { return kBaseType; }
    bool isAssistAprs() const { return assistAprs; }
    void setHasRead(bool read) { hasRead = read; }

    // Reads the body (the packet without its header) into this packet; set assistAprs first,
    // it chooses the epoch of the times. Bytes after the extra part are ignored. False when
    // a place in it is no place on earth (out of range or not finite): such a packet is dropped.
    bool initWithData(const QByteArray &body);
    virtual bool hasValidPlaces() const { return true; }
    // A latitude within ±90 and a longitude within ±180, both finite.
    static bool isValidPlace(const platform::Location &location);
    // The body: regular part, then extra part.
    QByteArray composedData() const;

    virtual void parseRegularFromData(KorvaneIMPackageData &data) { Q_UNUSED(data) }
    virtual void composeRegularToData(KorvaneIMPackageData &data) const { Q_UNUSED(data) }
    void parseExtraFromData(KorvaneIMPackageData &data);
    void appendExtraDataFromData(KorvaneIMPackageData &data) const;
    void extractGroupIDsFromData(KorvaneIMPackageData &data);

    // The 14-byte location record.
    platform::Location extractLocationFromData(KorvaneIMPackageData &data) const;
    void composeLocation(const platform::Location &location, KorvaneIMPackageData &data) const;
    static platform::Location extractLocationFromData(KorvaneIMPackageData &data, const QDateTime &epoch);
    static void composeLocation(const platform::Location &location, KorvaneIMPackageData &data, const QDateTime &epoch);

    // Packet times count seconds from 2015-01-01 00:00 UTC, so phones in other zones agree.
    static QDateTime referenceDate();
    // Packets of other senders ("**PPT") count from that date in the phone's own zone.
    static QDateTime localReferenceDate();
    // The epoch of this packet's times.
    QDateTime timeReferenceDate() const { return assistAprs ? referenceDate() : localReferenceDate(); }

    // The 12-byte nick-name field: UTF-8, cut at a character boundary, padded with spaces.
    // The reader drops the filler spaces; invalid UTF-8 gives no name.
    static QString extractNickName(KorvaneIMPackageData &data);
    static void appendNickName(const QString &name, KorvaneIMPackageData &data);
    // The longest start of text whose UTF-8 form has at most maxBytes, never half a character.
    static QByteArray utf8Prefix(const QString &text, int maxBytes);

    // The keyed-archive form (base keys, then each subclass's).
    QString bodyClassName() const override { return QStringLiteral("AprsData"); }
    QVariantMap encodeWithCoder() const override;
    // The class named by the archive's "$body" (AprsData when absent or unknown).
    static std::shared_ptr<AprsData> initWithCoder(const QVariantMap &archive);

    qint64 senderId = 0;
    bool assistAprs = true; // "**QVX": composed by this application
    quint8 extType = 0;
    qint64 groupId = 0;
    QList<qint64> groupIDs;
    QString nickName;
    QDateTime time; // composed (sent) or received; not on the wire
    bool isReceivedMessage = false;
    platform::ObjectId storeID; // the packet store's record; not archived
    bool hasRead = false;       // store state; not archived

    // The list of locations as its archive form and back.
    static QVariantList archiveLocations(const platform::LocationList &locations);
    static platform::LocationList unarchiveLocations(const QVariant &archived);

protected:
    // Reads the base keys into this packet.
    void decodeBase(const QVariantMap &archive);
};

using AprsDataPtr = std::shared_ptr<AprsData>;

// Type 0: the sender's fixes.
class AprsPosition : public AprsData
{
public:
    qint8 aprsType() const override { return kPosition; }
    QString bodyClassName() const override { return QStringLiteral("AprsPosition"); }
    void parseRegularFromData(KorvaneIMPackageData &data) override;
    void composeRegularToData(KorvaneIMPackageData &data) const override;
    bool hasValidPlaces() const override;
    QVariantMap encodeWithCoder() const override;
    static std::shared_ptr<AprsPosition> initWithCoder(const QVariantMap &archive);

    platform::LocationList positions;

protected:
    void decodePosition(const QVariantMap &archive);
};

// Type 2: one call for help, named by its help number, with the sender's fixes.
class AprsHelp : public AprsPosition
{
public:
    qint8 aprsType() const override { return kHelp; }
    QString bodyClassName() const override { return QStringLiteral("AprsHelp"); }
    void parseRegularFromData(KorvaneIMPackageData &data) override;
    void composeRegularToData(KorvaneIMPackageData &data) const override;
    QVariantMap encodeWithCoder() const override;
    static std::shared_ptr<AprsHelp> initWithCoder(const QVariantMap &archive);

    qint64 helpID = 0;
    bool needFoward = false; // receivers are to pass it on
};

// Type 1: a short text.
class AprsText : public AprsData
{
public:
    static constexpr int kMaxTextBytes = 255;

    qint8 aprsType() const override { return kText; }
    QString bodyClassName() const override { return QStringLiteral("AprsText"); }
    void parseRegularFromData(KorvaneIMPackageData &data) override;
    void composeRegularToData(KorvaneIMPackageData &data) const override;
    QVariantMap encodeWithCoder() const override;
    static std::shared_ptr<AprsText> initWithCoder(const QVariantMap &archive);

    QString text;
};

// One team member's position inside a forward packet (34 bytes on the wire).
class AprsUserPositionData
{
public:
    static constexpr int kRecordLength = 8 + AprsData::kNickNameLength + AprsData::kLocationLength;

    QVariantMap encodeWithCoder() const;
    static AprsUserPositionData initWithCoder(const QVariantMap &archive);

    qint64 userID = 0;
    QString nickName;
    platform::Location location;

    friend bool operator==(const AprsUserPositionData &, const AprsUserPositionData &) = default;
};

// Type 3: positions of team members, passed on by one of them.
class AprsFowardUserPosData : public AprsData
{
public:
    qint8 aprsType() const override { return kFowardUserPos; }
    QString bodyClassName() const override { return QStringLiteral("AprsFowardUserPosData"); }
    void parseRegularFromData(KorvaneIMPackageData &data) override;
    void composeRegularToData(KorvaneIMPackageData &data) const override;
    bool hasValidPlaces() const override;
    QVariantMap encodeWithCoder() const override;
    static std::shared_ptr<AprsFowardUserPosData> initWithCoder(const QVariantMap &archive);

    AprsUserPositionData extractUserPosDataFromData(KorvaneIMPackageData &data) const;

    QList<AprsUserPositionData> fowardPositions;
};

// The archive forms of the lists the packet store keeps.
QVariantList archiveAprsUserPositions(const QList<AprsUserPositionData> &records);
QList<AprsUserPositionData> unarchiveAprsUserPositions(const QVariant &archived);

Q_DECLARE_METATYPE(AprsDataPtr)
