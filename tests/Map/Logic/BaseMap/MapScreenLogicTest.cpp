/*
 * Checks two decisions of the map screen: which source object to apply again after a label size
 * change, and what the mark browser opens for a tapped mark. MapScreenLogic reaches the outside
 * only through its Services, which are lambdas over the fixture's members here. A test therefore
 * sets members, calls the rules and reads the answer, while stepSpans keeps a log of the questions
 * put to the step counter.
 */
#include "support/PendariTest.h"

#include "Map/Logic/BaseMap/MapScreenLogic.h"
#include "Tracks/Services/Model/KorvaTrackInfo.h"

#include <QDateTime>

namespace {

using Logic = MapScreenLogic;

class MapScreenLogicTest : public PendariTest
{
protected:
    // The lambdas capture the fixture and read its members when called, so a test may change
    // recording, steps or storedTrack after building the rules. The returned object must not
    // outlive the fixture.
    Logic logic()
    {
        Logic::Services services;
        services.allMapSources = [this] { return listed; };
        services.mainMapSource = [this] { return mainSource; };
        services.storedInterestPoint = [this](qint64 id) { return id == stored->interestPointID() ? stored : nullptr; };
        services.recordingTrack = [this] { return recording; };
        services.stepSum = [this](const QDateTime &from, const QDateTime &to) -> std::optional<QVariantMap> {
            // Logged before the check for a missing counter, so a question that gets no answer
            // still shows up in the log.
            stepSpans.append({from, to});
            // Negative means that there is no counter at all; zero is a real answer and goes out
            // as a count of 0.
            if (steps < 0)
                return std::nullopt;
            return QVariantMap{{QStringLiteral("stepCount"), steps}};
        };
        services.now = [this] { return now; };
        // Compares pointers: only this very info object counts as stored, not another one with
        // equal contents.
        services.isStored = [this](const KorvaTrackInfoPtr &track) { return track == storedTrack; };
        return Logic(std::move(services));
    }

    QList<KRMapSourcePtr> listed;
    KRMapSourcePtr mainSource;
    // Must stay non-null, because the lookup above reads its id without a check.
    InterestPointDataPtr stored = InterestPointData::create();
    KorvaTrackDataPtr recording;
    qint64 steps = 0;
    QList<std::pair<QDateTime, QDateTime>> stepSpans;
    // A fixed moment, so the logged spans can be compared exactly.
    QDateTime now = QDateTime::fromSecsSinceEpoch(1714557600);
    KorvaTrackInfoPtr storedTrack;
};

KorvaTrackDataPtr trackNamed(const QString &name)
{
    KorvaTrackInfoPtr info = KorvaTrackInfo::create();
    info->setTrackName(name);
    return KorvaTrackData::create({}, {}, info);
}

// The number counts from 1, while a request's index counts from 0: mark 4 is expected at index 3.
TrackPointDataPtr markOf(const KorvaTrackInfoPtr &track, qint64 number)
{
    auto mark = std::make_shared<TrackPointData>();
    mark->setTrackInfo(track);
    mark->setPointNum(number);
    return mark;
}

} // namespace

TEST_F(MapScreenLogicTest, ALabelSizeChangeReappliesOnlyASourceTheMapCanHold)
{
    // Four separate objects share the id "topo". The expected results are compared as pointers, so
    // the test tells which object came back and not merely which source.
    const auto shown = std::make_shared<KRMapSource>(QStringLiteral("topo"));
    const auto listedTwin = std::make_shared<KRMapSource>(QStringLiteral("topo"));
    const auto mainTwin = std::make_shared<KRMapSource>(QStringLiteral("topo"));
    const auto strayTwin = std::make_shared<KRMapSource>(QStringLiteral("topo"));
    const auto other = std::make_shared<KRMapSource>(QStringLiteral("satellite"));
    listed = {other, listedTwin};
    mainSource = mainTwin;
    const Logic rules = logic();

    // The changed source arrives as a bare pointer without ownership. The answer owns its object,
    // so it has to be found in the current source, the list or the main map; strayTwin is in none
    // of them.
    struct Case { KRMapSourcePtr current; const KRMapSource *changed; KRMapSourcePtr want; const char *why; };
    const Case cases[] = {
        {shown, shown.get(), shown, "the map's own source: given again"},
        {shown, listedTwin.get(), listedTwin, "the list's object of the same source"},
        {shown, mainTwin.get(), mainTwin, "the main map's object of the same source"},
        {shown, strayTwin.get(), nullptr, "an object nobody holds is left alone"},
        {shown, other.get(), nullptr, "another source"},
        {nullptr, shown.get(), nullptr, "a map without a source"},
        {shown, nullptr, nullptr, "a note without a source"},
    };
    for (const Case &c : cases)
        EXPECT_EQ(rules.sourceAfterLabelSizeChange(c.current, c.changed), c.want) << c.why;
}

TEST_F(MapScreenLogicTest, AMarkOpensTheBrowserOnItsOwnTrackOrOnTheRecording)
{
    stored->setInterestPointID(12);
    const Logic rules = logic();
    // A separate object that shares only the id with the stored one, so the match is made by id.
    InterestPointData shownPoint;
    shownPoint.setInterestPointID(12);
    EXPECT_EQ(rules.storedInterestPoint(shownPoint), stored);
    shownPoint.setInterestPointID(13);
    EXPECT_FALSE(rules.storedInterestPoint(shownPoint)) << "a point gone from the store opens nothing";

    EXPECT_FALSE(rules.markBrowserRequest(nullptr));

    // A stored track's mark opens that track at the mark; one the store lacks, from the cloud.
    const KorvaTrackDataPtr walk = trackNamed(QStringLiteral("walk"));
    storedTrack = walk->trackInfo();
    const TrackPointDataPtr walkMark = markOf(walk->trackInfo(), 4);
    std::optional<MarkBrowserRequest> request = rules.markBrowserRequest(walkMark);
    ASSERT_TRUE(request);
    // The mark carries just the track info, yet the request holds the full track data which that
    // info belongs to.
    EXPECT_EQ(request->track, walk);
    EXPECT_EQ(request->defaultPoint, walkMark);
    EXPECT_FALSE(request->cloud);
    storedTrack.reset();
    EXPECT_TRUE(rules.markBrowserRequest(walkMark)->cloud);
    EXPECT_TRUE(stepSpans.isEmpty()) << "steps are counted only for the recording";

    // A mark of the recording (or of no track) opens the recording at its number, with the
    // steps from a minute before its start when there are any.
    recording = trackNamed(QStringLiteral("now"));
    const QDateTime start = now.addSecs(-1800);
    recording->trackInfo()->setStartTime(start);
    recording->trackInfo()->setStepCount(5);
    // The recording flag on the mark's own track decides: walk is not the object in recording, but
    // its mark now opens the recording.
    walk->trackInfo()->setIsRecording(true);
    struct Case { TrackPointDataPtr mark; qint64 steps; quint64 want; const char *why; };
    // The order matters, as the count carries over from case to case: 5, then 900, then 1200,
    // which the last two cases must leave alone.
    const Case cases[] = {
        {markOf(walk->trackInfo(), 4), 900, 900, "the recording's mark"},
        {markOf(nullptr, 4), 1200, 1200, "a mark of no track"},
        {markOf(nullptr, 4), 0, 1200, "no steps counted: the count stays"},
        {markOf(nullptr, 4), -1, 1200, "no step counter: the count stays"},
    };
    for (const Case &c : cases) {
        steps = c.steps;
        // Cleared for each case, so the size of 1 below means exactly one question per request.
        stepSpans.clear();
        request = rules.markBrowserRequest(c.mark);
        ASSERT_TRUE(request) << c.why;
        EXPECT_EQ(request->track, recording) << c.why;
        EXPECT_EQ(request->index, 3) << c.why;
        EXPECT_FALSE(request->defaultPoint) << c.why;
        EXPECT_EQ(recording->trackInfo()->stepCount(), c.want) << c.why;
        ASSERT_EQ(stepSpans.size(), 1) << c.why;
        // The span runs from 60 seconds before the start up to now: 1800 + 60 = 1860 seconds.
        EXPECT_EQ(stepSpans.first(), std::make_pair(start.addSecs(-60), now)) << c.why;
    }

    // An invalid start leaves no span to ask about, but the request itself is still made.
    recording->trackInfo()->setStartTime(QDateTime());
    stepSpans.clear();
    ASSERT_TRUE(rules.markBrowserRequest(markOf(nullptr, 1)));
    EXPECT_TRUE(stepSpans.isEmpty()) << "a recording without a start counts no steps";
}
