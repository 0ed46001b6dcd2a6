#pragma once

#include "Navigation/Services/Geocoding/KRGeoCodeSearch.h"
#include "Platform/Device/Location.h"
#include "Platform/UI/TableView.h"

#include <functional>

class QLabel;

// One cached terrain block as its list shows it.
struct TerrainCacheItem
{
    qint64 blockID = 0;
    QString address;
    platform::LocationCoordinate2D centre; // WGS-84; invalid (0, 0) when the catalogue has no record
    qint64 bytes = 0;
    QString storeID;
};

// The row of a cached block: its id, place name and size. It looks the place name up once,
// when the block has none, and hands it back to be stored.
class TerrainCacheCell : public platform::TableViewCell, public KRGeoCodeSearchDelegate
{
    Q_OBJECT
public:
    using AddressFound = std::function<void(const TerrainCacheItem &item, const QString &address)>;
    TerrainCacheCell(const QString &reuseIdentifier, QWidget *parent = nullptr);

    void setItem(const TerrainCacheItem &item, AddressFound found);
    TerrainCacheItem item() const { return m_item; }
    QLabel *idLab() const { return m_idLab; }
    QLabel *addressLab() const { return m_addressLab; }
    QLabel *sizeLab() const { return m_sizeLab; }

    void onGetReverseGeoCodeResult(KRGeoCodeSearch *search, const KRReverseGeoCodeResultPtr &result,
                                   const std::optional<KRError> &error) override;
    void layoutSubviews() override;

private:
    void show();

    KRGeoCodeSearch m_geocodesearch;
    TerrainCacheItem m_item;
    AddressFound m_found;
    quint64 m_request = 0;
    QLabel *m_idLab = nullptr;
    QLabel *m_addressLab = nullptr;
    QLabel *m_sizeLab = nullptr;
};
