#pragma once

#include <QString>

#include <functional>

// Fetches one terrain file from the file server into its managed path, retrying a failed
// transfer with growing pauses; a client error (4xx) is not retried. The completion gets the
// path, or an empty text when the file could not be had; it is called exactly once.
class TerrainFileFetcher
{
public:
    using Progress = std::function<void(qint64 received, qint64 expected)>;
    using Completion = std::function<void(const QString &path)>;

    static constexpr int kMaxRetries = 3;
    static constexpr double kFirstRetryDelay = 1.0; // seconds, doubled per retry

    static void fetch(qint64 fileId, int fileType, Progress progress, Completion completion,
                      int retriesLeft = kMaxRetries, double delay = kFirstRetryDelay);
};
