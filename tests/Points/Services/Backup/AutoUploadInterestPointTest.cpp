/*
 * Exercises automatic backup from trigger to server: a login note, a settings change, a
 * reachability signal, a newly saved point or a direct check may start uploads, and the fake
 * /upipoint route records the names that arrive. The backup object, the uploader, the settings and
 * the network override are shared objects rather than members of a test, so a test first sets
 * session and network, then fires a trigger, and waits for the uploader to go idle before it
 * checks points. Tests that expect no upload wait out a fixed time instead.
 */
#include "Points/Services/Download/PointRecorders.h"
#include "Points/Services/Model/PointsTestFixture.h"

#include "Core/Setting/SettingManager.h"
#include "Platform/Foundation/NotificationCenter.h"
#include "Points/Services/Backup/AutoUploadInterestPoint.h"
#include "Points/Services/Network/InterestPointAssistObject.h"

#include <QJsonDocument>
#include <QSet>

using testing_support::HttpRequestRecord;
using testing_support::HttpResponse;
using testing_support::waitUntil;

class AutoUploadInterestPointTest : public PointsTest
{
protected:
    void SetUp() override
    {
        PointsTest::SetUp();
        setNetwork(InternetReachability::ReachableViaWiFi);
        // Cuts the five characters "json=" off the body and turns plus signs into spaces before
        // percent-decoding; the other way round, a real plus sent as %2B would become a space. The
        // name is appended before the id is computed, so the first upload gets id 101 and the
        // second 102.
        server().route("POST", "/upipoint", [this](const HttpRequestRecord &request) {
            QByteArray body = request.body.mid(5).replace('+', ' ');
            uploadedNames.append(
                QJsonDocument::fromJson(QByteArray::fromPercentEncoding(body)).toVariant().toMap().value("name").toString());
            return HttpResponse::json(QVariantMap{{"errCode", 0}, {"id", 100 + uploadedNames.size()}});
        });
    }
    void TearDown() override
    {
        // Both overrides are static and outlive the test object. The offer callback captures a
        // test's local variables by reference, so it has to be cleared before another test can
        // trigger it.
        InternetReachability::setStatusOverride({});
        AutoUploadInterestPoint::setLoggedOutPointsOffer({});
        PointsTest::TearDown();
    }

    void setNetwork(InternetReachability::Status status)
    {
        InternetReachability::setStatusOverride([status] { return status; });
    }
    static void loginFinished()
    {
        platform::NotificationCenter::defaultCenter().post(kDidFinishLogBusinessHandleNote);
    }
    // Lets every started upload finish.
    void settle() { waitUntil([] { return !InterestPointUploader::sharedUploader().isUploading(); }); }

    // Sets the creator before the insert, so the stored row carries it whoever is logged in at
    // that moment. Creator 0 stands for a point made without a login.
    InterestPointDataPtr storedPoint(const QString &name, qint64 creater)
    {
        auto p = point(name);
        p->setCreaterId(creater);
        EXPECT_TRUE(store().addInterestPoint(p));
        return p;
    }

    QStringList uploadedNames;
};

TEST_F(AutoUploadInterestPointTest, AfterLoginOnlyThatUsersPointsGoUp)
{
    auto &backup = AutoUploadInterestPoint::sharedInstance();
    const auto anonymous = storedPoint("made logged out", 0);
    const auto someoneElse = storedPoint("user 7", 7);
    const auto mine = storedPoint("user 42", 42);
    const auto alsoMine = storedPoint("user 42 again", 42);

    InterestPointList offered;
    std::function<void(bool)> answer;
    // Keeps the answer callback instead of calling it, which leaves the offer open while the test
    // checks that the anonymous point has not gone up.
    AutoUploadInterestPoint::setLoggedOutPointsOffer([&](const InterestPointList &points, std::function<void(bool)> a) {
        offered = points;
        answer = std::move(a);
    });

    // The session has to be in place before the note is posted, because the check that the note
    // starts picks points by the logged-in user.
    logIn(42);
    loginFinished();
    ASSERT_TRUE(waitUntil([&] { return uploadedNames.size() == 2; }));
    settle();
    // Compares sets, since the order in which the two points go up does not matter here.
    EXPECT_EQ(QSet<QString>(uploadedNames.begin(), uploadedNames.end()),
              (QSet<QString>{QStringLiteral("user 42"), QStringLiteral("user 42 again")}));
    EXPECT_TRUE(mine->isSynced());
    EXPECT_FALSE(someoneElse->isSynced());
    EXPECT_FALSE(anonymous->isSynced()) << "never uploaded silently";
    EXPECT_EQ(offered, InterestPointList{anonymous}) << "but offered to the user who logged in";

    // Accepting the offer hands the anonymous point to the user: its creator changes from 0 to 42
    // and it becomes the third upload. The point of user 7 is not part of the offer and stays as
    // it was.
    answer(true);
    ASSERT_TRUE(waitUntil([&] { return uploadedNames.size() == 3; }));
    settle();
    EXPECT_EQ(uploadedNames.last(), QStringLiteral("made logged out"));
    EXPECT_EQ(anonymous->createrId(), 42);
    EXPECT_FALSE(someoneElse->isSynced());
    Q_UNUSED(backup);
}

TEST_F(AutoUploadInterestPointTest, FollowsTheNetworkAndTheTwoSettings)
{
    // Both settings absent: backup on, Wi-Fi only on.
    setNetwork(InternetReachability::ReachableViaWWAN);
    auto &backup = AutoUploadInterestPoint::sharedInstance();
    logIn(42);
    const auto p = storedPoint("on mobile data", 42);
    backup.start();
    QCoreApplication::processEvents();
    loginFinished();
    // The condition can never hold, so this runs the event loop for the whole timeout and gives an
    // unwanted upload time to show up.
    waitUntil([] { return false; }, 200);
    EXPECT_TRUE(uploadedNames.isEmpty()) << "Wi-Fi only holds uploads on mobile data";

    backup.uploadNewSavePoint(p);
    EXPECT_TRUE(backup.needUploadPois().isEmpty()) << "a new point waits for Wi-Fi too";

    // Turning Wi-Fi only off on mobile data starts a check at once.
    SettingManager::defaultManager().setInterestWifiBackupOnly(false);
    ASSERT_TRUE(waitUntil([&] { return uploadedNames.size() == 1; }));
    settle();
    EXPECT_TRUE(p->isSynced());

    // Backup off: the new point is not sent, even on Wi-Fi.
    SettingManager::defaultManager().setInterestAutoBackup(false);
    setNetwork(InternetReachability::ReachableViaWiFi);
    const auto later = storedPoint("saved later", 42);
    backup.uploadNewSavePoint(later);
    // Emits the change by hand, so the switched-off backup is tried both by a newly saved point
    // and by the arrival of Wi-Fi. The count of 1 is the earlier upload.
    emit backup.reachability()->statusChanged(InternetReachability::ReachableViaWiFi);
    waitUntil([] { return false; }, 200);
    EXPECT_EQ(uploadedNames.size(), 1);
}

TEST_F(AutoUploadInterestPointTest, SignOutDropsThePendingListAndStopsTheUploader)
{
    // Replaces the fixture's route, so uploadedNames stays empty in this test. The held reply
    // keeps the request under way while the user signs out.
    server().route("POST", "/upipoint", [](const HttpRequestRecord &) {
        return HttpResponse::json(QVariantMap{{"errCode", 0}, {"id", 5}}).held();
    });
    auto &backup = AutoUploadInterestPoint::sharedInstance();
    logIn(42);
    const auto p = storedPoint("under way", 42);
    backup.uploadNewSavePoint(p);
    ASSERT_TRUE(waitUntil([&] { return server().heldCount() == 1; }));
    EXPECT_EQ(backup.needUploadPois(), InterestPointList{p});

    logOut();
    // The pending list is checked right after the post without a wait, so the note has to be
    // handled before post returns.
    platform::NotificationCenter::defaultCenter().post(kDidFinishSignOutBusinessHandleNote);
    EXPECT_TRUE(backup.needUploadPois().isEmpty());
    EXPECT_TRUE(InterestPointUploader::sharedUploader().isUploading()) << "the request already sent is waited for";
    server().releaseHeld();
    settle();
    EXPECT_TRUE(p->isSynced()) << "the server took it: it must not go up a second time";
    EXPECT_EQ(p->upLoadId(), 5);

    backup.checkAndUpload();
    EXPECT_TRUE(backup.needUploadPois().isEmpty()) << "nothing is uploaded without a logged-in user";
    EXPECT_EQ(server().requestsTo("/upipoint").size(), 1);
}

TEST_F(AutoUploadInterestPointTest, APointDeletedFromTheCloudStaysOnTheDeviceAndIsNotSentAgain)
{
    server().routeJson("GET", "/delipoint", QVariantMap{{"errCode", 0}, {"errMsg", ""}});
    auto &backup = AutoUploadInterestPoint::sharedInstance();
    logIn(42);
    const auto p = storedPoint("deleted in the cloud", 42);
    const auto other = storedPoint("still to back up", 42);
    backup.checkAndUpload();
    ASSERT_TRUE(waitUntil([&] { return uploadedNames.size() == 2; }));
    settle();
    ASSERT_TRUE(p->isSynced());
    ASSERT_TRUE(backup.needUploadPois().contains(p)) << "the pending list of the first check is kept";

    InterestPointAssistObject cloud;
    cloud.deleteMyInterestPointFromCloud({p->upLoadId()});
    // Waits for the point to change as well as for the request, because the server sees the
    // request before the client has handled the reply.
    ASSERT_TRUE(waitUntil([&] { return !server().requestsTo("/delipoint").isEmpty() && !p->isSynced(); }));
    EXPECT_EQ(p->upLoadId(), 0);
    EXPECT_TRUE(p->isKeptLocal());

    const auto saved = storedPoint("saved after", 42);
    // The deleted point is still in the pending list, so each of these triggers could send it
    // again. Settling after each one lets the next start with an idle uploader.
    for (const auto &trigger : {std::function<void()>([&] { backup.checkAndUpload(); }),
                                std::function<void()>([&] { loginFinished(); }),
                                std::function<void()>([&] { backup.start(); })}) {
        trigger();
        settle();
    }
    ASSERT_TRUE(waitUntil([&] { return saved->isSynced(); }));
    // The first two names are compared with themselves because their order is not fixed; what this
    // pins down is the length of three and the last name.
    EXPECT_EQ(uploadedNames, (QStringList{uploadedNames.value(0), uploadedNames.value(1), QStringLiteral("saved after")}))
        << "only the new point went up";
    EXPECT_FALSE(uploadedNames.mid(2).contains(QStringLiteral("deleted in the cloud")));

    DataBaseManager::pruneObjectCache();
    const auto stored = KDInterestedPointManager::manager()->getPointWithId(p->interestPointID());
    ASSERT_TRUE(stored) << "the device keeps its copy";
    EXPECT_TRUE(stored->isKeptLocal());
    EXPECT_FALSE(stored->isSynced());
    EXPECT_TRUE(store().getUnUploadPointsInRange({0, KDInterestedPointManager::kWholeStore}).contains(stored))
        << "it still counts as not backed up";

    // The user's own upload sends it again, as a new server point, and ends the mark.
    UploadRecorder uploads;
    InterestPointUploader::sharedUploader().setDelegate(&uploads);
    // Handing the point straight to the uploader passes by the backup's choice of points. It is
    // the fourth upload, so the server gives it id 104 rather than the id it had before the
    // deletion.
    InterestPointUploader::sharedUploader().uploadPoints({stored});
    ASSERT_TRUE(waitUntil([&] { return uploads.uploaded.size() == 1; }));
    EXPECT_TRUE(stored->isSynced());
    EXPECT_FALSE(stored->isKeptLocal());
    EXPECT_EQ(uploadedNames.last(), QStringLiteral("deleted in the cloud"));
}
