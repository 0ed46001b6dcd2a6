#pragma once

#include "Messaging/Services/Socket/KorvaIMPosInfo.h"
#include "Messaging/Services/Users/KorvaIMBaseUserInfo.h"

#include <QByteArray>
#include <QString>
#include <QVariantMap>

#include <functional>
#include <memory>
#include <optional>

class InterestPointData;
class KorvaneIMPackageData;

// The body of a message; its class follows from the message type. Every body has an archive
// form (how the message store keeps it, "$class" naming the class); the bodies that travel
// in the socket wire form also write it.
class KorvaIMMessageBody
{
public:
    virtual ~KorvaIMMessageBody() = default;
    virtual QString bodyClassName() const = 0;
    virtual QVariantMap encodeWithCoder() const = 0;
    // The wire form; none for a body that never travels.
    virtual std::optional<QByteArray> makeData() const { return std::nullopt; }

    // The archive with its class name, and the body it describes (none for an unknown one).
    QVariantMap archive() const;
    static std::shared_ptr<KorvaIMMessageBody> bodyFromArchive(const QVariantMap &archive);
};
using KorvaIMMessageBodyPtr = std::shared_ptr<KorvaIMMessageBody>;

// The text of types 0, 6 (visitor notice), 9, 254, 323 and the other text notices.
class MessageTextBody : public KorvaIMMessageBody
{
public:
    explicit MessageTextBody(QString value = {}) : text(std::move(value)) {}
    QString bodyClassName() const override { return QStringLiteral("NSString"); }
    QVariantMap encodeWithCoder() const override { return {{QStringLiteral("text"), text}}; }
    std::optional<QByteArray> makeData() const override;
    QString text;
};

// A position message's record.
class MessagePositionBody : public KorvaIMMessageBody
{
public:
    explicit MessagePositionBody(KorvaIMPosInfo value = {}) : position(std::move(value)) {}
    QString bodyClassName() const override { return QStringLiteral("KorvaIMPosInfo"); }
    QVariantMap encodeWithCoder() const override { return position.encodeWithCoder(); }
    std::optional<QByteArray> makeData() const override { return position.makeData(); }
    KorvaIMPosInfo position;
};

// How a point is written inside a message: its archive and its wire form. The points
// subsystem owns both forms; start-up installs them here.
struct MessagePointCoding
{
    std::function<std::shared_ptr<InterestPointData>(const QVariantMap &archive)> fromArchive;
    // Reads one point from the front of data and removes what it read.
    std::function<std::shared_ptr<InterestPointData>(QByteArray &data)> fromData;
    std::function<QVariantMap(const InterestPointData &point)> archive;
    std::function<std::optional<QByteArray>(const InterestPointData &point)> data;
};

// An interest point message's point.
class MessageInterestPointBody : public KorvaIMMessageBody
{
public:
    static MessagePointCoding &coding();

    explicit MessageInterestPointBody(std::shared_ptr<InterestPointData> value = {}) : point(std::move(value)) {}
    static std::shared_ptr<MessageInterestPointBody> initByExtractingDataFromData(KorvaneIMPackageData &data);
    QString bodyClassName() const override { return QStringLiteral("InterestPointData"); }
    QVariantMap encodeWithCoder() const override;
    std::optional<QByteArray> makeData() const override;
    std::shared_ptr<InterestPointData> point;
};

// A user record as a body: the new friend, the masked or unmasked user.
class MessageUserBody : public KorvaIMMessageBody
{
public:
    explicit MessageUserBody(KorvaIMBaseUserInfoPtr value = {}) : user(std::move(value)) {}
    QString bodyClassName() const override { return QStringLiteral("KorvaIMBaseUserInfo"); }
    QVariantMap encodeWithCoder() const override { return user ? user->encodeWithCoder() : QVariantMap(); }
    KorvaIMBaseUserInfoPtr user;
};
