/*
 * Turns message bodies into archive maps and back, and writes the wire bytes of text and interest
 * point bodies. archive() adds a class name under "$body" to the fields a body encodes, and
 * bodyFromArchive() looks that name up in a table of decoders to rebuild the right type. The
 * interest point body can also be read from a package, from which it removes just the bytes it
 * used.
 */
#include "Messaging/Messages/KorvaIMMessageBody.h"

#include "Messaging/Messages/MessageSubBodies.h"
#include "Messaging/Socket/KorvaneIMPackageData.h"
#include "Points/Model/InterestPointData.h"

#include <QHash>

#include <functional>

namespace {

const QString kClassKey = QStringLiteral("$class");

using Decoder = std::function<KorvaIMMessageBodyPtr(const QVariantMap &)>;

// The table is built on the first call and only read afterwards. A body can be restored only if
// its bodyClassName() is a key here, so renaming a key makes archives already stored under the old
// name come back as nullptr.
const QHash<QString, Decoder> &decoders()
{
    static const QHash<QString, Decoder> table = {
        {QStringLiteral("NSString"),
         [](const QVariantMap &a) { return std::make_shared<MessageTextBody>(a.value(QStringLiteral("text")).toString()); }},
        {QStringLiteral("KorvaIMPosInfo"),
         [](const QVariantMap &a) { return std::make_shared<MessagePositionBody>(KorvaIMPosInfo::initWithCoder(a)); }},
        {QStringLiteral("InterestPointData"),
         [](const QVariantMap &a) { return std::make_shared<MessageInterestPointBody>(InterestPointData::fromArchive(a)); }},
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
    };
    return table;
}

} // namespace

QVariantMap KorvaIMMessageBody::archive() const
{
    // The fields are encoded first, so the "$body" entry inserted below wins over one the encoding
    // may have written.
    QVariantMap coded = encodeWithCoder();
    // A user body keeps the user's own class name inside; the body's class goes beside it.
    coded.insert(QStringLiteral("$body"), bodyClassName());
    return coded;
}

KorvaIMMessageBodyPtr KorvaIMMessageBody::bodyFromArchive(const QVariantMap &archive)
{
    const QString name = archive.value(QStringLiteral("$body")).toString();
    const auto found = decoders().constFind(name);
    // A missing or unknown class name ends here with nullptr, so callers must test the result.
    // Both iterators come from the same static table, which makes the comparison valid.
    if (found == decoders().constEnd())
        return nullptr;
    return (*found)(archive);
}

// Unlike the interest point version, this has no nullopt path.
std::optional<QByteArray> MessageTextBody::makeData() const
{
    KorvaneIMPackageData data;
    data.addStringData(text);
    return data.data();
}

std::shared_ptr<MessageInterestPointBody> MessageInterestPointBody::initByExtractingDataFromData(KorvaneIMPackageData &data)
{
    // The point is parsed from a separate byte array, so the package itself stays unchanged until
    // the extraction below.
    QByteArray rest = data.data();
    const qsizetype before = rest.size();
    auto point = InterestPointData::initByExtractingDataFromData(rest);
    // The shrinkage of rest is the length the point used: 100 bytes before and 60 after means 40
    // are taken off the package, leaving the next read to start right behind the point.
    data.extractDataOfLength(before - rest.size());
    return std::make_shared<MessageInterestPointBody>(point);
}

// Without a point the map is empty, and archive() then stores the class name alone.
QVariantMap MessageInterestPointBody::encodeWithCoder() const { return point ? point->encode() : QVariantMap(); }

std::optional<QByteArray> MessageInterestPointBody::makeData() const
{
    // Having no point is reported as nullopt, which keeps it distinct from a point that produced
    // bytes.
    if (!point)
        return std::nullopt;
    return point->makeData();
}
