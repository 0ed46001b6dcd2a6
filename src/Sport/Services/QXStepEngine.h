#pragma once

#include "Base/Extensions/NotificationExt.h"
#include "Core/Network/NetworkSession.h"
#include "Sport/Services/KorvaStepDetector.h"
#include "Platform/Device/Pedometer.h"
#include "Sport/Services/QXStepObject.h"

#include <QDateTime>
#include <QList>
#include <QVariantMap>

#include <functional>
#include <memory>
#include <mutex>
#include <optional>

inline const QString stepEngineCurrentStepDidChanged = QStringLiteral("stepEngineCurrentStepDidChanged");
// The engine's state machine moved; object the engine.
inline const QString stepEngineStateDidChanged = QStringLiteral("stepEngineStateDidChanged");
struct StepEngineStateDidChangedNote
{
    static const QString &name() { return stepEngineStateDidChanged; }
    qint64 state = 0; // a QXStepEngine::State
};
inline const QString isNeedRefreshSportViewsNotification = QStringLiteral("isNeedRefreshSportViewsNotification");

// Counts the user's steps all day: single steps from the accelerometer detector gather in the
// current piece, a state machine on the 1-second heartbeat decides when a walk begins and
// ends, finished pieces go to the step store, and the time the application was not running
// is filled from the pedometer (last seven days) and the health store (before). While a
// step-counting sport is recorded the piece takes its mileage and calories from the recorder.
// Stored pieces are merged, uploaded and turned into automatic sport records of type 19.
class QXStepEngine : public KorvaStepDetectorDelegate
{
public:
    enum State : qint64 { Off = 0, Listening = 1, Walking = 2 };
    static constexpr double kPedometerHistory = 604800; // s the pedometer keeps
    static constexpr double kGapThreshold = 60;         // s of absence worth syncing
    static constexpr double kRunGap = 1800;             // s of quiet that separate two runs
    static constexpr qint64 kAutoRecordSteps = 200;     // a run must exceed this
    static constexpr qint64 kAutoRecordTicks = 1800;

    static QXStepEngine &shareStepEngine();

    QXStepEngine();
    ~QXStepEngine() override;

    void startEngine();
    void stopEngine();
    void startSportRecording(qint64 sportType);
    void stopSportRecording();
    void tryShowAuthorAlert();

    QXStepObjectPtr currentStep();
    void saveStepDataByTillAction(const std::function<void(const QXStepObjectPtr &)> &action);
    void saveCurrentStepData();

    qint64 state() const { return m_state; }
    bool isSport() const { return m_isSport; }
    qint64 sportType() const { return m_sportType; }
    qint64 checkCount() const { return m_checkCount; }
    float checkRate() const { return m_checkRate; }
    float checkEnd() const { return m_checkEnd; }
    qint64 startCheck() const { return m_startCheck; }
    qint64 stopCheck() const { return m_stopCheck; }
    qint64 saveSportCheck() const { return m_saveSportCheck; }
    KorvaStepDetector &stepDetector();

    // KorvaStepDetectorDelegate, on the detector's queue.
    void foundNewStep(KorvaStepDetector *detector, quint64 count) override;

    // ---- the platform's step history
    static bool isPedometerAvailable();
    static void isPedometerAuthered(std::function<void(bool)> block);
    // -1 for a missing date or an end not after the start.
    static void countOfStepByStartTime(const QDateTime &start, const QDateTime &end, std::function<void(qint64)> completion);
    // False (and no callback) for a window that is not one. A window asked for while the
    // pedometer is walked waits for that walk.
    bool pedometerTranslateStepDataFrom(const QDateTime &from, const QDateTime &to,
                                        std::function<void(QList<QXStepObjectPtr>)> completion);
    // The health store's samples of [start, end] as stored pieces; none for a bad window.
    static void translateAppleStepDataToLocalByStartTime(const QDateTime &start, const QDateTime &end,
                                                         std::function<void(QList<QXStepObjectPtr>)> completion);
    static QList<QXStepObjectPtr> translateAppleStepData(const QList<platform::StepSample> &samples, qint64 owner);
    // Chunk length of a pedometer walk over [from, to], in seconds: 60 to 600.
    static qint64 pedometerChunkSeconds(const QDateTime &from, const QDateTime &to);
    // Pedometer chunks, newest first, joined into pieces where they lie at most 100 s apart on
    // one day; pieces come out newest first.
    static QList<QXStepObjectPtr> analysisPedometerData(const QList<platform::PedometerData> &chunks, qint64 owner);
    static constexpr int kChunkAttempts = 3; // a chunk that keeps failing ends the walk for now
    // The end of the next chunk of the running walk; invalid when no walk runs.
    QDateTime pedometerCursor() const;

    // ---- merging and automatic sport records
    void tryAutoCreatSportRecordUntilDate(const std::optional<QDateTime> &date);
    void createSportRecordByStepData(const QList<QXStepObjectPtr> &pieces);
    std::optional<QDateTime> lastSportEndDate();
    static void handleCursorTime(const QDateTime &date);
    void mergedTodayStepDataAndUploadToServer();
    // One entry of today's merge: a lone piece not yet uploaded, or a run ("old") and the
    // piece that replaces it ("new").
    struct MergeEntry
    {
        QXStepObjectPtr piece;
        QList<QXStepObjectPtr> old;
        QXStepObjectPtr merged;
    };
    QList<MergeEntry> mergeTodayStepData();
    static QXStepObjectPtr mergeStepDatas(const QList<QXStepObjectPtr> &pieces);
    void mergeHistoryStepDataByDayOffset(quint64 offset);

    // ---- internal steps, public so the recorder and tests can drive them
    void setState(qint64 state);
    void setStartCheck(qint64 value);
    void setStopCheck(qint64 value);
    void setSaveSportCheck(qint64 value);
    void heartBeat();
    void markNowDate();
    void trySynicStepDataWithAppleBegin(const QDateTime &begin, const QDateTime &end, std::function<void()> done = {});
    void currentStepInfoAppendStepCount(qint64 count, const std::optional<QDateTime> &endDate, bool isSport);
    void currentStepInfoHandleSportData();
    struct StepCost
    {
        double calories = 0; // kcal
        double miles = 0;    // metres
    };
    static StepCost inputStepCount(qint64 stepCount, double stepTime);
    bool saveStepInfo(const QXStepObjectPtr &piece);
    void resetCurrentStepInfo();
    void saveNowDataOnNewDayComing();
    static bool isTrackRecording();
    void showCMPedometerAlert();
    static QString currentStepArchivePath();
    // Pieces of finished days the store refused, kept beside today's piece until stored: a
    // refused midnight save must not hand yesterday's steps to today.
    static QString heldDayPiecesArchivePath();
    QList<QXStepObjectPtr> heldDayPieces() const;
    // True while a gap of the platform's history is being synced or waits for it.
    bool isSyncingGap() const;

private:
    void addObservers();
    void removeAllOberver();
    void updateMotionUpdates();
    void handleStepOnMain(quint64 count);
    void archiveCurrentStep();
    void writeCurrentStepArchive();
    void startNextGapSync();
    void syncGap(const QDateTime &previous, const QDateTime &now, std::function<void()> done);
    bool isStepSportRecording() const;
    void mergeHistoryStep(quint64 offset, qint64 uid);
    void checkDayChange();
    void holdDayPiece(const QXStepObjectPtr &piece);
    // Hands the held past days' pieces to the store; true when none is left waiting.
    [[nodiscard]] bool storeHeldDayPieces();
    // Keeps the held pieces in their file (removes it when none is held); false when refused.
    [[nodiscard]] bool writeHeldDayPieces();
    struct PedometerWindow
    {
        QDateTime from, to;
        std::function<void(QList<QXStepObjectPtr>)> completion;
    };
    void startPedometerWalk(PedometerWindow window);
    void finishPedometerWalk();

    std::unique_ptr<KorvaStepDetector> m_stepDetector;
    qint64 m_state = Off;
    bool m_isSport = false;
    qint64 m_startCheck = 0;
    qint64 m_stopCheck = 0;
    qint64 m_saveSportCheck = 0;
    QXStepObjectPtr m_currentStep;
    QList<QXStepObjectPtr> m_heldDayPieces;
    qint64 m_sportType = -1;
    float m_checkRate = 2.0f;
    float m_checkEnd = 3.0f;
    qint64 m_checkCount = 5;

    std::recursive_mutex m_lock; // saving, today's merge and the automatic records
    NotificationExt m_observers;
    quint64 m_countingObserver = 0;
    // The current piece's file: whether it holds one, and the saves a walk's steps wait for.
    static constexpr double kArchiveInterval = 1.0; // s
    bool m_archived = false;
    bool m_archivePending = false;
    bool m_archiveScheduled = false;
    double m_lastArchiveTime = -1;
    std::shared_ptr<bool> m_alive = std::make_shared<bool>(true);
    QDate m_lastSeenDay;

    // Gaps of the platform's history waiting to be synced, oldest first; one runs at a time.
    mutable std::mutex m_gapMutex;
    QList<std::pair<QDateTime, QDateTime>> m_pendingGaps;
    bool m_gapSyncRunning = false;
    // Parts of windows whose pedometer chunks kept failing; synced again at the next mark.
    QList<std::pair<QDateTime, QDateTime>> m_failedGaps;
    // The pedometer walk: one at a time, later windows wait in order.
    mutable std::mutex m_walkMutex;
    QDateTime m_pedometerCursor;
    QList<PedometerWindow> m_waitingWindows;
    bool m_alertShowing = false;
};
