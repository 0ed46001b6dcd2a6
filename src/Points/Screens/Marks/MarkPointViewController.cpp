#include "Points/Screens/Marks/MarkPointViewController.h"

#include "Controls/Alerts/SystemAuthorizationHelper.h"
#include "Controls/Icons/Icons.h"
#include "Controls/Overlays/ViewProgress.h"
#include "Controls/Screens/NavigationBarConfit.h"
#include "Controls/Style/KitFonts.h"
#include "Controls/Style/Palette.h"
#include "Controls/WebPage/QWebViewController.h"
#include "Core/Files/FileReferenceRegistry.h"
#include "Tracks/Services/TrackPhotos/PhotoImportMessage.h"
#include "Platform/Foundation/Localization.h"
#include "Platform/UI/BarItems.h"
#include "Platform/UI/NavigationController.h"
#include "Platform/UI/ViewUtilities.h"
#include "Points/Screens/Marks/AddMarkPointToInterestPointViewController.h"
#include "Points/Screens/Marks/FileListViewController.h"
#include "Media/MediaRoutes.h"
#include "Tracks/Services/Model/KorvaTrackInfo.h"
#include "Tracks/Services/FileFormats/MarkAttachment.h"
#include "Tracks/Services/Store/TrackDataManager.h"

#include <QEvent>
#include <QLabel>
#include <QVBoxLayout>

namespace {

using platform::keytext::text;

} // namespace

MarkPointViewController::MarkPointViewController(QObject *parent) : KorvaViewController(parent) {}

MarkPointViewController::~MarkPointViewController()
{
    if (m_tableView) {
        m_tableView->setDataSource(nullptr);
        m_tableView->setTableDelegate(nullptr);
    }
}

void MarkPointViewController::setTrackData(const KorvaTrackDataPtr &data)
{
    m_trackData = data;
    if (!m_isCloudInterface)
        m_isLocalTrack = data && data->trackInfo() && !data->trackInfo()->storeID().isEmpty();
    m_frames.reset();
    if (m_tableView)
        reloadList();
}

void MarkPointViewController::setIsCloudInterface(bool cloud)
{
    m_isCloudInterface = cloud;
    if (cloud)
        m_isLocalTrack = false;
}

int MarkPointViewController::markCount() const
{
    return m_trackData ? int(m_trackData->placeMarks().size()) : 0;
}

const MarkPointFrameList &MarkPointViewController::markPointFrameArray()
{
    if (!m_frames) {
        MarkPointFrameList frames;
        if (m_trackData) {
            for (const TrackPointDataPtr &mark : m_trackData->placeMarks()) {
                MarkPointFrame frame;
                frame.setPointData(mark);
                frames << frame;
            }
        }
        m_frames = frames;
    }
    return *m_frames;
}

void MarkPointViewController::viewDidLoad()
{
    KorvaViewController::viewDidLoad();
    setTitle(text("标注点"));
    platform::setBackgroundColor(view(), Palette::color(PaletteRole::Background));
    m_tableView = new platform::TableView(platform::TableView::Style::Plain, view());
    m_tableView->setBackgroundColor(Palette::color(PaletteRole::Background));
    m_tableView->setSeparatorStyle(platform::TableView::SeparatorStyle::None);
    m_tableView->setTableFooterView(new QWidget);
    m_tableView->tableFooterView()->resize(1, 10);
    m_tableView->setDataSource(this);
    m_tableView->setTableDelegate(this);

    m_emptyView = new QWidget(view());
    auto *layout = new QVBoxLayout(m_emptyView);
    layout->setAlignment(Qt::AlignCenter);
    auto *image = new QLabel(m_emptyView);
    image->setPixmap(QPixmap::fromImage(Icons::image(IconId::ImportPhotos, QSize(80, 70), PaletteRole::DisabledText)));
    image->setAlignment(Qt::AlignCenter);
    m_emptyTitle = new QLabel(m_emptyView);
    m_emptyTitle->setAlignment(Qt::AlignCenter);
    m_emptyTitle->setStyleSheet(QStringLiteral("color: %2; font-size: %1; background: transparent;").arg(KitStyle::cssFontSize(FontRole::Headline)).arg(Palette::css(PaletteRole::IconInkLight)));
    m_emptyDescription = new QLabel(text("导入照片"), m_emptyView);
    m_emptyDescription->setAlignment(Qt::AlignCenter);
    m_emptyDescription->setStyleSheet(QStringLiteral("color: %2; font-size: %1; background: transparent;").arg(KitStyle::cssFontSize(FontRole::Prompt)).arg(Palette::css(PaletteRole::Brand)));
    layout->addWidget(image);
    layout->addWidget(m_emptyTitle);
    layout->addWidget(m_emptyDescription);
    m_emptyView->installEventFilter(this);

    if (!m_isCloudInterface) {
        navigationItem()->setRightBarButtonItem(new platform::BarButtonItem(
            text("选择"), platform::BarButtonItem::Style::Plain, [this](platform::BarButtonItem *) { selectButtonDidPressed(); },
            this));
    }
    reloadList();
}

void MarkPointViewController::viewWillAppear(bool animated)
{
    KorvaViewController::viewWillAppear(animated);
    // Screens pushed over the list may have changed the marks.
    reloadList();
}

void MarkPointViewController::viewDidLayoutSubviews()
{
    const QRect area = NavigationBarConfit::contentRect(this);
    if (m_tableView)
        m_tableView->setGeometry(area);
    if (m_emptyView)
        m_emptyView->setGeometry(area);
}

void MarkPointViewController::reloadList()
{
    m_frames.reset();
    if (!m_tableView)
        return;
    m_tableView->reloadData();
    reloadEmptyView();
}

void MarkPointViewController::reloadEmptyView()
{
    if (!m_emptyView)
        return;
    m_emptyTitle->setText(m_isLocalTrack ? text("尚未添加任何标注点") : text("该轨迹未添加标注点"));
    m_emptyDescription->setVisible(m_isLocalTrack);
    // Only a local track's empty list takes a tap (the import).
    m_emptyView->setAttribute(Qt::WA_TransparentForMouseEvents, !m_isLocalTrack);
    m_emptyView->setVisible(markCount() == 0);
    m_emptyView->raise();
}

int MarkPointViewController::numberOfRowsInSection(platform::TableView *, int)
{
    return markCount();
}

platform::TableViewCell *MarkPointViewController::cellForRowAtIndexPath(platform::TableView *tableView,
                                                                         const platform::IndexPath &indexPath)
{
    MarkPointCell *cell = MarkPointCell::cellWithTableView(tableView);
    const MarkPointFrameList &frames = markPointFrameArray();
    if (indexPath.row >= 0 && indexPath.row < frames.size()) {
        cell->setMarkPointFrame(frames.at(indexPath.row));
        cell->setLocationInfoWithTrackData(m_trackData);
    }
    cell->setDelegate(this);
    return cell;
}

double MarkPointViewController::heightForRowAtIndexPath(platform::TableView *, const platform::IndexPath &indexPath)
{
    const MarkPointFrameList &frames = markPointFrameArray();
    return indexPath.row >= 0 && indexPath.row < frames.size() ? frames.at(indexPath.row).rowHight() : 0;
}

void MarkPointViewController::willDisplayCell(platform::TableView *tableView, platform::TableViewCell *,
                                              const platform::IndexPath &)
{
    if (m_displayIndex == 0)
        return;
    const qint64 row = m_displayIndex;
    m_displayIndex = 0;
    if (row > 0 && row < markCount())
        tableView->scrollToRowAtIndexPath({0, int(row)}, platform::TableView::ScrollPosition::Top, false);
}

void MarkPointViewController::didSelectRowAtIndexPath(platform::TableView *tableView, const platform::IndexPath &indexPath)
{
    tableView->deselectRowAtIndexPath(indexPath, true);
    if (!navigationController() || indexPath.row < 0 || indexPath.row >= markCount())
        return;
    auto *browser = new FileListViewController;
    browser->setIsCloudTrack(m_isCloudInterface);
    browser->setCurrentIndex(indexPath.row);
    browser->setTrackData(m_trackData);
    navigationController()->pushViewController(browser, true);
}

bool MarkPointViewController::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::MouseButtonRelease && watched == m_emptyView && m_isLocalTrack)
        selectToAddPhotosFromPhone();
    return KorvaViewController::eventFilter(watched, event);
}

void MarkPointViewController::selectToAddPhotosFromPhone()
{
    if (!navigationController() || !m_trackData || !m_trackData->trackInfo())
        return;
    if (!SystemAuthorizationHelper::hasAuthoredForPhotoLibrary()) {
        SystemAuthorizationHelper::showAlertForPhotoLibrary();
        return;
    }
    QPointer<MarkPointViewController> self(this);
    MediaRoutes::shared().importTrackPhotos(this, m_trackData, [self](const TrackPointDataList &marks, int skipped) {
        if (self)
            self->didImportPhotoMarks(marks, skipped);
    });
}

void MarkPointViewController::didImportPhotoMarks(const TrackPointDataList &marks, int skipped)
{
    platform::NavigationController *navigation = navigationController();
    if (navigation)
        navigation->popToViewController(this, true);
    if (!m_trackData)
        return;
    if (!marks.isEmpty()) {
        const KorvaTrackInfoPtr info = m_trackData->trackInfo();
        const qint8 backedUp = info ? info->trackBackUpMarkStatus() : 0;
        m_trackData->addPlaceMarks(marks);
        if (info)
            info->setTrackBackUpMarkStatus(0);
        const std::shared_ptr<TrackDataManager> store = TrackDataManager::manager();
        if (!store || !store->saveTrackData(m_trackData)) {
            // The track keeps the marks it had; the imported copies of the photos name nothing.
            m_trackData->removePlaceMarks(marks);
            if (info)
                info->setTrackBackUpMarkStatus(backedUp);
            for (const TrackPointDataPtr &mark : marks) {
                const std::optional<MarkAttachment> file = MarkAttachment::fromFileInfo(mark->fileInfo());
                if (file && !file->storedPath.isEmpty())
                    FileReferenceRegistry::removeIfUnnamed({file->fileId, file->fileType, file->storedPath});
            }
            ViewProgress::showMessageWithStatus(navigation ? navigation->view() : view(), text("保存失败"), MessageStatus::Error);
            reloadList();
            return;
        }
    }
    ViewProgress::showMessageWithStatus(navigation ? navigation->view() : view(), photoImportMessage(marks.size(), skipped),
                                        marks.isEmpty() ? MessageStatus::Warning : MessageStatus::Success);
    reloadList();
    if (m_mapChanged && !marks.isEmpty())
        m_mapChanged();
}

void MarkPointViewController::selectButtonDidPressed()
{
    if (!navigationController() || !m_trackData)
        return;
    auto *screen = new AddMarkPointToInterestPointViewController(true);
    screen->setTrackData(m_trackData);
    navigationController()->pushViewController(screen, true);
}

void MarkPointViewController::markPointCellDidClickLink(MarkPointCell *, const QString &link)
{
    if (navigationController())
        navigationController()->pushViewController(QWebViewController::initWithUrl(link, true), true);
}

bool MarkPointViewController::navigationControllerShouldPopBack()
{
    platform::NavigationController *navigation = navigationController();
    if (markCount() > 0 || !navigation)
        return true;
    const QList<platform::ViewController *> stack = navigation->viewControllers();
    const qsizetype at = stack.indexOf(this);
    if (at < 0)
        return true;
    // The browser under an emptied list has nothing left to show: go back past it.
    if (at >= 2 && qobject_cast<FileListViewController *>(stack.at(at - 1))) {
        navigation->popToViewController(stack.at(at - 2), true);
        return false;
    }
    return true;
}
