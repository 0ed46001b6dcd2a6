/*
 * Decides what the publish form shows and accepts, and builds and sends the requests that create
 * or update an outing. A draft from createKRActivityInfo or importedActivity is turned into rows
 * by buildRows, and those rows are what the two makeSure checks on the form judge. sendPublish
 * then picks the body and parameters for a create or an update, posts them, and passes the reply
 * through publishResult to the caller on the main thread. The socket payloads for change notices
 * and cancelling are only built here, and the caller sends them. Nothing is kept between calls
 * except the constant tracks title.
 */
#include "Outings/Logic/Publish/PublishActivityLogic.h"

#include "Base/Extensions/VariantMapUtility.h"
#include "Core/Network/StringEncoding.h"
#include "Account/Services/AccountManager.h"
#include "Messaging/Services/Users/KorvaIMPositionUserInfo.h"
#include "Core/Network/HttpClientEngine.h"
#include "Core/Network/NSParameterHelper.h"
#include "Messaging/Services/Socket/KorvaneIMPackageData.h"
#include "Platform/Foundation/Dispatch.h"
#include "Platform/Foundation/Localization.h"
#include "Outings/Services/Business/KRActivityMemberInfo.h"

namespace {

using platform::keytext::text;

} // namespace

// The title doubles as the identity of the tracks row: buildRows writes it and
// makeSureActivityNotEmpty looks for it, so both must take it from here.
const QString &PublishActivityLogic::trackRowTitle()
{
    static const QString title = QStringLiteral("  活动轨迹");
    return title;
}

QList<PublishActivityLogic::Row> PublishActivityLogic::buildRows(const KRActivityInfo *outing, bool descriptionComplete)
{
    // Creates one default, unfinished row per RowIndex value, so the indexing below stays in range
    // as long as RowCount is the last enumerator.
    QList<Row> rows(RowCount);
    rows[BasicRow].cellTitle = QStringLiteral(" *基本信息");
    rows[TypeRow].cellTitle = QStringLiteral(" *活动类型");
    rows[FeeRow].cellTitle = QStringLiteral(" *活动费用");
    rows[MemberLimitRow].cellTitle = QStringLiteral(" *人数限制");
    rows[TrackRow].cellTitle = trackRowTitle();
    rows[DescriptionRow].cellTitle = QStringLiteral(" *活动说明");
    // Tracks are optional: the row is marked finished from the start so that it never blocks
    // makeSureCanPublish.
    rows[TrackRow].hasWriteFinished = true;
    // Without an outing the other five rows stay unfinished, so such a form cannot be published.
    if (!outing)
        return rows;
    rows[BasicRow].hasWriteFinished = makeSureActivityBasicMessageHasWrite(*outing);
    if (const auto types = setupActivityType(outing->activityTypes)) {
        rows[TypeRow].cellSubTitle = *types;
        rows[TypeRow].hasWriteFinished = true;
    }
    rows[FeeRow].cellSubTitle = outing->activtyFee;
    rows[FeeRow].hasWriteFinished = !outing->activtyFee.isEmpty();
    // A limit of 0 means none was chosen yet, so the row stays blank instead of showing "0".
    if (outing->memberLimit != 0) {
        rows[MemberLimitRow].cellSubTitle = QString::number(outing->memberLimit);
        rows[MemberLimitRow].hasWriteFinished = true;
    }
    rows[DescriptionRow].hasWriteFinished = descriptionComplete;
    return rows;
}

bool PublishActivityLogic::makeSureCanPublish(const QList<Row> &rows)
{
    for (const Row &row : rows)
        if (!row.hasWriteFinished)
            return false;
    // An empty list passes the loop untouched, so it has to be refused here.
    return !rows.isEmpty();
}

bool PublishActivityLogic::makeSureActivityNotEmpty(const QList<Row> &rows)
{
    for (const Row &row : rows) {
        // The tracks row is always marked finished, so judging it by its mark would make an
        // untouched form look filled in.
        if (row.cellTitle == trackRowTitle() ? !row.cellSubTitle.isEmpty() : row.hasWriteFinished)
            return true;
    }
    return false;
}

bool PublishActivityLogic::makeSureActivityBasicMessageHasWrite(const KRActivityInfo &outing)
{
    // The name is trimmed, so one made of spaces counts as missing; the addresses are tested as
    // they stand.
    return outing.startTime.isValid() && outing.endTime.isValid() && !outing.gatherSites.isEmpty()
           && !outing.startAddress.isEmpty() && !outing.destination.isEmpty()
           && !outing.activityName.trimmed().isEmpty();
}

std::optional<QString> PublishActivityLogic::setupActivityType(const std::optional<QList<int>> &types)
{
    if (!types)
        return std::nullopt;
    QStringList names;
    for (int type : *types) {
        if (type == 0)
            continue;
        // Codes without a name are dropped like the 0 entries, so a list holding nothing else
        // gives none and buildRows leaves the type row unfinished.
        if (const auto name = KRActivityBaseInfo::nameWithActivityType(qint8(type)))
            names.append(*name);
    }
    if (names.isEmpty())
        return std::nullopt;
    return names.join(QLatin1Char(','));
}

QList<int> PublishActivityLogic::typeCodesOfNames(const QStringList &names)
{
    QList<int> codes;
    // Each name yields exactly one code, so the result matches names in length and order; a name
    // that is not recognised gets 14 instead of being skipped.
    for (const QString &name : names)
        codes.append(KRActivityBaseInfo::activityTypeOfName(name).value_or(14));
    return codes;
}

QStringList PublishActivityLogic::feeSheetButtons(qint64 guideStatus)
{
    QStringList buttons{QStringLiteral("AA"), text("免费")};
    // The optional button goes last, so the first two keep their positions whatever the status.
    if (guideStatus != kCertifiedLeaderStatus)
        buttons.append(text("商业"));
    return buttons;
}

namespace {

// An empty or non-numeric text counts as 0, as the number pad can leave it.
qint64 typedNumber(const QString &typed)
{
    // Decimals such as "12.5" and numbers too large for 64 bits fail the parse too, and so count
    // as 0.
    bool ok = false;
    const qint64 value = typed.trimmed().toLongLong(&ok);
    return ok ? value : 0;
}

} // namespace

// amount is written only on acceptance and may be null. An empty text is accepted as 0, while "-5"
// is refused and leaves amount as it was.
QString PublishActivityLogic::feeAmountRefusal(const QString &typed, qint64 *amount)
{
    const qint64 value = typedNumber(typed);
    if (value < 0)
        return text("请输入数字");
    if (amount)
        *amount = value;
    return {};
}

QString PublishActivityLogic::memberLimitRefusal(const QString &typed, qint64 *limit)
{
    const qint64 value = typedNumber(typed);
    // Empty or unreadable input arrives here as 0 and gets the same refusal as "1"; "2" is the
    // smallest limit accepted.
    if (value < 2)
        return text("活动人数至少为2人");
    if (limit)
        *limit = value;
    return {};
}

bool PublishActivityLogic::memberLimitLocked(const KRActivityInfo &outing)
{
    return outing.insuranceStatue == KRActivityInsuranceReviewing || outing.insuranceStatue == KRActivityInsuranceGranted;
}

QString PublishActivityLogic::outingText(const KRActivityInfo &outing)
{
    // The JSON travels inside a form body, where a bare "&" or "=" in a name or description would
    // split the field, so it is encoded before being inserted.
    return StringEncoding::urlencode(jsonString(outing.getDictionaryWithSelf()));
}

QByteArray PublishActivityLogic::createBody(qint64 uid, const KRActivityInfo &outing)
{
    // The outing text must be the last arg: it is full of sequences such as %22, which a later arg
    // call would take for place markers and overwrite.
    return QStringLiteral("userId=%1&ver=%2&outing=%3").arg(uid).arg(1).arg(outingText(outing)).toUtf8();
}

QByteArray PublishActivityLogic::updateBody(const KRActivityInfo &outing)
{
    return QStringLiteral("outing=%1").arg(outingText(outing)).toUtf8();
}

QVariantMap PublishActivityLogic::createParameters()
{
    QVariantMap p = NSParameterHelper::baseParameter();
    p.insert(QStringLiteral("p_terminalType"), QStringLiteral("3"));
    return p;
}

QVariantMap PublishActivityLogic::updateParameters(qint64 outingId)
{
    QVariantMap p = NSParameterHelper::baseParameter();
    // The update names its outing in the parameters, next to the body; a create has no id yet, so
    // createParameters sends none.
    p.insert(QStringLiteral("outingId"), outingId);
    return p;
}

// The checks run from the transport to the server's code to the content, and the first failure
// supplies the message. For an update outingId stays 0 even on success, so the caller must use the
// id it already has.
PublishActivityLogic::PublishResult PublishActivityLogic::publishResult(bool transportSuccess, const QVariantMap &reply,
                                                                        bool create)
{
    PublishResult result;
    if (!transportSuccess) {
        result.message = text("网络错误");
        return result;
    }
    if (intValueForKey(reply, QStringLiteral("errCode")) != 0) {
        result.message = stringForKey(reply, QStringLiteral("errMsg"));
        return result;
    }
    if (create) {
        // The server made the outing even when its reply names no id: calling it a failure
        // would invite a second create of the same outing.
        bool ok = false;
        result.outingId = reply.value(QStringLiteral("outingId")).toLongLong(&ok);
        if (!ok || result.outingId <= 0)
            result.outingId = 0;
    }
    result.success = true;
    result.insuranceMode = reply.value(QStringLiteral("insuranceMode")).toBool();
    result.insuranceUrl = stringForKey(reply, QStringLiteral("insuranceUrl"));
    return result;
}

HttpOperationPtr PublishActivityLogic::sendPublish(HttpClientEngine &engine, const KRActivityInfo &outing, bool create,
                                                   PublishDone done)
{
    const auto user = AccountManager::loggedInUserInfo();
    // With nobody signed in the create still goes out, with user id 0. Body and parameters are
    // built in full before posting, so outing need not outlive this call.
    const qint64 uid = user ? user->uid : 0;
    const QString path = create ? QStringLiteral("outing/createOuting") : QStringLiteral("outing/updateOuting");
    const QByteArray body = create ? createBody(uid, outing) : updateBody(outing);
    const QVariantMap parameters = create ? createParameters() : updateParameters(outing.activityID);
    return engine.sessionPostRequest(
        path, body, QStringLiteral("application/x-www-form-urlencoded"), parameters,
        [done = std::move(done), create](const QVariant &reply, bool success) {
            // A reply that is not a map counts as a transport failure, so the user sees the
            // network error text.
            const PublishResult result = publishResult(success && reply.typeId() == QMetaType::QVariantMap,
                                                       reply.toMap(), create);
            // result is captured by value because the main thread may run this after the reply
            // handler has returned. No owner is checked before done is called, so done itself must
            // guard whatever it captures.
            platform::Dispatch::runOnMain([done, result] {
                if (done)
                    done(result);
            });
        });
}

QByteArray PublishActivityLogic::changeNoticePayload(qint64 outingId, const QString &changeText)
{
    KorvaneIMPackageData data;
    // The order of the add calls is the layout of the payload: the id first, then the text.
    data.addLongData(outingId, KorvaneIMPackageData::kLittleEndian);
    data.addStringData(changeText);
    return data.data();
}

QByteArray PublishActivityLogic::cancelPayload(qint64 outingId)
{
    KorvaneIMPackageData data;
    data.addLongData(outingId, KorvaneIMPackageData::kLittleEndian);
    data.addByteData(1);
    return data.data();
}

bool PublishActivityLogic::canCancelInState(qint8 state)
{
    // Every other state refuses, including an outing whose sign-up has stopped but which has not
    // ended.
    return state == KRActivityStateRecruiting || state == KRActivityStateStarted || state == KRActivityStateFiling;
}

KRActivityInfoPtr PublishActivityLogic::createKRActivityInfo()
{
    auto outing = std::make_shared<KRActivityInfo>();
    auto creator = std::make_shared<KRActivityMemberBriefInfo>();
    // With nobody signed in the draft still gets a creator object, just without identity, so
    // createrInfo is never null on a draft made here.
    if (const auto user = AccountManager::loggedInUserInfo()) {
        creator->uid = user->uid;
        creator->nickName = user->nickName;
        creator->setPicID(user->picID);
    }
    creator->memberSource = 0;
    outing->createrInfo = creator;
    outing->myRole = KRActivityRolePublisher;
    return outing;
}

KRActivityInfoPtr PublishActivityLogic::importedActivity(const KRActivityInfo &item)
{
    // Starts from a fresh draft and copies chosen fields, so the signed-in user becomes the
    // publisher and the item's creator, dates and insurance state stay behind. A new field that
    // should survive an import has to be added to this list.
    KRActivityInfoPtr outing = createKRActivityInfo();
    outing->activityName = item.activityName;
    outing->startAddress = item.startAddress;
    outing->startAddressId = item.startAddressId;
    outing->destination = item.destination;
    outing->activityTypes = item.activityTypes;
    outing->memberLimit = item.memberLimit;
    outing->setCoverPicUrl(item.coverPicUrl());
    outing->trackInfos = item.trackInfos;
    outing->activtyFee = item.activtyFee;
    outing->detailsDescription = item.detailsDescription;
    // Sites are copied one by one so that editing the new outing leaves the template's sites
    // unchanged; null entries are dropped.
    for (const auto &site : item.gatherSites)
        if (site)
            outing->gatherSites.append(site->copyWithZone());
    outing->activityID = 0;
    return outing;
}
