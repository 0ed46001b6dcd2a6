#pragma once

#include "Map/Services/Terrain/ContourRegionFileInfo.h"
#include "Map/Services/Terrain/TerrainBlock.h"
#include "Map/Screens/TerrainViews/TerrainPreviewViewController.h"

#include <optional>

// A finished contour area download or one cached tile on a map whose contours are drawn
// only inside the previewed box.
class ContourPreviewViewController : public TerrainPreviewViewController
{
    Q_OBJECT
public:
    explicit ContourPreviewViewController(QObject *parent = nullptr);

    ContourDownloadProviderPtr provider() const { return m_provider; }
    void setProvider(const ContourDownloadProviderPtr &provider) { m_provider = provider; }
    std::optional<ContourRegionFileInfo> regionInfo() const { return m_regionInfo; }
    void setRegionInfo(const ContourRegionFileInfo &info) { m_regionInfo = info; }
    // The cached tile's catalogue record.
    std::optional<ContourConfig> config() const;
    TerrainPreviewBox previewBox() const override;
    // The box as a map rectangle; zero unless exactly one of provider and regionInfo is set.
    platform::MapRect contourOfflineRect() const;

protected:
    void configureLayer(QXMapView *map) override;
    QString titleText() const override;
    QList<platform::LocationCoordinate2D> drawnArea() const override;
    QString annotationIdentifier() const override { return QStringLiteral("ContourPreviewAnn"); }

private:
    ContourDownloadProviderPtr m_provider;
    std::optional<ContourRegionFileInfo> m_regionInfo;
    std::shared_ptr<ContourLoadHelper> m_loader;
};
