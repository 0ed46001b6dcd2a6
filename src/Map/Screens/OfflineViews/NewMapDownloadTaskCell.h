#pragma once

#include "Map/Services/Offline/MapDownloadTaskProvider.h"
#include "Platform/UI/TableViewCell.h"

class QLabel;
namespace platform {
class ProgressView;
}

// The row of one offline map task: its name, levels, source, tile counts and size, its
// progress and the notes for waiting, paused, failed and not on Wi-Fi. It follows its task's
// state, refreshes its progress on every heartbeat while the task is unfinished, and follows
// the network.
class NewMapDownloadTaskCell : public platform::TableViewCell
{
    Q_OBJECT
public:
    static inline const QString kReuseIdentifier = QStringLiteral("NewMapDownloadTaskCell");

    explicit NewMapDownloadTaskCell(QWidget *parent = nullptr);
    ~NewMapDownloadTaskCell() override;

    MapDownloadTaskProviderPtr downloadTaskProvider() const { return m_provider; }
    // Null shows an empty row (a row beyond the list).
    void setDownloadTaskProvider(const MapDownloadTaskProviderPtr &provider);

    void setupInitializeView();
    void setupNumOfTiedrlabel();
    void setupNumOfTiedrlabelTextWith(double bytesPerTile);
    void setPausedAndFailedViewStatue();
    void setWiFiStaueView();
    void resetWaitingLable();
    static bool isReachableViaWiFi();
    // One heartbeat tick; the notification calls it.
    void heartBeat();

    QLabel *mapNameLabel() const { return m_mapNameLabel; }
    QLabel *progressLabel() const { return m_progressLabel; }
    QLabel *notInWIFILabel() const { return m_notInWIFILabel; }
    QLabel *hasStopLabel() const { return m_hasStopLabel; }
    QLabel *downLoadLevelLabel() const { return m_downLoadLevelLabel; }
    QLabel *failedLabel() const { return m_failedLabel; }
    QLabel *mapTypeLabel() const { return m_mapTypeLabel; }
    QLabel *numOfTiedrlabel() const { return m_numOfTiedrlabel; }
    QLabel *waitingLable() const { return m_waitingLable; }
    platform::ProgressView *mapDownloadProgressView() const { return m_progressView; }

    void layoutSubviews() override;

private:
    void stopObserving();
    void stateChanged();
    QLabel *label(int pixelSize, const QColor &color);

    MapDownloadTaskProviderPtr m_provider;
    quint64 m_stateToken = 0;
    quint64 m_heartBeatToken = 0;
    quint64 m_reachabilityToken = 0;
    bool m_firstUse = true;
    double m_bytesPerTile = 0;

    QLabel *m_mapNameLabel = nullptr;
    QLabel *m_progressLabel = nullptr;
    QLabel *m_notInWIFILabel = nullptr;
    QLabel *m_hasStopLabel = nullptr;
    QLabel *m_downLoadLevelTitleLabel = nullptr;
    QLabel *m_downLoadLevelLabel = nullptr;
    QLabel *m_failedLabel = nullptr;
    QLabel *m_mapTypeLabel = nullptr;
    QLabel *m_numOfTiedrlabel = nullptr;
    QLabel *m_waitingLable = nullptr;
    platform::ProgressView *m_progressView = nullptr;
};
