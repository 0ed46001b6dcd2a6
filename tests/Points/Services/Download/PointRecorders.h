/*
 * Test delegates that turn uploader and downloader callbacks into lists a test can wait on and
 * compare. Points are kept in the order reported, and reports() adds successes and failures, so a
 * test can wait for an outcome without knowing which it will be; clear the lists before counting a
 * second run.
 */
#pragma once

#include "Points/Services/Download/InterestPointDownloader.h"
#include "Points/Services/Upload/InterestPointUploader.h"

#include <QObject>

#include <optional>

// Delegates that keep every report they get.
class UploadRecorder : public QObject, public InterestPointUploaderDelegate
{
public:
    void didUploadPoint(InterestPointUploader &, const InterestPointDataPtr &point) override { uploaded.append(point); }
    void interestPointUploadingFailed(InterestPointUploader &, const InterestPointDataPtr &point,
                                      const std::optional<KRError> &error) override
    {
        failed.append(point);
        errors.append(error);
    }
    int reports() const { return int(uploaded.size() + failed.size()); }

    InterestPointList uploaded;
    InterestPointList failed;
    // Runs parallel to failed: entry i belongs to failed point i, so clear both together. An empty
    // entry means the failure came without an error.
    QList<std::optional<KRError>> errors;
};

class DownloadRecorder : public QObject, public InterestPointDownloaderDelegate
{
public:
    void interestPointDownloadingFinished(InterestPointDownloader &, const InterestPointDataPtr &point) override
    {
        finished.append(point);
    }
    void interestPointDownloadingFailed(InterestPointDownloader &, const InterestPointDataPtr &point) override
    {
        failed.append(point);
    }
    int reports() const { return int(finished.size() + failed.size()); }

    InterestPointList finished;
    InterestPointList failed;
};
