#pragma once

// A developers' screen: the build lists it in debug builds only (PENDARI_DEVELOPER_SCREENS).

#include "Platform/UI/ViewController.h"
#include "Tracks/Services/Model/KorvaTrackData.h"
#include "Outings/Services/Events/KROutdoorActivityInfo.h"

#include <QList>
#include <QPointer>

#include <memory>
#include <optional>

class QCheckBox;
class QLineEdit;
class QPushButton;
class TrackDataManager;

// Tries the event features without a real event: reads test event tracks shipped with debug
// builds, moves their starts so that the watcher's reminder and start alert come within
// seconds, stores them as my events, and removes all events again.
class ActivityTestViewController : public platform::ViewController
{
    Q_OBJECT
public:
    // The resources, each a KML track with its event beside it ("<name>.event.json").
    static inline const QString kOneTrack = QStringLiteral("testKml");
    static const QStringList &allTrackNames();
    // The watcher's 4 h reminder lead plus 5 s and 10 s.
    static constexpr double kSimulationLead = 14405;
    static constexpr double kWillStartLead = 14410;
    static constexpr double kTestDuration = 3600;

    explicit ActivityTestViewController(QObject *parent = nullptr);
    ~ActivityTestViewController() override;

    // One loaded track with the event it carries (the event is also written back into the
    // track's information on every change).
    struct LoadedTrack
    {
        KorvaTrackDataPtr track;
        KROutdoorActivityInfoPtr event;
    };
    const QList<LoadedTrack> &loadedTracks() const { return m_tracks; }
    // A resource track with its event, or none when it cannot be read.
    static std::optional<LoadedTrack> loadResourceTrack(const QString &name);

    void loadOneTrack();
    void loadAllTracks();
    void modifyTracksAlreadyStarted();
    void modifyTrackWillStartIn10Sec();
    void saveAll();
    void deleteAll();
    void simulateActivity();
    void setAction();
    void otherTest();
    // The web store's cart page for the configured test user ("kEventTestStoreUserId").
    static QString storeCartAddress();

    const KorvaTrackInfoPtr &strongTrack() const { return m_strongTrack; }
    void setStrongTrack(const KorvaTrackInfoPtr &track) { m_strongTrack = track; }
    const QList<KorvaTrackDataPtr> &strongArray() const { return m_strongArray; }
    void setStrongArray(const QList<KorvaTrackDataPtr> &array) { m_strongArray = array; }
    std::shared_ptr<QList<KorvaTrackDataPtr>> weakArray() const { return m_weakArray.lock(); }
    void setWeakArray(const std::shared_ptr<QList<KorvaTrackDataPtr>> &array) { m_weakArray = array; }

    QList<QPushButton *> accuracyButtons() const;

protected:
    void viewDidLoad() override;

private:
    void append(const QString &name);
    void moveStarts(double fromNow);

    QList<LoadedTrack> m_tracks;
    std::shared_ptr<TrackDataManager> m_tm;
    QPointer<QLineEdit> m_firstField;
    QPointer<QLineEdit> m_secondField;
    QPointer<QCheckBox> m_switch;
    QList<QPointer<QPushButton>> m_accuracyButtons;
    KorvaTrackInfoPtr m_strongTrack;
    QList<KorvaTrackDataPtr> m_strongArray;
    std::weak_ptr<QList<KorvaTrackDataPtr>> m_weakArray;
};
