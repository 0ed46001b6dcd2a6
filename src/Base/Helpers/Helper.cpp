/*
 * Static helpers for running work on other threads or later, formatting numbers, reading text and
 * open-platform records from files, exporting videos and showing an input alert. The path of the
 * open-platform records is the one piece of state kept here; a mutex guards it, so it may be
 * changed while another thread looks records up. The video export picks its own output file and
 * reports through a callback once it has completed or failed.
 */
#include "Base/Helpers/Helper.h"

#include "Base/BaseLogging.h"
#include "Base/Helpers/TextFormat.h"
#include "Base/Lifecycle/ServiceAlerts.h"
#include "Platform/Device/VideoExport.h"
#include "Platform/Foundation/Clock.h"
#include "Platform/Foundation/Dispatch.h"
#include "Platform/Foundation/Localization.h"
#include "Platform/Foundation/Paths.h"
#include "Platform/Foundation/Shared.h"

#include <QDir>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QMutex>
#include <QRandomGenerator>
#include <QStringDecoder>

#include <cmath>

using platform::Dispatch;

// An empty function is dropped here and in the two functions below, since calling one later would
// throw far from the place that passed it.
void Helper::mainThreadExcute(std::function<void()> block)
{
    if (block)
        Dispatch::runOnMain(std::move(block));
}

void Helper::asyncThreadExcute(std::function<void()> block)
{
    if (block)
        Dispatch::async(platform::QueuePriority::Default, std::move(block));
}

void Helper::actionAfterTime(double seconds, std::function<void()> completionBlock)
{
    if (completionBlock)
        Dispatch::after(seconds, std::move(completionBlock));
}

// Both ends can be returned, and they may come in either order: 5 and 3 give 3, 4 or 5. The width
// is worked out in 64 bits because the full int range spans 2^32 values, too many for an int.
int Helper::getRandomNumber(int from, int to)
{
    if (to < from)
        std::swap(from, to);
    // A uniformly random 32-bit value modulo the width of the range.
    const qint64 width = qint64(to) - qint64(from) + 1;
    return int(qint64(from) + qint64(QRandomGenerator::global()->generate() % quint64(width)));
}

QString Helper::formatSportData(double value, double minValue)
{
    if (!std::isfinite(value))
        value = 0;
    // Below a positive minValue the number is printed whole: 1500 with a minValue of 10000 gives
    // "1500", not "1.50k". Zero or less turns this off.
    if (minValue > 0 && value < minValue)
        return formatText(QStringLiteral("%d"), {qint64(value)});
    QString suffix;
    QString text;
    // Each round that still finds 1000 or more adds one "k" and divides. 12345 leaves "k" and
    // 12.345, then prints "12.3k"; 1234567 needs two rounds and gives "1.23kk". Once a number is
    // printed, the division leaves less than 1 and the loop ends. A negative value is printed in
    // the first round with two decimals.
    do {
        if (value < 1000) {
            const QString printed = value < 10    ? formatText(QStringLiteral("%.2f"), {value})
                                    : value < 100 ? formatText(QStringLiteral("%.1f"), {value})
                                                  : formatText(QStringLiteral("%d"), {qint64(value)});
            text = printed + suffix;
        } else {
            text = suffix + u'k';
        }
        value /= 1000;
        suffix = text;
    } while (qint64(value) > 0);
    return text;
}

namespace {

struct OpenPlatformInfoPath
{
    QMutex mutex;
    QString path;
};

} // namespace

QString Helper::openPlatformInfoResource()
{
    auto &slot = platform::Shared<OpenPlatformInfoPath>::instance();
    QMutexLocker lock(&slot.mutex);
    // The copy is made while the lock is held. An empty path stands for the built-in resource, so
    // setting one restores the default.
    return slot.path.isEmpty() ? QStringLiteral(":/plist/OpenPlatformInfo.json") : slot.path;
}

void Helper::setOpenPlatformInfoResource(const QString &path)
{
    auto &slot = platform::Shared<OpenPlatformInfoPath>::instance();
    QMutexLocker lock(&slot.mutex);
    slot.path = path;
}

std::optional<QVariantMap> Helper::shareInfoForOpenPlatform(int platform)
{
    QFile file(openPlatformInfoResource());
    if (!file.open(QIODevice::ReadOnly)) {
        qCWarning(lcBase) << "open-platform records missing";
        return std::nullopt;
    }
    const QJsonDocument doc = QJsonDocument::fromJson(file.readAll());
    // Content that doesn't parse gives an empty map here, so it ends as no record, without the
    // warning a missing file gets.
    return shareInfoForOpenPlatform(platform, doc.object().toVariantMap());
}

std::optional<QVariantMap> Helper::shareInfoForOpenPlatform(int platform, const QVariantMap &openPlatformInfo)
{
    // platform is an index into this list, from 0 for "qq" to 4 for "um", so the order must match
    // the numbers callers pass.
    static const char *const names[] = {"qq", "wechat", "sina", "gdmap", "um"};
    if (platform < 0 || platform >= int(std::size(names)))
        return std::nullopt;
    const QVariant record = openPlatformInfo.value(QString::fromLatin1(names[platform]));
    if (record.metaType().id() != QMetaType::QVariantMap)
        return std::nullopt;
    return record.toMap();
}

// A null QString means the file could not be read or is not UTF-8; an empty file gives an empty
// but non-null text. stringSeparatedByCommaSymbolWithFilePathString relies on the difference.
QString Helper::stringOfFilePath(const QString &path)
{
    QFile file(path);
    if (path.isEmpty() || !file.open(QIODevice::ReadOnly))
        return {};
    // Stateless makes a multi-byte character cut off at the end of the file an error, instead of
    // being held back for more input.
    auto decoder = QStringDecoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    QString text = decoder.decode(file.readAll());
    if (decoder.hasError()) {
        qCWarning(lcBase).noquote() << "not UTF-8 text:" << path;
        return {};
    }
    return text.isNull() ? QStringLiteral("") : text;
}

QStringList Helper::stringSeparatedByCommaSymbolWithFilePathString(const QString &path)
{
    const QString text = stringOfFilePath(path);
    if (text.isNull())
        return {};
    // An empty file gives a list with one empty text, while a failed read gives an empty list.
    return text.split(u',');
}

qint64 Helper::durationWithVideoPath(const QString &path)
{
    if (path.isEmpty())
        return 0;
    // Fractions of a second are cut off, so 12.9 gives 12; an unknown duration gives 0.
    return qint64(platform::VideoAsset::duration(path).value_or(0.0));
}

std::shared_ptr<platform::VideoExportSession>
Helper::convertVideoWithURL(const QUrl &source, const QString &presetName,
                            std::function<void(const QUrl &output, bool success)> completionBlock)
{
    using platform::VideoExportSession;
    const QString preset = presetName.isEmpty() ? VideoExportSession::PresetMediumQuality : presetName;
    auto session = VideoExportSession::create(source.isLocalFile() ? source.toLocalFile() : source.toString(), preset);
    const QUrl output = outPutVideoFileURL();
    session->setOutputPath(output.toLocalFile());
    session->setShouldOptimizeForNetworkUse(true);
    // The callback is handed to the session, so a strong pointer in it could keep the session
    // alive through itself. If the session is already gone when the callback runs, completionBlock
    // is not called.
    std::weak_ptr<VideoExportSession> weak = session;
    session->exportAsynchronously([weak, output, completionBlock = std::move(completionBlock)] {
        const auto finished = weak.lock();
        if (!finished || !completionBlock)
            return;
        switch (finished->status()) {
        case VideoExportSession::Status::Completed:
            completionBlock(output, true);
            break;
        case VideoExportSession::Status::Failed:
            completionBlock(QUrl(), false);
            break;
        default:
            break; // cancelled: nobody is waiting any more
        }
    });
    return session;
}

QUrl Helper::outPutVideoFileURL()
{
    // Generated videos: Documents/video/gerVideo_<milliseconds><random>.3gp; the name keeps the
    // established extension although the content is MPEG-4.
    const QString folder = QDir(platform::Paths::documents()).filePath(QStringLiteral("video"));
    // Creates missing parent folders too and succeeds when the folder is already there.
    QDir().mkpath(folder);
    // The random part follows the milliseconds so that two exports started in the same millisecond
    // are unlikely to share a file.
    const QString name = formatText(QStringLiteral("%@%lld%d.3gp"),
                                    {QStringLiteral("gerVideo_"), platform::Clock::currentMSecsSinceEpoch(),
                                     qint64(QRandomGenerator::global()->bounded(std::numeric_limits<int>::max()))});
    return QUrl::fromLocalFile(QDir(folder).filePath(name));
}

void Helper::showInvalidStringAleart()
{
    ServiceAlert alert;
    alert.title = KRLocalizedString(QStringLiteral("input_valid_title"));
    alert.buttons = {{KRLocalizedString(QStringLiteral("ok")), ServiceAlert::Button::Role::Cancel, {}, {}}};
    ServiceAlerts::show(alert);
}
