#pragma once

#include "Tracks/Services/Model/KorvaTrackData.h"

#include <QObject>
#include <QPointer>

#include <memory>

namespace platform {
class ViewController;
}

// Continues a stored track as a new recording: checks that it may be continued, asks when the
// user stands far from its end, starts the recorder on it and returns to the main map.
class TrackContinueRecordHelper : public QObject
{
    Q_OBJECT
public:
    static constexpr double kMaxDistanceFromEnd = 500.0;

    TrackContinueRecordHelper(platform::ViewController *screen, const KorvaTrackDataPtr &trackData,
                              QObject *parent = nullptr);

    void continueTrack();
    void startContinueRecording();
    void gotoMainView();

    platform::ViewController *trackViewCTr() const { return m_screen; }
    KorvaTrackDataPtr trackData() const { return m_trackData.lock(); }

private:
    void showMessage(const QString &text);

    QPointer<platform::ViewController> m_screen;
    std::weak_ptr<KorvaTrackData> m_trackData;
};
