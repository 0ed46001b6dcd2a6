/*
 * Holds the data of a single tile download, passed between the provider that creates it and the
 * queue that fetches it.
 */
#pragma once

#include <QString>
#include <QUrl>
#include <QVariantMap>

#include <memory>

class MapDownloadTaskProvider;

// One tile to fetch: where it comes from and where it goes (relative to Documents).
class MapDownloadTask
{
public:
    MapDownloadTask(); // takes the next id of this run
    explicit MapDownloadTask(qint64 taskId) : m_taskId(taskId) {}

    qint64 taskId() const { return m_taskId; }
    QUrl url() const { return m_url; }
    void setUrl(const QUrl &url) { m_url = url; }
    QString savePath() const { return m_savePath; }
    void setSavePath(const QString &path) { m_savePath = path; }
    // Null once the provider is gone or when none was set, so callers check the result.
    std::shared_ptr<MapDownloadTaskProvider> provider() const { return m_provider.lock(); }
    void setProvider(const std::shared_ptr<MapDownloadTaskProvider> &provider) { m_provider = provider; }
    qint64 fileSize() const { return m_fileSize; }
    void setFileSize(qint64 size) { m_fileSize = size; }

    QVariantMap encode() const;
    // The result has no provider yet; whoever restores it must call setProvider.
    static std::shared_ptr<MapDownloadTask> decode(const QVariantMap &archive);

private:
    qint64 m_taskId = 0;
    QUrl m_url;
    QString m_savePath;
    // Weak because the provider owns its current task: a strong pointer here would keep both alive
    // forever.
    std::weak_ptr<MapDownloadTaskProvider> m_provider;
    // Set after the download from the stored file; not part of the archive.
    qint64 m_fileSize = 0;
};

using MapDownloadTaskPtr = std::shared_ptr<MapDownloadTask>;
