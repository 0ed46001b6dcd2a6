/*
 * Checks the rules of the local track list: what is listed and in which order, which rows can be
 * marked, backed up, deleted or loaded on the map, and which folder names are free. Each test
 * writes folders and track records to a temporary store, builds a logic over it, acts on rows and
 * then compares the logic's items, the track objects and the stored records. The track objects are
 * shared between test and logic, so a mark or state set on one is seen by the other. Batch
 * deletion ends asynchronously, and those tests must let the background queues and then the event
 * loop run before they look at the result.
 */
#include "Tracks/Services/Store/TrackStoreFixture.h"

#include "Core/DataBase/DataBaseManager.h"
#include "Core/Setting/SettingManager.h"
#include "Platform/Foundation/Dispatch.h"
#include "Platform/Foundation/NotificationCenter.h"
#include "Tracks/Logic/List/LocalTrackListLogic.h"
#include "Tracks/Services/Backup/TrackUploadManager.h"
#include "Tracks/Services/List/TrackListNotifications.h"
#include "Tracks/Services/Model/TrackInfoLayout.h"
#include "Tracks/Services/Store/DBTrackInfo.h"

#include <QCoreApplication>

#include <functional>

namespace {

using Logic = LocalTrackListLogic;

// The list's rules against a temporary store, without a window: a fake account and network,
// no backup queue or download queue (their calls are checked through the tracks they change).
class LocalTrackListLogicTest : public TrackStoreTest
{
protected:
    // The settings object is shared by the whole process, and the sort test leaves order 3 behind.
    // Without this reset, the tests that rely on creation order would depend on which test ran
    // before them.
    void SetUp() override
    {
        TrackStoreTest::SetUp();
        SettingManager::defaultManager().setLocalTrackSortType(0);
    }

    // The list is filled here, so a test creates its folders and tracks first; what is stored
    // afterwards needs another reload() to be listed. Without a directory the top one is used.
    std::unique_ptr<Logic> makeLogic(const KRDirectoryPtr &directory = {})
    {
        Logic::Services services;
        // The lambda holds its own shared pointer to the store, while the user and network lambdas
        // read the fixture's members at each call, so a test can log in or go offline halfway
        // through.
        std::shared_ptr<TrackDataManager> store = m_manager;
        services.store = [store] { return store; };
        services.settings = &SettingManager::defaultManager();
        services.loggedInUserId = [this] { return m_uid; };
        services.isOnline = [this] { return m_online; };
        auto logic = std::make_unique<Logic>(services);
        // The directory has to be set before reload(), which lists the content of the current one.
        logic->setDirectory(directory ? directory : m_manager->trackTopDirectory());
        logic->reload(Logic::kAllTypesFilter);
        return logic;
    }

    // A null parent means the top directory.
    KRDirectoryPtr folder(const QString &name, const KRDirectoryPtr &parent = {})
    {
        return m_manager->createDirectoryWithName(name, parent ? parent : m_manager->trackTopDirectory(), false);
    }

    // Track records without point files, in one transaction.
    QList<KorvaTrackInfoPtr> tracks(int count, const KRDirectoryPtr &in, const std::function<void(int, KorvaTrackInfo &)> &fill = {})
    {
        // Both lists are filled in the same order, and the loop after the save pairs them by
        // index.
        QList<KorvaTrackInfoPtr> infos;
        QList<platform::ManagedObjectPtr> rows;
        {
            // The lock is held over the writing of all rows and the one save, and is released at
            // the end of this block, before the objects are cached.
            auto lock = m_manager->lockStore();
            for (int i = 0; i < count; ++i) {
                KorvaTrackInfoPtr info = KorvaTrackInfo::create();
                info->setTrackName(QStringLiteral("t%1").arg(i));
                info->setStoreMark(KorvaTrackInfo::StoreMarkTrack);
                info->setTrackType(1);
                // The callback runs after the defaults and before the row is written, so it can
                // override the name or the type, and what it sets reaches the store.
                if (fill)
                    fill(i, *info);
                platform::ManagedObjectPtr row = m_manager->DBDataForTrack(info, true);
                DBTrackInfo(row).setTrackInfo(*info);
                row->setValue(QStringLiteral("parentDirectoryUrl"),
                              (in ? in : m_manager->trackTopDirectory())->representUrl());
                infos.append(info);
                rows.append(row);
            }
            EXPECT_TRUE(m_manager->save());
        }
        // The IDs are read once the save is done. Caching ties each info to its row, so that the
        // logic's list holds these very objects; the tests rely on that when they set a mark or a
        // state on an info and expect the logic to see it.
        for (int i = 0; i < infos.size(); ++i) {
            infos[i]->setStoreID(rows.at(i)->objectID().uriRepresentation());
            DataBaseManager::cacheObject(infos.at(i), rows.at(i));
        }
        return infos;
    }

    // Gives -1 for a track that is not listed, which the delete tests use to show that a row is
    // gone.
    int rowOf(Logic &logic, const KorvaTrackInfoPtr &track) { return logic.rowOfTrack(track->storeID()).value_or(-1); }
    // Searches only the rows now listed, so a folder that is filtered out or lies deeper also
    // gives -1. With equal names the first row wins.
    int rowOf(Logic &logic, const QString &folderName)
    {
        for (int i = 0; i < logic.items().size(); ++i)
            if (logic.items().at(i).isFolder() && logic.items().at(i).folder->directory()->name() == folderName)
                return i;
        return -1;
    }

    // An ID of 0 means that nobody is logged in.
    qint64 m_uid = 0;
    bool m_online = true;
};

TEST_F(LocalTrackListLogicTest, ListsFoldersThenTracksAndFiltersByTypeAtAnyDepth)
{
    const KRDirectoryPtr ridge = folder(QStringLiteral("Ridge"));
    const KRDirectoryPtr deep = folder(QStringLiteral("Deep"), ridge);
    folder(QStringLiteral("Lakes"));
    tracks(2, nullptr, [](int i, KorvaTrackInfo &t) { t.setTrackType(qint8(i == 0 ? 1 : 2)); });
    tracks(1, deep, [](int, KorvaTrackInfo &t) { t.setTrackType(5); });

    auto logic = makeLogic();
    // One breadcrumb, the folders Ridge and Lakes, and the two top tracks. Deep is not counted,
    // since it lies inside Ridge.
    ASSERT_EQ(logic->items().size(), 5);
    EXPECT_EQ(logic->items().first().kind, LocalTrackListEntry::Kind::Breadcrumb);
    EXPECT_TRUE(logic->items().at(1).isFolder() && logic->items().at(2).isFolder());
    EXPECT_TRUE(logic->items().at(3).isTrack() && logic->items().at(4).isTrack());

    struct Case { quint64 filter; QStringList folders; int tracks; const char *why; };
    const Case cases[] = {
        {5, {QStringLiteral("Ridge")}, 0, "Deep, below Ridge, holds the only type 5"},
        {2, {}, 1, "one top track of type 2, no folder holds one"},
        {7, {}, 0, "nothing of type 7: the breadcrumb alone"},
    };
    // The same logic is reloaded for each filter, so a later case also shows that a narrower
    // filter before it left nothing out for good.
    for (const Case &c : cases) {
        logic->reload(c.filter);
        QStringList folders;
        int trackRows = 0;
        for (const LocalTrackListEntry &e : logic->items()) {
            if (e.isFolder())
                folders.append(e.folder->directory()->name());
            trackRows += e.isTrack() ? 1 : 0;
        }
        EXPECT_EQ(folders, c.folders) << c.why;
        EXPECT_EQ(trackRows, c.tracks) << c.why;
        EXPECT_EQ(logic->items().first().kind, LocalTrackListEntry::Kind::Breadcrumb) << c.why;
    }

    auto inside = makeLogic(deep);
    // The trail starts below the top directory, and each step carries its own slash.
    EXPECT_EQ(inside->directoryItems(), QStringList({QStringLiteral("/Ridge"), QStringLiteral("/Deep")}));
}

TEST_F(LocalTrackListLogicTest, SortSettingIsStoredOnlyWhenItChangesAndReordersTheTracks)
{
    tracks(3, nullptr, [](int i, KorvaTrackInfo &t) { t.setTrackName(QStringList{"b", "c", "a"}.at(i)); });
    auto logic = makeLogic();
    // trackAt() gives null for a row that is not a track, so the breadcrumb drops out and only the
    // track names are compared.
    auto names = [&] {
        QStringList out;
        for (int i = 0; i < logic->items().size(); ++i)
            if (const KorvaTrackInfoPtr t = logic->trackAt(i))
                out.append(t->trackName());
        return out;
    };
    EXPECT_EQ(names(), QStringList({"b", "c", "a"})) << "creation order";
    EXPECT_FALSE(logic->setSortType(0)) << "already the stored one";
    EXPECT_FALSE(logic->setSortType(6)) << "no such order";
    EXPECT_FALSE(logic->setSortType(-1));
    EXPECT_EQ(SettingManager::defaultManager().localTrackSortType(), 0);
    // The list is not reloaded by the test: setting the order must by itself rearrange the rows.
    // Order 3 turns b, c, a into c, b, a.
    EXPECT_TRUE(logic->setSortType(3));
    EXPECT_EQ(SettingManager::defaultManager().localTrackSortType(), 3);
    EXPECT_EQ(logic->sortType(), Logic::SortType::NameDescending);
    EXPECT_EQ(names(), QStringList({"c", "b", "a"}));
}

TEST_F(LocalTrackListLogicTest, ARequestedRebuildIsNeverLoweredToAReload)
{
    using R = Logic::Refresh;
    struct Case { QList<R> requests; R want; };
    // A reload asked for after a rebuild leaves the rebuild pending, since the larger request wins
    // whatever the order. None is not just the lowest level: it cancels what is pending, so a
    // rebuild followed by None yields None.
    const Case cases[] = {
        {{}, R::None},
        {{R::Reload}, R::Reload},
        {{R::Rebuild, R::Reload}, R::Rebuild},
        {{R::Reload, R::Rebuild, R::Reload}, R::Rebuild},
        {{R::Rebuild, R::None}, R::None},
    };
    auto logic = makeLogic();
    for (const Case &c : cases) {
        for (R r : c.requests)
            logic->requestRefresh(r);
        // Taking also clears the request; without that, one case would leak into the next through
        // the shared logic.
        EXPECT_EQ(logic->takeRefresh(), c.want);
        EXPECT_EQ(logic->pendingRefresh(), R::None) << "taken";
    }
}

TEST_F(LocalTrackListLogicTest, ATapOpensByBackupStateRecordingMarkAndData)
{
    using O = Logic::OpenResult;
    // This track has point data behind it, whereas tracks() writes records only. That difference
    // gives the case where the data is missing.
    const KorvaTrackDataPtr full = storedTrack(QStringLiteral("walk"));
    struct Case { qint8 backup; bool recording; bool withData; O want; const char *why; };
    const Case cases[] = {
        {0, false, true, O::OpenDetail, "not backed up"},
        {2, false, true, O::OpenDetail, "backed up"},
        {1, false, true, O::BackupActions, "running"},
        {3, false, true, O::BackupActions, "queued"},
        {4, false, true, O::BackupActions, "failed"},
        {5, false, true, O::BackupActions, "paused"},
        {0, false, false, O::DataMissing, "no points and no marks"},
        {0, true, true, O::RecordingMarkCleared, "a mark the recorder left: nothing records now"},
    };
    auto logic = makeLogic();
    for (const Case &c : cases) {
        // The track with data is one object used by nearly all the cases, so both the backup state
        // and the recording mark must be set anew each time. A track without data is made after
        // the list was filled, so opening does not need a listed row.
        const KorvaTrackInfoPtr track = c.withData ? full->trackInfo() : tracks(1, nullptr).first();
        track->setTrackBackUpMarkStatus(c.backup);
        track->setIsRecording(c.recording);
        KorvaTrackDataPtr opened;
        EXPECT_EQ(logic->openTrack(track, &opened), c.want) << c.why;
        EXPECT_EQ(bool(opened), c.want == O::OpenDetail) << c.why << ": the data comes only with an open";
        if (c.recording) {
            EXPECT_FALSE(track->isRecording()) << c.why;
            // Reads the record back from the store: clearing the mark on the object alone would
            // let it return with the next load.
            EXPECT_FALSE(DBTrackInfo(m_manager->DBDataForTrack(track, false)).trackInfo()->isRecording())
                << "the cleared mark is stored";
        }
    }
    // A missing track counts as missing data, and the output argument may be left out.
    EXPECT_EQ(logic->openTrack(nullptr), O::DataMissing);
}

TEST_F(LocalTrackListLogicTest, BusyTracksAreNeitherMarkedNorActedOnThroughTheirFolder)
{
    const KRDirectoryPtr busy = folder(QStringLiteral("Busy"));
    // Track 0 is idle, track 1 is recording and track 2 is queued for backup, so the folder holds
    // one track that may be acted on.
    const QList<KorvaTrackInfoPtr> inFolder = tracks(3, busy, [](int i, KorvaTrackInfo &t) {
        if (i == 1)
            t.setIsRecording(true);
        if (i == 2)
            t.setTrackBackUpMarkStatus(3);
    });
    // Tracks 0 to 3 are idle, recording, in backup (state 1) and backed up (state 2). Only the
    // middle two count as busy.
    const QList<KorvaTrackInfoPtr> loose = tracks(4, nullptr, [](int i, KorvaTrackInfo &t) {
        t.setIsRecording(i == 1);
        t.setTrackBackUpMarkStatus(qint8(i == 2 ? 1 : i == 3 ? 2 : 0));
    });
    auto logic = makeLogic();
    using Rf = Logic::Refusal;
    struct Case { int track; Rf want; bool marked; const char *why; };
    const Case cases[] = {
        {0, Rf::None, true, "idle"},
        {1, Rf::Recording, false, "continued by the recorder"},
        {2, Rf::BackingUp, false, "backup running"},
        {3, Rf::None, true, "backed up already"},
    };
    for (const Case &c : cases) {
        EXPECT_EQ(logic->toggleMark(rowOf(*logic, loose.at(c.track))), c.want) << c.why;
        EXPECT_EQ(loose.at(c.track)->trackLayout()->isChecked(), c.marked) << c.why;
    }
    // The two loose tracks that accepted the mark; a refused toggle must not count.
    EXPECT_EQ(logic->markedRows(), 2u);
    EXPECT_EQ(logic->toggleMark(rowOf(*logic, QStringLiteral("Busy"))), Rf::None);
    EXPECT_EQ(logic->markedRows(), 3u);
    // The order follows the list: the folder row comes before the loose tracks, so its track is
    // first.
    EXPECT_EQ(logic->selectedTracks(), (QList<KorvaTrackInfoPtr>{inFolder.at(0), loose.at(0), loose.at(3)}))
        << "the folder acts for its idle track only";
    EXPECT_EQ(logic->moveSelection().folders.size(), 1);
    EXPECT_EQ(logic->moveSelection().tracks.size(), 2) << "a move takes the marked rows, not the folder's tracks";

    logic->clearMarks();
    EXPECT_EQ(logic->markedRows(), 0u);
    EXPECT_FALSE(logic->hasSelection());
    // The list has a breadcrumb, one folder and four tracks. Marking everything skips the
    // breadcrumb and the two busy tracks, which leaves three, the same rows that single toggles
    // accept.
    logic->markAll();
    EXPECT_EQ(logic->markedRows(), 3u) << "the folder and the two idle tracks";
    EXPECT_FALSE(loose.at(1)->trackLayout()->isChecked());
    EXPECT_FALSE(loose.at(2)->trackLayout()->isChecked());
}

TEST_F(LocalTrackListLogicTest, BackupQueuesOnlyOwnTracksNotBackedUpOrFailed)
{
    using B = Logic::BackupRequest;
    struct Track { qint64 creator; qint8 state; };
    struct Case { qint64 uid; bool online; QList<Track> tracks; B want; QList<bool> queued; const char *why; };
    // A creator of 0 counts as the user's own track, as does the user's ID 7; 8 is someone else.
    // In the first case states 0 and 4 are queued, while 2 (backed up) and 1 (running) are passed
    // over, and one queued track is enough for Started.
    const Case cases[] = {
        {7, true, {{0, 0}, {7, 4}, {7, 2}, {7, 1}}, B::Started, {true, true, false, false}, "new and failed ones go"},
        {7, true, {{8, 0}, {7, 2}}, B::AllBackedUpOthersSkip, {false, false}, "someone else's track is left out"},
        {7, true, {{7, 2}, {0, 3}}, B::AllBackedUp, {false, false}, "backed up and queued already"},
        {7, false, {{7, 0}}, B::Offline, {false}, "no network: nothing queued"},
        {7, true, {}, B::NothingSelected, {}, "nothing selected"},
    };
    auto logic = makeLogic();
    for (const Case &c : cases) {
        m_uid = c.uid;
        m_online = c.online;
        QList<KorvaTrackInfoPtr> made;
        for (const Track &t : c.tracks) {
            // These infos are never stored or listed: the request works on the tracks it is given.
            // Whether one was queued is read from its upload flag.
            KorvaTrackInfoPtr info = KorvaTrackInfo::create();
            info->setCreaterId(t.creator);
            info->setTrackBackUpMarkStatus(t.state);
            made.append(info);
        }
        EXPECT_EQ(logic->backUpTracks(made), c.want) << c.why;
        for (int i = 0; i < made.size(); ++i)
            EXPECT_EQ(made.at(i)->uploadattAchment(), c.queued.at(i)) << c.why << " #" << i;
    }
    m_uid = 0;
    EXPECT_TRUE(logic->needsLogin());
    m_uid = 7;
    EXPECT_FALSE(logic->needsLogin());
}

TEST_F(LocalTrackListLogicTest, OnlyAFailedBackupOffersARetryWhichQueuesItAgain)
{
    using A = Logic::BackupAction;
    // State 4 is failed, 1 is running and 5 is paused; each of them opens the backup actions, but
    // only the first may offer a retry.
    const QList<KorvaTrackInfoPtr> made = tracks(3, nullptr, [](int i, KorvaTrackInfo &t) {
        t.setTrackBackUpMarkStatus(qint8(QList<int>{4, 1, 5}.at(i)));
    });
    auto logic = makeLogic();
    EXPECT_EQ(logic->backupActions(made.at(0)), (QList<A>{A::Cancel, A::Retry}));
    EXPECT_EQ(logic->backupActions(made.at(1)), QList<A>{A::Cancel});
    EXPECT_EQ(logic->backupActions(made.at(2)), QList<A>{A::Cancel});

    // A retry moves the track from failed to queued, on the object and in its record, so both are
    // compared.
    EXPECT_TRUE(logic->retryBackup(made.at(0)));
    EXPECT_EQ(Logic::backupStateOf(made.at(0)), Logic::BackupState::Queued);
    EXPECT_EQ(DBTrackInfo(m_manager->DBDataForTrack(made.at(0), false)).trackInfo()->trackBackUpMarkStatus(),
              qint8(Logic::BackupState::Queued)) << "stored";
    EXPECT_FALSE(logic->retryBackup(made.at(2)));
    EXPECT_EQ(made.at(2)->trackBackUpMarkStatus(), 5) << "a paused one is left alone";

    int posts = 0;
    // The observer writes to a local variable through a reference, so it has to be removed before
    // the test ends.
    const auto token = platform::NotificationCenter::defaultCenter().addObserver(
        kUploadTrackSuccessNote, nullptr, [&](const platform::Notification &) { ++posts; });
    // Reports each state from 0 to 5 and an unknown 9. Seven reports must lead to a single
    // notification.
    for (qint8 state : {0, 1, 2, 3, 4, 5, 9})
        logic->backupStateReported(state);
    platform::NotificationCenter::defaultCenter().removeObserver(token);
    EXPECT_EQ(posts, 1) << "only a finished backup is announced";
}

TEST_F(LocalTrackListLogicTest, DeletingRefusesBusyTracksAndFoldersHoldingThemAtAnyDepth)
{
    const KRDirectoryPtr outer = folder(QStringLiteral("Outer"));
    const KRDirectoryPtr inner = folder(QStringLiteral("Inner"), outer);
    const KRDirectoryPtr spare = folder(QStringLiteral("Free"));
    const KRDirectoryPtr rec = folder(QStringLiteral("Rec"));
    // The busy track lies in Inner, so neither the row of Outer nor its direct content shows it.
    // Six tracks are made in all: one here, two in Free, one in Rec and two loose.
    tracks(1, inner, [](int, KorvaTrackInfo &t) { t.setTrackBackUpMarkStatus(1); });
    tracks(2, spare);
    tracks(1, rec, [](int, KorvaTrackInfo &t) { t.setIsRecording(true); });
    const QList<KorvaTrackInfoPtr> loose = tracks(2, nullptr, [](int i, KorvaTrackInfo &t) { t.setIsRecording(i == 1); });
    auto logic = makeLogic();
    using Rf = Logic::Refusal;
    EXPECT_EQ(logic->deleteRefusal(rowOf(*logic, QStringLiteral("Outer"))), Rf::BackingUp) << "two levels down";
    EXPECT_EQ(logic->deleteRefusal(rowOf(*logic, QStringLiteral("Rec"))), Rf::Recording);
    EXPECT_EQ(logic->deleteRefusal(rowOf(*logic, QStringLiteral("Free"))), Rf::None);
    EXPECT_EQ(logic->deleteRefusal(rowOf(*logic, loose.at(1))), Rf::Recording);
    EXPECT_EQ(logic->deleteRefusal(0), Rf::None) << "the breadcrumb";

    // A batch: Outer and the recording track stay, Free with its tracks and the idle track go.
    for (const QString &name : {QStringLiteral("Outer"), QStringLiteral("Free")})
        logic->items().at(rowOf(*logic, name)).folder->setIsChecked(true);
    // The marks are set directly on the folder and track objects instead of through toggleMark(),
    // so the plan has to do its own refusing.
    loose.at(0)->trackLayout()->setIsChecked(true);
    // Three rows are marked and Outer is refused, which leaves two rows: the folder Free and the
    // idle track. The three tracks are the two inside Free plus the loose one, so tracks can
    // outnumber rows.
    const Logic::DeletePlan plan = logic->planDelete();
    EXPECT_TRUE(plan.refused);
    EXPECT_EQ(plan.rows.size(), 2);
    EXPECT_EQ(plan.folders.size(), 1);
    EXPECT_EQ(plan.tracks.size(), 3);
    const qsizetype before = logic->items().size();
    QList<int> removed;
    bool done = false;
    const LongTaskPtr task = LongTask::create(QStringLiteral("deleting"), TaskCancel::None);
    logic->runDelete(
        plan,
        [&](const QList<int> &rows, bool allDeleted) {
            removed = rows;
            done = allDeleted;
        },
        task);
    // The delete works on a background queue and reports back through the event loop, so the order
    // matters: first the queues must finish, then the events are processed. The callback writes to
    // locals of this test, which must still exist when it runs.
    platform::Dispatch::waitForGlobalQueues();
    QCoreApplication::processEvents();
    // The flag speaks of the planned rows only. It is true although the plan had refused Outer,
    // which plan.refused reports separately.
    ASSERT_TRUE(done);
    // Progress is the number of finished rows over the total: with two rows, one is done when the
    // second starts, which gives 1 / 2. No later value replaces it.
    EXPECT_EQ(task->currentState().fraction, 0.5) << "told as the second of the two rows started";
    EXPECT_EQ(removed.size(), 2);
    EXPECT_GT(removed.first(), removed.last()) << "highest first, for the table";
    // The logic takes the rows out of its own list; the test does not reload.
    EXPECT_EQ(logic->items().size(), before - 2);
    EXPECT_EQ(m_manager->numberOfLocalTracks(), 3) << "the busy one below Outer, the recording ones";
    EXPECT_EQ(rowOf(*logic, QStringLiteral("Free")), -1);
    EXPECT_NE(rowOf(*logic, QStringLiteral("Outer")), -1);

    // One row at a time.
    const int recRow = rowOf(*logic, loose.at(1));
    // The mark is cleared on the shared object, without a reload, so the row number found above
    // stays valid and deleteRow() sees an idle track.
    loose.at(1)->setIsRecording(false);
    EXPECT_TRUE(logic->deleteRow(recRow));
    EXPECT_EQ(rowOf(*logic, loose.at(1)), -1);
    EXPECT_EQ(m_manager->numberOfLocalTracks(), 2);
    EXPECT_FALSE(logic->deleteRow(0)) << "the breadcrumb stays";
}

TEST_F(LocalTrackListLogicTest, AFolderNameMustBeFreeAmongItsSiblingsEvenFilteredOnes)
{
    folder(QStringLiteral("Ridge"));
    folder(QStringLiteral("Lakes"));
    auto logic = makeLogic();
    // This row number is used again after filtering. It stays right because the reload with all
    // types brings the folders back in the same order.
    const int lakes = rowOf(*logic, QStringLiteral("Lakes"));
    logic->reload(5); // no folder holds type 5: both are filtered out
    // Only the breadcrumb is left, so a name check that looked at the listed rows would find no
    // sibling at all.
    ASSERT_EQ(logic->items().size(), 1);
    EXPECT_FALSE(logic->isFolderNameFree(QStringLiteral("Ridge"))) << "hidden by the filter, still a sibling";
    logic->reload(Logic::kAllTypesFilter);
    struct Case { QString name; std::optional<int> renameRow; bool free; const char *why; };
    // With a rename row given, that folder itself is left out of the comparison, which is why
    // Lakes is free for the row of Lakes but taken names of other folders are not. Names are
    // trimmed first, so a name of spaces counts as empty and is refused.
    const Case cases[] = {
        {QStringLiteral("Dunes"), std::nullopt, true, "a new name"},
        {QStringLiteral("  "), std::nullopt, false, "blank"},
        {QStringLiteral(" Ridge "), std::nullopt, false, "a sibling's, once trimmed"},
        {QStringLiteral("Lakes"), lakes, true, "a rename keeping its own name"},
        {QStringLiteral("Ridge"), lakes, false, "a rename to a sibling's name"},
    };
    for (const Case &c : cases)
        EXPECT_EQ(logic->isFolderNameFree(c.name, c.renameRow), c.free) << c.why;

    // With a row the folder is renamed, and without one a new folder is created in the current
    // directory.
    EXPECT_TRUE(logic->saveFolder(QStringLiteral(" Tarns "), lakes));
    EXPECT_TRUE(logic->saveFolder(QStringLiteral("Dunes")));
    logic->reload(Logic::kAllTypesFilter);
    EXPECT_NE(rowOf(*logic, QStringLiteral("Tarns")), -1) << "renamed, trimmed";
    EXPECT_NE(rowOf(*logic, QStringLiteral("Dunes")), -1) << "created here";
    EXPECT_EQ(rowOf(*logic, QStringLiteral("Lakes")), -1);
}

TEST_F(LocalTrackListLogicTest, LoadingTheSelectionIsRefusedWholeOverTheMapLimit)
{
    // These tracks sit in a folder and are not part of the selection, yet they use up all but one
    // place: the limit counts the shown tracks of the whole store.
    tracks(LocalTrackStoreActions::kMaxTracksOnMap - 1, folder(QStringLiteral("Shown")),
           [](int, KorvaTrackInfo &t) { t.setTrackLoadOnMapStatus(1); });
    const QList<KorvaTrackInfoPtr> loose = tracks(2, nullptr);
    auto logic = makeLogic();
    using M = Logic::MapRequest;
    EXPECT_EQ(logic->showSelectionOnMap(true), M::NothingSelected);
    for (const KorvaTrackInfoPtr &t : loose)
        t->trackLayout()->setIsChecked(true);
    // Two more would make the limit plus one. The request is refused as a whole, not filled up to
    // the limit with the first track.
    EXPECT_EQ(logic->showSelectionOnMap(true), M::OverLimit);
    EXPECT_EQ(Logic::mapStateOf(loose.at(0)), Logic::MapState::NotLoaded) << "nothing loaded";
    EXPECT_FALSE(Logic::anyShownOnMap(logic->selectedTracks()));

    loose.at(1)->trackLayout()->setIsChecked(false);
    QList<KorvaTrackInfoPtr> acted;
    // With one track marked the total equals the limit exactly, which is still allowed. The output
    // list names the tracks acted on.
    EXPECT_EQ(logic->showSelectionOnMap(true, &acted), M::Done);
    EXPECT_EQ(acted, QList<KorvaTrackInfoPtr>{loose.at(0)});
    EXPECT_EQ(Logic::mapStateOf(loose.at(0)), Logic::MapState::Shown);
    EXPECT_TRUE(Logic::anyShownOnMap(logic->selectedTracks()));
    // Taking the selection off the map unloads it, so the state is NotLoaded and not hidden. The
    // mark outlives the first request, so the track need not be marked again.
    EXPECT_EQ(logic->showSelectionOnMap(false), M::Done);
    EXPECT_EQ(Logic::mapStateOf(loose.at(0)), Logic::MapState::NotLoaded);
}

} // namespace

TEST_F(LocalTrackListLogicTest, ADeleteTakesOutOnlyTheRowsTheStoreLetGo)
{
    // Builds a fill callback for tracks(). The name decides the outcome, since the trigger below
    // refuses names that begin with "keep".
    const auto named = [](const char *name, bool onMap) {
        return [name, onMap](int, KorvaTrackInfo &t) {
            t.setTrackName(QString::fromLatin1(name));
            t.setTrackLoadOnMapStatus(onMap ? 1 : 0);
        };
    };
    const KRDirectoryPtr holding = folder(QStringLiteral("Holding"));
    tracks(1, holding, named("keep inside", false));
    folder(QStringLiteral("Stays"));
    const KRDirectoryPtr going = folder(QStringLiteral("Going"));
    tracks(1, going, named("inside", false));
    const KorvaTrackInfoPtr kept = tracks(1, nullptr, named("keep loose", true)).first();
    const KorvaTrackInfoPtr loose = tracks(1, nullptr, named("loose", false)).first();
    platform::StorePtr store = m_manager->persistentStoreCoordinator();
    // Makes the database itself refuse some deletes, so that the logic meets a real failure of the
    // store. The store's lock is held while the triggers are created or dropped.
    const auto refuse = [&](bool on) {
        std::lock_guard lock(store->lock());
        if (on) {
            // RAISE(ABORT) makes the DELETE statement fail and undoes its changes. The pattern
            // matches "keep inside" and "keep loose", but not "inside" or "loose".
            ASSERT_TRUE(store->exec(QStringLiteral("CREATE TRIGGER keepTrack BEFORE DELETE ON \"%1\" WHEN OLD.trackName LIKE 'keep%' "
                                                   "BEGIN SELECT RAISE(ABORT, 'refused'); END").arg(QLatin1String(DBTrackInfo::kEntityName))));
            // Refuses the folder's own row. Stays is empty, so it fails for itself, while Holding
            // has to stay because of the track within it.
            ASSERT_TRUE(store->exec(QStringLiteral("CREATE TRIGGER keepFolder BEFORE DELETE ON \"%1\" WHEN OLD.name = 'Stays' "
                                                   "BEGIN SELECT RAISE(ABORT, 'refused'); END").arg(QLatin1String(KRDirectory::kEntityName))));
        } else {
            ASSERT_TRUE(store->exec(QStringLiteral("DROP TRIGGER keepTrack")));
            ASSERT_TRUE(store->exec(QStringLiteral("DROP TRIGGER keepFolder")));
        }
    };
    auto logic = makeLogic();
    const qsizetype before = logic->items().size();
    refuse(true);

    // A batch of everything: only Going and the loose track go.
    for (const QString &name : {QStringLiteral("Holding"), QStringLiteral("Stays"), QStringLiteral("Going")})
        logic->items().at(rowOf(*logic, name)).folder->setIsChecked(true);
    kept->trackLayout()->setIsChecked(true);
    loose->trackLayout()->setIsChecked(true);
    QList<int> removed;
    // Left empty until the callback runs, so that a callback that never came is not mistaken for a
    // report of false.
    std::optional<bool> allDeleted;
    logic->runDelete(logic->planDelete(), [&](const QList<int> &rows, bool all) {
        removed = rows;
        allDeleted = all;
    });
    platform::Dispatch::waitForGlobalQueues();
    QCoreApplication::processEvents();
    ASSERT_TRUE(allDeleted.has_value());
    EXPECT_FALSE(*allDeleted);
    // Five rows were planned, and the callback must name only Going and the loose track; a table
    // that removed all five would no longer match the list.
    EXPECT_EQ(removed.size(), 2);
    EXPECT_EQ(logic->items().size(), before - 2);
    for (const QString &name : {QStringLiteral("Holding"), QStringLiteral("Stays")})
        EXPECT_NE(rowOf(*logic, name), -1) << qPrintable(name);
    EXPECT_EQ(rowOf(*logic, QStringLiteral("Going")), -1);
    EXPECT_NE(rowOf(*logic, kept), -1);
    EXPECT_EQ(rowOf(*logic, loose), -1);
    // This track was shown before the delete. A refused delete must leave it with status 1, both
    // for the list and for the map.
    EXPECT_EQ(kept->trackLoadOnMapStatus(), 1u) << "a kept track is back on the map";
    // The folder must survive with its track; deleting it alone would leave the track with a
    // parent that no longer exists.
    EXPECT_TRUE(m_manager->directoryForName(QStringLiteral("Holding"), m_manager->trackTopDirectory()));
    EXPECT_EQ(m_manager->numberOfLocalTracks(), 2) << "the two refused tracks";

    // One row at a time follows the store's answer too.
    EXPECT_FALSE(logic->deleteRow(rowOf(*logic, QStringLiteral("Stays"))));
    // Stays failed on its own row, and Holding fails on the track inside it. Both must return
    // false and keep the row listed.
    EXPECT_FALSE(logic->deleteRow(rowOf(*logic, QStringLiteral("Holding"))));
    EXPECT_NE(rowOf(*logic, QStringLiteral("Holding")), -1);
    refuse(false);
    // Once the triggers are gone the same row can be deleted, so the refused attempts left the row
    // and its record in a usable state.
    EXPECT_TRUE(logic->deleteRow(rowOf(*logic, QStringLiteral("Holding"))));
    EXPECT_FALSE(m_manager->directoryForName(QStringLiteral("Holding"), m_manager->trackTopDirectory()));
}
