/*
 * Fills and lays out a terrain download's table row and keeps it current while it is on show.
 * setProvider stores the download, writes the texts, then calls the subclass's
 * refreshReachabilityStatus for the red note and lays the row out again. Queue notes arrive
 * through refreshCellData, which passes on only the row's own download to setProvider. Changes of
 * network or of the Wi-Fi-only setting rerun just the status step, on the main queue. The
 * subclasses supply the stored size, the notes to follow and the meaning of the status numbers.
 */
#include "Map/Screens/TerrainViews/TerrainProviderCell.h"

#include "Controls/Style/KitText.h"
#include "Controls/Style/Palette.h"
#include "Controls/Style/KitStyle.h"
#include "Platform/UI/TableView.h"
#include "Base/Network/InternetReachability.h"
#include "Core/Setting/SettingManager.h"
#include "Map/Screens/OfflineViews/OfflineTexts.h"
#include "Map/Services/Terrain/RoadNetworkDownloadManger.h"
#include "Map/Services/Terrain/ShapefileDataManager.h"
#include "Map/Services/Terrain/TifFileDownloadManager.h"
#include "Platform/Foundation/Dispatch.h"
#include "Platform/Foundation/Localization.h"
#include "Platform/Foundation/NotificationCenter.h"
#include "Platform/UI/ActivityIndicatorView.h"
#include "Platform/UI/ProgressView.h"

#include <QFontMetrics>
#include <QLabel>
#include <QPointer>

TerrainProviderCell::TerrainProviderCell(const QString &reuseIdentifier, qint64 finishedStatus, QWidget *parent)
    : platform::TableViewCell(Style::Default, reuseIdentifier, parent), m_finishedStatus(finishedStatus)
{
    m_titleLab = KitText::makeLabel(contentView(), {.font = KitStyle::font(FontRole::Text), .color = Qt::gray});
    m_detailLab = KitText::makeLabel(contentView(), {.font = KitStyle::font(FontRole::Detail), .color = Palette::color(PaletteRole::TertiaryText)});
    m_progressView = new platform::ProgressView(platform::ProgressView::Style::Default, contentView());
    m_progressView->setProgressTintColor(OfflineTexts::green());
    m_progressView->hide();
    m_downloadResultLab = KitText::makeLabel(contentView(), {.font = KitStyle::font(FontRole::Caption), .color = Qt::red});
    m_downloadResultLab->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    m_downloadResultLab->hide();
    // The callbacks hold a QPointer rather than this, because the block queued for the main thread
    // can run after the cell is deleted. It is therefore tested inside that block, at the moment
    // of use.
    QPointer<TerrainProviderCell> self(this);
    platform::NotificationCenter::defaultCenter().observe<ReachabilityChangedNote>(
        this, [self](const ReachabilityChangedNote &) {
            platform::Dispatch::runOnMain([self] {
                if (self)
                    self->refreshReachabilityStatus();
            });
        });
    // The returned id is kept because the destructor needs it to remove this observer.
    m_settingObserver = SettingManager::defaultManager().addObserver(
        QStringLiteral("downloadInWifiOnly"), [self](const QVariant &, const QVariant &) {
            platform::Dispatch::runOnMain([self] {
                if (self)
                    self->refreshReachabilityStatus();
            });
        }, this);
}

TerrainProviderCell::~TerrainProviderCell()
{
    platform::NotificationCenter::defaultCenter().removeObserver(this);
    // The manager is asked for only while its shared instance exists, so destroying a cell late in
    // shutdown does not call on one that is gone.
    if (platform::Shared<SettingManager>::exists())
        SettingManager::defaultManager().removeObserver(m_settingObserver);
}

void TerrainProviderCell::setProvider(const TerrainDownloadProviderPtr &provider)
{
    m_provider = provider;
    // With no download the old texts stay, and later status refreshes return early because
    // m_provider is null.
    if (!provider)
        return;
    m_titleLab->setText(provider->name);
    // A finished row shows what its blocks take up in storage, measured anew on each call. Any
    // other status shows the expected size and the bar.
    if (provider->status == m_finishedStatus) {
        m_progressView->hide();
        m_detailLab->setText(OfflineTexts::format(QStringLiteral("%ld区块，占用空间%@"),
                                                  {provider->totalNum, OfflineTexts::sizeText(storedSize(*provider))}));
    } else {
        m_progressView->setProgress(provider->progress);
        m_progressView->show();
        // The downloaded amount is derived, not measured: a total of 2000 bytes at progress 0.25
        // shows 500. The product is computed in double and then cut to whole bytes.
        m_detailLab->setText(OfflineTexts::format(
            QStringLiteral("%ld区块,需下载%@,已下载%@"),
            {provider->totalNum, OfflineTexts::sizeText(provider->totalSize),
             OfflineTexts::sizeText(qint64(double(provider->totalSize) * provider->progress))}));
    }
    refreshReachabilityStatus();
    // The title's width and the row heights depend on the text just set, so the layout is redone
    // here.
    layoutSubviews();
}

void TerrainProviderCell::refreshCellData(const TerrainDownloadProviderPtr &current)
{
    // Downloads are matched by storeID, not by pointer, so a queue may report a different object
    // for the same record. That object then becomes the row's provider.
    if (current && m_provider && current->storeID == m_provider->storeID)
        setProvider(current);
}

void TerrainProviderCell::showResult(const QString &text)
{
    m_downloadResultLab->setText(text);
    // An empty text hides the label, which is how the status methods clear an old note.
    m_downloadResultLab->setVisible(!text.isEmpty());
}

void TerrainProviderCell::layoutSubviews()
{
    platform::TableViewCell::layoutSubviews();
    // Layout can be asked for before the constructor has made the labels.
    if (!m_titleLab)
        return;
    const int w = width();
    const QFontMetrics metrics(m_titleLab->font());
    // The height is measured with the title wrapped at 300 pixels and is at least 18; the detail
    // and result labels use the same height.
    const QRect needed = metrics.boundingRect(QRect(0, 0, 300, 1000), Qt::TextWordWrap, m_titleLab->text());
    const int h = std::max(18, needed.height());
    // The cap keeps the title off the result label. In a row 375 wide the title ends at 195 at
    // most and the result starts at 205. With a height of 18 the detail starts at 28 and the bar
    // at 51.
    m_titleLab->setGeometry(20, 10, std::min(needed.width() + 2, w - 200), h);
    m_detailLab->setGeometry(20, 10 + h, w - 100, h);
    m_progressView->setGeometry(20, 10 + 2 * h + 5, w - 40, 10);
    m_downloadResultLab->setGeometry(w - 170, 10, 160, h);
}

ContourListCell::ContourListCell(QWidget *parent) : TerrainProviderCell(kReuseIdentifier, TifFileDownloadManager::Finished, parent)
{
    m_detailLab->setTextFormat(Qt::RichText);
    // Progress and both parsing notes take the same path through refreshCellData, so the spinner
    // follows the status in the reported download, not the kind of note.
    observe<CurrentProviderProgressDidChangeNote>();
    observe<DidBeginParseContourProviderNote>();
    observe<DidEndParseContourProviderNote>();
    m_activityBackView = new QWidget;
    m_activityBackView->setFixedSize(60, 50);
    m_activityView = new platform::ActivityIndicatorView(platform::ActivityIndicatorView::Style::Gray, m_activityBackView);
    m_activityView->setGeometry(17, 0, 20, 20);
    auto *text = KitText::makeLabel(m_activityBackView, {.font = KitStyle::font(FontRole::Caption), .color = Palette::color(PaletteRole::TertiaryText)});
    text->setText(KRLocalizedString(QStringLiteral("解析中...")));
    text->setAlignment(Qt::AlignCenter);
    text->setGeometry(0, 20, 60, 20);
    m_activityBackView->hide();
    setAccessoryView(m_activityBackView);
}

qint64 ContourListCell::storedSize(const TerrainDownloadProvider &provider) const
{
    return ShapefileDataManager::fileSizeWithTifIDs(provider.blockIDArray);
}

void ContourListCell::rotatingActivityViewOrNot(bool rotating)
{
    // Remembered because layoutSubviews has to restore this visibility after each base layout.
    m_rotating = rotating;
    if (rotating)
        m_activityView->startAnimating();
    else
        m_activityView->stopAnimating();
    m_activityBackView->setVisible(rotating);
}

void ContourListCell::layoutSubviews()
{
    TerrainProviderCell::layoutSubviews();
    // The cell's layout shows its accessory view; the spinner's stays up only while converting.
    if (m_activityBackView)
        m_activityBackView->setVisible(m_rotating);
}

void ContourListCell::refreshReachabilityStatus()
{
    if (!m_provider)
        return;
    const bool usable = OfflineTexts::isNetworkUsable();
    const qint64 status = m_provider->status;
    // The network test comes first, so an unfinished download in status 0, 1 or Converting shows
    // the network pause and stops its spinner. Failed and Paused are not in this test and keep
    // their own texts even without a usable network.
    if (!usable && (status == 0 || status == 1 || status == TifFileDownloadManager::Converting)) {
        showResult(KRLocalizedString(QStringLiteral("非WIFI环境 下载暂停")));
        rotatingActivityViewOrNot(false);
    } else if (status == TifFileDownloadManager::Failed) {
        showResult(KRLocalizedString(QStringLiteral("下载失败")));
        rotatingActivityViewOrNot(false);
    } else if (status == TifFileDownloadManager::Paused) {
        showResult(KRLocalizedString(QStringLiteral("下载暂停")));
        rotatingActivityViewOrNot(false);
    } else if (status == TifFileDownloadManager::Converting) {
        // Reached only with a usable network, since the first branch takes Converting otherwise.
        rotatingActivityViewOrNot(true);
    } else {
        showResult(QString());
        rotatingActivityViewOrNot(false);
    }
}

// The 6 is the status setProvider treats as finished for road rows; the contour row passes its
// manager's constant instead.
RoadViewCell::RoadViewCell(QWidget *parent) : TerrainProviderCell(kReuseIdentifier, 6, parent)
{
    observe<CurrentShoudongRoadProviderProgressDidChangeNote>();
}

qint64 RoadViewCell::storedSize(const TerrainDownloadProvider &provider) const
{
    // The same block ids are looked up among the road files here, not the contour files.
    return ShapefileDataManager::fileSizeWithRoadIDs(provider.blockIDArray);
}

void RoadViewCell::refreshReachabilityStatus()
{
    if (!m_provider)
        return;
    const qint64 status = m_provider->status;
    // As in the contour row, the network pause covers only status 0 and 1, so a failed (4) or
    // paused (2) download keeps its own text. Statuses outside these cases, the finished 6 among
    // them, clear the note.
    if (!OfflineTexts::isNetworkUsable() && (status == 0 || status == 1))
        showResult(KRLocalizedString(QStringLiteral("非WIFI环境 下载暂停")));
    else if (status == 4)
        showResult(KRLocalizedString(QStringLiteral("下载失败")));
    else if (status == 2)
        showResult(KRLocalizedString(QStringLiteral("下载暂停")));
    else
        showResult(QString());
}
