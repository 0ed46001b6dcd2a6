/*
 * Shares one track from a screen: as a link through the share screen, as a picture through a
 * screen of its own, or as an exported file offered to other applications. The track is held
 * weakly and the screen can vanish too, so each share checks both before it relies on them. A file
 * export gets a fresh folder, is written by a LongTask and, once that is done, is offered in the
 * "open in" menu. Paths in m_waiting are exports the menu has not settled yet, and the helper
 * removes those when it is destroyed.
 */
#include "Share/Screens/TrackShare/TrackShareHelper.h"

#include "Base/Tasks/LongTask.h"
#include "Controls/Overlays/TaskProgressView.h"
#include "Controls/Overlays/ViewProgress.h"
#include "Platform/Foundation/Localization.h"
#include "Platform/Foundation/Paths.h"
#include "Platform/UI/AlertController.h"
#include "Platform/UI/DocumentInteraction.h"
#include "Platform/UI/NavigationController.h"
#include "Platform/UI/ViewController.h"
#include "Profile/Services/Experience/ExperiInfo.h"
#include "Profile/Services/Experience/ExperienceAward.h"
#include "Share/Screens/Picture/NewTrackSharePicViewController.h"
#include "Share/Screens/Screen/ShareViewController.h"
#include "Share/Services/ShareData/TrackShareLink.h"
#include "Core/Files/LocalFileManager.h"
#include "Tracks/Services/FileFormats/TrackFileExporter.h"
#include "Tracks/Services/Files/TrackAttachmentCheck.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QWidget>

namespace {

// The members point to string literals, which live as long as the program, so the finish handler
// in share() can keep a copy. failure is a localisation key in UTF-8.
struct FormatInfo
{
    const char *extension;
    const char *failure;
    const char *annotation;
};

// Kml and PathKml produce the same extension and differ in the failure text and the annotation.
FormatInfo infoOf(TrackShareHelper::Format format)
{
    switch (format) {
    case TrackShareHelper::Format::Kml: return {"kml", "创建 KML 文件失败", "shareKMLAnnotation"};
    case TrackShareHelper::Format::PathKml: return {"kml", "创建 路径KML 文件失败", "sharePathKMLAnnotation"};
    case TrackShareHelper::Format::Gpx: return {"gpx", "创建 GPX 文件失败", "shareGPXAnnotation"};
    case TrackShareHelper::Format::Kmz: return {"kmz", "创建 KMZ 文件失败", "sharePathKMZAnnotation"};
    }
    // Reached only by a value outside the enum, which is treated as Kml.
    return {"kml", "创建 KML 文件失败", "shareKMLAnnotation"};
}

// A folder of its own under the temporary folder, so two exports never share a file.
QString newExportFolder()
{
    QString root = gTemporaryDirectory();
    if (root.isEmpty())
        root = platform::Paths::tmp();
    // QTemporaryDir creates the last folder only, so the path above it has to exist first.
    QDir().mkpath(root);
    // The X characters are replaced by random ones. The "export-" in front is what removeExport
    // looks for before it deletes a folder, so the two must change together.
    QTemporaryDir folder(QDir(root).filePath(QStringLiteral("export-XXXXXX")));
    if (!folder.isValid())
        return {};
    // Otherwise the folder would be deleted as this function returns. From here on, removing it is
    // up to removeExport.
    folder.setAutoRemove(false);
    return folder.path();
}

} // namespace

QString TrackShareHelper::trackLink(const QString &webBase, qint64 trackId)
{
    return TrackShareLink::make(webBase, trackId);
}

QString TrackShareHelper::trackLink(qint64 trackId)
{
    return TrackShareLink::make(trackId);
}

ShareDataPtr TrackShareHelper::linkShareData(const KorvaTrackInfoPtr &info, const QImage &picture)
{
    // An id of 0 means there is no track on the server to link to. Null tells shareTrackLink to
    // show its failure message.
    if (!info || info->trackId() == 0)
        return nullptr;
    const QString link = trackLink(info->trackId());
    if (link.isEmpty())
        return nullptr;
    auto data = std::make_shared<ShareData>();
    data->shareText = KRLocalizedString(QStringLiteral("300万+精华路线，强大的等高线、路网数据叠加功能"));
    data->shareImage = picture;
    data->shareTitle = info->trackName();
    // A web page on every platform, the picture as its thumbnail; the feed row posts the track.
    data->shareType = 1;
    data->shareContent = info;
    // The share screen takes the default text of the feed post from this field, and the post's
    // kind from shareContent, so the two should agree.
    data->dynamicType = ShareData::Track;
    data->shareUrl = link;
    return data;
}

// The helper does not keep the track alive: each share locks m_trackData and stops if the track
// has gone.
TrackShareHelper::TrackShareHelper(platform::ViewController *viewController, const KorvaTrackDataPtr &trackData,
                                   QObject *parent)
    : QObject(parent), m_viewController(viewController), m_trackData(trackData)
{
}

TrackShareHelper::~TrackShareHelper()
{
    // Files still waiting for the menu's answer go with the helper; a file already with an
    // application goes when that application is done with it.
    for (const QString &path : std::as_const(m_waiting))
        removeExport(path);
}

QImage TrackShareHelper::getShareImage() const
{
    // A null image is acceptable to linkShareData; the link then goes out without a thumbnail.
    if (!m_viewController || !m_viewController->view())
        return {};
    return m_viewController->view()->grab().toImage();
}

ShareViewController *TrackShareHelper::shareTrackLink()
{
    const KorvaTrackDataPtr data = m_trackData.lock();
    if (!data || !m_viewController)
        return nullptr;
    // The picture is grabbed before the share screen is pushed, so it shows the screen the user
    // shared from.
    const ShareDataPtr shareData = linkShareData(data->trackInfo(), getShareImage());
    if (!shareData) {
        ViewProgress::showMessageWithStatus(m_viewController->view(), KRLocalizedString(QStringLiteral("轨迹链接生成失败")),
                                            MessageStatus::Error);
        return nullptr;
    }
    platform::NavigationController *navigation = m_viewController->navigationController();
    if (!navigation)
        return nullptr;
    auto *screen = new ShareViewController;
    screen->setShareData(shareData);
    // This is the screen's own type, not the data's. With 1 here the platform rows would recommend
    // the application; with 2 they use the data, whose shareType of 1 makes each request a web
    // page.
    screen->setShareType(2);
    // The pushed screen keeps these blocks and may outlive the helper. The experience is then
    // still awarded, and only the signal is left out.
    QPointer<TrackShareHelper> self(this);
    // Experience as QQ or Qzone is chosen, and for every share that went through.
    const auto award = [](qint64 platformType) { ExperienceAward::awardShare(platformType, ExperienceType::kTrackShare); };
    screen->setQqShareClickBlock(award);
    screen->setQqZoneShareClickBlock(award);
    screen->setCompletionBlock([self](qint64 platformType, const std::optional<platform::SocialShareError> &error) {
        if (!error)
            ExperienceAward::awardShare(platformType, ExperienceType::kTrackShare);
        if (self)
            emit self->linkShareFinished(platformType, !error);
    });
    navigation->pushViewController(screen, true);
    return screen;
}

NewTrackSharePicViewController *TrackShareHelper::shareTrackPicture()
{
    const KorvaTrackDataPtr data = m_trackData.lock();
    platform::NavigationController *navigation = m_viewController ? m_viewController->navigationController() : nullptr;
    // The new screen receives a strong pointer to the track, so it no longer depends on this
    // helper's weak one.
    if (!data || !navigation)
        return nullptr;
    auto *screen = new NewTrackSharePicViewController;
    screen->setTrackData(data);
    screen->setIsSportShare(m_isSportShare);
    screen->setTrackLineDrawValueType(m_trackLineDrawValueType);
    navigation->pushViewController(screen, true);
    return screen;
}

QString TrackShareHelper::fileNameForTrack(const QString &trackName, const QString &extension)
{
    QString name;
    // Unwanted characters are dropped and not replaced: "ride/1:a" with the extension kml becomes
    // "ride1a.kml".
    for (QChar c : trackName) {
        // Separators, wildcards, quotes and control characters have no place in a file name.
        if (c.unicode() < 0x20 || QStringView(u"/\\:*?\"<>|&").contains(c))
            continue;
        name.append(c);
    }
    // Trimmed before the extension is looked for, because "ride.gpx " with its trailing space
    // would not match the pattern below.
    name = name.trimmed();
    // A package of "ride.gpx" is "ride.kmz": a name ending in an extension loses it first.
    if (extension == QLatin1String("kmz")) {
        // One to four letters or digits after the last dot count as an extension, so "ride.jpeg"
        // loses its ending and "ride.backup" keeps it. Other formats skip this step: "ride.gpx"
        // exported as KML is "ride.gpx.kml".
        static const QRegularExpression suffix(QStringLiteral("\\.[A-Za-z0-9]{1,4}$"));
        name.remove(suffix);
    }
    // A leading dot would make the file hidden on Unix systems, so "..trip" becomes "trip".
    while (name.startsWith(QLatin1Char('.')))
        name.remove(0, 1);
    if (name.isEmpty())
        name = QStringLiteral("track");
    return name + QLatin1Char('.') + extension;
}

void TrackShareHelper::shareTrackKMZ()
{
    const KorvaTrackDataPtr data = m_trackData.lock();
    // The same check the package's writer answers to: a picture kept only in a reduced size
    // goes into the package, so it asks nothing.
    if (!data || !TrackAttachmentCheck::hasUndownloadFile(*data) || !m_viewController) {
        // Nothing is missing, or there is no screen to ask on, so the export starts straight away.
        // A track that has gone also comes here and is dropped by share().
        share(Format::Kmz);
        return;
    }
    auto *alert = new platform::AlertController(
        QString(), KRLocalizedString(QStringLiteral("该轨迹存在未下载到本地的云端附件，这些附件将不能导出，是否继续导出？")),
        platform::AlertController::Style::Alert);
    // Cancelling has no handler: no file is written and shareFinished is not emitted.
    alert->addAction({KRLocalizedString(QStringLiteral("取消")), platform::AlertAction::Style::Cancel, {}});
    // The user may answer after the helper has been destroyed, so the action checks it before
    // exporting.
    QPointer<TrackShareHelper> self(this);
    alert->addAction({KRLocalizedString(QStringLiteral("导出")), platform::AlertAction::Style::Default,
                      [self](const platform::AlertAction &) {
                          if (self)
                              self->share(Format::Kmz);
                      }});
    m_viewController->presentViewController(alert, true);
}

// The write task calls this without a helper at hand, so it must not come to depend on the
// helper's state.
void TrackShareHelper::removeExport(const QString &path)
{
    const QFileInfo file(path);
    // The file goes first, because rmdir removes empty folders only. Failures are ignored, so a
    // second call for the same path changes nothing.
    QFile::remove(path);
    // The folder was made for this file alone.
    if (file.dir().dirName().startsWith(QLatin1String("export-")))
        QDir().rmdir(file.absolutePath());
}

void TrackShareHelper::share(Format format)
{
    // This strong pointer is copied into the task below and keeps the track alive until the file
    // is written, even if the screen and its owner let go of it.
    const KorvaTrackDataPtr data = m_trackData.lock();
    if (!data)
        return;
    const FormatInfo info = infoOf(format);
    const QString failure = KRLocalizedString(QString::fromUtf8(info.failure));
    const QString folder = newExportFolder();
    if (folder.isEmpty()) {
        if (m_viewController)
            ViewProgress::showMessageWithStatus(m_viewController->view(), failure, MessageStatus::Error);
        // In shareFinished an empty path means failure and comes with the message; success has the
        // path and an empty message.
        emit shareFinished(QString(), failure);
        return;
    }
    const QString name = data->trackInfo() ? data->trackInfo()->trackName() : QString();
    // The name only needs to be valid, not unique, as the folder is new for each export.
    const QString path = QDir(folder).filePath(fileNameForTrack(name, QString::fromLatin1(info.extension)));
    // No cancel: writing one file is short.
    const LongTaskPtr task = LongTask::run(KRLocalizedString(QStringLiteral("请稍候...")), TaskCancel::None,
                                           [data, format, path, failure](LongTask &t) {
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
            removeExport(path);
            // Failing the task keeps it from ending as Done, so the handler below reports the
            // failure and does not open the menu for a file that was just removed.
            t.fail(failure);
        }
    });
    if (m_viewController)
        TaskProgressView::showInView(m_viewController->view(), task);
    QPointer<TrackShareHelper> self(this);
    connect(task.get(), &LongTask::stateChanged, this, [self, path, info, failure](const TaskState &state) {
        // The signal comes for intermediate states as well; only the final one matters here.
        if (!self || !state.isFinished())
            return;
        if (state.kind == TaskState::Kind::Done) {
            // The menu opens before the signal goes out. The file is deleted once the menu is
            // answered, so a receiver of shareFinished that needs it for longer must copy it.
            self->showDocInteractionControllerWithUrl(QUrl::fromLocalFile(path), QString::fromLatin1(info.annotation));
            emit self->shareFinished(path, QString());
        } else {
            emit self->shareFinished(QString(), failure);
        }
    });
}

void TrackShareHelper::showDocInteractionControllerWithUrl(const QUrl &url, const QString &annotation)
{
    // The controller and its three connections are made once. Later exports only change the
    // address; connecting again would run each handler several times.
    if (!m_docInteractionController) {
        m_docInteractionController = new platform::DocumentInteractionController(url, this);
        // A file answered (given to an application, or the menu closed without one) is not
        // needed any more once the application is done with it.
        connect(m_docInteractionController, &platform::DocumentInteractionController::willBeginSendingToApplication,
                this, [this](const QString &, const QString &path) { m_waiting.remove(path); });
        // The file stays until the receiving application has finished with it, and is then removed
        // whether or not the sending succeeded.
        connect(m_docInteractionController, &platform::DocumentInteractionController::didEndSendingToApplication,
                this, [](const QString &, const QString &path, bool) { removeExport(path); });
        // This signal brings no path, so the file is read from the controller's current address.
        connect(m_docInteractionController, &platform::DocumentInteractionController::didDismissOpenInMenu, this, [this] {
            const QString path = m_docInteractionController->URL().toLocalFile();
            m_waiting.remove(path);
            removeExport(path);
        });
    } else {
        m_docInteractionController->setURL(url);
    }
    // Recorded before the menu opens, so that its answer finds the entry to take out and the
    // destructor knows of the file while the menu is still waiting.
    m_waiting.insert(url.toLocalFile());
    m_docInteractionController->setAnnotation(annotation);
    m_docInteractionController->presentOpenInMenu(m_viewController.data(), true);
}
