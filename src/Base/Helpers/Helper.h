#pragma once

#include <QString>
#include <QStringList>
#include <QUrl>
#include <QVariantMap>

#include <functional>
#include <memory>
#include <optional>

namespace platform {
class VideoExportSession;
}

// Small services used all over the application: getting back to the main thread, later or in
// the background, random numbers, compact sport values, the open-platform keys, text files.
class Helper
{
public:
    // Open platforms, by their index in the open-platform records.
    enum OpenPlatform { QQ = 0, Wechat = 1, Sina = 2, GDMap = 3, UM = 4 };

    // On the main thread: runs at once, before returning; elsewhere: queued to it.
    static void mainThreadExcute(std::function<void()> block);
    // Queued on the global queue of default priority.
    static void asyncThreadExcute(std::function<void()> block);
    // Runs on the main queue after the given number of seconds.
    static void actionAfterTime(double seconds, std::function<void()> completionBlock);

    // A random integer between from and to, both included (either order).
    static int getRandomNumber(int from, int to);
    // Compact text of a sport value: 5.00, 56.8, 567, 1.50k, 2.50kk; below a positive minimum
    // the whole number.
    static QString formatSportData(double value, double minValue);

    // The record ("appkey", "appid"; the social platforms also "redirecturi") of a platform from
    // the application's "OpenPlatformInfo" resource; nothing for an unknown index or a missing
    // record.
    static std::optional<QVariantMap> shareInfoForOpenPlatform(int platform);
    static std::optional<QVariantMap> shareInfoForOpenPlatform(int platform, const QVariantMap &openPlatformInfo);
    // Where the records live: a JSON object of platform name to record.
    static QString openPlatformInfoResource();
    // Reads the records from another file instead (tests give their own app ids); an empty
    // path goes back to the bundled records.
    static void setOpenPlatformInfoResource(const QString &path);

    // The file read as UTF-8; a null QString when it cannot be read.
    static QString stringOfFilePath(const QString &path);
    // That text split at every ",".
    static QStringList stringSeparatedByCommaSymbolWithFilePathString(const QString &path);

    // The video's length in whole seconds; 0 for an empty path or a file that is no video.
    static qint64 durationWithVideoPath(const QString &path);
    // Converts the video to a new MPEG-4 file at outPutVideoFileURL, made for network use, with
    // the preset given or medium quality. The completion runs on the export's background queue:
    // (file URL, true) when done, (empty URL, false) when it failed, and not at all when the
    // returned export is cancelled.
    static std::shared_ptr<platform::VideoExportSession>
    convertVideoWithURL(const QUrl &source, const QString &presetName,
                        std::function<void(const QUrl &output, bool success)> completionBlock);
    // A new path, as a file URL, for a video made on this device.
    static QUrl outPutVideoFileURL();

    // The alert for a text that contains characters we cannot keep, over the top-most screen.
    static void showInvalidStringAleart();
};
