/*
 * Shows a button while track mark points exist and cycles how the map displays them. Two sources
 * count: the shared data, observed for the item's whole life, and the current map's own data,
 * whose observer setMapView replaces. Both observers end in updateStatus, which compares the
 * counts with the item's hidden state and has the map lay out its left column when that state
 * changes.
 */
#include "Map/Screens/ToolItems/MarkPointToggleItem.h"

#include "Controls/Overlays/ViewProgress.h"
#include "Controls/Style/Palette.h"
#include "Map/Services/Data/KRMapViewData.h"
#include "Map/Kit/MapScreen/QXMapView.h"
#include "Map/Screens/ToolItems/MapItemButton.h"
#include "Map/Kit/View/KRMapView.h"
#include "Platform/Foundation/Localization.h"

namespace {

// Missing data and a missing group both count as no mark points.
qsizetype markPointCount(const KRMapViewData *data)
{
    if (!data)
        return 0;
    const auto group = data->annotationsInGroup(KRMapViewData::kTrackMarkPointsGroup);
    return group ? group->size() : 0;
}

} // namespace

MarkPointToggleItem::MarkPointToggleItem(QWidget *parent) : KRMapViewToolItem(parent)
{
    resize(int(kSide), int(kSide));
    m_button = new MapItemButton(this);
    m_button->setGeometry(rect());
    m_button->setFillColor(Qt::white);
    m_button->setCornerRadius(3);
    m_button->setBorder(0.5, Palette::color(PaletteRole::Separator));
    m_button->setBackgroundImage(QStringLiteral("mark_point_display_0"), MapItemButton::Normal);
    connect(m_button, &QAbstractButton::clicked, this, &MarkPointToggleItem::hideOrShowTheAnnotations);
    // Nothing to toggle until a mark point shows up.
    setHidden(true);
    // The common marks, and (once there is one) those of the map's own data.
    m_observer = platform::NotificationCenter::defaultCenter().observe<MapViewAnnotationsChangedNote>(
        this, &KRMapViewData::sharedInstance(), [this](const MapViewAnnotationsChangedNote &) { updateStatus(); });
}

MarkPointToggleItem::~MarkPointToggleItem()
{
    // Both callbacks capture this, so they have to go before the item does.
    platform::NotificationCenter::defaultCenter().removeObserver(m_observer);
    platform::NotificationCenter::defaultCenter().removeObserver(m_ownObserver);
}

void MarkPointToggleItem::setMapView(KRMapView *mapView)
{
    KRMapViewToolItem::setMapView(mapView);
    auto &center = platform::NotificationCenter::defaultCenter();
    // The exchange zeroes the token as it hands it over, so with a null map the destructor is not
    // left with a token that was already removed.
    center.removeObserver(std::exchange(m_ownObserver, 0));
    if (mapView)
        m_ownObserver = center.observe<MapViewAnnotationsChangedNote>(
            this, mapView->mapViewData(), [this](const MapViewAnnotationsChangedNote &) { updateStatus(); });
    // The new map may already hold mark points, and the observer only reports later changes, so
    // the state is worked out at once.
    updateStatus();
    if (auto *map = qobject_cast<QXMapView *>(mapView))
        m_button->setBackgroundImage(QStringLiteral("mark_point_display_%1").arg(map->markPointDisplayStyle()),
                                     MapItemButton::Normal);
}

void MarkPointToggleItem::hideOrShowTheAnnotations()
{
    auto *map = qobject_cast<QXMapView *>(mapView());
    if (!map)
        return;
    quint32 next = QXMapView::MarkPointIconAndTitle;
    QString message;
    // The cycle runs from icon and title to icon only, then to hidden, and back to the start. The
    // default branch handles the hidden style as well as any unknown value.
    switch (map->markPointDisplayStyle()) {
    case QXMapView::MarkPointIconAndTitle:
        next = QXMapView::MarkPointIconOnly;
        message = QStringLiteral("仅显示轨迹标注点图标");
        break;
    case QXMapView::MarkPointIconOnly:
        next = QXMapView::MarkPointHidden;
        message = QStringLiteral("已关闭轨迹标注点的显示");
        break;
    default:
        message = QStringLiteral("显示轨迹标注点图标和文字");
        break;
    }
    map->setMarkPointDisplayStyle(next);
    ViewProgress::showMessage(map, KRLocalizedString(message));
    // The picture's name ends in the style's number, so the style values and the picture names
    // must stay in step. setMapView builds the same name when a map is set.
    m_button->setBackgroundImage(QStringLiteral("mark_point_display_%1").arg(next), MapItemButton::Normal);
}

void MarkPointToggleItem::updateStatus()
{
    KRMapView *map = mapView();
    const qsizetype own = map ? markPointCount(map->mapViewData()) : 0;
    const qsizetype common = markPointCount(&KRMapViewData::sharedInstance());
    const bool hide = own == 0 && common == 0;
    // isHidden reports the item's own flag, whereas isVisible would also be false while a parent
    // is hidden. Stopping when nothing changes spares the map a new layout on each note.
    if (hide == isHidden())
        return;
    if (!hide && !parentWidget()) {
        // Shown without a parent it would become a window of its own; the column adopts it.
        if (!map)
            return;
        // With neither parent nor map the item stays hidden, and the next setMapView or change
        // note tries again. setParent leaves the item hidden, so setHidden has to come after it.
        setParent(map);
    }
    setHidden(hide);
    // The column closes or opens the gap.
    if (map)
        map->layoutLeftItems();
}
