#pragma once

#include "Feed/Services/Model/ArticleInfo.h"
#include "Shop/Services/Model/EquipAD.h"
#include "Shop/Services/Model/EquipmentProduct.h"
#include "Shop/Services/Model/ProductCategory.h"
#include "Shop/Services/Model/ShopMallReport.h"

#include <QDateTime>
#include <QList>
#include <QString>
#include <QVariant>
#include <QVariantList>
#include <QVariantMap>

#include <memory>
#include <optional>
#include <variant>

class EquipModule;
using EquipModulePtr = std::shared_ptr<EquipModule>;

// What a module of the shop home page shows; the payload's class follows from it.
enum EquipModuleType : qint32 {
    EquipModuleTypeKnowledge = 1,    // one article ("knowledge")
    EquipModuleTypeArticles = 2,     // a list of articles ("testMessage")
    EquipModuleTypeCategories = 3,   // a category grid ("goodsTypes")
    EquipModuleTypeHotReports = 4,   // hot reports ("goodsReports")
    EquipModuleTypeLimitedOffer = 5, // products of a time-limited offer ("goods", "remainTime")
    EquipModuleTypeTwoAdverts = 6,   // best-seller and newest adverts ("sellbestIcon", "newestIcon")
    EquipModuleTypeTwoAdvertsAlt = 7, // as 6
    EquipModuleTypeOneAdvert = 8,    // one advert ("icon")
    EquipModuleTypeProducts = 9,     // a strip of products ("goods")
    EquipModuleTypeAllProducts = 10, // no payload: the products come page by page
};

// The payload by module type: nothing; one article (1); articles (2); categories (3); hot
// reports (4); products (5, 9); adverts (6, 7); one advert (8).
using EquipModulePayload = std::variant<std::monostate, ArticleInfoPtr, QList<ArticleInfoPtr>,
                                        QList<ProductCategoryPtr>, QList<ShopMallReportPtr>,
                                        QList<EquipmentProductPtr>, QList<EquipADPtr>, EquipADPtr>;

// One block of the shop home page as the server composes it. Kept in the shop's cache between
// launches through its archive form.
class EquipModule
{
public:
    // None unless a dictionary with at least one key. The payload is read only from a
    // non-empty "data" dictionary. A time-limited offer ends "remainTime" milliseconds after
    // now (platform::Clock), at once without it; the end is an absolute date from then on.
    static EquipModulePtr initWithDict(const QVariant &dict);
    // None unless a list with at least one element; elements that give none are left out.
    static std::optional<QList<EquipModulePtr>> createWithData(const QVariant &data);
    // None for anything but a dictionary. The payload is read back by the module's type; the
    // offer's end is restored as it was archived, not counted again.
    static EquipModulePtr initWithCoder(const QVariant &archive);
    QVariantMap encodeWithCoder() const;

    // A list as the cache keeps it, and back; entries that are not archives are left out.
    static QVariantList archiveOfList(const QList<EquipModulePtr> &modules);
    static QList<EquipModulePtr> listFromArchive(const QVariant &archive);

    // The payload seen as one kind; empty or null when the module carries another.
    ArticleInfoPtr article() const;
    QList<ArticleInfoPtr> articles() const;
    QList<ProductCategoryPtr> categories() const;
    QList<ShopMallReportPtr> reports() const;
    QList<EquipmentProductPtr> products() const;
    QList<EquipADPtr> adverts() const; // types 6 and 7
    EquipADPtr advert() const;         // type 8
    bool hasPayload() const { return !std::holds_alternative<std::monostate>(data); }

    // Seconds left of a time-limited offer at now, never below 0; 0 without an end date.
    double remainingSeconds(const QDateTime &now) const;
    bool isExpired(const QDateTime &now) const { return remainingSeconds(now) <= 0; }

    qint64 moduleId = 0; // "id"
    QString name;
    qint32 type = 0;     // EquipModuleType, or an unknown type without a payload
    qint32 index = 0;    // the server's position number; the page keeps the reply's order
    QString moreUrl;     // the page of the module's more action
    qint64 picId = 0;    // "titlePicId": file id of the title picture
    QDateTime expireDate; // end of a time-limited offer (type 5 only), UTC
    EquipModulePayload data;
};
