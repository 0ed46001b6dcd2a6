/*
 * Exports a track to a file in the temporary folder and hands it to an opener, and builds web
 * links to tracks stored on the server. The public share methods end in share(), which writes on a
 * LongTask and reports the outcome through shareFinished. The helper holds the track and the
 * screen weakly, so either may disappear before an export starts. The link functions are static
 * and independent of that path.
 */
#include "Tracks/Export/TrackShareHelper.h"

#include "Base/Tasks/LongTask.h"
#include "Controls/Overlays/TaskProgressView.h"
#include "Core/Network/DesKeys.h"
#include "Core/Network/DesUtil.h"
#include "Core/Network/ServerEnvironment.h"
#include "Platform/Foundation/Dispatch.h"
#include "Platform/Foundation/Localization.h"
#include "Platform/Foundation/Paths.h"
#include "Platform/UI/AlertController.h"
#include "Platform/UI/Application.h"
#include "Platform/UI/ViewController.h"
#include "Tools/File/LocalFileManager.h"
#include "Tracks/FileFormats/MarkAttachment.h"
#include "Tracks/FileFormats/TrackFileExporter.h"

#include <QClipboard>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>

using platform::Dispatch;

namespace {

// The extension and annotation are read as Latin-1, while the failure message is UTF-8 and must be
// decoded as such before it is localized.
struct FormatInfo
{
    const char *extension;
    const char *failure;
    const char *annotation;
};

FormatInfo infoOf(TrackShareHelper::Format format)
{
    switch (format) {
    case TrackShareHelper::Format::Kml: return {"kml", "创建 KML 文件失败", "shareKMLAnnotation"};
    case TrackShareHelper::Format::PathKml: return {"kml", "创建 路径KML 文件失败", "sharePathKMLAnnotation"};
    case TrackShareHelper::Format::Gpx: return {"gpx", "创建 GPX 文件失败", "shareGPXAnnotation"};
    case TrackShareHelper::Format::Kmz: return {"kmz", "创建 KMZ 文件失败", "sharePathKMZAnnotation"};
    }
    // Reached only for a value outside the enumeration, which is then described as plain KML.
    return {"kml", "创建 KML 文件失败", "shareKMLAnnotation"};
}

} // namespace

QString TrackShareHelper::trackLink(const QString &webBase, qint64 trackId)
{
    const std::optional<QString> cipher = DesUtil::encryptUseDES(QString::number(trackId), DesKeys::linkKey());
    // An empty link tells copyTrackLink() that there is nothing to put on the clipboard.
    if (!cipher || cipher->isEmpty())
        return {};
    // Base64 holds "+", "/" and "=": escaped, in upper-case hexadecimal.
    return webBase + QStringLiteral("track/track_detail.htm?trackId=") + QString::fromLatin1(QUrl::toPercentEncoding(*cipher));
}

QString TrackShareHelper::trackLink(qint64 trackId)
{
    return trackLink(ServerEnvironment::webBaseUrl(), trackId);
}

QString TrackShareHelper::linkShareText(const QString &trackName, const QString &link)
{
    return trackName + QLatin1Char('\n') + KRLocalizedString(QStringLiteral("300万+精华路线，强大的等高线、路网数据叠加功能"))
           + QLatin1Char('\n') + link;
}

bool TrackShareHelper::copyTrackLink(const KorvaTrackInfo &info)
{
    // An id of 0 means the track has no page on the server to link to.
    if (info.trackId() == 0)
        return false;
    const QString link = trackLink(info.trackId());
    QClipboard *clipboard = QGuiApplication::clipboard();
    if (link.isEmpty() || !clipboard)
        return false;
    clipboard->setText(linkShareText(info.trackName(), link));
    return true;
}

TrackShareHelper::TrackShareHelper(platform::ViewController *viewController, const KorvaTrackDataPtr &trackData,
                                   QObject *parent)
    : QObject(parent), m_viewController(viewController), m_trackData(trackData)
{
}

// Returns a reference to one static function, so assigning to the result replaces the opener for
// every helper in the process. The default ignores the annotation.
std::function<void(const QString &, const QString &)> &TrackShareHelper::fileOpener()
{
    static std::function<void(const QString &, const QString &)> opener = [](const QString &path, const QString &) {
        platform::Application::sharedApplication().openURL(QUrl::fromLocalFile(path));
    };
    return opener;
}

QString TrackShareHelper::fileNameForTrack(const QString &trackName, const QString &extension)
{
    QString name;
    for (QChar c : trackName) {
        // Separators, wildcards, quotes and control characters have no place in a file name.
        if (c.unicode() < 0x20 || QStringView(u"/\\:*?\"<>|").contains(c))
            continue;
        name.append(c);
    }
    name = name.trimmed();
    while (name.startsWith(QLatin1Char('.')))
        name.remove(0, 1);
    if (name.isEmpty())
        name = QStringLiteral("track");
    return name + QLatin1Char('.') + extension;
}

bool TrackShareHelper::hasAttachmentsOnlyOnServer(const KorvaTrackDataPtr &data)
{
    if (!data)
        return false;
    for (const TrackPointDataPtr &mark : data->placeMarks()) {
        // Null marks and marks without a readable attachment are passed over.
        const std::optional<MarkAttachment> file = mark ? MarkAttachment::fromFileInfo(mark->fileInfo()) : std::nullopt;
        // Counts an attachment only if its type is 0 to 2, it has a server id, and no local file
        // is found for it. One such mark is enough to decide.
        if (file && file->fileType >= 0 && file->fileType <= 2 && file->fileId != 0
            && file->localExistFilePath().isEmpty())
            return true;
    }
    return false;
}

void TrackShareHelper::shareTrackKMZ()
{
    const KorvaTrackDataPtr data = m_trackData.lock();
    // The question is asked only when something would be left out and there is a screen to ask on;
    // otherwise the export starts at once.
    if (!hasAttachmentsOnlyOnServer(data) || !m_viewController) {
        share(Format::Kmz);
        return;
    }
    auto *alert = new platform::AlertController(
        QString(), KRLocalizedString(QStringLiteral("该轨迹存在未下载到本地的云端附件，这些附件将不能导出，是否继续导出？")),
        platform::AlertController::Style::Alert);
    alert->addAction({KRLocalizedString(QStringLiteral("取消")), platform::AlertAction::Style::Cancel, {}});
    // The alert can outlast this helper, so its action checks a guarded pointer before exporting.
    QPointer<TrackShareHelper> self(this);
    alert->addAction({KRLocalizedString(QStringLiteral("导出")), platform::AlertAction::Style::Default,
                      [self](const platform::AlertAction &) {
                          if (self)
                              self->share(Format::Kmz);
                      }});
    m_viewController->presentViewController(alert, true);
}

void TrackShareHelper::share(Format format)
{
    // Turns the weak reference into a strong one, which the task then captures, so the track stays
    // alive until the file is written. A track already released means no export and no signal.
    const KorvaTrackDataPtr data = m_trackData.lock();
    if (!data)
        return;
    QString folder = gTemporaryDirectory();
    if (folder.isEmpty())
        folder = platform::Paths::tmp();
    QDir().mkpath(folder);
    const FormatInfo info = infoOf(format);
    // The path depends on the track name and the extension alone, so the two KML formats of one
    // track share a path.
    const QString path =
        QDir(folder).filePath(fileNameForTrack(data->trackInfo()->trackName(), QString::fromLatin1(info.extension)));
    const QString failure = KRLocalizedString(QString::fromUtf8(info.failure));
    // The Part offers no cancel: writing one file is short.
    const LongTaskPtr task = LongTask::run(KRLocalizedString(QStringLiteral("请稍候...")), TaskCancel::None,
                                           [data, format, path, failure](LongTask &t) {
        // This block runs inside the task and uses only captured copies, never the helper, which
        // may be destroyed meanwhile.
        QString error;
        bool ok = false;
        switch (format) {
        case Format::Kml: ok = TrackFileExporter::writeKml(data, path, &error); break;
        case Format::PathKml: ok = TrackFileExporter::writePathKml(data, path, &error); break;
        case Format::Gpx: ok = TrackFileExporter::writeGpx(data, path, &error); break;
        case Format::Kmz: ok = TrackFileExporter::writeKmz(data, path, &error); break;
        }
        if (!ok) {
            // A half-written file is never handed on.
            QFile::remove(path);
            // Marks the task as failed, so that the state handler below takes the branch that
            // reports the message.
            t.fail(failure);
        }
    });
    // Progress is shown only while the screen still exists; the export itself does not need it.
    if (m_viewController)
        TaskProgressView::showInView(m_viewController->view(), task);
    QPointer<TrackShareHelper> self(this);
    // Using this object as the connection's context drops the handler when the helper is
    // destroyed.
    connect(task.get(), &LongTask::stateChanged, this, [self, path, info, failure](const TaskState &state) {
        // Intermediate states are ignored, as only a finished one has a result to report.
        if (!self || !state.isFinished())
            return;
        // The opener gets the file before the signal is sent. Any other finished state, whatever
        // its kind, is reported with an empty path and the failure message.
        if (state.kind == TaskState::Kind::Done) {
            fileOpener()(path, QString::fromLatin1(info.annotation));
            emit self->shareFinished(path, QString());
        } else {
            emit self->shareFinished(QString(), failure);
        }
    });
}
