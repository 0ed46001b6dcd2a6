#pragma once

#include "Map/Services/Terrain/TerrainDownloadProvider.h"
#include "Platform/Foundation/NotificationCenter.h"
#include "Platform/UI/TableViewCell.h"

#include <QPointer>

class QLabel;
namespace platform {
class ActivityIndicatorView;
class ProgressView;
}

// The row of one terrain area download: its name, blocks and sizes, a progress bar while it
// is not finished and a red note for its state. The contour and road-network rows differ in
// which notifications they follow and which states mean what.
class TerrainProviderCell : public platform::TableViewCell
{
    Q_OBJECT
public:
    TerrainProviderCell(const QString &reuseIdentifier, qint64 finishedStatus, QWidget *parent = nullptr);
    ~TerrainProviderCell() override;

    TerrainDownloadProviderPtr provider() const { return m_provider; }
    virtual void setProvider(const TerrainDownloadProviderPtr &provider);
    // Takes a queue's report of its provider when it is the row's provider.
    void refreshCellData(const TerrainDownloadProviderPtr &current);
    virtual void refreshReachabilityStatus() = 0;

    QLabel *titleLab() const { return m_titleLab; }
    QLabel *detailLab() const { return m_detailLab; }
    QLabel *downloadResultLab() const { return m_downloadResultLab; }
    platform::ProgressView *progressView() const { return m_progressView; }

    void layoutSubviews() override;

protected:
    // The stored files of the finished download's blocks.
    virtual qint64 storedSize(const TerrainDownloadProvider &provider) const = 0;
    void showResult(const QString &text);
    // A queue's note of one of its providers.
    template <class Note>
    void observe()
    {
        QPointer<TerrainProviderCell> self(this);
        platform::NotificationCenter::defaultCenter().observe<Note>(this, [self](const Note &note) {
            if (self)
                self->refreshCellData(note.provider);
        });
    }

    TerrainDownloadProviderPtr m_provider;
    qint64 m_finishedStatus;
    QLabel *m_titleLab = nullptr;
    QLabel *m_detailLab = nullptr;
    QLabel *m_downloadResultLab = nullptr;
    platform::ProgressView *m_progressView = nullptr;

private:
    quint64 m_settingObserver = 0;
};

// A contour area row: a spinner with "解析中..." while a tile is converted.
class ContourListCell : public TerrainProviderCell
{
    Q_OBJECT
public:
    static inline const QString kReuseIdentifier = QStringLiteral("ContourListCell");
    explicit ContourListCell(QWidget *parent = nullptr);

    void refreshReachabilityStatus() override;
    void rotatingActivityViewOrNot(bool rotating);
    QWidget *activityBackView() const { return m_activityBackView; }

    void layoutSubviews() override;

protected:
    qint64 storedSize(const TerrainDownloadProvider &provider) const override;

private:
    QWidget *m_activityBackView = nullptr;
    bool m_rotating = false;
    platform::ActivityIndicatorView *m_activityView = nullptr;
};

// A road-network area row.
class RoadViewCell : public TerrainProviderCell
{
    Q_OBJECT
public:
    static inline const QString kReuseIdentifier = QStringLiteral("RoadViewCell");
    explicit RoadViewCell(QWidget *parent = nullptr);

    void refreshReachabilityStatus() override;

protected:
    qint64 storedSize(const TerrainDownloadProvider &provider) const override;
};
