#pragma once

#include "Platform/Foundation/Shared.h"
#include "Tracks/Model/KorvaTrackData.h"

#include <QObject>
#include <QString>
#include <QStringList>
#include <QUrl>

#include <functional>
#include <optional>

class QWidget;

// Imports the KML, KMZ and GPX files handed to the application (command line, the
// single-instance hand-over, another application): a package is unpacked, the document is
// read, and the track is shown or stored, or its mark points become interest points.
// Every file is worked on as a copy in a fresh temporary folder, which goes afterwards; the
// file that was handed over is never changed.
class OpenUrlHelper : public QObject
{
    Q_OBJECT
public:
    enum TrackFileType { KmlFile = 1, GpxFile = 2 };

    // What the import needs of subsystems that join later. An empty entry answers as described.
    struct Services
    {
        // Shows a parsed track for the user to look at and save; empty: the track is stored.
        std::function<void(const KorvaTrackDataPtr &)> showTrackDetail;
        std::function<void()> showMyTracklist;
        // Creates a top interest point folder of that name (no duplicates); its name, or none.
        std::function<std::optional<QString>(const QString &name)> createInterestPointFolder;
        // Stores the mark points as interest points in the folder; false when nothing was stored.
        std::function<bool(const TrackPointDataList &marks, const KorvaTrackDataPtr &track, const QString &folder)>
            addInterestPoints;
        std::function<void(const QString &folder)> showInterestPointList;
        // The logged-in user's id and display name; none while nobody is logged in.
        std::function<std::optional<std::pair<qint64, QString>>()> loggedInUser;
        // Offers the choice between importing the track and the interest points. Empty: an
        // action sheet in the window. The choice is the index of the chosen button, -1 cancel.
        std::function<void(const QString &title, const QStringList &buttons, std::function<void(int)> choose)>
            chooseImport;
    };

    // What a package may unpack to: all entries, one entry, and the number of entries.
    struct PackageLimits
    {
        qint64 maxTotalBytes = qint64(512) << 20;
        qint64 maxEntryBytes = qint64(256) << 20;
        int maxEntries = 10000;
    };

    static OpenUrlHelper &sharedHelper();
    Services &services() { return m_services; }

    // Whether the URL names a track file by its extension ("kml", "kmz", "gpx", any case).
    static bool isTrackFileUrl(const QUrl &url);
    // Routes a track file URL to the operation for its kind; false for other URLs.
    bool openTrackFileUrl(const QUrl &url);

    void openKmzTrackFile(const QUrl &url);
    void openTrackFileAtUrl(const QUrl &url, int trackFileType);
    void importTrackForTrackData(const KorvaTrackDataPtr &data);
    void importInterestPointsForTrackData(const KorvaTrackDataPtr &data);

    PackageLimits packageLimits() const { return m_packageLimits; }
    void setPackageLimits(const PackageLimits &limits) { m_packageLimits = limits; }

    // Overlays and messages go here; by default the key window.
    void setHostView(QWidget *view) { m_hostView = view; }

signals:
    // On the main thread at the end of each chain: what was shown to the user (the message
    // text, empty when a screen or a choice was shown instead).
    void importStepFinished(const QString &message);

private:
    OpenUrlHelper() = default;
    friend class platform::Shared<OpenUrlHelper>;

    QWidget *hostView() const;
    void startLoading(const QString &text);
    void stopLoading();
    void finish(const QString &message, unsigned status);
    void offerImport(const KorvaTrackDataPtr &data);
    // Parsed data (already copied and unpacked), continuing algorithm of a KML or GPX file.
    void presentParsed(const KorvaTrackDataPtr &data, const QString &name);

    Services m_services;
    PackageLimits m_packageLimits;
    QWidget *m_hostView = nullptr;
};
