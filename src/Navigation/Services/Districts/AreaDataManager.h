#pragma once

#include "Navigation/Services/Districts/AreaResource.h"
#include "Navigation/Services/Districts/NSAreaModel.h"

#include <QHash>
#include <QList>
#include <QMap>
#include <QString>

#include <memory>
#include <optional>

// The area tree of provinces, cities and counties, loaded from the area resource. Lookups walk
// the tree depth first in resource order; nodes of the lower levels are made afresh for every
// answer.
class AreaDataManager
{
public:
    static AreaDataManager &shareAreaDataManager();
    static void resetInstance();

    AreaDataManager(); // an independent instance, loaded at once
    void initData();
    const QList<NSAreaModelPtr> &items() const { return m_items; }

    std::optional<QString> nameForId(qint64 areaId) const;
    std::optional<QString> cityAndContryForId(qint64 areaId) const;
    std::optional<QString> provinceAndcityAndContryForId(qint64 areaId) const;
    NSAreaModelPtr areaModelOfCityWithAreaId(qint64 areaId) const;
    // "firstArea", "secondArea", "thirdArea" down to the match.
    std::optional<QMap<QString, NSAreaModelPtr>> areaForId(qint64 areaId) const;

    qint64 idForName(const QString &name) const;
    NSAreaModelPtr areaModelWithName(const QString &name) const;

private:
    struct Match
    {
        NSAreaModelPtr first;
        NSAreaModelPtr second;
        NSAreaModelPtr third;
    };
    // The first path whose area has the id, visiting counties only when asked; a retired
    // area is found under its parent.
    std::optional<Match> findId(qint64 areaId, bool visitCounties) const;
    std::optional<Match> findRetired(qint64 areaId, bool visitCounties) const;

    QList<NSAreaModelPtr> m_items;
    QHash<qint64, AreaResource::RetiredArea> m_retired;
};
