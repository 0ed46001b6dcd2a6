/*
 * Downloads on the main thread and calls itself again for each retry, carrying the retries left
 * and the next delay as arguments. With the defaults a file that keeps failing is tried four
 * times, with pauses of 1, 2 and 4 seconds between. A transfer reported as successful still counts
 * as failed when the file is empty.
 */
#include "Map/Services/Terrain/TerrainFileFetcher.h"

#include "Core/Network/HttpClientEngine.h"
#include "Core/Network/NSParameterHelper.h"
#include "Platform/Foundation/Dispatch.h"
#include "Core/Files/LocalFileManager.h"

#include <QFileInfo>
#include <QLoggingCategory>

#include <memory>

Q_LOGGING_CATEGORY(lcTerrainFetch, "pendari.terrain.fetch")

void TerrainFileFetcher::fetch(qint64 fileId, int fileType, Progress progress, Completion completion,
                               int retriesLeft, double delay)
{
    const QString path = LocalFileManager::pathForFile(fileId, fileType, 0);
    if (fileId == 0 || path.isEmpty()) {
        if (completion)
            completion(QString());
        return;
    }
    if (!platform::Dispatch::isMainThread()) {
        // The queues call with their lock held; the engine would block for the main thread.
        platform::Dispatch::runOnMain([=] { fetch(fileId, fileType, progress, completion, retriesLeft, delay); });
        return;
    }
    // The callback needs the task for its HTTP status, but the task is returned only after the
    // callback is built, so both share this holder. While it is empty the status reads 0, which
    // allows a retry.
    auto holder = std::make_shared<HttpClientEngine::TaskPtr>();
    *holder = HttpClientEngine::shareClientEngine().downloadFileFromUrl(
        NSParameterHelper::urlForFileID(fileId, 0), path, progress,
        [=](bool success) {
            const int status = *holder ? (*holder)->httpStatus() : 0;
            if (success && QFileInfo(path).size() > 0) {
                if (completion)
                    completion(path);
                return;
            }
            // 408 (request timeout) and 429 (too many requests) can pass with time, so they are
            // retried although they are 4xx.
            const bool clientError = status >= 400 && status < 500 && status != 408 && status != 429;
            if (clientError || retriesLeft <= 0) {
                qCWarning(lcTerrainFetch) << "file" << fileId << "of type" << fileType << "failed, status" << status;
                if (completion)
                    completion(QString());
                return;
            }
            platform::Dispatch::after(delay, [=] { fetch(fileId, fileType, progress, completion, retriesLeft - 1, delay * 2); });
        },
        DownloadCap::offlineMapPackage());
    if (!*holder && completion)
        completion(QString()); // the engine is gone
}
