/*
 * Hands the recording logic's step calls straight on to a step engine held by reference, which
 * must outlive the adapter.
 */
#pragma once

#include "Map/Logic/MainMap/MainMapRecordingLogic.h"
#include "Sport/Services/QXStepEngine.h"

// The step engine as the main map's recording sees it.
class MainMapStepCounter : public RecordingStepCounter
{
public:
    explicit MainMapStepCounter(QXStepEngine &engine) : m_engine(engine) {}

    void stopSportRecording() override { m_engine.stopSportRecording(); }
    void closeStepRunsUntil(const QDateTime &date) override { m_engine.tryAutoCreatSportRecordUntilDate(date); }
    std::function<void(qint64)> sportStarter() override
    {
        // The closure captures the engine's address and not this adapter, so it keeps working
        // after the adapter has gone.
        QXStepEngine *engine = &m_engine;
        return [engine](qint64 sportType) { engine->startSportRecording(sportType); };
    }

private:
    QXStepEngine &m_engine;
};
