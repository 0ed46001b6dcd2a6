#pragma once

#include "Messaging/Services/Users/KorvaIMPositionUserInfo.h"
#include "Messaging/Services/Users/KorvaIMUserInfo.h"
#include "Profile/Services/Properties/ModifyPropertyAssistObject.h"
#include "Share/Services/Wrapper/UMShareModel.h"

#include <QImage>
#include <QString>

class GuideAuthentication;
namespace platform {
class UserDefaults;
}

// The decisions of the profile editor that need no widgets: what each row shows, what the
// leader certification row does, and how an accepted change lands in the two records.
class ProfileEditorLogic
{
public:
    enum class CertificationStep { Nothing = 0, NotQualifiedAlert = 1, RevokedAlert = 2, OpenForm = 3 };

    static QString genderText(qint32 gender);
    // "%dcm，%dkg"; a missing height or weight shows a default by sex, nothing is stored.
    static QString bodyDataText(qint32 gender, qint32 height, double weight);
    // The daily sport target row from the targets in the defaults; a missing step target is
    // derived from the calories and stored under "targetStep" at once.
    static QString sportTargetText(platform::UserDefaults &defaults);
    static QString sportTargetText(const QString &kcal, const QString &mileage, const QString &steps);
    static QString stepTargetForCalories(double kcal);
    static QString certificationText(int status);
    // Only a user who may still apply sees the row highlighted with its arrow.
    static bool certificationRowOpens(int status) { return status != 2 && status != 3; }
    // What the popup's apply button leads to, for the state read when the row was tapped.
    static CertificationStep certificationStep(int status, qint64 days);

    // Sets each accepted value by its property name ("addressId" is the record's place id).
    static void applyChanges(const ModifyPropertyChanges &changes, KorvaIMUserInfo &user);
    // The fields the logged-in user's record keeps of the same change.
    static void applyChanges(const ModifyPropertyChanges &changes, KorvaIMPositionUserInfo &account);

    // The own QR card as a picture share to a platform number, with the product's link.
    static UMShareModel cardShareModel(qint64 platformType, const QImage &qrCode, const QString &link);

    // The automatic fill of an empty nickname with the user name: true once per editor, so a
    // refused or lost fill is not sent again on every rebuild of the rows.
    bool takeNicknameFill(const KorvaIMUserInfo &user);

private:
    bool m_nicknameFillSent = false;
};
