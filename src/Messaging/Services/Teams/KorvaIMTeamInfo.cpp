/*
 * Carries team records between the forms they travel in: server dictionaries, binary socket
 * packets and local archives, and derives a display name, share link and QR image from them. A
 * team is filled from one of the three sources, and its archive can be written out and read back
 * later. The creator and the extra settings are converted by their own types, nested inside the
 * team's conversion. The share link and QR image are built on first request and then kept under
 * one mutex, so the team's id and picture have to be filled in before either is asked for.
 */
#include "Messaging/Services/Teams/KorvaIMTeamInfo.h"

#include "Base/Extensions/VariantMapUtility.h"
#include "Base/Images/QRCodeImage.h"
#include "Core/Network/DesKeys.h"
#include "Core/Network/DesUtil.h"
#include "Core/Network/ServerEnvironment.h"
#include "Messaging/Services/Socket/KorvaneIMPackageData.h"
#include "Messaging/Services/Users/MessagingAccount.h"
#include "Controls/Icons/Icons.h"
#include "Platform/Foundation/UserDefaults.h"
#include "Core/Files/LocalFileManager.h"

#include <QTimeZone>
#include <QUrl>

namespace {

// Dates are held in UTC, so the result does not depend on the machine's time zone: 86400000
// becomes 2 January 1970, 00:00. Zero gives the valid date 1 January 1970, not an invalid one, so
// a caller for whom zero means "no time" has to test for it first.
QDateTime dateOfMilliseconds(qint64 milliseconds)
{
    return QDateTime::fromMSecsSinceEpoch(milliseconds, Qt::UTC);
}

// Qt tells a null string from an empty one, and the isNull() tests further down rely on that. This
// turns an absent text into an empty but present one.
QString textOrEmpty(const QString &text) { return text.isNull() ? QStringLiteral("") : text; }

} // namespace

// ---- TeamInfoExt

TeamInfoExt TeamInfoExt::initWithDictionary(const QVariantMap &dictionary)
{
    TeamInfoExt ext;
    ext.teamType = charValueForKey(dictionary, QStringLiteral("type"));
    ext.isShare = charValueForKey(dictionary, QStringLiteral("isShare"));
    ext.isAdvisory = charValueForKey(dictionary, QStringLiteral("isAdvisory"));
    ext.isAutoClean = charValueForKey(dictionary, QStringLiteral("isAutoClean"));
    ext.role = charValueForKey(dictionary, QStringLiteral("role"));
    ext.outingId = longLongValueForKey(dictionary, QStringLiteral("outingId"));
    return ext;
}

// Reads back what encodeWithCoder wrote, so the keys of the two must stay the same. A missing key
// converts to 0, and the flags are narrowed from the archived int to eight bits.
TeamInfoExt TeamInfoExt::initWithCoder(const QVariantMap &archive)
{
    TeamInfoExt ext;
    ext.teamType = qint8(archive.value(QStringLiteral("type")).toInt());
    ext.isShare = qint8(archive.value(QStringLiteral("isShare")).toInt());
    ext.isAdvisory = qint8(archive.value(QStringLiteral("isAdvisory")).toInt());
    ext.isAutoClean = qint8(archive.value(QStringLiteral("isAutoClean")).toInt());
    ext.role = qint8(archive.value(QStringLiteral("role")).toInt());
    ext.outingId = archive.value(QStringLiteral("outingId")).toLongLong();
    return ext;
}

QVariantMap TeamInfoExt::encodeWithCoder() const
{
    return {{QStringLiteral("type"), int(teamType)},       {QStringLiteral("isShare"), int(isShare)},
            {QStringLiteral("isAdvisory"), int(isAdvisory)}, {QStringLiteral("isAutoClean"), int(isAutoClean)},
            {QStringLiteral("role"), int(role)},           {QStringLiteral("outingId"), outingId}};
}

// ---- TeamPersonalSetting

TeamPersonalSetting TeamPersonalSetting::initWithDictionary(const QVariantMap &dictionary)
{
    // The location update time has no key here and keeps its default; only the packet form below
    // can supply it.
    TeamPersonalSetting setting;
    setting.teamId = longLongValueForKey(dictionary, QStringLiteral("teamId"));
    setting.userId = longLongValueForKey(dictionary, QStringLiteral("userId"));
    setting.nickName = textOrEmpty(stringForKey(dictionary, QStringLiteral("teamNickName")));
    setting.isShareLocation = boolValueForKey(dictionary, QStringLiteral("isShareLocation"));
    setting.isRecieveMsg = boolValueForKey(dictionary, QStringLiteral("isRecieveMsg"));
    setting.isMsgNoAwake = boolValueForKey(dictionary, QStringLiteral("isMsgNoAwake"));
    return setting;
}

// The reads consume the packet in order, so their sequence is the wire format and has to match
// makeData: team, user, nickname, share flag, time. The two message settings are not in the packet
// and keep their defaults.
TeamPersonalSetting TeamPersonalSetting::initByExtractingDataFromData(KorvaneIMPackageData &data)
{
    TeamPersonalSetting setting;
    setting.teamId = data.extractLonglong();
    setting.userId = data.extractLonglong();
    setting.nickName = data.extractString().value_or(QString());
    setting.isShareLocation = data.extractByte() != 0;
    // The time must be read even when it is 0, so that the packet's position moves past it. A zero
    // leaves the date unset instead of turning it into 1970.
    const qint64 time = data.extractLonglong();
    if (time != 0)
        setting.shareLocationUpdateTime = dateOfMilliseconds(time);
    return setting;
}

QByteArray TeamPersonalSetting::makeData() const
{
    KorvaneIMPackageData data;
    data.addLongData(teamId);
    // A setting without a user is sent as the logged-in user's own. The substitution is made on a
    // local copy, so the setting itself still holds 0 afterwards.
    qint64 owner = userId;
    if (owner == 0)
        owner = MessagingAccount::myUid();
    data.addLongData(owner);
    data.addStringData(nickName);
    data.addByteData(isShareLocation ? 1 : 0);
    // Fills the place of the location update time, which the reading side takes as "no time" when
    // it is 0. The stored time is not sent.
    data.addLongData(0);
    return data.data();
}

// ---- TeamSearchInfo

QVariantMap TeamSearchInfo::dictionary() const
{
    QVariantMap out{{QStringLiteral("searchType"), searchType}, {QStringLiteral("range"), range}};
    // A null key name leaves the key out of the search altogether, while an empty one is still
    // sent as an empty text.
    if (!keyName.isNull())
        out.insert(QStringLiteral("keyName"), keyName);
    return out;
}

// ---- KorvaIMTeamInfo

KorvaIMTeamInfoPtr KorvaIMTeamInfo::initWithDictionary(const QVariantMap &dictionary)
{
    auto team = std::make_shared<KorvaIMTeamInfo>();
    team->getPropertiesFromDictionary(dictionary);
    return team;
}

// Can be run again on a filled team: the plain fields are overwritten, while the creator and the
// extra settings are replaced only when the dictionary holds a map for them, and otherwise keep
// their earlier values.
void KorvaIMTeamInfo::getPropertiesFromDictionary(const QVariantMap &dictionary)
{
    teamID = longLongValueForKey(dictionary, QStringLiteral("id"));
    isPrivate = intValueForKey(dictionary, QStringLiteral("privacyLevel")) != 0;
    joinRule = unsignedCharValueForKey(dictionary, QStringLiteral("joinRule"));
    joinPwd = textOrEmpty(stringForKey(dictionary, QStringLiteral("joinPwd")));
    // Left null when absent, unlike the password and description, because displayName tests for a
    // null name to fall back to the team id.
    teamName = stringForKey(dictionary, QStringLiteral("name"));
    m_picID = longLongValueForKey(dictionary, QStringLiteral("pic_id"));
    memberCount = intValueForKey(dictionary, QStringLiteral("memberCount"));
    topLimit = intValueForKey(dictionary, QStringLiteral("topLimit"));
    managerCount = intValueForKey(dictionary, QStringLiteral("managerCount"));
    managerCurrCount = intValueForKey(dictionary, QStringLiteral("managerCurrCount"));
    teamDesc = textOrEmpty(stringForKey(dictionary, QStringLiteral("desc")));
    const QVariant creator = dictionary.value(QStringLiteral("creater"));
    if (creator.typeId() == QMetaType::QVariantMap)
        creater = KorvaIMBaseUserInfo::initWithDictionary(creator.toMap());
    createTime = dateOfMilliseconds(longLongValueForKey(dictionary, QStringLiteral("createTime")));
    locationShareDistancePeriod = intValueForKey(dictionary, QStringLiteral("share_distance_interval"));
    locationShareTimePeriod = intValueForKey(dictionary, QStringLiteral("share_time_interval"));
    shareLocationMemberNum = intValueForKey(dictionary, QStringLiteral("shareLocationMemberNum"));
    const QVariant ext = dictionary.value(QStringLiteral("ext"));
    if (ext.typeId() == QMetaType::QVariantMap)
        teamInfoExt = TeamInfoExt::initWithDictionary(ext.toMap());
}

// Field order is the wire format, and the creator is read from the same packet between the
// description and the creation time. Adding, dropping or moving a read shifts every value after
// it. The extra settings and the leader commands are not part of the packet and stay at their
// defaults.
KorvaIMTeamInfoPtr KorvaIMTeamInfo::initByExtractingDataFromData(KorvaneIMPackageData &data)
{
    auto team = std::make_shared<KorvaIMTeamInfo>();
    team->teamID = data.extractLonglong();
    team->isPrivate = data.extractByte() != 0;
    team->joinRule = quint8(data.extractByte());
    team->joinPwd = data.extractString().value_or(QString());
    team->teamName = data.extractString().value_or(QString());
    team->m_picID = data.extractLonglong();
    team->memberCount = data.extractInt();
    team->topLimit = data.extractInt();
    team->managerCount = data.extractInt();
    team->managerCurrCount = data.extractInt();
    team->teamDesc = data.extractString().value_or(QString());
    team->creater = KorvaIMBaseUserInfo::initByExtractingDataFromData(data);
    team->createTime = dateOfMilliseconds(data.extractLonglong());
    // The time interval comes before the distance interval. Both are read as ints, so swapping
    // them would go unnoticed while exchanging the two values.
    team->locationShareTimePeriod = data.extractInt();
    team->locationShareDistancePeriod = data.extractInt();
    team->shareLocationMemberNum = data.extractInt();
    return team;
}

// Most keys are those of the server dictionary, but the values are not interchangeable: here the
// creation time is a date instead of milliseconds, and the creator and extra settings are in their
// own archive forms.
KorvaIMTeamInfoPtr KorvaIMTeamInfo::initWithCoder(const QVariantMap &archive)
{
    auto team = std::make_shared<KorvaIMTeamInfo>();
    team->teamID = archive.value(QStringLiteral("id")).toLongLong();
    team->teamName = archive.value(QStringLiteral("name")).toString();
    team->m_picID = archive.value(QStringLiteral("pic_id")).toLongLong();
    team->teamDesc = archive.value(QStringLiteral("desc")).toString();
    team->isPrivate = archive.value(QStringLiteral("privacyLevel")).toBool();
    team->joinRule = quint8(archive.value(QStringLiteral("joinRule")).toInt());
    team->memberCount = archive.value(QStringLiteral("memberCount")).toInt();
    team->topLimit = archive.value(QStringLiteral("topLimit")).toInt();
    team->managerCount = archive.value(QStringLiteral("managerCount")).toInt();
    team->managerCurrCount = archive.value(QStringLiteral("managerCurrCount")).toInt();
    const QVariant creator = archive.value(QStringLiteral("creater"));
    if (creator.typeId() == QMetaType::QVariantMap)
        team->creater = KorvaIMBaseUserInfo::userFromArchive(creator.toMap());
    team->createTime = archive.value(QStringLiteral("createTime")).toDateTime();
    team->locationShareTimePeriod = archive.value(QStringLiteral("share_time_interval")).toInt();
    team->locationShareDistancePeriod = archive.value(QStringLiteral("share_distance_interval")).toInt();
    team->shareLocationMemberNum = archive.value(QStringLiteral("shareLocationMemberNum")).toInt();
    const QVariant ext = archive.value(QStringLiteral("ext"));
    if (ext.typeId() == QMetaType::QVariantMap)
        team->teamInfoExt = TeamInfoExt::initWithCoder(ext.toMap());
    // Set only when the archive holds a list, so a team archived without leader commands comes
    // back without them.
    const QVariant commands = archive.value(QStringLiteral("teamLeaderData"));
    if (commands.typeId() == QMetaType::QVariantList)
        team->leaderCommandData = TeamLeaderCommandData::listFromArchive(commands);
    return team;
}

QVariantMap KorvaIMTeamInfo::encodeWithCoder() const
{
    // These entries are written whatever their value. The join password is not archived, so a
    // restored team has the default one.
    QVariantMap archive{{QStringLiteral("id"), teamID},
                        {QStringLiteral("pic_id"), m_picID},
                        {QStringLiteral("privacyLevel"), isPrivate},
                        {QStringLiteral("joinRule"), int(joinRule)},
                        {QStringLiteral("memberCount"), memberCount},
                        {QStringLiteral("topLimit"), topLimit},
                        {QStringLiteral("managerCount"), managerCount},
                        {QStringLiteral("managerCurrCount"), managerCurrCount},
                        {QStringLiteral("share_time_interval"), locationShareTimePeriod},
                        {QStringLiteral("share_distance_interval"), locationShareDistancePeriod},
                        {QStringLiteral("shareLocationMemberNum"), shareLocationMemberNum},
                        {QStringLiteral("ext"), teamInfoExt.encodeWithCoder()}};
    // Values that are absent are left out instead of stored, so that reading the missing key gives
    // a null text, no creator or an invalid date again. An empty but non-null text is still
    // written.
    if (!teamName.isNull())
        archive.insert(QStringLiteral("name"), teamName);
    if (!teamDesc.isNull())
        archive.insert(QStringLiteral("desc"), teamDesc);
    if (creater)
        archive.insert(QStringLiteral("creater"), creater->encodeWithCoder());
    if (createTime.isValid())
        archive.insert(QStringLiteral("createTime"), createTime);
    if (leaderCommandData)
        archive.insert(QStringLiteral("teamLeaderData"), TeamLeaderCommandData::archiveList(*leaderCommandData));
    return archive;
}

// A team named Hikers with 12 members shows as "Hikers(12人)"; with a null name and id 345 it shows
// as "345", without the count.
QString KorvaIMTeamInfo::displayName() const
{
    if (teamName.isNull())
        return QString::number(teamID);
    return QStringLiteral("%1(%2人)").arg(teamName).arg(memberCount);
}

QImage KorvaIMTeamInfo::placeHolderImage() const
{
    return Icons::image(teamID == TemporaryTeamId ? IconId::TeamTemporary : IconId::TeamDefault, 40);
}

QString KorvaIMTeamInfo::urlString() const
{
    // Held through both the test and the build, so that threads asking at once produce one link
    // and the others wait for it. The link is not rebuilt if the team id changes afterwards.
    std::lock_guard lock(m_derivedMutex);
    if (!m_urlString) {
        const QString cipher = DesUtil::encryptUseDES(QString::number(teamID), DesKeys::linkKey()).value_or(QString());
        // Escapes characters such as + or & in the encrypted id, which would otherwise be read as
        // query syntax. The escaped form is plain ASCII, so the Latin-1 conversion loses nothing.
        const QString encoded = QString::fromLatin1(QUrl::toPercentEncoding(cipher));
        const QString base = platform::UserDefaults::standardUserDefaults().stringForKey(kWebBaseUrlSetting);
        // The base address is joined directly to "share/", so the setting has to end with a slash.
        // Passing both values to one arg call fills them in a single pass, so a percent sequence
        // inside either is not mistaken for a placeholder.
        m_urlString = QStringLiteral("%1share/share_team.htm?teamId=%2&type=1").arg(base, encoded);
    }
    return *m_urlString;
}

QImage KorvaIMTeamInfo::qrCodeImage() const
{
    // Fetched before the lock is taken, because urlString locks the same mutex and one thread
    // would otherwise lock it twice.
    const QString link = urlString();
    std::lock_guard lock(m_derivedMutex);
    if (!m_qrCodeImage) {
        QImage icon;
        if (m_picID != 0)
            icon = LocalFileManager::imageOfID(m_picID, 0, QSize(120, 120)); // the code's centre
        // Covers both a team without a picture and a picture that could not be loaded, so the code
        // is drawn with the default team icon in those cases.
        if (icon.isNull())
            icon = Icons::image(IconId::TeamDefault, 40);
        m_qrCodeImage = QRCodeImage::getQRCodeImageWithString(link, 200.0, icon, true);
    }
    return *m_qrCodeImage;
}

// Takes the first entry of the response's team list and ignores any others. A response of another
// shape, a missing or empty list, or a first entry that is not a map gives nothing, so callers can
// tell that from a team with empty fields.
std::optional<QVariantMap> KorvaIMTeamInfo::getTeamInfoDicWithResponseObject(const QVariant &response)
{
    if (response.typeId() != QMetaType::QVariantMap)
        return std::nullopt;
    const QVariant list = response.toMap().value(QStringLiteral("ZTeamInfo"));
    if (list.typeId() != QMetaType::QVariantList || list.toList().isEmpty())
        return std::nullopt;
    const QVariant first = list.toList().first();
    if (first.typeId() != QMetaType::QVariantMap)
        return std::nullopt;
    return first.toMap();
}

// ---- TeamInfo

TeamInfo TeamInfo::initWithDic(const QVariantMap &dictionary)
{
    TeamInfo info;
    const QVariant number = dictionary.value(QStringLiteral("teamNum"));
    const QVariant name = dictionary.value(QStringLiteral("teamName"));
    // Only values that are already strings are accepted: a team number sent as the number 123 is
    // not converted, and the field keeps its default.
    if (number.typeId() == QMetaType::QString)
        info.teamNum = number.toString();
    if (name.typeId() == QMetaType::QString)
        info.teamName = name.toString();
    return info;
}
