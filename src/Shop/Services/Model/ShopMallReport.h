#pragma once

#include <QList>
#include <QString>
#include <QVariant>
#include <QVariantMap>

#include <memory>
#include <optional>

class ShopMallReport;
using ShopMallReportPtr = std::shared_ptr<ShopMallReport>;

// One line of the shop's hot reports: the text shown and the page a tap opens.
class ShopMallReport
{
public:
    // None unless a dictionary with at least one key.
    static ShopMallReportPtr initWithDict(const QVariant &dict);
    // None unless a list with at least one element; elements that give none are left out.
    static std::optional<QList<ShopMallReportPtr>> createWithData(const QVariant &data);
    // None for anything but a dictionary.
    static ShopMallReportPtr initWithCoder(const QVariant &archive);
    QVariantMap encodeWithCoder() const;

    qint64 reportId = 0; // "id"
    QString name;
    QString url;
};
