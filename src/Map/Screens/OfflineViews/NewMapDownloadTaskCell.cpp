/*
 * Shows one offline download task in a table row and keeps it current while the row exists. The
 * constructor builds the widgets once, and setDownloadTaskProvider binds the cell to a task, which
 * can happen many times as the table reuses cells. After binding, three sources drive updates: the
 * task's state observer, a heartbeat notification while the task is unfinished, and network
 * changes. Their callbacks hop to the main thread and then read m_provider afresh. Most updates
 * end in layoutSubviews, because the label positions depend on the measured text widths.
 */
#include "Map/Screens/OfflineViews/NewMapDownloadTaskCell.h"

#include "Controls/Style/KitText.h"
#include "Controls/Style/Palette.h"
#include "Controls/Style/KitStyle.h"
#include "Platform/UI/TableView.h"
#include "Base/Lifecycle/LifecycleNames.h"
#include "Base/Network/InternetReachability.h"
#include "Map/Services/Offline/MapDownloader.h"
#include "Map/Screens/OfflineViews/OfflineTexts.h"
#include "Platform/Foundation/Dispatch.h"
#include "Platform/Foundation/Localization.h"
#include "Platform/Foundation/NotificationCenter.h"
#include "Platform/UI/ProgressView.h"

#include <QLabel>
#include <QPointer>

namespace {
using State = MapDownloadTaskProvider::State;

// Only a progress of exactly 1 gives "100"; 0.25 gives "(25.000%)".
QString progressText(float progress)
{
    if (progress == 1.0f)
        return QStringLiteral("100");
    return OfflineTexts::format(QStringLiteral("(%0.3f%%)"), {double(progress) * 100});
}

} // namespace

NewMapDownloadTaskCell::NewMapDownloadTaskCell(QWidget *parent)
    : platform::TableViewCell(Style::Default, kReuseIdentifier, parent)
{
    m_mapNameLabel = label(KitStyle::fontSize(FontRole::Text), Palette::color(PaletteRole::Text));
    m_progressLabel = label(KitStyle::fontSize(FontRole::Detail), OfflineTexts::green());
    m_notInWIFILabel = label(KitStyle::fontSize(FontRole::Caption), Palette::color(PaletteRole::Warning));
    // The captions set here do not depend on a task, so setupInitializeView hides some of these
    // labels but does not rewrite their texts.
    m_notInWIFILabel->setText(KRLocalizedString(QStringLiteral("非WIFI环境")));
    m_hasStopLabel = label(KitStyle::fontSize(FontRole::Caption), Palette::color(PaletteRole::Warning));
    m_hasStopLabel->setText(KRLocalizedString(QStringLiteral("已暂停")));
    m_downLoadLevelTitleLabel = label(KitStyle::fontSize(FontRole::Caption), Palette::color(PaletteRole::SecondaryText));
    m_downLoadLevelTitleLabel->setText(KRLocalizedString(QStringLiteral("下载层级:")));
    m_downLoadLevelLabel = label(KitStyle::fontSize(FontRole::Caption), Palette::color(PaletteRole::SecondaryTextDark));
    m_failedLabel = label(KitStyle::fontSize(FontRole::Caption), Palette::color(PaletteRole::DangerSoft));
    m_failedLabel->setText(KRLocalizedString(QStringLiteral("下载失败")));
    m_mapTypeLabel = label(KitStyle::fontSize(FontRole::Caption), Palette::color(PaletteRole::SecondaryText));
    m_numOfTiedrlabel = label(KitStyle::fontSize(FontRole::Caption), Palette::color(PaletteRole::SecondaryText));
    m_waitingLable = label(KitStyle::fontSize(FontRole::Caption), Palette::color(PaletteRole::DangerSoft));
    m_waitingLable->setAlignment(Qt::AlignCenter);
    m_progressView = new platform::ProgressView(platform::ProgressView::Style::Default, contentView());
    m_progressView->setProgressTintColor(OfflineTexts::green());
    // Puts the new row in its empty state, which is why the first setDownloadTaskProvider can skip
    // the reset.
    setupInitializeView();
    // This observer belongs to the cell, not to a task: it stays through every rebinding and goes
    // only in the destructor, so stopObserving leaves it alone.
    m_reachabilityToken = platform::NotificationCenter::defaultCenter().observe<ReachabilityChangedNote>(
        this, [this](const ReachabilityChangedNote &) {
            // The cell may be destroyed between the posting and the running of the block. The
            // QPointer then reads null and the call is dropped.
            QPointer<NewMapDownloadTaskCell> self(this);
            platform::Dispatch::runOnMain([self] {
                if (self)
                    self->setWiFiStaueView();
            });
        });
}

NewMapDownloadTaskCell::~NewMapDownloadTaskCell()
{
    // The task can outlive the cell, so its state observer has to be taken off here.
    stopObserving();
    platform::NotificationCenter::defaultCenter().removeObserver(m_reachabilityToken);
}

QLabel *NewMapDownloadTaskCell::label(int pixelSize, const QColor &color)
{
    // The content view is the parent and deletes the label with itself.
    auto *label = new QLabel(contentView());
    QFont font = label->font();
    font.setPixelSize(pixelSize);
    label->setFont(font);
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, color);
    label->setPalette(palette);
    return label;
}

// Ends the observers tied to the bound task. It must run while m_provider is still the task that
// issued m_stateToken, so setDownloadTaskProvider calls it before storing the new one. A token of
// 0 means no registration, and zeroing both makes a second call find nothing left of the first.
void NewMapDownloadTaskCell::stopObserving()
{
    if (m_provider && m_stateToken)
        m_provider->removeStateObserver(m_stateToken);
    m_stateToken = 0;
    platform::NotificationCenter::defaultCenter().removeObserver(m_heartBeatToken);
    m_heartBeatToken = 0;
}

// Clears what the previous task left in a reused cell. The label with the level caption is neither
// cleared nor hidden, so it remains on an empty row too.
void NewMapDownloadTaskCell::setupInitializeView()
{
    for (QLabel *label : {m_mapNameLabel, m_downLoadLevelLabel, m_mapTypeLabel, m_numOfTiedrlabel})
        label->clear();
    m_progressLabel->setText(QStringLiteral("(0.0%)"));
    m_progressView->setProgress(0);
    m_waitingLable->setText(KRLocalizedString(QStringLiteral("等待中")));
    for (QWidget *view : std::initializer_list<QWidget *>{m_progressView, m_progressLabel, m_failedLabel,
                                                           m_notInWIFILabel, m_hasStopLabel, m_waitingLable})
        view->hide();
}

void NewMapDownloadTaskCell::setDownloadTaskProvider(const MapDownloadTaskProviderPtr &provider)
{
    stopObserving();
    m_provider = provider;
    // On the first binding the constructor has just done this reset.
    if (!m_firstUse)
        setupInitializeView();
    m_firstUse = false;
    // With no task the row stays in its reset state and has no task observers.
    if (!provider)
        return;
    QPointer<NewMapDownloadTaskCell> self(this);
    // Widgets may be touched only on the main thread, hence the hop. stateChanged takes no state
    // from the callback, so a call still queued from an earlier task merely refreshes the row for
    // the task bound now.
    m_stateToken = provider->addStateObserver([self](const MapDownloadTaskProvider &) {
        platform::Dispatch::runOnMain([self] {
            if (self)
                self->stateChanged();
        });
    });
    // Kept for the heartbeats, which then need not ask for the tile size on each tick.
    m_bytesPerTile = provider->mapType() ? MapDownloader::sizeOfTileWithMapSource(*provider->mapType())
                                         : MapDownloader::kDefaultTileSize;
    // A finished task has no more progress to follow, so it gets no heartbeat.
    if (provider->state() != State::Finished) {
        m_heartBeatToken = platform::NotificationCenter::defaultCenter().addObserver(
            this, kHeartBeatNote, nullptr, [self](const platform::Notification &) {
                platform::Dispatch::runOnMain([self] {
                    if (self)
                        self->heartBeat();
                });
            });
    }
    m_mapNameLabel->setText(provider->name());
    QStringList levels;
    for (int level : provider->zoomLevels())
        levels << QString::number(level);
    m_downLoadLevelLabel->setText(levels.join(u','));
    m_mapTypeLabel->setText((provider->mapType() ? provider->mapType()->name() : QString()) + u',');
    setupNumOfTiedrlabel();
    setPausedAndFailedViewStatue();
    // Fills in the progress at once instead of leaving the reset values until the first tick.
    heartBeat();
    layoutSubviews();
}

// A finished task shows its tile total and the size really stored; for others the text is an
// estimate with the count of tiles done.
void NewMapDownloadTaskCell::setupNumOfTiedrlabel()
{
    if (!m_provider)
        return;
    if (m_provider->state() != State::Finished) {
        setupNumOfTiedrlabelTextWith(m_provider->mapType() ? MapDownloader::sizeOfTileWithMapSource(*m_provider->mapType())
                                                           : MapDownloader::kDefaultTileSize);
        return;
    }
    const double mib = double(m_provider->downloadFileSize()) / 1024 / 1024;
    // The unit changes above 1024 MiB: 1536 MiB reads "1.50GB", while exactly 1024 MiB still reads
    // "1024.0MB".
    const QString size = mib > 1024 ? OfflineTexts::format(QStringLiteral("%0.2lfGB"), {mib / 1024})
                                    : OfflineTexts::format(QStringLiteral("%0.1lfMB"), {mib});
    m_numOfTiedrlabel->setText(
        OfflineTexts::format(QStringLiteral("%llu瓦片,%@"), {qulonglong(m_provider->totalTiles()), size}));
}

// The estimate covers all tiles of the task, not just those left, so it does not shrink during the
// download. With 2000 tiles of 15000 bytes, 30000000 bytes give "预计28.6MB".
void NewMapDownloadTaskCell::setupNumOfTiedrlabelTextWith(double bytesPerTile)
{
    if (!m_provider)
        return;
    const double mib = double(m_provider->totalTiles()) * bytesPerTile / 1024 / 1024;
    const QString size = mib > 1024 ? OfflineTexts::format(QStringLiteral("预计%0.2lfGB"), {mib / 1024})
                                    : OfflineTexts::format(QStringLiteral("预计%0.1lfMB"), {mib});
    m_numOfTiedrlabel->setText(OfflineTexts::format(
        QStringLiteral("%llu/%llu瓦片,%@"),
        {qulonglong(m_provider->downloadedTilesCount()), qulonglong(m_provider->totalTiles()), size}));
}

void NewMapDownloadTaskCell::setPausedAndFailedViewStatue()
{
    if (!m_provider)
        return;
    const quint64 state = m_provider->state();
    // Both kinds of pause share one label; the row does not tell them apart.
    m_hasStopLabel->setVisible(state == State::PausedByUser || state == State::PausedByApp);
    m_progressLabel->setVisible(state != State::Finished);
    m_progressView->setVisible(state != State::Finished);
    m_failedLabel->setVisible(state == State::Failed);
    setWiFiStaueView();
    resetWaitingLable();
}

void NewMapDownloadTaskCell::setWiFiStaueView()
{
    m_notInWIFILabel->setVisible(m_provider && m_provider->state() != State::Finished && !isReachableViaWiFi());
    layoutSubviews();
}

// A task can be in the Downloading state and still wait its turn, so the downloader's current task
// decides. If task A is current, task B shows the waiting note even when its state is Downloading;
// with no current task, both show it.
void NewMapDownloadTaskCell::resetWaitingLable()
{
    bool waiting = false;
    if (m_provider && (m_provider->state() == State::Waiting || m_provider->state() == State::Downloading)) {
        const MapDownloadTaskProviderPtr current = MapDownloader::sharedInstance().currentProvider();
        waiting = !current || current->ID() != m_provider->ID();
    }
    m_waitingLable->setVisible(waiting);
}

bool NewMapDownloadTaskCell::isReachableViaWiFi()
{
    return OfflineTexts::isReachableViaWiFi();
}

void NewMapDownloadTaskCell::heartBeat()
{
    if (!m_provider)
        return;
    const float progress = m_provider->progress();
    const QString text = progressText(progress);
    // Skips the widgets when nothing changed. The text is compared as well because a reset row has
    // the bar at 0 but the text "(0.0%)", which differs from the "(0.000%)" made here.
    if (m_progressView->progress() != double(progress) || m_progressLabel->text() != text) {
        m_progressLabel->setText(text);
        m_progressView->setProgress(progress);
    }
    // The last tick ends the heartbeat and leaves the tile label alone, so an estimate cannot
    // overwrite the stored size.
    if (m_provider->state() == State::Finished) {
        platform::NotificationCenter::defaultCenter().removeObserver(m_heartBeatToken);
        m_heartBeatToken = 0;
    } else {
        setupNumOfTiedrlabelTextWith(m_bytesPerTile);
    }
    resetWaitingLable();
    layoutSubviews();
}

void NewMapDownloadTaskCell::stateChanged()
{
    if (!m_provider)
        return;
    setPausedAndFailedViewStatue();
    if (m_provider->state() == State::Finished)
        setupNumOfTiedrlabel();
    // Lays the row out again, now with the final size text in place.
    setWiFiStaueView();
}

void NewMapDownloadTaskCell::layoutSubviews()
{
    platform::TableViewCell::layoutSubviews();
    if (!m_mapNameLabel)
        return;
    const int w = contentView()->width();
    // The progress label gets at least 70 pixels, so short texts do not move its right edge.
    const int p = std::max(KitText::textWidth(m_progressLabel) + 10, 70);
    const int n = KitText::textWidth(m_notInWIFILabel) + 5;
    const int h = KitText::textWidth(m_hasStopLabel) + 5;
    // The name takes what the other labels leave, and their room is reserved even while they are
    // hidden. With w 375, p 80, n 75 and h 45, at most 140 remain: progress spans 155 to 235, the
    // Wi-Fi note starts at 245 and the pause note at 325. A very narrow row gives 0, not a
    // negative width.
    const int nameWidth = std::max(0, std::min(KitText::textWidth(m_mapNameLabel) + 5, w - p - n - h - 35));
    m_mapNameLabel->setGeometry(15, 5, nameWidth, 30);
    m_progressLabel->setGeometry(15 + nameWidth, 7, p, 30);
    m_notInWIFILabel->setGeometry(w - 5 - h - 5 - n, 7, n, 30);
    m_hasStopLabel->setGeometry(w - 5 - h, 7, h, 30);

    const int second = 5 + 30;
    const int titleWidth = KitText::textWidth(m_downLoadLevelTitleLabel) + 5;
    m_downLoadLevelTitleLabel->setGeometry(15, second, titleWidth, 30);
    const int failedWidth = KitText::textWidth(m_failedLabel) + 5;
    m_failedLabel->setGeometry(w - 5 - failedWidth, second, failedWidth, 30);
    m_downLoadLevelLabel->setGeometry(15 + titleWidth, second,
                                      std::max(0, std::min(KitText::textWidth(m_downLoadLevelLabel), w - 5 - failedWidth - 15 - titleWidth)),
                                      30);
    // Waiting and failed can share one place because they depend on different task states.
    m_waitingLable->setGeometry(m_failedLabel->geometry());

    const int third = second + 30;
    const int typeWidth = KitText::textWidth(m_mapTypeLabel) + 5;
    m_mapTypeLabel->setGeometry(15, third, typeWidth, 21);
    m_numOfTiedrlabel->setGeometry(15 + typeWidth, third + 2, std::max(0, w - 5 - 15 - typeWidth), 21);
    m_progressView->setGeometry(15, third + 21, std::max(0, w - 5 - 15), 2);
}
