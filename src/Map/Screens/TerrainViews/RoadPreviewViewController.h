/*
 * Declares the road preview, where one provider pointer stands for both kinds of subject and its
 * cacheData flag tells them apart. The provider is set before the screen loads.
 */
#pragma once

#include "Map/Services/Terrain/TerrainBlock.h"
#include "Map/Screens/TerrainViews/TerrainPreviewViewController.h"

#include <optional>

// A road-network area download or one cached block, with the road layer drawn whatever the
// display setting.
class RoadPreviewViewController : public TerrainPreviewViewController
{
    Q_OBJECT
public:
    explicit RoadPreviewViewController(QObject *parent = nullptr);

    RoadDownloadProviderPtr provider() const { return m_provider; }
    void setProvider(const RoadDownloadProviderPtr &provider) { m_provider = provider; }
    // Empty without a provider, for an area download, and for a block the catalogue does not know.
    std::optional<RoadNetworkConfig> config() const;
    TerrainPreviewBox previewBox() const override;

protected:
    void configureLayer(QXMapView *map) override;
    QString titleText() const override { return m_provider ? m_provider->name : QString(); }
    QList<platform::LocationCoordinate2D> drawnArea() const override;
    QString annotationIdentifier() const override { return QStringLiteral("RoadPreviewAnn"); }

private:
    // May be null; title, box and outline then come back empty.
    RoadDownloadProviderPtr m_provider;
};
