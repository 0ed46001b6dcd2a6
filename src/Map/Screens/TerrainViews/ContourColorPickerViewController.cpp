/*
 * Lets the user pick the contour or road-network colour of one map source while a map above the
 * picker previews it. Colours from the square and from the transparency strip meet in
 * setContourColorWithColor, which previews during a drag and stores at its end. m_color holds the
 * latest colour, and the source is looked up by m_uuid each time it is needed. m_contourOrRoadNet
 * decides which colour is edited: 0 is contours, any other value the road network.
 */
#include "Map/Screens/TerrainViews/ContourColorPickerViewController.h"

#include "Controls/Style/Palette.h"
#include "Map/Services/Sources/KRMapSourceManager.h"
#include "Map/Services/Terrain/TerrainNotes.h"
#include "Map/Screens/ToolItems/MapTypeSwitchItem.h"
#include "Controls/Menus/CommonPopView.h"
#include "Map/Screens/LayerPanels/SetMapLayerView.h"
#include "Map/Kit/View/KRMapView.h"
#include "Platform/Foundation/Localization.h"
#include "Platform/Foundation/NotificationCenter.h"
#include "Platform/UI/BarItems.h"
#include "Map/Screens/MapStyle.h"

#include <QLoggingCategory>
#include <QTimer>

Q_LOGGING_CATEGORY(lcContourColors, "pendari.map.contourcolors")

namespace {
// Decides which pair of default colours a source gets; an id not listed here takes the standard
// ones.
bool isSatellite(const QString &uuid)
{
    return uuid == QLatin1String("10001") || uuid == QLatin1String("10005") || uuid == QLatin1String("10012");
}

// Eight bits a channel, as the stored text form keeps colours, with the alpha put back.
QColor eightBit(const QColor &color, double alpha)
{
    QColor out(color.red(), color.green(), color.blue());
    out.setAlphaF(float(alpha));
    return out;
}
} // namespace

ContourColorPickerViewController::ContourColorPickerViewController(QObject *parent) : KorvaMapViewController(parent) {}

// The map view holds this controller as its delegate, so the link is cut before the controller
// goes, or a late callback would reach a destroyed object.
ContourColorPickerViewController::~ContourColorPickerViewController()
{
    if (mapView())
        mapView()->setDelegate(nullptr);
}

QColor ContourColorPickerViewController::defaultHighlightColor(const QString &uuid)
{
    return isSatellite(uuid) ? Palette::color(PaletteRole::ContourHighlight) : MapStyle::contourHighlightStandard();
}

QColor ContourColorPickerViewController::defaultRoadColor(const QString &uuid)
{
    return isSatellite(uuid) ? MapStyle::roadNetSatellite() : Palette::color(PaletteRole::RoadNetLine);
}

// Can be null when the manager has no source with this id, so callers test the result before using
// it.
KRMapSourcePtr ContourColorPickerViewController::source() const
{
    return KRMapSourceManager::defaultManager().getMapSourceWithId(m_uuid);
}

void ContourColorPickerViewController::viewDidLoad()
{
    KorvaMapViewController::viewDidLoad();
    navigationItem()->setRightBarButtonItem(new platform::BarButtonItem(
        KRLocalizedString(QStringLiteral("恢复默认")), platform::BarButtonItem::Style::Plain,
        [this](platform::BarButtonItem *) { restoreToDefault(); }, navigationItem()));
    auto *map = new QXMapView(view());
    map->setIgnoreCommonOverlay(false);
    map->setIgnoreCommonAnnotation(false);
    // Only the overlay whose colour is being edited gets its display switches set, so the preview
    // shows the lines the user is changing.
    if (m_contourOrRoadNet == 0) {
        map->setIgnoreContourShouldDisplay(true);
        map->setShowContourLines(true);
    } else {
        map->setIgnoreRoadShouldDisplay(true);
        map->setMandatoryShowRoadNet(true);
    }
    setMapView(map);
    map->setDelegate(this);
    map->setIgnoreCommonMapType(true);
    if (const KRMapSourcePtr shown = source())
        map->setMapSource(shown);
    QList<QWidget *> left;
    for (QWidget *item : defaultLeftItems()) {
        // The source is the one being edited; it cannot be switched here.
        if (qobject_cast<MapTypeSwitchItem *>(item))
            delete item;
        else
            left.append(item);
    }
    map->setLeftToolItems(left);
    map->setRightToolItems(defaultRightItems());
    map->setZoomLevel(11);
    map->setCenterCoordinate(map->userMapCoordinate());

    m_panel = new QWidget(view());
    m_square = new ColorSquareView(m_panel);
    m_hue = new HueStripView(m_square, m_panel);
    m_transparency = new ContourTransparencyView(m_panel);
    m_transparency->setDelegate(this);
    // The strip is given the new colour first, so that it follows the square. The square's own
    // drag then runs through the same path as the strip's.
    m_square->setPicked([this](const QColor &picked, bool ended) {
        m_transparency->setPickColor(picked);
        setContourColorWithColor(picked, ended);
    });
    // One single-shot timer serves the whole drag. It is started by the first colour that finds it
    // idle, and its timeout draws whatever colour is newest by then.
    m_frame = new QTimer(this);
    m_frame->setSingleShot(true);
    m_frame->setInterval(kFrameMilliseconds);
    connect(m_frame, &QTimer::timeout, this, [this] { redrawNow(); });

    const KRMapSourcePtr edited = source();
    std::optional<QColor> stored;
    if (edited)
        stored = m_contourOrRoadNet == 0 ? edited->contourHighLightColor() : edited->trackNetColor();
    // A source without a stored colour starts from the default for its id. setColor comes last
    // because it fills the square, hue strip and transparency strip made above.
    const QColor initial = stored.value_or(m_contourOrRoadNet == 0 ? defaultHighlightColor(m_uuid) : defaultRoadColor(m_uuid));
    setColor(eightBit(initial, initial.alphaF()));
}

void ContourColorPickerViewController::viewDidLayoutSubviews()
{
    const int w = view()->width();
    const int h = view()->height();
    // The map takes three fifths of the height and the picker the rest: a view 800 high splits
    // into 480 and 320. The bar inset is taken off the map's height, so its lower edge still meets
    // the panel.
    const int mapHeight = h * 3 / 5;
    // The map starts under a see-through bar, so its tools are not hidden behind it.
    const int top = topInsetBelowNavigationBar();
    if (mapView())
        mapView()->setGeometry(0, top, w, mapHeight - top);
    // Layout can run before viewDidLoad has built the panel.
    if (!m_panel)
        return;
    m_panel->setGeometry(0, mapHeight, w, h - mapHeight);
    const int pw = m_panel->width();
    const int ph = m_panel->height();
    m_square->setGeometry(0, 0, pw - 80, ph - 60);
    m_hue->setGeometry(pw - 60, 10, 40, ph - 80);
    m_transparency->setGeometry(20, ph - 50, w - 40, 40);
    m_square->setColor(m_color);
    m_transparency->setPickColor(m_color);
}

void ContourColorPickerViewController::viewWillAppear(bool animated)
{
    KorvaMapViewController::viewWillAppear(animated);
    // The bar's reach is known only once the screen is in its stack.
    viewDidLayoutSubviews();
}

// Shows a colour without touching the source or telling anyone. The square gets it opaque, as
// alpha belongs to the transparency strip. The hue is read back from the square, so the square
// must be set first. Until the controls exist only m_color changes.
void ContourColorPickerViewController::setColor(const QColor &color)
{
    m_color = color;
    if (m_square) {
        QColor opaque = color;
        opaque.setAlphaF(1);
        m_square->setColor(opaque);
        m_hue->setHue(m_square->hue());
        m_transparency->setPickColor(color);
    }
}

bool ContourColorPickerViewController::hasPendingRedraw() const
{
    return m_frame && m_frame->isActive();
}

// Changes the source object but does not store it through the manager. Ordinary contour lines get
// half the highlight's alpha, so a highlight at 0.8 gives 0.4. The road network has a single
// colour.
void ContourColorPickerViewController::applyToSource(const QColor &color)
{
    const KRMapSourcePtr edited = source();
    if (!edited)
        return;
    if (m_contourOrRoadNet == 0) {
        edited->setContourHighLightColor(color);
        QColor normal = color;
        normal.setAlphaF(color.alphaF() * 0.5f);
        edited->setContourNorColor(normal);
    } else {
        edited->setTrackNetColor(color);
    }
}

// The preview step of a drag: the newest colour goes to the source and the notification is posted,
// but nothing is stored and the delegate isn't called.
void ContourColorPickerViewController::redrawNow()
{
    applyToSource(m_color);
    platform::NotificationCenter::defaultCenter().post(kContourOrTrackNetColorDidChangeNotification);
}

// While a drag goes on, the colour is only remembered and a redraw scheduled. Its end applies the
// colour at once, stores the source, posts the notification and calls the delegate.
void ContourColorPickerViewController::setContourColorWithColor(const QColor &color, bool ended)
{
    m_color = color;
    if (!ended) {
        // A drag sends many colours a frame; the map is redrawn with the latest once a frame.
        if (!m_frame->isActive())
            m_frame->start();
        return;
    }
    // Drops the waiting preview, which would otherwise repeat the redraw after the final colour.
    m_frame->stop();
    applyToSource(color);
    // A failed store is only logged. The notification and the delegate call still follow, because
    // the source in memory already has the new colour.
    if (const KRMapSourcePtr edited = source(); edited && !KRMapSourceManager::defaultManager().addOrUpdateMapSource(edited))
        qCWarning(lcContourColors) << "the colour could not be stored: the next launch has the old one";
    platform::NotificationCenter::defaultCenter().post(kContourOrTrackNetColorDidChangeNotification);
    if (m_delegate)
        m_delegate->contourColorPickerViewControllerDidSelColor(m_color, m_uuid);
}

void ContourColorPickerViewController::colorPicked(ContourTransparencyView *, const QColor &color, bool ended)
{
    setContourColorWithColor(color, ended);
}

void ContourColorPickerViewController::restoreToDefault()
{
    const KRMapSourcePtr edited = source();
    if (!edited)
        return;
    // A preview still waiting from a drag must not fire after the reset and write to the source
    // again.
    m_frame->stop();
    QColor restored;
    if (m_contourOrRoadNet == 0) {
        restored = defaultHighlightColor(edited->uuid());
        edited->setContourHighLightColor(restored);
        QColor normal = restored;
        normal.setAlphaF(0.5);
        edited->setContourNorColor(normal);
    } else {
        restored = defaultRoadColor(edited->uuid());
        edited->setTrackNetColor(restored);
    }
    setColor(eightBit(restored, 1));
    if (!KRMapSourceManager::defaultManager().addOrUpdateMapSource(edited))
        qCWarning(lcContourColors) << "the colour could not be stored: the next launch has the old one";
    platform::NotificationCenter::defaultCenter().post(kContourOrTrackNetColorDidChangeNotification);
    if (m_delegate)
        m_delegate->contourColorPickerViewControllerDidSelColor(m_color, m_uuid);
}
