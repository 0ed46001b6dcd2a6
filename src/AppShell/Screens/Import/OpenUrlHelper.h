#pragma once

#include "AppShell/Services/Import/DetailLink.h"
#include "AppShell/Services/Import/ImportWorkFolder.h"
#include "Base/Tasks/LongTask.h"
#include "Controls/Overlays/ViewProgress.h"
#include "Map/Services/MainMap/MainMapNotes.h" // the Today widget's action notes
#include "Platform/Foundation/Shared.h"
#include "Tracks/Services/Model/KorvaTrackData.h"

#include <QHash>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QUrl>
#include <QVariantMap>

#include <functional>

class QWidget;

namespace platform {
class ViewController;
}

// The link router, the one place that turns a URL into something the user sees: the
// application's own schemes, in-app detail links, the Today widget's actions, web pages and
// the track files other applications hand over. Links are outside input: each known kind is a
// typed route that reads and checks its own parameters, nothing is made or set by a name a
// link carries, and links are never logged in full.
//
// It also imports the KML, KMZ and GPX files handed to the application (command line, the
// single-instance hand-over, another application): a package is unpacked, the document is
// read, and the track is shown or stored, or its mark points become interest points.
// Every file is worked on as a copy in a fresh temporary folder, which goes when the import is
// over; the file that was handed over is never changed.
class OpenUrlHelper : public QObject
{
    Q_OBJECT
public:
    enum TrackFileType { KmlFile = 1, GpxFile = 2 };

    // The screens of subsystems that join later. The helper starts with working stand-ins
    // (defaultServices()); a subsystem that brings the real screen replaces its entry.
    struct Services
    {
        // Shows a parsed track for the user to look at and keep. The package's attachments
        // stay in the work folder (null for a lone document) until the screen keeps the
        // track (ImportWorkFolder::moveAttachmentsIntoStorage) or lets it go.
        std::function<void(const KorvaTrackDataPtr &, const ImportWorkFolderPtr &)> showTrackDetail;
        // Shows the interest point folder of that name, just filled by an import.
        std::function<void(const QString &folder)> showInterestPointList;
        // The screens a link may name, each by its route name: the route makes and shows its
        // own screen from the link's parameters, reading only those it needs, so a link never
        // makes or sets anything by a name it carries.
        QHash<QString, std::function<void(const QVariantMap &parameters)>> screenRoutes;
    };

    // What a package may unpack to: its document (a long track's is large), the other entries
    // together, one other entry, and the number of entries.
    struct PackageLimits
    {
        qint64 maxDocumentBytes = qint64(4) << 30;
        qint64 maxTotalBytes = qint64(512) << 20;
        qint64 maxEntryBytes = qint64(256) << 20;
        int maxEntries = 10000;
    };

    // Links longer than this are refused unread.
    static constexpr int kMaxLinkLength = 8192;
    // Data the sibling application hands over through the clipboard, at most.
    static constexpr int kMaxSiblingDataBytes = 4 << 20;
    inline static const QString kSiblingApplicationBundleId = QStringLiteral("app.pendari.tribe");

    static OpenUrlHelper &sharedHelper();
    static OpenUrlHelper &shareOpenUrlHelper() { return sharedHelper(); }

    // Routes a URL handed to the application; whether it was handled.
    bool handleOpenUrl(const QUrl &url, const QString &sourceApplication = {});
    // The same for a link as text (in-app callers keep links as text; the router reads the
    // text as written, scheme case included).
    bool handleOpenUrlText(const QString &text, const QString &sourceApplication = {});
    // The entry of in-app links.
    void presentViewControllerForUrl(const QUrl &url) { handleOpenUrl(url); }
    void oaActionHandlerWithUrl(const QString &text) { openSharedWedWithUrl(text); }
    void openSharedWedWithUrl(const QString &text);
    // A widget command; one from anywhere but the widget's own hand-over is asked first.
    bool handleTadayAction(const QString &text, const QString &sourceApplication = {});
    void otherAppRequest(const QString &text, const QString &sourceApplication);
    void presentWebViewWithUrl(const QString &address);
    // Wrapped in a navigation stack with the global bar style, presented over the top screen.
    void showViewController(platform::ViewController *screen);
    void showLocalTrack(const KorvaTrackInfoPtr &track);
    // An outing's track (link type 12): offered for download once loaded; the download takes
    // the place of `replacing` (may be null), a stored copy of the same track, once stored.
    void showCloudTrack(qint64 trackId, const KorvaTrackInfoPtr &replacing = nullptr);
    Services &services() { return m_services; }
    // The stand-ins: the shell's placeholder screen, titled with the track or folder name,
    // shown through the installed navigation.
    static Services defaultServices();

    // Whether the URL names a track file by its extension ("kml", "kmz", "gpx", any case).
    static bool isTrackFileUrl(const QUrl &url);
    // Routes a track file URL to the operation for its kind; false for other URLs.
    bool openTrackFileUrl(const QUrl &url);

    void openKmzTrackFile(const QUrl &url);
    void openTrackFileAtUrl(const QUrl &url, int trackFileType);
    // Both store as the logged-in user's; the attachments of the work folder, if any, move into
    // storage first. All or nothing: an import that fails keeps no record, point or file.
    void importTrackForTrackData(const KorvaTrackDataPtr &data, const ImportWorkFolderPtr &attachments = {});
    void importInterestPointsForTrackData(const KorvaTrackDataPtr &data, const ImportWorkFolderPtr &attachments = {});

    PackageLimits packageLimits() const { return m_packageLimits; }
    void setPackageLimits(const PackageLimits &limits) { m_packageLimits = limits; }

    // Overlays and messages go here; by default the key window.
    void setHostView(QWidget *view) { m_hostView = view; }

signals:
    // On the main thread at the end of each chain: what was shown to the user (the message
    // text, empty when a screen or a choice was shown instead).
    void importStepFinished(const QString &message);

private:
    OpenUrlHelper() : m_services(defaultServices()) {}
    void openDetailType(const DetailLink &link);
    void openOutingTrack(qint64 trackId);
    void openOutingPublishing();
    void openScreenOfClass(const QString &className, const QVariantMap &parameters);
    friend class platform::Shared<OpenUrlHelper>;

    QWidget *hostView() const;
    // A step of the import as the user sees it, on the host view; main thread. The Parts
    // offer no cancel here: a half-made import is rolled back by the step itself.
    LongTaskPtr startTask(const QString &text);
    // Ends the step's task: a failure shows its message in the progress view, a success
    // closes it and shows the message with its mark. Any thread.
    void finish(const LongTaskPtr &task, const QString &message, MessageStatus status);
    void offerImport(const KorvaTrackDataPtr &data, const ImportWorkFolderPtr &attachments);
    // Parsed data (already copied and unpacked): shows the track or offers the choice.
    void presentParsed(const KorvaTrackDataPtr &data, const QString &name, const ImportWorkFolderPtr &attachments);

    Services m_services;
    PackageLimits m_packageLimits;
    QWidget *m_hostView = nullptr;
};
