#pragma once

#include "Controls/Screens/KorvaViewController.h"
#include "Map/Services/Sources/KRMapSource.h"

#include <QPointer>

#include "Platform/UI/SegmentedControl.h"

// The lettering size of one tile source: small, medium or large tiles. A choice is stored
// in the source catalogue and announced to every map that shows the source.
class MapFontSettingDetailViewController : public KorvaViewController
{
    Q_OBJECT
public:
    explicit MapFontSettingDetailViewController(const KRMapSourcePtr &source, QObject *parent = nullptr);

    KRMapSourcePtr mapSource() const { return m_mapSource; }
    void setMapSource(const KRMapSourcePtr &source);
    platform::SegmentedControl *segmentedControl() const { return m_segment; }

    // 0 small (256 or less), 1 medium, 2 large (1,024 or more).
    static int segmentForTileSize(qint64 tileSize);
    static qint64 tileSizeForSegment(int segment);
    void sizeChanged(int segment);

protected:
    void viewDidLoad() override;
    void viewDidLayoutSubviews() override;

private:
    KRMapSourcePtr m_mapSource;
    QPointer<QWidget> m_panel;
    QPointer<platform::SegmentedControl> m_segment;
};
