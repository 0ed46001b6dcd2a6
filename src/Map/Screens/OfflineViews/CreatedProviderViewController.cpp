/*
 * Builds the form that names an offline map, picks its zoom levels and optionally adds contour and
 * road data, then turns a confirmation into queued work. The tile source and the track or polygon
 * must be set before the view loads, because the level buttons, slider range and terrain figures
 * are built once from them. The level buttons hold the selection and the slider is a shortcut that
 * rewrites it; each user change starts a background tile count under a new generation number, and
 * results of older generations are dropped. Confirming passes through the checks in
 * tapProviderMakeSureButton to dismissVC, which copies what it needs, closes the screen, tells the
 * delegate and queues the terrain downloads.
 */
#include "Map/Screens/OfflineViews/CreatedProviderViewController.h"

#include "Controls/Icons/Icons.h"
#include "Controls/Overlays/ProgressHUD.h"
#include "Controls/Navigation/AKBarButtonItem.h"
#include "Controls/Overlays/ViewProgress.h"
#include "Controls/Alerts/AlertUtility.h"
#include "Controls/Style/KitText.h"
#include "Controls/Style/Palette.h"
#include "Map/Services/Data/KRMapViewData.h"
#include "Controls/Style/KitStyle.h"
#include "Map/Services/Offline/MapAreaDownloadTaskProvider.h"
#include "Map/Services/Offline/MapDownloader.h"
#include "Map/Screens/OfflineViews/MapDownloadViewController.h"
#include "Map/Screens/OfflineViews/OfflineTexts.h"
#include "Map/Services/Terrain/ContourConfigDataManager.h"
#include "Map/Services/Terrain/RoadNetworkConfigDataManager.h"
#include "Map/Services/Terrain/RoadNetworkDownloadManger.h"
#include "Map/Services/Terrain/TifFileDownloadManager.h"
#include "Map/Services/Tiles/KRMapTile.h"
#include "Platform/Foundation/Clock.h"
#include "Platform/Foundation/Dispatch.h"
#include "Platform/Foundation/Localization.h"
#include "Platform/UI/BarItems.h"
#include "Platform/UI/NavigationController.h"
#include "Platform/UI/ScrollView.h"
#include "Core/Files/StorageCheckTool.h"
#include "Tracks/Services/Helpers/TrackHelper.h"
#include "Tracks/Services/Model/KorvaTrackData.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSlider>

#include <cmath>

namespace {
// Upper bound of the initial selection only: a source with 20 levels starts with 1 to 18 ticked,
// and 19 and 20 can still be ticked by hand.
constexpr int kMaxSelectedAtStart = 18;
// Must cover the lowest widget in viewDidLoad, the road label, which ends at 510 + 40 = 550;
// anything placed below 590 could not be scrolled into view.
constexpr double kContentHeight = 590;

// The icon carries one pixmap per check state, so Qt swaps the box picture whenever the button is
// checked or unchecked, by a tap or by setChecked, and callers have nothing to redraw.
QPushButton *makeToggle(QWidget *parent, const QString &title)
{
    auto *button = new QPushButton(title, parent);
    button->setCheckable(true);
    button->setFlat(true);
    QIcon icon;
    icon.addPixmap(QPixmap::fromImage(Icons::image(IconId::CheckOff, 20)), QIcon::Normal, QIcon::Off);
    icon.addPixmap(QPixmap::fromImage(Icons::image(IconId::CheckOn, 20)), QIcon::Normal, QIcon::On);
    button->setIcon(icon);
    button->setStyleSheet(QStringLiteral("QPushButton { color: %1; text-align: left; border: none; }").arg(Palette::css(PaletteRole::Text)));
    return button;
}
} // namespace

CreatedProviderViewController::CreatedProviderViewController(QObject *parent) : KorvaViewController(parent) {}

// Background blocks may outlive the screen. They hold shared ownership of both flags, so they can
// still read them here: m_alive stops a report already queued for the main thread, and 0 matches
// no generation because the first one is 1.
CreatedProviderViewController::~CreatedProviderViewController()
{
    *m_alive = false;
    // An estimate still running is never shown.
    m_latest->store(0);
}

// A delegate that is also a QObject is tracked through a QPointer, which turns null when it is
// destroyed. For any other delegate there is no such signal, so it must outlive its use here or be
// cleared with a null call.
void CreatedProviderViewController::setDelegate(CreatedProviderViewControllerDelegate *delegate)
{
    m_delegate = delegate;
    m_delegateObject = dynamic_cast<QObject *>(delegate);
    m_delegateIsObject = m_delegateObject != nullptr;
}

CreatedProviderViewControllerDelegate *CreatedProviderViewController::delegate() const
{
    // Tells a destroyed QObject delegate apart from one that was never a QObject: both have a null
    // m_delegateObject, but only the first has m_delegateIsObject set.
    if (m_delegateIsObject && !m_delegateObject)
        return nullptr;
    return m_delegate;
}

void CreatedProviderViewController::setPointArrayOfMap(const QList<Coordinate> &points)
{
    m_pointArrayOfMap = points;
    // The extremes start at the opposite ends of the range, so the first point replaces all four.
    // With no points they stay inverted, giving a box that holds nothing.
    double maxLat = -90, minLat = 90, minLon = 180, maxLon = -180;
    for (const Coordinate &c : points) {
        maxLat = std::max(maxLat, c.latitude);
        minLat = std::min(minLat, c.latitude);
        minLon = std::min(minLon, c.longitude);
        maxLon = std::max(maxLon, c.longitude);
    }
    // Start is the north-west corner and end the south-east one. Points (30, 110) and (31, 112)
    // give start (31, 110) and end (30, 112).
    m_startCoordinate = {maxLat, minLon};
    m_endCoordinate = {minLat, maxLon};
    // Before the view loads there is no label to fill, and viewDidLoad starts the first count
    // itself. After that, new points refresh the tile count but not the terrain box.
    if (isViewLoaded())
        updateTitleCountNumber();
}

// The order matters: the level buttons need their background view, selectAllLevels needs the
// buttons and the slider, and the two calls at the end need the labels and the selection to be in
// place.
void CreatedProviderViewController::viewDidLoad()
{
    KorvaViewController::viewDidLoad();
    setTitle(KRLocalizedString(QStringLiteral("选择地图层级")));
    const int width = 375;
    m_backView = new platform::ScrollView(view());
    m_backView->setContentSize(QSizeF(width, kContentHeight));
    m_backView->setScrollEnabled(true);
    m_content = new QWidget(m_backView);
    m_content->setGeometry(0, 0, width, int(kContentHeight));

    // A screen that is first in its stack, or has no stack, gets no back button from navigation,
    // so it needs one of its own that dismisses it.
    if (navigationController() && navigationController()->viewControllers().size() > 1) {
        // The standard back button stays.
    } else {
        navigationItem()->setLeftBarButtonItem(AKBarButtonItem::backButtonItemWithTarget(this, [this] { backButtonTapped(); }));
    }
    m_okItem = new platform::BarButtonItem(KRLocalizedString(QStringLiteral("确定")), platform::BarButtonItem::Style::Done,
                                           [this](platform::BarButtonItem *) { tapProviderMakeSureButton(); },
                                           navigationItem());
    navigationItem()->setRightBarButtonItem(m_okItem);

    KitText::makeLabel(m_content, {.font = KitStyle::font(FontRole::Body), .color = Palette::color(PaletteRole::SecondaryTextDark), .wordWrap = true}, KRLocalizedString(QStringLiteral("地图名称")))
        ->setGeometry(15, 10, 100, 30);
    m_titleField = new QLineEdit(m_content);
    m_titleField->setPlaceholderText(KRLocalizedString(QStringLiteral("请输入离线地图名称")));
    m_titleField->setGeometry(15, 40, width - 30, 40);
    connect(m_titleField, &QLineEdit::returnPressed, m_titleField, &QLineEdit::clearFocus);

    KitText::makeLabel(m_content, {.font = KitStyle::font(FontRole::Body), .color = Palette::color(PaletteRole::SecondaryTextDark), .wordWrap = true}, KRLocalizedString(QStringLiteral("下载层级")))
        ->setGeometry(15, 90, 100, 30);
    m_slider = new QSlider(Qt::Horizontal, m_content);
    // The upper end is kept at 1 or more so that the range stays valid without a tile source. The
    // lower end of 1 means the slider can never clear the selection; only the buttons can.
    m_slider->setRange(1, std::max(1, int(m_mapType ? m_mapType->maxZoomScale() : 1)));
    m_slider->setGeometry(15, 120, width - 70, 30);
    // Reacts only while the thumb is held, so values set from code do not rewrite the buttons. The
    // release handler below then applies the final position once more.
    connect(m_slider, &QSlider::valueChanged, this, [this](int value) {
        if (m_slider->isSliderDown())
            moveZoonLevelSlider(value);
    });
    connect(m_slider, &QSlider::sliderReleased, this, [this] { moveZoonLevelSlider(m_slider->value()); });
    m_maxCountLabel = KitText::makeLabel(m_content, {.font = KitStyle::font(FontRole::Detail), .color = Palette::color(PaletteRole::SecondaryTextDark), .wordWrap = true},
                                OfflineTexts::format(QStringLiteral("%ld"), {qint64(m_mapType ? m_mapType->maxZoomScale() : 0)}));
    m_maxCountLabel->setGeometry(width - 50, 120, 40, 30);
    m_buttonBackgroundView = new QWidget(m_content);
    m_buttonBackgroundView->setGeometry(0, 155, width, 200);
    setupZoonLvelButton();
    selectAllLevels();

    m_tilesCountLabel = KitText::makeLabel(m_content, {.font = KitStyle::font(FontRole::Detail), .color = Palette::color(PaletteRole::SecondaryTextDark), .wordWrap = true});
    m_tilesCountLabel->setGeometry(15, 360, width - 30, 30);

    m_contourButton = makeToggle(m_content, KRLocalizedString(QStringLiteral("同时下载等高线叠加数据")));
    m_contourButton->setGeometry(15, 400, width - 30, 30);
    connect(m_contourButton, &QPushButton::clicked, this, [this] { contourButtonClicked(); });
    m_contourNumLab = KitText::makeLabel(m_content, {.font = KitStyle::font(FontRole::Caption), .color = Palette::color(PaletteRole::SecondaryText), .wordWrap = true});
    m_contourNumLab->setGeometry(45, 430, width - 60, 40);
    m_roadButton = makeToggle(m_content, KRLocalizedString(QStringLiteral("同时下载路网叠加数据")));
    m_roadButton->setGeometry(15, 480, width - 30, 30);
    connect(m_roadButton, &QPushButton::clicked, this, [this] { roadButtonCliked(); });
    m_roadNumLab = KitText::makeLabel(m_content, {.font = KitStyle::font(FontRole::Caption), .color = Palette::color(PaletteRole::SecondaryText), .wordWrap = true});
    m_roadNumLab->setGeometry(45, 510, width - 60, 40);

    // Stays visible until the first result of the count started on the next line reaches the main
    // thread.
    m_tilesCountLabel->setText(KRLocalizedString(QStringLiteral("正在估算瓦片大小...")));
    updateTitleCountNumber();
    getAreaBlockNumAndSize();
}

// Moves the scroll area below the navigation bar and spreads the level buttons again for the
// current width. The guards here and in setupButtonFrame let a layout pass come before the widgets
// exist.
void CreatedProviderViewController::viewDidLayoutSubviews()
{
    if (m_backView)
        m_backView->setGeometry(view()->rect().adjusted(0, topInsetBelowNavigationBar(), 0, 0));
    setupButtonFrame();
}

void CreatedProviderViewController::setupZoonLvelButton()
{
    const double maxZoom = m_mapType ? m_mapType->maxZoomScale() : 0;
    // Gives one button per level from 1 up, and none when the maximum is 0 or there is no source.
    // A maximum of 18 ends after button 18, since 19 - 1 is not below 18.
    for (int i = 1; maxZoom > 0 && i - 1 < maxZoom; ++i) {
        auto *button = makeToggle(m_buttonBackgroundView, QString::number(i));
        button->setFixedSize(45, 30);
        connect(button, &QPushButton::clicked, this, [this, button] { zoomLevelButtonTapped(button); });
        m_levelButtons.append(button);
    }
    setupButtonFrame();
}

void CreatedProviderViewController::setupButtonFrame()
{
    if (!m_buttonBackgroundView || m_levelButtons.isEmpty())
        return;
    const double width = view()->width() > 0 ? view()->width() : 375;
    // Five buttons of 45 take up 225, and the rest is split into six equal gaps. At a width of 375
    // the gap is 25, so the columns start at 25, 95, 165, 235 and 305 and the last one ends 25
    // short of the edge.
    const double gap = (width - 225) / 6;
    const int w = m_levelButtons.first()->width();
    const int h = m_levelButtons.first()->height();
    for (int i = 0; i < m_levelButtons.size(); ++i) {
        const int column = i % 5;
        const int row = i / 5;
        m_levelButtons.at(i)->move(int(gap + column * (w + gap)), row * (h + 8));
    }
    // Adding 4 before the integer division rounds the row count up: 18 buttons give 22 / 5 = 4
    // rows, and 4 * 38 = 152 in height.
    m_buttonBackgroundView->setFixedHeight(int((m_levelButtons.size() + 4) / 5) * (h + 8));
}

// The buttons are the only record of the selection, and the level is read back from the button's
// text, so that text must stay a bare number. The list comes out ascending because the buttons
// were added in that order.
QList<int> CreatedProviderViewController::selectedZoomLevels() const
{
    QList<int> levels;
    for (QPushButton *button : m_levelButtons)
        if (button->isChecked())
            levels.append(button->text().toInt());
    return levels;
}

// Ticks the first levels, at most kMaxSelectedAtStart, and moves the slider to match with its
// signals blocked. It starts no count, so the caller has to do that, as viewDidLoad does.
void CreatedProviderViewController::selectAllLevels()
{
    const int count = std::min<int>(int(m_levelButtons.size()), kMaxSelectedAtStart);
    for (int i = 0; i < m_levelButtons.size(); ++i)
        m_levelButtons.at(i)->setChecked(i < count);
    if (m_slider) {
        const QSignalBlocker block(m_slider);
        m_slider->setValue(count);
    }
    m_sliderTinted = count > 0;
}

// Unlike the slider, a tap can leave gaps or clear the last level, so the slider's look has to be
// worked out again before the new count starts.
void CreatedProviderViewController::zoomLevelButtonTapped(QPushButton *)
{
    // The button toggled itself already.
    updateSliderStatue();
    updateTitleCountNumber();
}

void CreatedProviderViewController::moveZoonLevelSlider(int value)
{
    // Replaces the whole selection with levels 1 to value, including any picked one by one: a
    // value of 5 ticks 1 to 5 and clears the others.
    for (int i = 0; i < m_levelButtons.size(); ++i)
        m_levelButtons.at(i)->setChecked(i < value);
    m_sliderTinted = true;
    m_slider->setStyleSheet(QStringLiteral("QSlider::handle:horizontal { background: green; }"));
    updateTitleCountNumber();
}

void CreatedProviderViewController::updateSliderStatue()
{
    const QList<int> levels = selectedZoomLevels();
    const int highest = levels.isEmpty() ? 0 : *std::max_element(levels.begin(), levels.end());
    // Levels are distinct and start at 1, so the highest equals their number exactly when there is
    // no gap. Levels 1, 2, 3 give 3 and 3 and move the slider to 3; levels 1 and 3 give 3 and 2,
    // so the thumb turns grey and stays where it was.
    if (highest != 0 && highest == levels.size()) {
        m_sliderTinted = true;
        m_slider->setStyleSheet(QStringLiteral("QSlider::handle:horizontal { background: %1; }").arg(Palette::css(PaletteRole::BrandDark)));
        const QSignalBlocker block(m_slider);
        m_slider->setValue(highest);
    } else {
        m_sliderTinted = false;
        m_slider->setStyleSheet(QStringLiteral("QSlider::handle:horizontal { background: grey; }"));
    }
}

// Starts a fresh count and makes all earlier ones stale. Inputs are copied on the main thread, the
// counting runs on a background queue, and results come back through report, possibly twice: first
// a quick estimate, then an exact figure.
void CreatedProviderViewController::updateTitleCountNumber()
{
    if (!isViewLoaded())
        return;
    const quint64 generation = ++m_generation;
    m_latest->store(generation);
    m_estimating = true;
    const QList<int> levels = selectedZoomLevels();
    const QList<Coordinate> polygon = m_pointArrayOfMap;
    const Coordinate start = m_startCoordinate;
    const Coordinate end = m_endCoordinate;
    const KRMapSourcePtr source = m_mapType;
    CreatedProviderViewControllerDelegate *delegate = this->delegate();
    const std::shared_ptr<std::atomic<quint64>> latest = m_latest;
    const std::shared_ptr<bool> alive = m_alive;
    QPointer<CreatedProviderViewController> self(this);
    // Carries a result to the main thread and checks there, just before touching widgets, that the
    // screen still exists and no newer count has begun. A dropped result leaves m_estimating set,
    // which is right because the newer count clears it.
    const auto report = [self, alive, generation](qint64 count, bool enableOk, bool tooLarge, bool final) {
        platform::Dispatch::runOnMain([self, alive, generation, count, enableOk, tooLarge, final] {
            if (!*alive || !self || self->m_latest->load() != generation)
                return;
            if (tooLarge) {
                // The pointer empties itself when the message widget is destroyed, so repeated
                // oversized estimates share one message instead of stacking several.
                if (!self->m_tooLargeMessage)
                    self->m_tooLargeMessage = ViewControllerProgress::showMessage(
                        self.data(), KRLocalizedString(QStringLiteral("所选地图太大，请调低层级或缩小所选地区")));
                self->m_okItem->setEnabled(false);
            } else if (enableOk) {
                self->m_okItem->setEnabled(true);
            }
            // Runs for oversized results too, so the user sees how far over the limit the
            // selection is while the confirm button is disabled.
            self->updateCountLabelWithTileCount(count, generation);
            if (final)
                self->m_estimating = false;
        });
    };
    platform::Dispatch::async(platform::QueuePriority::Default, [=] {
        if (latest->load() != generation)
            return;
        // A count supplied by the delegate is final: it skips the size limit and the exact walk,
        // and report leaves the confirm button as it was.
        if (delegate && *alive) {
            if (const std::optional<qint64> answer = delegate->numberOfTilesForZoomLevels(self.data(), levels, source)) {
                report(*answer, false, false, true);
                return;
            }
        }
        qint64 estimate = 0;
        for (int level : levels)
            estimate += KRMapTile::numberTilesFromCoordinate(start, end, polygon, level);
        // The limit itself still passes: 10,000,000 tiles are accepted and 10,000,001 are refused.
        if (estimate > kMaxEstimatedTiles) {
            report(estimate, false, true, true);
            return;
        }
        // Only small jobs are worth walking tile by tile. An estimate of 499,999 is shown and then
        // replaced by the exact count, while 500,000 is final as it stands. With no levels the
        // result is a final 0, and tapProviderMakeSureButton turns the empty selection down.
        const bool exact = estimate < kExactCountBelow && !levels.isEmpty();
        report(estimate, true, false, !exact);
        if (!exact)
            return;
        auto task = MapAreaDownloadTaskProvider::create(polygon, levels);
        qint64 count = 0;
        // The walk can be long, so it looks for a newer generation whenever the low ten bits of
        // the count are zero, that is at 1024, 2048 and so on, rather than at each tile.
        if (auto tiles = task->allTilesEnumerator()) {
            while (tiles->nextObject()) {
                ++count;
                // A newer estimate makes this one worthless.
                if ((count & 0x3ff) == 0 && latest->load() != generation)
                    return;
            }
        }
        report(count, true, false, true);
    });
}

void CreatedProviderViewController::updateCountLabelWithTileCount(qint64 count, quint64)
{
    const double bytesPerTile = m_mapType ? MapDownloader::sizeOfTileWithMapSource(*m_mapType) : MapDownloader::kDefaultTileSize;
    const double mib = double(count) * bytesPerTile / 1024 / 1024;
    // The storage check uses whole mebibytes, rounded down, while the label keeps the fraction.
    // For example, 1.46 MiB is kept as 1048576 bytes, and anything under one MiB as 0.
    m_mapSize = qint64(std::floor(mib)) * 1048576;
    // The unit changes only above 1024: exactly 1024 is still shown as 1024.0MB, and 2048 becomes
    // 2.0GB.
    m_tilesCountLabel->setText(mib > 1024 ? OfflineTexts::format(QStringLiteral("(%llu瓦片,%0.1lfGB)"), {count, mib / 1024})
                                          : OfflineTexts::format(QStringLiteral("(%llu瓦片,%0.1lfMB)"), {count, mib}));
}

// Fixes the box that the terrain figures, both toggles and the final downloads share. It runs
// once, from viewDidLoad.
void CreatedProviderViewController::getAreaBlockNumAndSize()
{
    if (m_trackData) {
        TrackMapRegion region;
        const KRMapSourcePtr shared = KRMapViewData::sharedInstance().mapSource();
        TrackHelper::getTrackPolylinesFromTrack(m_trackData, shared ? shared->coordinateSystem() : 0, &region);
        // The full delta is applied on both sides of the centre, so a centre latitude of 30 with a
        // delta of 0.5 gives a box from 29.5 to 30.5.
        m_northWest = {region.centerLatitude + region.latitudeDelta, region.centerLongitude - region.longitudeDelta};
        m_southEast = {region.centerLatitude - region.latitudeDelta, region.centerLongitude + region.longitudeDelta};
    } else {
        double maxLat = -90, minLat = 90, minLon = 180, maxLon = -180;
        for (const Coordinate &c : m_pointArrayOfMap) {
            maxLat = std::max(maxLat, c.latitude);
            minLat = std::min(minLat, c.latitude);
            minLon = std::min(minLon, c.longitude);
            maxLon = std::max(maxLon, c.longitude);
        }
        m_northWest = {maxLat, minLon};
        m_southEast = {minLat, maxLon};
    }
    const quint32 system = m_mapType ? m_mapType->coordinateSystem() : 0;
    if (auto contours = ContourConfigDataManager::manager()) {
        const QList<qint64> ids = contours->idsWithNorthWestCoord(m_northWest, m_southEast, system);
        const qint64 size = contours->sizeOfTifIDArray(ids);
        m_contourNumLab->setText(OfflineTexts::format(
            QStringLiteral("%ld区块，约%@，下载解析后约%@ ~ %@"),
            {qint64(ids.size()), OfflineTexts::sizeText(size), OfflineTexts::sizeText(25 * size), OfflineTexts::sizeText(56 * size)}));
        // The label shows a range of 25 to 56 times the download size after parsing, and the
        // storage check takes the upper end: a 10 MB download reserves 560 MB.
        m_contourSize = 56 * size;
    }
    if (auto roads = RoadNetworkConfigDataManager::manager()) {
        const QList<qint64> ids = roads->idsWithNorthWestCoord(m_northWest, m_southEast, system);
        const qint64 size = roads->sizeOfRoadIDArray(ids);
        m_roadNumLab->setText(
            OfflineTexts::format(QStringLiteral("%ld区块，约%@"), {qint64(ids.size()), OfflineTexts::sizeText(size)}));
        m_roadSize = size;
    }
}

// Qt has already flipped the button when this runs. If the region has no contour blocks the tick
// is taken back and m_contourDownload keeps its value; otherwise the flag follows the button, and
// dismissVC reads the flag rather than the button.
void CreatedProviderViewController::contourButtonClicked()
{
    auto contours = ContourConfigDataManager::manager();
    const quint32 system = m_mapType ? m_mapType->coordinateSystem() : 0;
    if (!contours || contours->countIdsWithNorthWestCoord(m_northWest, m_southEast, system) == 0) {
        m_contourButton->setChecked(false);
        showMessage(KRLocalizedString(QStringLiteral("当前区域没有可下载的等高线数据")));
        return;
    }
    m_contourDownload = m_contourButton->isChecked();
}

// Works like contourButtonClicked, with the road-network index deciding whether the tick may stay.
void CreatedProviderViewController::roadButtonCliked()
{
    auto roads = RoadNetworkConfigDataManager::manager();
    const quint32 system = m_mapType ? m_mapType->coordinateSystem() : 0;
    if (!roads || roads->countIdsWithNorthWestCoord(m_northWest, m_southEast, system) == 0) {
        m_roadButton->setChecked(false);
        showMessage(KRLocalizedString(QStringLiteral("当前区域没有可下载的路网数据")));
        return;
    }
    m_roadDownload = m_roadButton->isChecked();
}

bool CreatedProviderViewController::isBlankString(const QString &text)
{
    return text.trimmed().isEmpty();
}

void CreatedProviderViewController::showMessage(const QString &text, double seconds)
{
    ViewControllerProgress::showMessage(this, text, seconds);
}

// Checks run from cheapest to most involved, and the first failure shows its message and leaves
// the form untouched. The screen closes only through dismissVC, directly or after the mobile data
// question.
void CreatedProviderViewController::tapProviderMakeSureButton()
{
    const QString name = m_titleField->text();
    // The size counts UTF-16 units of the untrimmed text, so 12 pass and 13 fail, and leading or
    // trailing spaces count as well.
    if (name.size() >= kMaxNameLength + 1) {
        showMessage(KRLocalizedString(QStringLiteral("地图名称最多12个汉字")));
        return;
    }
    if (isBlankString(name)) {
        showMessage(KRLocalizedString(QStringLiteral("请先输入离线地图名称")));
        return;
    }
    if (selectedZoomLevels().isEmpty()) {
        showMessage(KRLocalizedString(QStringLiteral("请选择至少一个层级")));
        return;
    }
    // Terrain data adds to the need only when its toggle was accepted; the map part is the size
    // behind the figure last shown in the label.
    const qint64 needed = m_mapSize + (m_contourDownload ? m_contourSize : 0) + (m_roadDownload ? m_roadSize : 0);
    StorageCheckTool &storage = StorageCheckTool::sharedInstance();
    switch (storage.spaceForMapDownload(needed)) {
    case StorageCheckTool::DownloadSpace::TooLittle:
        ViewControllerProgress::showMessageWithTitle(
            this, KRLocalizedString(QStringLiteral("提示")),
            OfflineTexts::format(QStringLiteral("手机可用存储空间仅%@，请减小下载范围或层级"),
                                 {OfflineTexts::sizeText(storage.freeDiskSpaceInBytes())}),
            KRLocalizedString(QStringLiteral("知道了")));
        return;
    case StorageCheckTool::DownloadSpace::Unknown:
        // A figure nobody can read is no reason to refuse; the user is told and it goes on.
        if (QWidget *window = isViewLoaded() ? view()->window() : nullptr)
            ViewProgress::showMessage(window, StorageCheckTool::unknownFreeSpaceWarning());
        break;
    case StorageCheckTool::DownloadSpace::Enough:
        break;
    }
    m_titleField->clearFocus();
    // The mobile data question is asked only when Wi-Fi is not reachable and the Wi-Fi-only
    // setting is off.
    if (OfflineTexts::isReachableViaWiFi() || SettingManager::defaultManager().downloadInWifiOnly()) {
        dismissVC();
        return;
    }
    askMobileDataThenFinish();
}

void CreatedProviderViewController::askMobileDataThenFinish()
{
    // The answer comes later, when the screen may be gone, hence the guarded pointer. Only index 1
    // goes ahead; any other answer leaves the form open with its entries.
    QPointer<CreatedProviderViewController> self(this);
    UIAlertViewUtility::showYesOrNoWithMsg(
        KRLocalizedString(QStringLiteral("提示")),
        KRLocalizedString(QStringLiteral("您当前处于非WIFI环境下，下载地图将消耗流量，确定要下载吗？")), [self](int index) {
            if (self && index == 1)
                self->dismissVC();
        });
}

void CreatedProviderViewController::backButtonTapped()
{
    dismissViewController(true);
}

// Everything the follow-up needs is copied into locals first, because afterClose and its
// background block may run when the screen and its widgets no longer exist.
void CreatedProviderViewController::dismissVC()
{
    const QString name = m_titleField->text();
    const QList<Coordinate> points = m_pointArrayOfMap;
    const QList<int> levels = selectedZoomLevels();
    const KRMapSourcePtr source = m_mapType;
    const bool contour = m_contourDownload;
    const bool road = m_roadDownload;
    CreatedProviderViewControllerDelegate *delegate = this->delegate();
    QPointer<QObject> delegateObject = m_delegateObject;
    const bool delegateIsObject = m_delegateIsObject;
    QPointer<CreatedProviderViewController> self(this);
    // What the terrain downloads need outlives the screen.
    const Coordinate northWest = m_northWest;
    const Coordinate southEast = m_southEast;
    const quint32 system = source ? source->coordinateSystem() : 0;
    auto afterClose = [=] {
        // A QObject delegate destroyed while the screen was closing is skipped. The delegate must
        // also return true from answersAreaSelection, whose default is false, or it is not told
        // about the selection.
        if (delegate && (!delegateIsObject || delegateObject) && delegate->answersAreaSelection())
            delegate->didSelectedAreaPointArray(self.data(), points, name, source, levels);
        // The block lookups are repeated off the main thread, from the copied box and coordinate
        // system, and only the finished provider goes back to the main thread to be queued. A
        // region without blocks queues nothing.
        platform::Dispatch::async(platform::QueuePriority::Default, [=] {
            if (contour) {
                auto contours = ContourConfigDataManager::manager();
                const QList<qint64> ids = contours ? contours->idsWithNorthWestCoord(northWest, southEast, system) : QList<qint64>{};
                if (!ids.isEmpty()) {
                    auto provider = std::make_shared<ContourDownloadProvider>();
                    provider->name = name;
                    provider->blockIDArray = ids;
                    provider->totalNum = ids.size();
                    provider->status = 0;
                    // Two boxes are stored: this one encloses the whole blocks to be downloaded,
                    // while the area fields further down keep the box the user asked for.
                    const QVariantMap box = contours->getRegionOfAraeBlock(ids);
                    provider->minLat = box.value(QStringLiteral("minLat")).toDouble();
                    provider->maxLat = box.value(QStringLiteral("maxLat")).toDouble();
                    provider->minLon = box.value(QStringLiteral("minLon")).toDouble();
                    provider->maxLon = box.value(QStringLiteral("maxLon")).toDouble();
                    provider->totalSize = contours->sizeOfTifIDArray(ids);
                    provider->areaMinLat = southEast.latitude;
                    provider->areaMaxLat = northWest.latitude;
                    provider->areaMinLon = northWest.longitude;
                    provider->areaMaxLon = southEast.longitude;
                    provider->dTime = platform::Clock::now();
                    // The lambda holds a shared pointer, so the provider stays alive until the
                    // manager has received it.
                    platform::Dispatch::runOnMain([provider] { TifFileDownloadManager::sharedInstance().addDownloadProvider(provider); });
                }
            }
            if (road) {
                auto roads = RoadNetworkConfigDataManager::manager();
                const QList<qint64> ids = roads ? roads->idsWithNorthWestCoord(northWest, southEast, system) : QList<qint64>{};
                if (!ids.isEmpty()) {
                    auto provider = std::make_shared<RoadDownloadProvider>();
                    provider->name = name;
                    provider->blockIDArray = ids;
                    provider->totalNum = ids.size();
                    provider->status = 0;
                    const QVariantMap box = roads->getRegionWithRoadIDs(ids);
                    provider->minLat = box.value(QStringLiteral("minLat")).toDouble();
                    provider->maxLat = box.value(QStringLiteral("maxLat")).toDouble();
                    provider->minLon = box.value(QStringLiteral("minLon")).toDouble();
                    provider->maxLon = box.value(QStringLiteral("maxLon")).toDouble();
                    provider->totalSize = roads->sizeOfRoadIDArray(ids);
                    provider->cacheData = false;
                    provider->dTime = platform::Clock::now();
                    platform::Dispatch::runOnMain([provider] { RoadNetworkDownloadManger::sharedInstance().addDownloadProvider(provider); });
                }
            }
        });
        if (auto *list = dynamic_cast<MapDownloadViewController *>(delegate); list && (!delegateIsObject || delegateObject))
            ViewControllerProgress::showMessage(
                list, KRLocalizedString(QStringLiteral("后台运行可能会导致暂停下载地图，请保持维克萨途岚宝在前台运行。")), 5.0);
    };
    // Closing the presented stack closes the drawing screen with it.
    platform::ViewController *presented = this;
    // Inside a navigation stack it is the stack that was presented, so its presenter has to do the
    // dismissing. The follow-up is passed along as the completion; when nothing was presented it
    // runs at once.
    if (navigationController())
        presented = navigationController();
    if (presented->presentingViewController())
        presented->presentingViewController()->dismissViewController(false, afterClose);
    else
        afterClose();
}
