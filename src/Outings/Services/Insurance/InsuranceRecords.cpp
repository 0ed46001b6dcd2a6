/*
 * Fills the insurance records from dictionaries and turns the insured person's record back into
 * one. The static makers create a record with default fields and hand it to the instance reader,
 * so an existing record can be refilled the same way. A product builds its two option lists
 * through a shared helper that keeps a missing list apart from an empty one.
 */
#include "Outings/Services/Insurance/InsuranceRecords.h"

#include "Base/Extensions/VariantMapUtility.h"
#include "Core/Network/NSParameterHelper.h"
#include "Platform/Foundation/Localization.h"

namespace {

// Reads one option list in the order received. An entry that is not a map is read as an empty map,
// so it still takes its place in the list.
std::optional<QList<InsuranceEventPtr>> eventsOf(const QVariantMap &dictionary, const QString &key)
{
    // A JSON null counts as a missing key. Without this test both would become an empty list, and
    // the caller could not tell them from a real empty array.
    if (!dictionary.contains(key) || dictionary.value(key).isNull())
        return std::nullopt;
    QList<InsuranceEventPtr> events;
    for (const QVariant &entry : dictionary.value(key).toList())
        events.append(InsuranceEvent::initWithDic(entry.toMap()));
    return events;
}

} // namespace

KRActivityInsuranceApplyInfoPtr KRActivityInsuranceApplyInfo::initWithDictionary(const QVariantMap &dictionary)
{
    auto info = std::make_shared<KRActivityInsuranceApplyInfo>();
    info->getPropertiesFromDictionary(dictionary);
    return info;
}

// Assigns all eight fields, so refilling a used record leaves nothing of the earlier person
// behind.
void KRActivityInsuranceApplyInfo::getPropertiesFromDictionary(const QVariantMap &dictionary)
{
    activityId = longLongValueForKey(dictionary, QStringLiteral("outingId"));
    userId = longLongValueForKey(dictionary, QStringLiteral("userId"));
    name = stringForKey(dictionary, QStringLiteral("name"));
    cardType = intValueForKey(dictionary, QStringLiteral("cardType"));
    cardCode = stringForKey(dictionary, QStringLiteral("cardCode"));
    birthday = stringForKey(dictionary, QStringLiteral("birthday"));
    sex = intValueForKey(dictionary, QStringLiteral("sex"));
    mobile = stringForKey(dictionary, QStringLiteral("mobile"));
}

QVariantMap KRActivityInsuranceApplyInfo::getDictionaryWithSelf() const
{
    // The numbers go in as they are, zero included; the texts take the helper below, because an
    // empty one needs a null in its place.
    QVariantMap map{{QStringLiteral("outingId"), activityId},
                    {QStringLiteral("userId"), userId},
                    {QStringLiteral("cardType"), cardType},
                    {QStringLiteral("sex"), sex}};
    NSParameterHelper::zuzSetObject(map, name, QStringLiteral("name"));
    NSParameterHelper::zuzSetObject(map, cardCode, QStringLiteral("cardCode"));
    NSParameterHelper::zuzSetObject(map, birthday, QStringLiteral("birthday"));
    NSParameterHelper::zuzSetObject(map, mobile, QStringLiteral("mobile"));
    return map;
}

QString KRActivityInsuranceApplyInfo::cardTypeName() const
{
    // A record whose cardType is still the default 0 shows the ID card text, the same as code 1.
    return KRLocalizedString(cardType == CardTypePassport ? QStringLiteral("护照") : QStringLiteral("身份证"));
}

QString KRActivityInsuranceApplyInfo::sexName() const
{
    return KRLocalizedString(sex == SexMale ? QStringLiteral("男") : QStringLiteral("女"));
}

InsuranceEventPtr InsuranceEvent::initWithDic(const QVariantMap &dictionary)
{
    auto event = std::make_shared<InsuranceEvent>();
    event->getPropertyFromeDic(dictionary);
    return event;
}

void InsuranceEvent::getPropertyFromeDic(const QVariantMap &dictionary)
{
    eventType = longLongValueForKey(dictionary, QStringLiteral("optionType"));
    eventName = stringForKey(dictionary, QStringLiteral("optionName"));
    eventDescription = stringForKey(dictionary, QStringLiteral("description"));
}

QXInsuranceBaseinfoPtr QXInsuranceBaseinfo::initWithDic(const QVariantMap &dictionary)
{
    auto product = std::make_shared<QXInsuranceBaseinfo>();
    product->getPropertyFromeDic(dictionary);
    return product;
}

// Leaves starDate and endDate alone, so refilling a product keeps the cover dates already set on
// it.
void QXInsuranceBaseinfo::getPropertyFromeDic(const QVariantMap &dictionary)
{
    type = longLongValueForKey(dictionary, QStringLiteral("type"));
    insuranceName = stringForKey(dictionary, QStringLiteral("name"));
    picId = longLongValueForKey(dictionary, QStringLiteral("picId"));
    insuranceEvents = eventsOf(dictionary, QStringLiteral("insureItems"));
    otherEvents = eventsOf(dictionary, QStringLiteral("otherItems"));
}
