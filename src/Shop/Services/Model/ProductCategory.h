#pragma once

#include <QList>
#include <QString>
#include <QVariant>
#include <QVariantList>
#include <QVariantMap>

#include <memory>
#include <optional>

class ProductCategory;
using ProductCategoryPtr = std::shared_ptr<ProductCategory>;

// A product category of the shop: its picture and the web-store page of its products. Kept
// in the shop's cache between launches through its archive form.
class ProductCategory
{
public:
    // None unless a dictionary with at least one key.
    static ProductCategoryPtr initWithDict(const QVariant &dict);
    // None unless a list with at least one element; elements that give none are left out.
    static std::optional<QList<ProductCategoryPtr>> createWithData(const QVariant &data);
    // None for anything but a dictionary.
    static ProductCategoryPtr initWithCoder(const QVariant &archive);
    QVariantMap encodeWithCoder() const;

    // A list as the cache keeps it, and back; entries that are not archives are left out.
    static QVariantList archiveOfList(const QList<ProductCategoryPtr> &categories);
    static QList<ProductCategoryPtr> listFromArchive(const QVariant &archive);

    qint64 categoryId = 0; // "id"
    qint64 picId = 0;      // file id of the category picture
    QString name;
    QString url;           // the category's web-store page
};
