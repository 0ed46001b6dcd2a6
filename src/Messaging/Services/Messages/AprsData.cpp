/*
 * Translates APRS packet bodies between wire bytes, objects and QVariantMap archives. For a
 * received body, aprsDataOfType() picks the object, and initWithData() reads the type's own
 * fields, then the shared extension, from one reader that uses up its bytes as it goes.
 * composedData() writes in the same order, so each compose method must mirror its parse method
 * field by field. Multi-byte numbers are big-endian, and list counts and text lengths take one
 * byte. Cut packets are read as far as they go; the final verdict covers only the coordinates.
 */
#include "Messaging/Services/Messages/AprsData.h"

#include "Messaging/Services/Socket/KorvaneIMPackageData.h"

#include <QStringDecoder>

#include <algorithm>
#include <cmath>
#include <limits>

namespace {

constexpr int kBig = KorvaneIMPackageData::kBigEndian;
constexpr int kMaxCount = 255; // counts are one byte

// These keys are shared by the encode and decode methods, spelling included; changing one makes
// archives already written lose that field.
const QString kSenderIdKey = QStringLiteral("senderId");
const QString kAssistAprsKey = QStringLiteral("assistAprs");
const QString kExtTypeKey = QStringLiteral("extType");
const QString kGroupIdKey = QStringLiteral("groupId");
const QString kNickNameKey = QStringLiteral("nickName");
const QString kTimeKey = QStringLiteral("time");
const QString kIsReceivedMessageKey = QStringLiteral("isReceivedMessage");
const QString kPositionsKey = QStringLiteral("positions");
const QString kTextKey = QStringLiteral("text");
const QString kHelpIDKey = QStringLiteral("helpID");
const QString kNeedFowardKey = QStringLiteral("needFoward");
const QString kFowardPositionsKey = QStringLiteral("fowardPositions");
const QString kUserIDKey = QStringLiteral("userID");
const QString kLocationKey = QStringLiteral("location");
const QString kBodyClassKey = QStringLiteral("$body");

// Strict UTF-8: a packet with broken text gives no text rather than replacement marks.
std::optional<QString> decodeUtf8(const QByteArray &bytes)
{
    // Stateless makes a character cut off at the end count as an error instead of being held back
    // for a next call. The decoding runs when the result is converted to QString, so hasError()
    // has to be asked after that line.
    QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    QString text = decoder.decode(bytes);
    if (decoder.hasError())
        return std::nullopt;
    return text;
}

// Keeps the written count and the number of records equal: a list of 300 is sent as count 255 with
// its first 255 entries.
int listCount(qsizetype size) { return int(std::min<qsizetype>(size, kMaxCount)); }

} // namespace

// An unknown type gives null, so the caller has to check before parsing.
AprsDataPtr AprsData::aprsDataOfType(int type)
{
    switch (type) {
    case kPosition: return std::make_shared<AprsPosition>();
    case kText: return std::make_shared<AprsText>();
    case kHelp: return std::make_shared<AprsHelp>();
    case kFowardUserPos: return std::make_shared<AprsFowardUserPosData>();
    default: return nullptr;
    }
}

// The extension has no offset of its own: it starts wherever the regular part stopped reading, so
// the two parses cannot be swapped. False means a coordinate out of range; the fields are filled
// even then.
bool AprsData::initWithData(const QByteArray &body)
{
    KorvaneIMPackageData data(body);
    parseRegularFromData(data);
    parseExtraFromData(data);
    return hasValidPlaces();
}

// A float from the wire can hold any bit pattern, so NaN and infinity are turned down along with a
// latitude such as 90.5. The limits themselves, 90 and 180 of either sign, pass.
bool AprsData::isValidPlace(const platform::Location &location)
{
    const double latitude = location.coordinate().latitude;
    const double longitude = location.coordinate().longitude;
    return std::isfinite(latitude) && std::isfinite(longitude) && std::abs(latitude) <= 90 && std::abs(longitude) <= 180;
}

QByteArray AprsData::composedData() const
{
    KorvaneIMPackageData data;
    composeRegularToData(data);
    appendExtraDataFromData(data);
    return data.data();
}

void AprsData::parseExtraFromData(KorvaneIMPackageData &data)
{
    // The extension may be absent. A single leftover byte could hold only a type with nothing
    // after it, so it is treated as absence too and gives type 0 without a name.
    if (data.length() < 2) {
        extType = 0;
        nickName.clear();
        return;
    }
    extType = quint8(data.extractByte());
    switch (extType) {
    case 0:
        nickName = extractNickName(data);
        break;
    case 1:
        groupId = data.extractLonglongFromEdian(kBig);
        nickName = extractNickName(data);
        break;
    case 2:
        extractGroupIDsFromData(data);
        break;
    default:
        break; // an extension this reader does not know ends the packet
    }
}

void AprsData::extractGroupIDsFromData(KorvaneIMPackageData &data)
{
    // With a count of 3 but 20 bytes left, the loop stops after two ids, and the last 4 bytes go
    // to the name.
    const int count = quint8(data.extractByte());
    groupIDs.clear();
    // Only the ids really present: a count larger than the bytes would add ids of 0.
    for (int i = 0; i < count && data.length() >= 8; ++i)
        groupIDs.append(data.extractLonglongFromEdian(kBig));
    nickName = extractNickName(data);
}

// The type byte decides what follows, exactly as in parseExtraFromData(). For a type other than 0,
// 1 or 2 it is the only byte written.
void AprsData::appendExtraDataFromData(KorvaneIMPackageData &data) const
{
    data.addByteData(extType);
    switch (extType) {
    case 0:
        appendNickName(nickName, data);
        break;
    case 1:
        data.addLongData(groupId, kBig);
        appendNickName(nickName, data);
        break;
    case 2: {
        const int count = listCount(groupIDs.size());
        data.addByteData(count);
        for (int i = 0; i < count; ++i)
            data.addLongData(groupIDs.at(i), kBig);
        appendNickName(nickName, data);
        break;
    }
    default:
        break;
    }
}

// The member forms take their epoch from timeReferenceDate(), while the static forms let the
// caller choose it. Reading and writing must use the same epoch, or the times shift by the
// difference.
platform::Location AprsData::extractLocationFromData(KorvaneIMPackageData &data) const
{
    return extractLocationFromData(data, timeReferenceDate());
}

void AprsData::composeLocation(const platform::Location &location, KorvaneIMPackageData &data) const
{
    composeLocation(location, data, timeReferenceDate());
}

platform::Location AprsData::extractLocationFromData(KorvaneIMPackageData &data, const QDateTime &epoch)
{
    // Longitude comes first on the wire, but Location takes latitude first, so the two are swapped
    // when it is built.
    const float longitude = data.extractFloatFromEdian(kBig);
    const float latitude = data.extractFloatFromEdian(kBig);
    // Signed: a fix below sea level is written in two's complement.
    const qint16 altitude = data.extractShortFromEdian(kBig);
    // Read as unsigned, a count above 2147483647 stays after the epoch; as a signed number it
    // would fall before it.
    const quint32 seconds = quint32(data.extractIntFromEdian(kBig));
    return platform::Location({double(latitude), double(longitude)}, double(altitude), 0, 0, 0, 0,
                              epoch.addSecs(qint64(seconds)));
}

void AprsData::composeLocation(const platform::Location &location, KorvaneIMPackageData &data, const QDateTime &epoch)
{
    data.addFloatData(float(location.coordinate().longitude), kBig);
    data.addFloatData(float(location.coordinate().latitude), kBig);
    const double altitude = location.altitude();
    // Fractions are cut toward zero, and a value that is not finite or is too large becomes 0,
    // since converting such a double to an integer is undefined. For example, -12.7 becomes -12,
    // is sent as 0xFFF4 and is read back as -12.
    const qint64 metres = std::isfinite(altitude) && std::abs(altitude) < 1e15 ? qint64(std::trunc(altitude)) : 0;
    data.addShortData(qint16(quint16(quint64(metres) & 0xFFFF)), kBig);
    // An invalid time or one before the epoch is sent as 0 and therefore reads back as the epoch
    // itself. Later times are capped at 4294967295 seconds instead of wrapping round to an early
    // date.
    qint64 seconds = 0;
    if (location.timestamp().isValid() && location.timestamp() >= epoch)
        seconds = std::min<qint64>(epoch.secsTo(location.timestamp()), std::numeric_limits<quint32>::max());
    data.addIntData(qint32(quint32(seconds)), kBig);
}

QDateTime AprsData::referenceDate()
{
    // Midnight in UTC, the same instant on every device.
    static const QDateTime epoch(QDate(2015, 1, 1), QTime(0, 0), Qt::UTC);
    return epoch;
}

QDateTime AprsData::localReferenceDate()
{
    // Midnight in the device's own zone, held as UTC: at UTC+8 it is 2014-12-31 16:00 UTC. It is
    // worked out once, so a zone change while the program runs does not move it.
    static const QDateTime epoch = QDateTime(QDate(2015, 1, 1), QTime(0, 0), Qt::LocalTime).toUTC();
    return epoch;
}

QString AprsData::extractNickName(KorvaneIMPackageData &data)
{
    // Asking for no more than is left lets a cut field still give its start. The bytes are
    // consumed before decoding, so a broken name comes out empty without shifting the fields after
    // it.
    const auto field = data.extractDataOfLength(std::min<qsizetype>(kNickNameLength, data.length()));
    const std::optional<QString> name = field ? decodeUtf8(*field) : std::nullopt;
    if (!name)
        return {};
    // The field is padded with spaces; they are filler, not part of the name.
    qsizetype end = name->size();
    // Only trailing spaces go; those at the start or inside the name stay. A field of nothing but
    // spaces gives an empty name.
    while (end > 0 && name->at(end - 1) == QLatin1Char(' '))
        --end;
    return name->left(end);
}

// The field must fill exactly kNickNameLength bytes, because the reader takes that many and a
// forwarded record has its location right behind. utf8Prefix() never returns more than that, so
// the padding count cannot go negative.
void AprsData::appendNickName(const QString &name, KorvaneIMPackageData &data)
{
    QByteArray field = utf8Prefix(name, kNickNameLength);
    field.append(kNickNameLength - field.size(), ' ');
    data.addRawData(field);
}

QByteArray AprsData::utf8Prefix(const QString &text, int maxBytes)
{
    QByteArray bytes = text.toUtf8();
    if (bytes.size() <= maxBytes)
        return bytes;
    // With a limit of 4 and two characters of three bytes each, the cut starts at byte 4, inside
    // the second character, and steps back to 3, so one whole character remains. A negative limit
    // counts as 0.
    qsizetype cut = std::max(0, maxBytes);
    // Back off to the first byte of a character.
    while (cut > 0 && (quint8(bytes.at(cut)) & 0xC0) == 0x80)
        --cut;
    bytes.truncate(cut);
    return bytes;
}

QVariantMap AprsData::encodeWithCoder() const
{
    return {{kSenderIdKey, senderId},
            {kAssistAprsKey, assistAprs},
            {kExtTypeKey, int(extType)},
            {kGroupIdKey, groupId},
            {kNickNameKey, nickName},
            {kTimeKey, time},
            {kIsReceivedMessageKey, isReceivedMessage ? 1 : 0}};
}

void AprsData::decodeBase(const QVariantMap &archive)
{
    senderId = archive.value(kSenderIdKey).toLongLong();
    // An archive without this key counts as true; the other fields fall back to zero, empty or an
    // invalid time.
    assistAprs = archive.value(kAssistAprsKey, true).toBool();
    extType = quint8(archive.value(kExtTypeKey).toInt());
    groupId = archive.value(kGroupIdKey).toLongLong();
    nickName = archive.value(kNickNameKey).toString();
    time = archive.value(kTimeKey).toDateTime();
    isReceivedMessage = archive.value(kIsReceivedMessageKey).toInt() != 0;
}

AprsDataPtr AprsData::initWithCoder(const QVariantMap &archive)
{
    // The class name chooses the decoder, and encodeWithCoder() does not put it in the map itself.
    // A name that matches none still gives a packet, with the base fields only, so the result is
    // not null.
    const QString name = archive.value(kBodyClassKey).toString();
    if (name == QLatin1String("AprsPosition"))
        return AprsPosition::initWithCoder(archive);
    if (name == QLatin1String("AprsHelp"))
        return AprsHelp::initWithCoder(archive);
    if (name == QLatin1String("AprsText"))
        return AprsText::initWithCoder(archive);
    if (name == QLatin1String("AprsFowardUserPosData"))
        return AprsFowardUserPosData::initWithCoder(archive);
    auto packet = std::make_shared<AprsData>();
    packet->decodeBase(archive);
    return packet;
}

QVariantList AprsData::archiveLocations(const platform::LocationList &locations)
{
    QVariantList list;
    list.reserve(locations.size());
    for (const platform::Location &location : locations)
        list.append(location.toVariantMap());
    return list;
}

platform::LocationList AprsData::unarchiveLocations(const QVariant &archived)
{
    platform::LocationList locations;
    for (const QVariant &entry : archived.toList()) {
        // An entry that does not convert back is skipped, so the list can come out shorter than
        // the archived one. A value that is no list gives an empty result.
        if (const auto location = platform::Location::fromVariantMap(entry.toMap()))
            locations.append(*location);
    }
    return locations;
}

// ---- position

void AprsPosition::parseRegularFromData(KorvaneIMPackageData &data)
{
    // The cast keeps counts from 128 to 255 positive even if the byte comes back signed.
    const int count = quint8(data.extractByte());
    positions.clear();
    // A cut record reads with zeros; records wholly missing are not made up.
    for (int i = 0; i < count && !data.isEmpty(); ++i)
        positions.append(extractLocationFromData(data));
}

bool AprsPosition::hasValidPlaces() const
{
    // One bad fix rejects the whole packet, while a packet without fixes passes.
    return std::all_of(positions.cbegin(), positions.cend(), [](const platform::Location &fix) { return isValidPlace(fix); });
}

void AprsPosition::composeRegularToData(KorvaneIMPackageData &data) const
{
    const int count = listCount(positions.size());
    data.addByteData(count);
    for (int i = 0; i < count; ++i)
        composeLocation(positions.at(i), data);
}

QVariantMap AprsPosition::encodeWithCoder() const
{
    // The base fields go in first and the subclass adds its own; AprsHelp extends this map in
    // turn.
    QVariantMap archive = AprsData::encodeWithCoder();
    archive.insert(kPositionsKey, archiveLocations(positions));
    return archive;
}

// Separate from initWithCoder() so that AprsHelp can fill its inherited part on an object of its
// own type.
void AprsPosition::decodePosition(const QVariantMap &archive)
{
    decodeBase(archive);
    positions = unarchiveLocations(archive.value(kPositionsKey));
}

std::shared_ptr<AprsPosition> AprsPosition::initWithCoder(const QVariantMap &archive)
{
    auto packet = std::make_shared<AprsPosition>();
    packet->decodePosition(archive);
    return packet;
}

// ---- help

void AprsHelp::parseRegularFromData(KorvaneIMPackageData &data)
{
    // The id and the flag stand before the position list, so they must be read before the
    // inherited parser takes over. Any nonzero flag byte counts as true; it is written back as 1.
    helpID = data.extractLonglongFromEdian(kBig);
    needFoward = data.extractByte() != 0;
    AprsPosition::parseRegularFromData(data);
}

void AprsHelp::composeRegularToData(KorvaneIMPackageData &data) const
{
    data.addLongData(helpID, kBig);
    data.addByteData(needFoward ? 1 : 0);
    AprsPosition::composeRegularToData(data);
}

QVariantMap AprsHelp::encodeWithCoder() const
{
    QVariantMap archive = AprsPosition::encodeWithCoder();
    archive.insert(kHelpIDKey, helpID);
    archive.insert(kNeedFowardKey, needFoward);
    return archive;
}

std::shared_ptr<AprsHelp> AprsHelp::initWithCoder(const QVariantMap &archive)
{
    auto packet = std::make_shared<AprsHelp>();
    packet->decodePosition(archive);
    packet->helpID = archive.value(kHelpIDKey).toLongLong();
    packet->needFoward = archive.value(kNeedFowardKey).toBool();
    return packet;
}

// ---- text

void AprsText::parseRegularFromData(KorvaneIMPackageData &data)
{
    // The length counts UTF-8 bytes, not characters: 60 characters of three bytes each give 180.
    const int length = quint8(data.extractByte());
    // A cut text keeps what arrived; a character cut in half makes it no text.
    const auto bytes = data.extractDataOfLength(std::min<qsizetype>(length, data.length()));
    const std::optional<QString> decoded = bytes ? decodeUtf8(*bytes) : std::nullopt;
    // Text that fails to decode becomes empty rather than failing the packet. Its bytes are
    // already consumed, so the extension is still read from the right place.
    text = decoded.value_or(QString());
}

void AprsText::composeRegularToData(KorvaneIMPackageData &data) const
{
    // The length byte is taken after the cut, so it matches what follows. kMaxTextBytes must stay
    // within 255 to fit it.
    const QByteArray bytes = utf8Prefix(text, kMaxTextBytes);
    data.addByteData(bytes.size());
    data.addRawData(bytes);
}

QVariantMap AprsText::encodeWithCoder() const
{
    QVariantMap archive = AprsData::encodeWithCoder();
    archive.insert(kTextKey, text);
    return archive;
}

std::shared_ptr<AprsText> AprsText::initWithCoder(const QVariantMap &archive)
{
    auto packet = std::make_shared<AprsText>();
    packet->decodeBase(archive);
    packet->text = archive.value(kTextKey).toString();
    return packet;
}

// ---- forwarded positions

QVariantMap AprsUserPositionData::encodeWithCoder() const
{
    return {{kUserIDKey, userID}, {kNickNameKey, nickName}, {kLocationKey, location.toVariantMap()}};
}

AprsUserPositionData AprsUserPositionData::initWithCoder(const QVariantMap &archive)
{
    AprsUserPositionData record;
    record.userID = archive.value(kUserIDKey).toLongLong();
    record.nickName = archive.value(kNickNameKey).toString();
    // An unreadable location becomes a default one and the record stays, so its user id and name
    // survive. unarchiveLocations() would drop such an entry instead.
    record.location = platform::Location::fromVariantMap(archive.value(kLocationKey).toMap()).value_or(platform::Location());
    return record;
}

QVariantList archiveAprsUserPositions(const QList<AprsUserPositionData> &records)
{
    QVariantList list;
    list.reserve(records.size());
    for (const AprsUserPositionData &record : records)
        list.append(record.encodeWithCoder());
    return list;
}

QList<AprsUserPositionData> unarchiveAprsUserPositions(const QVariant &archived)
{
    QList<AprsUserPositionData> records;
    for (const QVariant &entry : archived.toList())
        records.append(AprsUserPositionData::initWithCoder(entry.toMap()));
    return records;
}

AprsUserPositionData AprsFowardUserPosData::extractUserPosDataFromData(KorvaneIMPackageData &data) const
{
    AprsUserPositionData record;
    // The order of these reads is the record's layout: id, padded name, then location.
    // composeRegularToData() below writes the same sequence.
    record.userID = data.extractLonglongFromEdian(kBig);
    record.nickName = extractNickName(data);
    record.location = extractLocationFromData(data);
    return record;
}

void AprsFowardUserPosData::parseRegularFromData(KorvaneIMPackageData &data)
{
    const int count = quint8(data.extractByte());
    fowardPositions.clear();
    // Stops when the bytes run out, whatever the count says, so at most the last record is a
    // partial one.
    for (int i = 0; i < count && !data.isEmpty(); ++i)
        fowardPositions.append(extractUserPosDataFromData(data));
}

bool AprsFowardUserPosData::hasValidPlaces() const
{
    // The places sit inside the records here, so the check goes through each record's location; as
    // with plain positions, an empty list passes.
    return std::all_of(fowardPositions.cbegin(), fowardPositions.cend(),
                       [](const AprsUserPositionData &record) { return isValidPlace(record.location); });
}

void AprsFowardUserPosData::composeRegularToData(KorvaneIMPackageData &data) const
{
    const int count = listCount(fowardPositions.size());
    data.addByteData(count);
    for (int i = 0; i < count; ++i) {
        const AprsUserPositionData &record = fowardPositions.at(i);
        data.addLongData(record.userID, kBig);
        appendNickName(record.nickName, data);
        composeLocation(record.location, data);
    }
}

QVariantMap AprsFowardUserPosData::encodeWithCoder() const
{
    QVariantMap archive = AprsData::encodeWithCoder();
    archive.insert(kFowardPositionsKey, archiveAprsUserPositions(fowardPositions));
    return archive;
}

std::shared_ptr<AprsFowardUserPosData> AprsFowardUserPosData::initWithCoder(const QVariantMap &archive)
{
    auto packet = std::make_shared<AprsFowardUserPosData>();
    // Only the base fields are shared with the other types; the records are decoded from their own
    // key.
    packet->decodeBase(archive);
    packet->fowardPositions = unarchiveAprsUserPositions(archive.value(kFowardPositionsKey));
    return packet;
}
