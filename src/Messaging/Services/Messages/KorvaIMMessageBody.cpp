/*
 * Turns message bodies into their archive form and back, and writes the wire form of text and
 * interest point bodies. Archiving adds the body's class name under "$body" to whatever the body
 * encodes; reading looks that name up in a table of decoders and hands the one it finds the whole
 * map. Interest points go through one shared set of functions that start-up installs, so until
 * then a point body is read without its point and has no wire form.
 */
#include "Messaging/Services/Messages/KorvaIMMessageBody.h"

#include "Base/Lifecycle/DeclaredLinks.h"
#include "Messaging/Services/Messages/MessageSubBodies.h"
#include "Messaging/Services/Socket/KorvaneIMPackageData.h"
#include "Platform/Foundation/Shared.h"

#include <QHash>

#include <functional>

namespace {

const QString kClassKey = QStringLiteral("$class");

using Decoder = std::function<KorvaIMMessageBodyPtr(const QVariantMap &)>;

const QHash<QString, Decoder> &decoders()
{
    // Built on first use and only read afterwards. A key has to equal the bodyClassName() of the
    // body it rebuilds, "NSString" for MessageTextBody for instance; a body class with no entry
    // can still be archived but comes back as null. The five Aprs names share one decoder.
    static const QHash<QString, Decoder> table = {
        {QStringLiteral("NSString"),
         [](const QVariantMap &a) { return std::make_shared<MessageTextBody>(a.value(QStringLiteral("text")).toString()); }},
        {QStringLiteral("KorvaIMPosInfo"),
         [](const QVariantMap &a) { return std::make_shared<MessagePositionBody>(KorvaIMPosInfo::initWithCoder(a)); }},
        {QStringLiteral("InterestPointData"),
         [](const QVariantMap &a) {
             // Without an installed reader the body is still made, with a null point, so the
             // message keeps its kind of body.
             const auto &read = MessageInterestPointBody::coding().fromArchive;
             return std::make_shared<MessageInterestPointBody>(read ? read(a) : nullptr);
         }},
        {QStringLiteral("KorvaIMBaseUserInfo"),
         [](const QVariantMap &a) { return std::make_shared<MessageUserBody>(KorvaIMBaseUserInfo::userFromArchive(a)); }},
        {QStringLiteral("MessageSubFile"), [](const QVariantMap &a) { return MessageSubFile::initWithCoder(a); }},
        {QStringLiteral("MessageSubActivityShare"), [](const QVariantMap &a) { return MessageSubActivityShare::initWithCoder(a); }},
        {QStringLiteral("MessageSubTeamLeaderCommand"),
         [](const QVariantMap &a) { return MessageSubTeamLeaderCommand::initWithCoder(a); }},
        {QStringLiteral("MessageSubTrackComment"), [](const QVariantMap &a) { return MessageSubTrackComment::initWithCoder(a); }},
        {QStringLiteral("MessageSubFriendApply"), [](const QVariantMap &a) { return MessageSubFriendApply::initWithCoder(a); }},
        {QStringLiteral("MessageSubFriendApplyResponse"),
         [](const QVariantMap &a) { return MessageSubFriendApplyResponse::initWithCoder(a); }},
        {QStringLiteral("MessageSubTeamOrActivityJoin"),
         [](const QVariantMap &a) { return MessageSubTeamOrActivityJoin::initWithCoder(a); }},
        {QStringLiteral("MessageSubUmengMsg"), [](const QVariantMap &a) { return MessageSubUmengMsg::initWithCoder(a); }},
        {QStringLiteral("MessageSubKRActivity"), [](const QVariantMap &a) { return MessageSubKRActivity::initWithCoder(a); }},
        {QStringLiteral("DynamicCommentInfo"), [](const QVariantMap &a) { return DynamicCommentInfo::initWithCoder(a); }},
        {QStringLiteral("AprsData"), [](const QVariantMap &a) { return AprsData::initWithCoder(a); }},
        {QStringLiteral("AprsPosition"), [](const QVariantMap &a) { return AprsData::initWithCoder(a); }},
        {QStringLiteral("AprsHelp"), [](const QVariantMap &a) { return AprsData::initWithCoder(a); }},
        {QStringLiteral("AprsText"), [](const QVariantMap &a) { return AprsData::initWithCoder(a); }},
        {QStringLiteral("AprsFowardUserPosData"), [](const QVariantMap &a) { return AprsData::initWithCoder(a); }},
    };
    return table;
}

} // namespace

QVariantMap KorvaIMMessageBody::archive() const
{
    QVariantMap coded = encodeWithCoder();
    // A user body keeps the user's own class name inside; the body's class goes beside it.
    coded.insert(QStringLiteral("$body"), bodyClassName());
    return coded;
}

KorvaIMMessageBodyPtr KorvaIMMessageBody::bodyFromArchive(const QVariantMap &archive)
{
    // An archive without "$body" gives an empty name, which has no entry, so it ends as null like
    // an unknown class.
    const QString name = archive.value(QStringLiteral("$body")).toString();
    const auto found = decoders().constFind(name);
    if (found == decoders().constEnd())
        return nullptr;
    return (*found)(archive);
}

std::optional<QByteArray> MessageTextBody::makeData() const
{
    KorvaneIMPackageData data;
    // An empty text still gives a value: a text body always has a wire form.
    data.addStringData(text);
    return data.data();
}

MessagePointCoding &MessageInterestPointBody::coding()
{
    // The reference is writable because start-up fills the functions through it. No lock is taken
    // here, so the filling has to be over before other threads read or write points.
    return platform::Shared<MessagePointCoding>::instance();
}

std::shared_ptr<MessageInterestPointBody> MessageInterestPointBody::initByExtractingDataFromData(KorvaneIMPackageData &data)
{
    const auto &read = coding().fromData;
    if (!read)
        return std::make_shared<MessageInterestPointBody>();
    // The reader shortens this copy, and the loss in size tells how much the point took: 100 bytes
    // before and 60 after means 40 are removed from data. Without that step the next read would
    // start inside the point again.
    QByteArray rest = data.data();
    const qsizetype before = rest.size();
    auto point = read(rest);
    data.extractDataOfLength(before - rest.size());
    return std::make_shared<MessageInterestPointBody>(point);
}

QVariantMap MessageInterestPointBody::encodeWithCoder() const
{
    const auto &write = coding().archive;
    // A null point gives an empty map, to which archive() still adds "$body".
    return point && write ? write(*point) : QVariantMap();
}

std::optional<QByteArray> MessageInterestPointBody::makeData() const
{
    const auto &write = coding().data;
    if (!point || !write)
        return std::nullopt;
    return write(*point);
}

// Start-up fills it; the launch test checks that it did.
namespace {
const DeclaredLink kPointCodingLink("MessageInterestPointBody.coding", [] {
    const MessagePointCoding &c = MessageInterestPointBody::coding();
    // All four functions must be there; a coding with three counts as not installed.
    return c.fromArchive && c.fromData && c.archive && c.data;
});
} // namespace
