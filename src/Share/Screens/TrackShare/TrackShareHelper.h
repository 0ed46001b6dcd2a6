#pragma once

#include "Share/Services/ShareData/ShareData.h"
#include "Tracks/Services/Model/KorvaTrackData.h"

#include <QImage>
#include <QObject>
#include <QPointer>
#include <QSet>
#include <QString>
#include <QUrl>

#include <memory>

class NewTrackSharePicViewController;
class ShareViewController;

namespace platform {
class DocumentInteractionController;
class ViewController;
}

// The ways a track leaves the application from its screens: its web link through the share
// screen, its share picture, or a KML, path KML, GPX or KMZ file handed to another application through the "open
// in" menu. The caller keeps the screen and the track data alive while a share runs.
class TrackShareHelper : public QObject
{
    Q_OBJECT
public:
    enum class Format { Kml = 0, PathKml = 1, Gpx = 2, Kmz = 3 };

    TrackShareHelper(platform::ViewController *viewController, const KorvaTrackDataPtr &trackData,
                     QObject *parent = nullptr);
    ~TrackShareHelper() override;

    void setTrackData(const KorvaTrackDataPtr &trackData) { m_trackData = trackData; }
    bool isSportShare() const { return m_isSportShare; }
    void setIsSportShare(bool sport) { m_isSportShare = sport; }
    // The line colouring the picture takes over from the detail screen that asks (0 one
    // colour, 1 by speed, 2 by altitude).
    qint32 trackLineDrawValueType() const { return m_trackLineDrawValueType; }
    void setTrackLineDrawValueType(qint32 type) { m_trackLineDrawValueType = type; }

    // Pushes the share screen with the track's link; false (with a message) when the track has
    // no link. The screen returned is the one pushed.
    ShareViewController *shareTrackLink();
    // Pushes the track's share picture (the sport record's with the sport flag); the screen
    // pushed, or null without a track or a stack.
    NewTrackSharePicViewController *shareTrackPicture();
    void shareTrackKML() { share(Format::Kml); }
    void shareTrackPathKML() { share(Format::PathKml); }
    void shareTrackGPX() { share(Format::Gpx); }
    // Asks first when some attachments are only on the server (the package goes without them).
    void shareTrackKMZ();

    // The presenting screen's view as it is shown.
    QImage getShareImage() const;

    // TrackShareLink::make.
    static QString trackLink(const QString &webBase, qint64 trackId);
    static QString trackLink(qint64 trackId);
    // The content of the link share: a web page with the screen's picture as thumbnail, the
    // track as the feed post's subject. Null when the track has no link.
    static ShareDataPtr linkShareData(const KorvaTrackInfoPtr &info, const QImage &picture);

    // The file's name: the track name without the characters file names cannot hold.
    static QString fileNameForTrack(const QString &trackName, const QString &extension);

    // Created on the first file share and reused for the later ones.
    platform::DocumentInteractionController *docInteractionController() const { return m_docInteractionController; }
    void showDocInteractionControllerWithUrl(const QUrl &url, const QString &annotation);

signals:
    // After each write, on the main thread: the file written, or empty with the message shown.
    void shareFinished(const QString &path, const QString &message);
    // After each platform share of the link.
    void linkShareFinished(qint64 platformType, bool success);

private:
    void share(Format format);
    // Every export has a folder of its own, gone once its file has been handed over.
    static void removeExport(const QString &path);

    QPointer<platform::ViewController> m_viewController;
    std::weak_ptr<KorvaTrackData> m_trackData;
    bool m_isSportShare = false;
    qint32 m_trackLineDrawValueType = 0;
    platform::DocumentInteractionController *m_docInteractionController = nullptr;
    // Files written whose menu has not been answered yet.
    QSet<QString> m_waiting;
};
