/*
 * Builds the shop home page's modules from two sources, the server's reply and the cache's
 * archive, and writes them back to archive form. Either way the module's type is read first,
 * because it decides which key or shape the payload is read from and which alternative of the
 * variant it becomes. The typed accessors then look at that variant and give an empty result for a
 * kind it does not hold. The two forms are not interchangeable: a reply wraps its payload in a
 * "data" dictionary under a key of its own, while the archive puts the encoded record or list
 * directly under "data".
 */
#include "Shop/Logic/Model/EquipModule.h"

#include "Base/Extensions/VariantMapUtility.h"
#include "Platform/Foundation/Clock.h"

#include <algorithm>
#include <cmath>
#include <type_traits>

namespace {

// Anything but a dictionary becomes an empty map, so the caller needs only one isEmpty() test for
// missing, mistyped and empty data.
QVariantMap equipModuleMap(const QVariant &value)
{
    return value.typeId() == QMetaType::QVariantMap ? value.toMap() : QVariantMap();
}

// Null records are left out, so the archive can be shorter than the list. Record has to offer
// encodeWithCoder().
template <class Record>
QVariantList equipModuleArchiveOfRecords(const QList<std::shared_ptr<Record>> &records)
{
    QVariantList archive;
    for (const auto &record : records) {
        if (record)
            archive.append(record->encodeWithCoder());
    }
    return archive;
}

// The reverse of equipModuleArchiveOfRecords. Entries that are not dictionaries, or that
// Record::initWithCoder refuses, are dropped and the rest keep their order.
template <class Record>
QList<std::shared_ptr<Record>> equipModuleRecordsFromArchive(const QVariant &archive)
{
    QList<std::shared_ptr<Record>> records;
    for (const QVariant &entry : archive.toList()) {
        if (entry.typeId() != QMetaType::QVariantMap)
            continue;
        if (auto record = Record::initWithCoder(entry.toMap()))
            records.append(record);
    }
    return records;
}

// The payload of a non-empty "data" dictionary by the module's type.
EquipModulePayload equipModulePayloadFromDict(qint32 type, const QVariantMap &data)
{
    // A case that breaks out has found nothing usable and ends in std::monostate, as do the
    // all-products type and unknown types. The module itself is kept without a payload.
    switch (type) {
    case EquipModuleTypeKnowledge:
        if (ArticleInfoPtr article = ArticleInfo::initWithDict(data.value(QStringLiteral("knowledge"))))
            return article;
        break;
    case EquipModuleTypeArticles:
        if (auto articles = ArticleInfo::createWithData(data.value(QStringLiteral("testMessage"))))
            return *articles;
        break;
    case EquipModuleTypeCategories:
        if (auto categories = ProductCategory::createWithData(data.value(QStringLiteral("goodsTypes"))))
            return *categories;
        break;
    case EquipModuleTypeHotReports:
        if (auto reports = ShopMallReport::createWithData(data.value(QStringLiteral("goodsReports"))))
            return *reports;
        break;
    case EquipModuleTypeLimitedOffer:
    case EquipModuleTypeProducts:
        if (auto products = EquipmentProduct::createWithData(data.value(QStringLiteral("goods"))))
            return *products;
        break;
    case EquipModuleTypeTwoAdverts:
    case EquipModuleTypeTwoAdvertsAlt: {
        // The best-seller advert first, then the newest; one that does not parse is left out.
        QList<EquipADPtr> adverts;
        // The order of the keys sets the item numbers. With both adverts present the best seller
        // is item 0 and the newest item 1; if the first does not parse, the newest becomes item 0.
        // The list is returned even when empty, so these types then still report a payload.
        for (const QString &key : {QStringLiteral("sellbestIcon"), QStringLiteral("newestIcon")}) {
            if (EquipADPtr advert = EquipAD::initWithDict(data.value(key)))
                adverts.append(advert);
        }
        return adverts;
    }
    case EquipModuleTypeOneAdvert:
        if (EquipADPtr advert = EquipAD::initWithDict(data.value(QStringLiteral("icon"))))
            return advert;
        break;
    default:
        break;
    }
    return std::monostate();
}

// Has to accept the shapes equipModuleArchiveOfPayload writes: a dictionary for a single article
// or advert, a list for the other kinds. A type added to one switch needs its counterpart here, or
// its payload is lost at the next launch.
EquipModulePayload equipModulePayloadFromArchive(qint32 type, const QVariant &archive)
{
    switch (type) {
    case EquipModuleTypeKnowledge:
        if (archive.typeId() == QMetaType::QVariantMap)
            return ArticleInfo::initWithCoder(archive.toMap());
        break;
    case EquipModuleTypeArticles:
        if (archive.typeId() == QMetaType::QVariantList)
            return equipModuleRecordsFromArchive<ArticleInfo>(archive);
        break;
    case EquipModuleTypeCategories:
        if (archive.typeId() == QMetaType::QVariantList)
            return equipModuleRecordsFromArchive<ProductCategory>(archive);
        break;
    case EquipModuleTypeHotReports:
        if (archive.typeId() == QMetaType::QVariantList)
            return equipModuleRecordsFromArchive<ShopMallReport>(archive);
        break;
    case EquipModuleTypeLimitedOffer:
    case EquipModuleTypeProducts:
        if (archive.typeId() == QMetaType::QVariantList)
            return equipModuleRecordsFromArchive<EquipmentProduct>(archive);
        break;
    case EquipModuleTypeTwoAdverts:
    case EquipModuleTypeTwoAdvertsAlt:
        if (archive.typeId() == QMetaType::QVariantList)
            return equipModuleRecordsFromArchive<EquipAD>(archive);
        break;
    case EquipModuleTypeOneAdvert:
        if (EquipADPtr advert = EquipAD::initWithCoder(archive))
            return advert;
        break;
    default:
        break;
    }
    return std::monostate();
}

// The payload as the archive keeps it; invalid for none.
QVariant equipModuleArchiveOfPayload(const EquipModulePayload &payload)
{
    return std::visit(
        [](const auto &value) -> QVariant {
            using Value = std::decay_t<decltype(value)>;
            // The branches must be chosen at compile time, since the list alternatives have no
            // encodeWithCoder() to call. A null pointer is archived as no payload, but an empty
            // list stays a valid empty list and is read back as one.
            if constexpr (std::is_same_v<Value, std::monostate>)
                return QVariant();
            else if constexpr (std::is_same_v<Value, ArticleInfoPtr> || std::is_same_v<Value, EquipADPtr>)
                return value ? QVariant(value->encodeWithCoder()) : QVariant();
            else
                return equipModuleArchiveOfRecords(value);
        },
        payload);
}

// get_if gives null when another alternative is held, so asking for the wrong kind yields a null
// pointer or an empty list instead of throwing. Lists are returned by value, but their entries
// point to the same records as the module.
template <class Value>
Value equipModulePayloadAs(const EquipModulePayload &payload)
{
    if (const Value *value = std::get_if<Value>(&payload))
        return *value;
    return Value();
}

} // namespace

EquipModulePtr EquipModule::initWithDict(const QVariant &dict)
{
    if (dict.typeId() != QMetaType::QVariantMap || dict.toMap().isEmpty())
        return nullptr;
    const QVariantMap map = dict.toMap();
    auto module = std::make_shared<EquipModule>();
    module->moduleId = longLongValueForKey(map, QStringLiteral("id"));
    module->name = stringForKey(map, QStringLiteral("name"));
    module->type = intValueForKey(map, QStringLiteral("type"));
    module->index = intValueForKey(map, QStringLiteral("index"));
    module->moreUrl = stringForKey(map, QStringLiteral("moreUrl"));
    module->picId = longLongValueForKey(map, QStringLiteral("titlePicId"));
    // Stays in scope for the offer below, which reads "remainTime" from this same dictionary and
    // not from the top level.
    const QVariantMap data = equipModuleMap(map.value(QStringLiteral("data")));
    if (!data.isEmpty())
        module->data = equipModulePayloadFromDict(module->type, data);
    if (module->type == EquipModuleTypeLimitedOffer) {
        // Milliseconds left when the server answered; from here on the end is a fixed date.
        const double remain = doubleValueForKey(data, QStringLiteral("remainTime"));
        // A remaining time of 90000 received at 12:00:00 ends at 12:01:30. The finite check is
        // needed because llround has no defined result for NaN or infinity; those count as 0. A
        // negative value gives an end already past.
        module->expireDate = platform::Clock::now().addMSecs(std::isfinite(remain) ? qint64(std::llround(remain)) : 0);
    }
    return module;
}

// A non-empty list whose elements all fail gives an empty list, not nullopt, so callers can tell
// it from a reply without modules.
std::optional<QList<EquipModulePtr>> EquipModule::createWithData(const QVariant &data)
{
    if (data.typeId() != QMetaType::QVariantList || data.toList().isEmpty())
        return std::nullopt;
    QList<EquipModulePtr> modules;
    for (const QVariant &entry : data.toList()) {
        if (EquipModulePtr module = initWithDict(entry))
            modules.append(module);
    }
    return modules;
}

// Unlike initWithDict it accepts an empty dictionary, which gives a module of type 0 without a
// payload.
EquipModulePtr EquipModule::initWithCoder(const QVariant &archive)
{
    if (archive.typeId() != QMetaType::QVariantMap)
        return nullptr;
    const QVariantMap map = archive.toMap();
    auto module = std::make_shared<EquipModule>();
    module->moduleId = map.value(QStringLiteral("id")).toLongLong();
    module->name = map.value(QStringLiteral("name")).toString();
    module->type = map.value(QStringLiteral("type")).toInt();
    module->index = map.value(QStringLiteral("index")).toInt();
    module->moreUrl = map.value(QStringLiteral("moreUrl")).toString();
    module->picId = map.value(QStringLiteral("picId")).toLongLong();
    // Under this key the archive holds a date, where the reply holds a number of milliseconds. Any
    // other type is ignored and leaves the module without an end. toUTC() changes only the
    // representation, not the moment.
    const QVariant expiry = map.value(QStringLiteral("remainTime"));
    if (expiry.typeId() == QMetaType::QDateTime)
        module->expireDate = expiry.toDateTime().toUTC();
    module->data = equipModulePayloadFromArchive(module->type, map.value(QStringLiteral("data")));
    return module;
}

QVariantMap EquipModule::encodeWithCoder() const
{
    QVariantMap archive{{QStringLiteral("id"), moduleId},
                        {QStringLiteral("type"), type},
                        {QStringLiteral("index"), index},
                        {QStringLiteral("picId"), picId}};
    // Null strings are left out, and a missing key reads back as a null string, so null and empty
    // stay distinct across the cache.
    if (!name.isNull())
        archive.insert(QStringLiteral("name"), name);
    if (!moreUrl.isNull())
        archive.insert(QStringLiteral("moreUrl"), moreUrl);
    // The end date itself, so a module read back at the next launch ends when it did.
    if (expireDate.isValid())
        archive.insert(QStringLiteral("remainTime"), expireDate);
    const QVariant payload = equipModuleArchiveOfPayload(data);
    if (payload.isValid())
        archive.insert(QStringLiteral("data"), payload);
    return archive;
}

QVariantList EquipModule::archiveOfList(const QList<EquipModulePtr> &modules)
{
    return equipModuleArchiveOfRecords(modules);
}

// Entries go to initWithCoder as they are, since it does its own dictionary check.
QList<EquipModulePtr> EquipModule::listFromArchive(const QVariant &archive)
{
    QList<EquipModulePtr> modules;
    for (const QVariant &entry : archive.toList()) {
        if (EquipModulePtr module = initWithCoder(entry))
            modules.append(module);
    }
    return modules;
}

ArticleInfoPtr EquipModule::article() const
{
    return equipModulePayloadAs<ArticleInfoPtr>(data);
}

QList<ArticleInfoPtr> EquipModule::articles() const
{
    return equipModulePayloadAs<QList<ArticleInfoPtr>>(data);
}

QList<ProductCategoryPtr> EquipModule::categories() const
{
    return equipModulePayloadAs<QList<ProductCategoryPtr>>(data);
}

QList<ShopMallReportPtr> EquipModule::reports() const
{
    return equipModulePayloadAs<QList<ShopMallReportPtr>>(data);
}

QList<EquipmentProductPtr> EquipModule::products() const
{
    return equipModulePayloadAs<QList<EquipmentProductPtr>>(data);
}

QList<EquipADPtr> EquipModule::adverts() const
{
    return equipModulePayloadAs<QList<EquipADPtr>>(data);
}

EquipADPtr EquipModule::advert() const
{
    return equipModulePayloadAs<EquipADPtr>(data);
}

// An end 2500 ms ahead gives 2.5, and one already past is raised to 0. Without an end date the
// result is also 0, so isExpired() is true for modules that are not offers; check the type first.
double EquipModule::remainingSeconds(const QDateTime &now) const
{
    if (!expireDate.isValid())
        return 0;
    return std::max(0.0, double(now.msecsTo(expireDate)) / 1000.0);
}
