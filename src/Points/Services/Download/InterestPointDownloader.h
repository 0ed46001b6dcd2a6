#pragma once

#include "Core/Network/HttpClientEngine.h"
#include "Points/Services/Model/InterestPointData.h"
#include "Points/Services/Network/InterestPointAssistObject.h"

#include <QMap>
#include <QObject>
#include <QPointer>
#include <QSet>

#include <memory>

class InterestPointDownloader;

class InterestPointDownloaderDelegate
{
public:
    virtual ~InterestPointDownloaderDelegate() = default;
    virtual void interestPointDownloadingFinished(InterestPointDownloader &, const InterestPointDataPtr &) {}
    virtual void interestPointDownloadingFailed(InterestPointDownloader &, const InterestPointDataPtr &) {}
};

// Brings points of the user's cloud list into the local store: the full points by server id
// ("ipointdetail"), stored as new synced points, then their attachment files. Each listed
// point is reported once, finished or failed — also when the detail request fails or the
// server leaves a point out, so a screen counting reports never waits forever.
class InterestPointDownloader : public QObject, public InterestPointAssistObjectDelegate
{
    Q_OBJECT
public:
    static constexpr int kPhotoSpec = 47; // the reduced size lists show

    InterestPointDownloader();
    ~InterestPointDownloader() override;

    void downloadPoints(const InterestPointList &points);

    QObject *delegate() const { return m_delegate; }
    void setDelegate(QObject *delegate) { m_delegate = delegate; }

    // The labels of the running downloads of a point ("<server id>-<file id>-<type>-<spec>").
    QStringList fileTaskOfPointId(qint64 serverId) const;
    static QString labelFor(qint64 serverId, qint64 fileId, int fileType, int spec);

    void getInterestPointDetailWithIdsFinished(InterestPointAssistObject &, const std::optional<InterestPointList> &points,
                                               const NetworkAssistResponse &response) override;

private:
    void downloadFilesOf(const InterestPointDataPtr &point);
    void downloadFile(const InterestPointDataPtr &point, const KorvaFileInfoPtr &file, int spec);
    void fileEnded(const InterestPointDataPtr &point, const QString &label, const KorvaFileInfoPtr &file,
                   const QString &path, bool success);
    void reportFinished(const InterestPointDataPtr &point);
    void reportFailed(const InterestPointDataPtr &point);
    InterestPointDownloaderDelegate *delegateObject() const;

    QPointer<QObject> m_delegate;
    std::unique_ptr<InterestPointAssistObject> m_assist;
    std::unique_ptr<HttpClientEngine> m_session;
    InterestPointList m_requested;
    QMap<QString, HttpClientEngine::TaskPtr> m_tasks;
    QSet<qint64> m_failed; // server ids already reported failed in this run
};
