/*
 * Maps the tile size of one source to three segments and writes a chosen segment back as a tile
 * size. When the view loads, the source's present size selects the segment; from then on a change
 * of segment runs through sizeChanged, which updates the shared source object, stores it and posts
 * a note. The source may be null, in which case the screen still builds but changes nothing.
 */
#include "Settings/Screens/MapFontSettingDetailViewController.h"

#include "Controls/Style/Palette.h"
#include "Map/Services/Sources/KRMapSourceManager.h"
#include "Platform/Foundation/Localization.h"
#include "Platform/Foundation/NotificationCenter.h"
#include "Platform/UI/SegmentedControl.h"
#include "Platform/UI/ViewUtilities.h"
#include "Settings/Services/SettingsNotes.h"

#include <QLoggingCategory>
#include <algorithm>

Q_LOGGING_CATEGORY(lcMapFontSetting, "pendari.settings.mapfont")

MapFontSettingDetailViewController::MapFontSettingDetailViewController(const KRMapSourcePtr &source, QObject *parent)
    : KorvaViewController(parent)
    , m_mapSource(source)
{
}

void MapFontSettingDetailViewController::setMapSource(const KRMapSourcePtr &source)
{
    m_mapSource = source;
    // Before viewDidLoad there is no segment control yet; viewDidLoad then makes the selection
    // from the stored source.
    if (m_segment && source)
        m_segment->setSelectedSegmentIndex(segmentForTileSize(source->tileSize()));
}

int MapFontSettingDetailViewController::segmentForTileSize(qint64 tileSize)
{
    // Sizes between the three standard ones still get a segment: 300 falls to 1 and 2048 to 2.
    if (tileSize <= 256)
        return 0;
    return tileSize < 1024 ? 1 : 2;
}

qint64 MapFontSettingDetailViewController::tileSizeForSegment(int segment)
{
    static const qint64 sizes[] = {256, 512, 1024};
    // An index outside the control is pulled to the nearest end, so -1 gives 256 and 5 gives 1024.
    return sizes[std::clamp(segment, 0, 2)];
}

void MapFontSettingDetailViewController::viewDidLoad()
{
    KorvaViewController::viewDidLoad();
    setTitle(KRLocalizedString(QString::fromUtf8("%@字体大小")).replace(QStringLiteral("%@"),
                                                                     m_mapSource ? m_mapSource->name() : QString()));
    platform::setBackgroundColor(view(), Palette::color(PaletteRole::Background));
    m_panel = new QWidget(view());
    platform::setBackgroundColor(m_panel, Qt::white);
    m_segment = new platform::SegmentedControl(
        {KRLocalizedString(QString::fromUtf8("小")), KRLocalizedString(QString::fromUtf8("中")),
         KRLocalizedString(QString::fromUtf8("大"))},
        m_panel);
    m_segment->setTintColor(Palette::color(PaletteRole::NavigationBar));
    if (m_mapSource)
        m_segment->setSelectedSegmentIndex(segmentForTileSize(m_mapSource->tileSize()));
    // Connected after the first selection, so filling in the present size cannot run sizeChanged
    // and store it again.
    connect(m_segment, &platform::SegmentedControl::valueChanged, this, [this](int index) { sizeChanged(index); });
    viewDidLayoutSubviews();
}

void MapFontSettingDetailViewController::viewDidLayoutSubviews()
{
    // The panel and the segment control are created together in viewDidLoad; a layout pass before
    // that has nothing to place.
    if (!m_panel)
        return;
    const QRect bounds = view()->rect();
    // The panel keeps to the bottom 100 points, and 28 + 44 + 28 centres the control in that
    // height.
    m_panel->setGeometry(0, bounds.height() - 100, bounds.width(), 100);
    m_segment->setGeometry(25, 28, bounds.width() - 50, 44);
}

void MapFontSettingDetailViewController::sizeChanged(int segment)
{
    if (!m_mapSource)
        return;
    m_mapSource->setTileSize(tileSizeForSegment(segment));
    // The map uses the size now; a refused write means the next launch has the old one.
    if (!KRMapSourceManager::defaultManager().addOrUpdateMapSource(m_mapSource))
        qCWarning(lcMapFontSetting) << "the tile size could not be stored";
    platform::NotificationCenter::defaultCenter().post(MapfontsizeDidChangedNote{m_mapSource}, m_mapSource.get());
}
