#pragma once

#include <QDateTime>
#include <QList>
#include <QString>
#include <QVariantMap>

#include <memory>
#include <optional>

class KRActivityInsuranceApplyInfo;
using KRActivityInsuranceApplyInfoPtr = std::shared_ptr<KRActivityInsuranceApplyInfo>;
class QXInsuranceBaseinfo;
using QXInsuranceBaseinfoPtr = std::shared_ptr<QXInsuranceBaseinfo>;
class InsuranceEvent;
using InsuranceEventPtr = std::shared_ptr<InsuranceEvent>;

// The person to be insured for one outing: what the application forms submit, and what the
// insurance history gives back to fill them in again.
class KRActivityInsuranceApplyInfo
{
public:
    enum CardType { CardTypeIdCard = 1, CardTypePassport = 2 };
    enum Sex { SexMale = 0, SexFemale = 1 };

    static KRActivityInsuranceApplyInfoPtr initWithDictionary(const QVariantMap &dictionary);
    void getPropertiesFromDictionary(const QVariantMap &dictionary);
    // All eight keys; a missing or empty text is written as null, never left out.
    QVariantMap getDictionaryWithSelf() const;

    // How an earlier application shows its codes: anything but a passport is an ID card,
    // anything but male is female.
    QString cardTypeName() const;
    QString sexName() const;

    qint64 activityId = 0;
    qint64 userId = 0;
    QString name;
    qint32 cardType = 0;
    QString cardCode;
    QString birthday; // "yyyy-MM-dd"
    qint32 sex = SexMale;
    QString mobile;
};

// One option line of a product: kind 2 shows as "name:" with the description beside it.
class InsuranceEvent
{
public:
    static InsuranceEventPtr initWithDic(const QVariantMap &dictionary);
    void getPropertyFromeDic(const QVariantMap &dictionary);

    qint64 eventType = 0;
    QString eventName;
    QString eventDescription;
};

// One insurance product the platform gives with outings (one for the leader, one for the
// members). The cover dates are the outing's, set by the screen that shows the product.
class QXInsuranceBaseinfo
{
public:
    static QXInsuranceBaseinfoPtr initWithDic(const QVariantMap &dictionary);
    void getPropertyFromeDic(const QVariantMap &dictionary);

    qint64 type = 0;
    QString insuranceName;
    qint64 picId = 0;
    QDateTime starDate;
    QDateTime endDate;
    // None when the reply has no such entry; an empty list when it is an empty array.
    std::optional<QList<InsuranceEventPtr>> insuranceEvents;
    std::optional<QList<InsuranceEventPtr>> otherEvents;
};
