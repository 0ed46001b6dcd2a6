#pragma once

#include "Tracks/Model/KorvaTrackData.h"

#include <QObject>
#include <QPointer>
#include <QString>
#include <QUrl>

#include <functional>
#include <memory>

namespace platform {
class ViewController;
}

// Writes a track as a file into the temporary folder on a background queue and offers it to
// other applications from a screen, or shows why it could not.
class TrackShareHelper : public QObject
{
    Q_OBJECT
public:
    enum class Format { Kml = 0, PathKml = 1, Gpx = 2, Kmz = 3 };

    TrackShareHelper(platform::ViewController *viewController, const KorvaTrackDataPtr &trackData,
                     QObject *parent = nullptr);

    void shareTrackKML() { share(Format::Kml); }
    void shareTrackPathKML() { share(Format::PathKml); }
    void shareTrackGPX() { share(Format::Gpx); }
    void shareTrackKMZ();

    // The web page of a track on the server: the web base, then the track id enciphered with
    // the link key and form-encoded. Empty when the id cannot be enciphered.
    static QString trackLink(const QString &webBase, qint64 trackId);
    static QString trackLink(qint64 trackId);
    // What a shared link carries: the track's name, the share text and the link, a line each.
    static QString linkShareText(const QString &trackName, const QString &link);
    // Puts that text of a backed-up track where any application can paste it; false when the
    // track has no server id or no link could be made.
    static bool copyTrackLink(const KorvaTrackInfo &info);

    // The file's name: the track name without the characters file names cannot hold.
    static QString fileNameForTrack(const QString &trackName, const QString &extension);
    // Whether a mark point's attachment is only on the server (it cannot go into a package).
    static bool hasAttachmentsOnlyOnServer(const KorvaTrackDataPtr &data);

    // Where a written file goes: by default the platform's opener of files (another
    // application); tests install their own.
    static std::function<void(const QString &path, const QString &annotation)> &fileOpener();

signals:
    // After each write, on the main thread: the file written, or empty with the message shown.
    void shareFinished(const QString &path, const QString &message);

private:
    void share(Format format);

    QPointer<platform::ViewController> m_viewController;
    std::weak_ptr<KorvaTrackData> m_trackData;
};
