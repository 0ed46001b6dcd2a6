/*
 * Carries one page of places as shared pointers, so copying the list in or out still refers to the
 * same records.
 */
#pragma once

#include "Navigation/Services/PlaceSearch/KRPoiInfo.h"

#include <QList>

#include <memory>

// A page of places.
class KRPoiResult
{
public:
    virtual ~KRPoiResult() = default;
    QList<KRPoiInfoPtr> poiInfoList() const { return m_poiInfoList; }
    void setPoiInfoList(const QList<KRPoiInfoPtr> &list) { m_poiInfoList = list; }

private:
    QList<KRPoiInfoPtr> m_poiInfoList;
};

using KRPoiResultPtr = std::shared_ptr<KRPoiResult>;
