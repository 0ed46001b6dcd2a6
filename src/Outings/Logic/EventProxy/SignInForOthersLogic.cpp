/*
 * Turns typed text or a scanned card into a sign-in record and finds the event's points close to a
 * location fix. recordForTypedText and recordForScannedText fill in only who is signed in.
 * stampRecord then adds the point, the time and the creator, and has to run before the record is
 * uploaded, since the uploader sends only records whose creator is logged in. Input that makes no
 * record gives a null pointer.
 */
#include "Outings/Logic/EventProxy/SignInForOthersLogic.h"

#include "Base/Text/StringValidators.h"
#include "Platform/Foundation/Localization.h"
#include "Toolbox/Services/QR/QRCodeDecodeHelper.h"

#include <QUrl>

namespace SignInForOthersLogic {

// A state other than running or ended gets the not-started title.
QString titleForGoingState(qint8 goingState)
{
    switch (goingState) {
    case KROutdoorActivityRunning: return KRLocalizedString(QStringLiteral("代签到"));
    case KROutdoorActivityEnded: return KRLocalizedString(QStringLiteral("代签到（活动已结束）"));
    default: return KRLocalizedString(QStringLiteral("代签到（活动未开始）"));
    }
}

std::optional<QString> entryRefusal(const QString &text)
{
    if (text.trimmed().isEmpty())
        return KRLocalizedString(QStringLiteral("请输入内容"));
    // The length is that of the text as entered, spaces included: 32 UTF-16 units pass, 33 are
    // refused.
    if (text.size() > kMaxEntryLength)
        return KRLocalizedString(QStringLiteral("输入内容太长"));
    return std::nullopt;
}

SignForOthersRecordModelPtr recordForTypedText(const QString &text)
{
    if (entryRefusal(text))
        return nullptr;
    auto record = std::make_shared<SignForOthersRecordModel>();
    record->displayName = text;
    if (StringValidators::isValidMobilePhoneNumber(text))
        record->phoneNumberStr = text;
    else
        record->personalIdStr = text;
    return record;
}

QString displayNameOfCard(const QString &text, qint64 userId)
{
    static const QString key = QStringLiteral("nickName=");
    const qsizetype at = text.indexOf(key);
    // For user id 7, a text ending in "nickName=A%20B" gives "A B"; a text without the key, or
    // with nothing after it, gives "7".
    const QString name = at < 0 ? QString() : QUrl::fromPercentEncoding(text.mid(at + key.size()).toUtf8());
    return name.isEmpty() ? QString::number(userId) : name;
}

SignForOthersRecordModelPtr recordForScannedText(const QString &scanned)
{
    if (!QRCodeDecodeHelper::isvexaQRString(scanned))
        return nullptr;
    const QString text = QRCodeDecodeHelper::httpToHttpsSting(scanned);
    const QRCodeDecodeObj decoded = QRCodeDecodeHelper::decodevexaQRCodeString(text);
    // An id of 0 means "not set" in the upload form, so a card without a positive id could not
    // name its user there.
    if (decoded.qrType != QRCodeDecodeObj::UserCard || decoded.decodedId <= 0)
        return nullptr;
    auto record = std::make_shared<SignForOthersRecordModel>();
    record->targetUserId = decoded.decodedId;
    record->displayName = displayNameOfCard(text, decoded.decodedId);
    return record;
}

bool isUsableFix(const platform::Location &fix)
{
    return fix.coordinate().latitude != 0 && fix.coordinate().longitude != 0;
}

bool isFreshFix(const QDateTime &fixTime, const QDateTime &now)
{
    // The limit is 60000 ms and included: a fix of 12:00:00.000 is still fresh at 12:01:00.000 and
    // stale one millisecond later.
    return fixTime.isValid() && now.isValid() && fixTime.msecsTo(now) <= qint64(kFreshFixSeconds * 1000);
}

QList<KRActivitySingPointPtr> pointsNear(const KROutdoorActivityInfo &event, const platform::Location &fix)
{
    QList<KRActivitySingPointPtr> near;
    for (const KRActivitySingPointPtr &point : event.signPoints) {
        if (!point)
            continue;
        const platform::Location at(point->coordinate.latitude, point->coordinate.longitude);
        if (at.distanceFromLocation(fix) < kSignRadiusMetres)
            near.append(point);
    }
    return near;
}

QString pointText(const KRActivitySingPoint &point)
{
    // Both values go into one arg call, so a "%2" inside the group name is not mistaken for the
    // second placeholder.
    return QStringLiteral("%1 %2").arg(point.subGroup, point.name);
}

void stampRecord(SignForOthersRecordModel &record, const KRActivitySingPoint &point, qint64 activityId,
                 qint64 creatorId, const QDateTime &time)
{
    // An id already given is kept, so stamping a record again changes the same record instead of
    // making a second one.
    if (record.recordId.isEmpty())
        record.recordId = SignForOthersRecordModel::makeRecordId();
    record.creatorId = creatorId;
    record.content = pointText(point);
    record.time = time;
    record.groupId = point.groupId;
    record.pointId = point.pointID;
    record.activityID = activityId;
    record.hasUploaded = false;
}

} // namespace SignInForOthersLogic
