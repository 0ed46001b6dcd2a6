/*
 * Gets photos, voice and video from the machine and hands them to the caller through callbacks.
 * Photos from the camera and from the album pass through the same JPEG copy step, so the caller
 * receives temporary files and not the album's originals. Voice is recorded as raw samples, which
 * are written to a temporary file and encoded to AMR once the recording ends. The voice and video
 * recorders are created per call and must be released on each way out, by delete if they fail to
 * start and by deleteLater afterwards.
 */
#include "Points/Editor/DevicePoiMediaSource.h"

#include "Controls/Alerts/AlertUtility.h"
#include "Controls/Alerts/QXAlertView.h"
#include "Controls/Menus/LYTActionSheet.h"
#include "Controls/Screens/NavigationBarConfit.h"
#include "Platform/Device/MediaCapture.h"
#include "Platform/Foundation/Localization.h"
#include "Platform/Foundation/Paths.h"
#include "Platform/UI/AlertController.h"
#include "Platform/UI/NavigationController.h"
#include "Platform/UI/ViewController.h"
#include "Points/Editor/PoiAlbumPickerViewController.h"
#include "Tools/File/LocalFileManager.h"
#include "Tools/Multimedia/Other2Amr.h"

#include <QDir>
#include <QFile>
#include <QImageReader>
#include <QLabel>
#include <QPointer>
#include <QTimer>
#include <QUuid>

namespace {

using platform::keytext::text;

// A random UUID as the name keeps the files of several picks from overwriting each other; the file
// itself is not created here.
QString temporaryPath(const QString &extension)
{
    return QDir(QDir::tempPath()).filePath(QUuid::createUuid().toString(QUuid::WithoutBraces) + extension);
}

void showNotSupported()
{
    UIAlertViewUtility::presentAlert(text("提示"), text("设备不支持"), {{text("确定"), platform::AlertAction::Style::Cancel, {}}});
}

} // namespace

QString DevicePoiMediaSource::temporaryJpegForImageAt(const QString &path)
{
    QImageReader reader(path);
    // Applies the orientation stored in the photo to the pixels, so the JPEG written below is
    // upright by itself.
    reader.setAutoTransform(true);
    QImage image = reader.read();
    if (image.isNull())
        return {};
    // Only the shorter side decides: 4000 by 3000 is scaled by 1280/3000 to about 1707 by 1280,
    // while 4000 by 1000 keeps its size. Smaller pictures are not enlarged.
    const int shorter = qMin(image.width(), image.height());
    if (shorter > 1280)
        image = image.scaled(image.size() * (1280.0 / shorter), Qt::KeepAspectRatio, Qt::SmoothTransformation);
    const QString target = temporaryPath(QStringLiteral(".jpg"));
    return image.save(target, "JPEG", 67) ? target : QString();
}

QString DevicePoiMediaSource::amrFromSamples(const QByteArray &samples, QString *error)
{
    const QString raw = temporaryPath(QStringLiteral(".pcm"));
    QFile file(raw);
    // A short write counts as a failure as well, since the encoder would otherwise get a truncated
    // recording.
    if (!file.open(QIODevice::WriteOnly) || file.write(samples) != samples.size()) {
        if (error)
            *error = file.errorString();
        return {};
    }
    // Closing flushes the buffered samples to disk before the converter reads the file by its
    // path.
    file.close();
    const QString amr = temporaryPath(QStringLiteral(".amr"));
    std::unique_ptr<Other2Amr> converter = Other2Amr::initWithSourceAndDest(raw, amr);
    const bool ok = converter && converter->startTransfer();
    if (!ok && error)
        *error = converter ? converter->errorString() : QStringLiteral("no AMR encoder");
    // The raw file is dropped whether or not the encoding worked.
    QFile::remove(raw);
    return ok ? amr : QString();
}

void DevicePoiMediaSource::pickPhotos(int limit, platform::ViewController *from, PhotosPicked picked)
{
    if (!from)
        return;
    auto *sheet = new LYTActionSheet(text("图片来源"), text("取消"), QStringList{text("相机"), text("本地相册")});
    QPointer<platform::ViewController> screen(from);
    // The index follows the order of the titles above: 0 is the camera, 1 the album, and any other
    // value does nothing.
    sheet->showInView(from->view(), [screen, limit, picked](qint64 index) {
        if (!screen)
            return;
        if (index == 0) {
            if (!platform::VideoRecorder::hasCamera()) {
                showNotSupported();
                return;
            }
            auto *camera = new platform::StillCamera(screen);
            const QString target = temporaryPath(QStringLiteral(".jpg"));
            camera->capture(target, [camera, picked](const QString &path) {
                camera->deleteLater();
                const QString jpeg = path.isEmpty() ? QString() : temporaryJpegForImageAt(path);
                if (!path.isEmpty() && path != jpeg)
                    QFile::remove(path);
                // A shot that gave no picture is reported as an empty list, unlike the album
                // branch below, which then stays silent.
                if (picked)
                    picked(jpeg.isEmpty() ? QStringList() : QStringList{jpeg});
            });
        } else if (index == 1) {
            auto *album = new PoiAlbumPickerViewController;
            album->setLimit(limit);
            album->setCompletion([picked](const QStringList &chosen) {
                QStringList copies;
                for (const QString &path : chosen) {
                    const QString jpeg = temporaryJpegForImageAt(path);
                    if (!jpeg.isEmpty())
                        copies.append(jpeg);
                }
                // Photos that cannot be read are skipped and a cancelled pick arrives as an empty
                // list, so neither leads to a call without files.
                if (picked && !copies.isEmpty())
                    picked(copies);
            });
            screen->presentViewController(NavigationBarConfit::initWithRootViewController(album, true), true);
        }
    });
}

void DevicePoiMediaSource::recordVoice(platform::ViewController *from, VoiceRecorded recorded, VoiceFailed failed)
{
    if (!from)
        return;
    auto *recorder = new platform::AudioRecorder;
    if (!recorder->start()) {
        delete recorder;
        if (failed)
            failed(text("录音失败."));
        return;
    }
    auto *popup = new QXAlertView(text("录音"), QStringLiteral("00:00"), text("取消"), text("完成"));
    auto *ticker = new QTimer(popup);
    ticker->setInterval(500);
    QPointer<QXAlertView> guard(popup);
    auto finish = std::make_shared<std::function<void()>>();
    *finish = [recorder, guard, recorded, failed, finish]() {
        const double seconds = recorder->recordedSeconds();
        const QByteArray samples = recorder->stop();
        recorder->deleteLater();
        *finish = nullptr;
        if (guard)
            guard->dismiss();
        // A recording of exactly one second still counts as too short, and nothing is encoded for
        // it.
        if (seconds <= 1) {
            if (failed)
                failed(text("录音时间过短."));
            return;
        }
        QString error;
        const QString amr = amrFromSamples(samples, &error);
        QFile file(amr);
        // The path is tested first, so no open is tried after a failed encoding. On success the
        // caller gets both the bytes and the path, and the file stays on disk.
        if (amr.isEmpty() || !file.open(QIODevice::ReadOnly)) {
            if (failed)
                failed(text("录音失败."));
            return;
        }
        if (recorded)
            recorded(file.readAll(), amr);
    };
    QObject::connect(ticker, &QTimer::timeout, popup, [recorder, guard, finish] {
        // Fractions are cut off, so 75.9 seconds shows as 01:15.
        const int seconds = int(recorder->recordedSeconds());
        if (guard && guard->messageLabel())
            guard->messageLabel()->setText(QStringLiteral("%1:%2").arg(seconds / 60, 2, 10, QLatin1Char('0')).arg(seconds % 60, 2, 10, QLatin1Char('0')));
        // Recordings stop by themselves at two minutes.
        if (recorder->recordedSeconds() >= kMaxVoiceSeconds && *finish)
            (*finish)();
    });
    // The popup must not close by itself on a tap, because the done and cancel paths dismiss it on
    // their own.
    popup->setDismissWhenTouchedButton(false);
    popup->setOtherButtonAction([finish](AlertView *) {
        if (*finish)
            (*finish)();
    });
    popup->setCancelButtonAction([recorder, guard, finish](AlertView *) {
        *finish = nullptr;
        recorder->stop();
        recorder->deleteLater();
        if (guard)
            guard->dismiss();
    });
    ticker->start();
    popup->show();
}

void DevicePoiMediaSource::recordVideo(platform::ViewController *from, VideoRecorded recorded)
{
    if (!from)
        return;
    if (!platform::VideoRecorder::hasCamera()) {
        showNotSupported();
        return;
    }
    auto *recorder = new platform::VideoRecorder;
    const QString target = LocalFileManager::createPathForLocalGeneratedDataOfType(2);
    if (!recorder->start(target)) {
        delete recorder;
        showNotSupported();
        return;
    }
    auto *popup = new QXAlertView(text("录像"), text("正在录像..."), text("取消"), text("完成"));
    popup->setOtherButtonAction([recorder, recorded](AlertView *) {
        // The path arrives through a callback, so the recorder has to live until then. An empty
        // path or a missing file is reported as a null info.
        recorder->stop([recorder, recorded](const QString &path) {
            recorder->deleteLater();
            if (recorded)
                recorded(path.isEmpty() || !QFile::exists(path) ? nullptr : KorvaFileInfo::initWithFileAtPath(path, 2));
        });
    });
    popup->setCancelButtonAction([recorder, target](AlertView *) {
        // The file is removed only once the recorder has stopped, when it no longer writes to it.
        recorder->stop([recorder, target](const QString &) {
            recorder->deleteLater();
            QFile::remove(target);
        });
    });
    popup->show();
}
