/*
 * Builds the texts of the profile editor's rows from plain values, picks what the certification
 * row does, and writes accepted changes into the two user records. The static methods keep no
 * state between calls; the one exception that touches storage is the sport target row, which reads
 * the defaults it is given and may write a step target back. The only member state is the nickname
 * latch, so it lasts as long as the editor object.
 */
#include "Profile/Logic/Editor/ProfileEditorLogic.h"

#include "Base/Helpers/TextFormat.h"
#include "Platform/Foundation/Localization.h"
#include "Platform/Foundation/UserDefaults.h"

namespace {

const QString kEditorTargetMileage = QStringLiteral("targetMileage");
const QString kEditorTargetKcal = QStringLiteral("targetKcal");
const QString kEditorTargetStep = QStringLiteral("targetStep");

using platform::keytext::text;

} // namespace

QString ProfileEditorLogic::genderText(qint32 gender)
{
    return gender == 1 ? text("男") : text("女");
}

// Defaults fill in per value, not as a pair: gender 1, height 0 and weight 72.8 give 170 and 72,
// because only the height is missing and the cast drops the fraction instead of rounding.
QString ProfileEditorLogic::bodyDataText(qint32 gender, qint32 height, double weight)
{
    const bool male = gender == 1;
    const qint64 shownHeight = height > 0 ? height : (male ? 170 : 160);
    const qint64 shownWeight = weight > 0 ? qint64(weight) : (male ? 60 : 45);
    return formatText(text("%dcm，%dkg"), {shownHeight, shownWeight});
}

// The bounds are uneven: exactly 300 still gives 7000, 300.5 and 499 give 11000, and exactly 500
// gives 15000. Zero also lands in the lowest step.
QString ProfileEditorLogic::stepTargetForCalories(double kcal)
{
    if (kcal <= 300)
        return QStringLiteral("7000");
    if (kcal < 500)
        return QStringLiteral("11000");
    return QStringLiteral("15000");
}

QString ProfileEditorLogic::sportTargetText(const QString &kcal, const QString &mileage, const QString &steps)
{
    return formatText(text("%@kcal,%@km,%@步"), {kcal, mileage, steps});
}

QString ProfileEditorLogic::sportTargetText(platform::UserDefaults &defaults)
{
    const QVariant mileage = defaults.objectForKey(kEditorTargetMileage);
    const QVariant kcal = defaults.objectForKey(kEditorTargetKcal);
    // Only when both targets are absent does the row read as unset. With one of them present the
    // other is shown as an empty text.
    if (!mileage.isValid() && !kcal.isValid())
        return text("未设定");
    QString steps = defaults.stringForKey(kEditorTargetStep);
    if (steps.isEmpty()) {
        // Missing calories turn into an empty text and then 0, which yields 7000. Once stored, the
        // step target is read back as it is, so later calories no longer influence it while it
        // stays non-empty.
        steps = stepTargetForCalories(kcal.toString().toDouble());
        defaults.setObject(steps, kEditorTargetStep);
    }
    return sportTargetText(kcal.toString(), mileage.toString(), steps);
}

QString ProfileEditorLogic::certificationText(int status)
{
    if (status == 3)
        return text("已认证");
    if (status == 2)
        return text("认证中");
    return text("去认证");
}

// The status alone settles 0, 2 and 3; days counts only for status 5. Status 5 with 3 days gives
// the revoked alert, while status 5 with 0 days opens the form like the remaining statuses.
ProfileEditorLogic::CertificationStep ProfileEditorLogic::certificationStep(int status, qint64 days)
{
    if (status == 2 || status == 3)
        return CertificationStep::Nothing;
    if (status == 0)
        return CertificationStep::NotQualifiedAlert;
    if (status == 5 && days > 0)
        return CertificationStep::RevokedAlert;
    return CertificationStep::OpenForm;
}

// Changes are applied in list order, so the last one wins when a name occurs twice, and unknown
// names are skipped. Values arrive as text; a number that can't be parsed becomes 0.
void ProfileEditorLogic::applyChanges(const ModifyPropertyChanges &changes, KorvaIMUserInfo &user)
{
    for (const ModifyPropertyChange &change : changes) {
        if (change.name == u"nickName")
            user.nickName = change.value;
        else if (change.name == u"gender")
            user.setGender(change.value.toInt());
        else if (change.name == u"picId")
            user.setPicID(change.value.toLongLong());
        else if (change.name == u"addressId")
            user.placeID = change.value.toUInt();
        else if (change.name == u"signature")
            user.setSignature(change.value);
        else if (change.name == u"height")
            user.height = change.value.toInt();
        else if (change.name == u"weight")
            user.weight = change.value.toDouble();
    }
}

// Must stay in step with the overload above for the names both records know. An "addressId" change
// matches no branch here and is passed over.
void ProfileEditorLogic::applyChanges(const ModifyPropertyChanges &changes, KorvaIMPositionUserInfo &account)
{
    for (const ModifyPropertyChange &change : changes) {
        if (change.name == u"nickName")
            account.nickName = change.value;
        else if (change.name == u"gender")
            account.gender = change.value.toInt();
        else if (change.name == u"picId")
            account.picID = change.value.toLongLong();
        else if (change.name == u"signature")
            account.signature = change.value;
        else if (change.name == u"height")
            account.height = change.value.toInt();
        else if (change.name == u"weight")
            account.weight = change.value.toDouble();
    }
}

UMShareModel ProfileEditorLogic::cardShareModel(qint64 platformType, const QImage &qrCode, const QString &link)
{
    UMShareModel model;
    model.platformType = platformType;
    model.shareType = UMShareKind_Image;
    model.title = text("我的维克萨途岚宝主页");
    model.content = text("快来看看我的维克萨途岚宝主页，使用维克萨途岚宝扫描二维码查看");
    model.shareImage = qrCode;
    model.url = link;
    return model;
}

bool ProfileEditorLogic::takeNicknameFill(const KorvaIMUserInfo &user)
{
    if (m_nicknameFillSent || !user.nickName.isEmpty() || user.userName.isEmpty())
        return false;
    // The latch closes only when the answer is true. A call made while the user name is still
    // empty leaves it open, so a later call with a complete record can still succeed. A caller
    // that gets true has to send the fill then, as the next call returns false.
    m_nicknameFillSent = true;
    return true;
}
