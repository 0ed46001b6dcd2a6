/*
 * Feeds small GPX, KML and KMZ files to the shared OpenUrlHelper inside a launched shell and
 * checks the screens, the stores and the disk afterwards. The fixture's open() hands a file over
 * and waits for a new entry in messages or for an action sheet; choose() taps a button of that
 * sheet, so it must follow an open() that raised one. The byte builders set how many track points
 * and marks a file holds, and that decides the path: more marks than track points brings the
 * sheet, more track points the detail page. Disk and folder counts are compared with snapshots,
 * which must be taken before the import starts.
 */
#include "Platform/UI/UiTestSupport.h"
#include "support/LoopbackHttpServer.h"
#include "support/TestUtilities.h"
#include "support/TestZip.h"

#include "AppShell/Screens/Import/OpenUrlHelper.h"
#include "AppShell/Screens/Launch/AppDelegate.h"
#include "AppShell/Screens/TabBar/HomeMainViewController.h"
#include "Base/Network/InternetReachability.h"
#include "Controls/Overlays/TaskProgressView.h"
#include "Account/Services/AccountManager.h"
#include "Core/Network/ServerEnvironment.h"
#include "Platform/Foundation/UserDefaults.h"
#include "Platform/Foundation/Zip.h"
#include "Platform/UI/ActivityIndicatorView.h"
#include "Platform/UI/AlertController.h"
#include "Platform/UI/Application.h"
#include "Platform/UI/NavigationController.h"
#include "Platform/UI/Window.h"
#include "Points/Services/Store/KDInterestedPointManager.h"
#include "Core/Files/LocalFileManager.h"
#include "Tracks/Screens/Detail/LocalTrackDetailTransitionViewController.h"
#include "Tracks/Screens/Detail/NewLocalTrackDetailViewController.h"
#include "Tracks/Services/FileFormats/RouteGPXParser.h"
#include "Tracks/Services/Store/TrackDataManager.h"
#include "Outings/Services/Events/ActivityManager.h"

#include <QAbstractButton>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QPushButton>

using platform::AlertController;
using platform::Application;
using platform::UserDefaults;
using platform::ViewController;
using testing_support::RawEntry;
using testing_support::filesBelow;
using testing_support::writeRawZip;

namespace {

// The gpx element is left open, so a test appends its content and then the closing tag.
const QByteArray kGpxHead = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>"
                            "<gpx version=\"1.1\" creator=\"t\" xmlns=\"http://www.topografix.com/GPX/1/1\">";
// Two elements stay open here, kml and Document, so a document built on this head has to end with
// both closing tags.
const QByteArray kKmlHead = "<?xml version=\"1.0\" encoding=\"UTF-8\"?><kml xmlns=\"http://www.opengis.net/kml/2.2\">"
                            "<Document>";

// The index becomes the decimal part of the latitude: waypoints(3) gives 30.0, 30.1 and 30.2.
// Beyond ten points positions repeat, because 30.10 is the same number as 30.1; the names W1 and
// W10 still differ.
QByteArray waypoints(int n)
{
    QByteArray out;
    for (int i = 0; i < n; ++i)
        out += "<wpt lat=\"30." + QByteArray::number(i) + "\" lon=\"120\"><name>W" + QByteArray::number(i) + "</name></wpt>";
    return out;
}

// Builds one track with one segment. The points carry times but no names, and zero points would
// still give an empty segment.
QByteArray trackPoints(int n)
{
    QByteArray out = "<trk><trkseg>";
    // The seconds have one varying digit, so i % 10 keeps the time well formed. With 12 points the
    // times run from 08:30:00 to 08:30:09 and then start again at 08:30:00 and 08:30:01, so no
    // test may rely on rising times beyond ten points.
    for (int i = 0; i < n; ++i)
        out += "<trkpt lat=\"30." + QByteArray::number(i) + "\" lon=\"120\"><time>2016-05-01T08:30:0"
               + QByteArray::number(i % 10) + "Z</time></trkpt>";
    return out + "</trkseg></trk>";
}

// KML puts the longitude first, so mark 1 is written as 120,30.1,0, the reverse of the lat and lon
// order in the GPX builders. Each mark is a Placemark with a Point, which sets it apart from the
// LineString of kmlLine().
QByteArray kmlMarks(int n)
{
    QByteArray out;
    for (int i = 0; i < n; ++i)
        out += "<Placemark><name>M" + QByteArray::number(i) + "</name><Point><coordinates>120,30."
               + QByteArray::number(i) + ",0</coordinates></Point></Placemark>";
    return out;
}

// Here the longitude moves and the latitude stays: kmlLine(2) yields "120.0,30,0 120.1,30,0 ". The
// blank after each triple is the separator KML expects between coordinates.
QByteArray kmlLine(int n)
{
    QByteArray out = "<Placemark><LineString><coordinates>";
    for (int i = 0; i < n; ++i)
        out += "120." + QByteArray::number(i) + ",30,0 ";
    return out + "</coordinates></LineString></Placemark>";
}

// A mark point with a picture known only by its name in the package.
QByteArray photoMark(const QByteArray &name, const QByteArray &src)
{
    // CDATA keeps the HTML as plain text of the description, so its img tag is not read as a KML
    // element. The position is the same for each mark built here, so tests tell marks apart by
    // name.
    return "<Placemark><name>" + name + "</name><description><![CDATA[<div><img src=\"" + src
           + "\"/></div>]]></description><ExtendedData><Data name=\"FileId\"><value>0</value></Data>"
             "<Data name=\"FileType\"><value>0</value></Data></ExtendedData>"
             "<Point><coordinates>120,30,0</coordinates></Point></Placemark>";
}

// The folder in which the photo of an imported mark is expected. Tests list it before and after an
// import to see what was added or left behind.
QString picturesFolder()
{
    return LocalFileManager::folderUrlForFileType(0);
}

// The import as the running application does it: the launched shell's tab bar, its
// navigation, the real action sheet, the real track and interest point stores.
class OpenUrlHelperTest : public UiTest
{
protected:
    // The order matters: the server must listen before its address can be stored, and the settings
    // and the network status must be in place before launch() runs the shell that may read them.
    void SetUp() override
    {
        UiTest::SetUp();
        ASSERT_TRUE(m_server.listen());
        UserDefaults::standardUserDefaults().setObject(m_server.url(QStringLiteral("/")), kBaseUrlSetting);
        UserDefaults::standardUserDefaults().setBool(true, QStringLiteral("kRegisteredDeviceIdfa"));
        // With a fixed answer the result does not depend on the network of the machine that runs
        // the tests.
        InternetReachability::setStatusOverride([] { return InternetReachability::ReachableViaWiFi; });
        m_delegate = std::make_unique<AppDelegate>();
        Application::sharedApplication().setDelegate(m_delegate.get());
        ASSERT_TRUE(Application::sharedApplication().launch());
        ASSERT_NE(m_delegate->homeTabBarViewController(), nullptr);
        // The delegate is the context object of this connection, so Qt drops it when the delegate
        // is destroyed. The lambda captures the fixture and must not run after the test has ended.
        QObject::connect(&OpenUrlHelper::sharedHelper(), &OpenUrlHelper::importStepFinished, m_delegate.get(),
                         [this](const QString &message) { messages.append(message); });
    }

    // The shell goes first, while the status override and the base fixture it was started under
    // still exist. Resetting the delegate also ends the connection that writes to messages.
    void TearDown() override
    {
        m_delegate.reset();
        // An empty function removes the override, so that the fixed status does not reach into the
        // next test.
        InternetReachability::setStatusOverride({});
        UiTest::TearDown();
    }

    // Saves the user before the logged-in flag is raised, so the flag is not set while the user is
    // still absent. Call it before the import, since the tests expect that user's id on what is
    // imported afterwards.
    static void logIn(qint64 uid, const QString &name)
    {
        auto user = std::make_shared<KorvaIMPositionUserInfo>();
        user->uid = uid;
        user->userName = name;
        AccountManager::saveLoggedUserInfo(user);
        AccountManager::setHasLoggedIn(true);
    }

    // Writes the bytes below the test home and returns the path. An existing file of that name is
    // replaced. The base name matters, because the tests expect it as the track or folder name:
    // Walk.gpx becomes "Walk".
    QString file(const QString &name, const QByteArray &bytes) const
    {
        const QString path = QDir(home()).filePath(name);
        // The local QFile is closed and flushed when it leaves scope, so the caller gets the path
        // of a finished file.
        QFile out(path);
        EXPECT_TRUE(out.open(QIODevice::WriteOnly));
        out.write(bytes);
        return path;
    }

    // The document goes in first as doc.kml and the attachments follow. Their entry names must
    // match the src given to photoMark(), or the mark finds no picture.
    QString kmz(const QString &name, const QByteArray &kml, const QList<platform::ZipSource> &files) const
    {
        const QString path = QDir(home()).filePath(name);
        QList<platform::ZipSource> entries{{QStringLiteral("doc.kml"), kml, {}}};
        entries += files;
        EXPECT_TRUE(platform::Zip::create(path, entries));
        return path;
    }

    // Looks at the navigation of the selected tab only. Pages and sheets presented over the tabs
    // are not seen here; shownDetail() and sheet() look for those.
    ViewController *topScreen() const
    {
        platform::NavigationController *navigation =
            m_delegate->homeTabBarViewController()->selectedMainNavigationController();
        return navigation ? navigation->topViewController() : nullptr;
    }

    // The import's message comes first; the list it opens is shown on the main thread after it.
    bool showsScreenTitled(const QString &title) const
    {
        // The top screen is asked for again in each round, because it is replaced while the wait
        // runs. A missing screen counts as not yet shown.
        return testing_support::waitUntil([&] { return topScreen() && topScreen()->title() == title; }, 20000);
    }

    // The detail page of an opened track file, presented in its container over the tabs.
    NewLocalTrackDetailViewController *shownDetail() const
    {
        // The topmost presented controller may be something else, such as an action sheet. The
        // cast then gives null, and so does the method.
        auto *navigation = dynamic_cast<platform::NavigationController *>(
            HomeMainViewController::topPresentedFrom(m_delegate->homeTabBarViewController()));
        // value(0) returns null for an empty list instead of failing, so a navigation without
        // pages also ends in the null check below.
        const auto *container = navigation ? dynamic_cast<LocalTrackDetailTransitionViewController *>(
                                                 navigation->viewControllers().value(0))
                                           : nullptr;
        if (!container || !container->isOpenKmlOrGpx())
            return nullptr;
        return container->trackDetailVC();
    }
    // Returns an empty name when there is no page or no data, so a comparison fails with a
    // readable value instead of a crash.
    static QString shownName(NewLocalTrackDetailViewController *page)
    {
        return page && page->trackData() ? page->trackData()->trackInfo()->trackName() : QString();
    }

    // Null whenever the topmost presented controller is not an alert. The tests use this both to
    // find the choice and to prove that none was offered.
    AlertController *sheet() const
    {
        return dynamic_cast<AlertController *>(
            HomeMainViewController::topPresentedFrom(m_delegate->homeTabBarViewController()));
    }

    // Hands the file over and waits for what the import shows: a message, a screen or the choice.
    void open(const QString &path)
    {
        // The count is taken before the hand-over, so a message sent during the call itself is
        // noticed too. A sheet still open from an earlier file would end the wait at once, so
        // finish that choice before opening another file.
        const qsizetype before = messages.size();
        ASSERT_TRUE(OpenUrlHelper::sharedHelper().openTrackFileUrl(QUrl::fromLocalFile(path)));
        // A shown track needs no condition of its own, because its import also reports a message,
        // an empty one. A fatal failure here leaves only this helper and the test goes on, so
        // tests check the page or sheet again before they use it.
        ASSERT_TRUE(testing_support::waitUntil([&] { return messages.size() > before || sheet(); }, 20000));
    }

    // Needs an open sheet, since the result of sheet() is used directly. The titles keep the order
    // of the actions, and choose() depends on that.
    QStringList sheetButtons() const
    {
        QStringList titles;
        for (const platform::AlertAction &action : sheet()->actions())
            titles.append(action.title);
        return titles;
    }

    // Taps a button of the offered choice and waits for the end of the import.
    void choose(const QString &button)
    {
        AlertController *offered = sheet();
        ASSERT_NE(offered, nullptr);
        // The position of the title among the actions is used as the position of its button, so
        // both lists must run in the same order. indexOf gives -1 for a title that is not offered,
        // which the next check reports by name.
        const qsizetype index = sheetButtons().indexOf(button);
        ASSERT_GE(index, 0) << button.toStdString();
        // Counted before the click, because the click may run the handler at once and add the
        // message before the wait begins.
        const qsizetype before = messages.size();
        offered->actionButtons().at(index)->click();
        ASSERT_TRUE(testing_support::waitUntil([&] { return messages.size() > before; }, 20000));
        EXPECT_EQ(sheet(), nullptr);
    }

    // A missing folder and an empty one both give an empty list. Entries without a point are
    // skipped, so the size counts points only. The lookup covers the top directory, where the
    // tests expect imports to create their folders.
    static InterestPointList pointsInFolder(const QString &name)
    {
        const auto store = KDInterestedPointManager::manager();
        const KRDirectoryPtr folder = store->directoryForName(name, store->interestPointTopDirectory());
        InterestPointList points;
        if (!folder)
            return points;
        for (const InterestPointDirectoryItem &item : store->itemsInDirectory(folder, {0, 1000}).value_or(QList<InterestPointDirectoryItem>()))
            if (item.point)
                points.append(item.point);
        return points;
    }

    // A query without a result is treated as an empty list. The range of 100 is far above the one
    // or two tracks a test stores.
    static QList<KorvaTrackInfoPtr> storedTracks()
    {
        return TrackDataManager::manager()
            ->allTrackRecordWithStoreMark(KorvaTrackInfo::StoreMarkTrack, StoreRange{0, 100})
            .value_or(QList<KorvaTrackInfoPtr>());
    }

    // One entry for each finished import step, in order of arrival. An empty string is an entry as
    // well: it marks an end with nothing to tell, as after a cancel or when a track is shown, so
    // waits compare the size and not the text.
    QStringList messages;

private:
    // Declared before the delegate, so the server is destroyed after it and outlives the shell
    // that was given its address.
    testing_support::LoopbackHttpServer m_server;
    std::unique_ptr<AppDelegate> m_delegate;
};

TEST_F(OpenUrlHelperTest, ATrackFileOpensTheDetailScreenAndLeavesTheHandedFileAlone)
{
    // Twelve track points against three waypoints, so the page opens without a question.
    const QString path = file(QStringLiteral("Walk.gpx"), kGpxHead + waypoints(3) + trackPoints(12) + "</gpx>");
    open(path);
    NewLocalTrackDetailViewController *shown = shownDetail();
    ASSERT_NE(shown, nullptr) << "more points than waypoints: the track is shown";
    EXPECT_EQ(shownName(shown), QStringLiteral("Walk"));
    EXPECT_EQ(messages.last(), QString());
    EXPECT_TRUE(storedTracks().isEmpty()) << "looking at a track does not store it";
    EXPECT_TRUE(QFile::exists(path)) << "the user's own file is not removed";
    EXPECT_TRUE(filesBelow(gTemporaryDirectory()).isEmpty()) << "no working copy is left";
}

// The sheet is worded after the content. With 2 waypoints and no track the only import offered is
// that of the interest points; with 10 line points and 40 marks the user may take either the track
// or the points. The last button cancels, and after it neither store may hold anything.
TEST_F(OpenUrlHelperTest, MorePointsOfInterestThanTrackPointsOffersTheChoice)
{
    struct Case { QString name; QByteArray bytes; QString title; QStringList buttons; };
    const QList<Case> cases = {
        {QStringLiteral("Spots.gpx"), kGpxHead + waypoints(2) + "</gpx>", QString::fromUtf8("\"Spots\"由兴趣点组成"),
         {QString::fromUtf8("导入兴趣点"), QString::fromUtf8("取消")}},
        {QStringLiteral("Mixed.kml"), kKmlHead + kmlLine(10) + kmlMarks(40) + "</Document></kml>",
         QString::fromUtf8("\"Mixed\"由轨迹和兴趣点组成"),
         {QString::fromUtf8("仅导入轨迹"), QString::fromUtf8("仅导入兴趣点"), QString::fromUtf8("取消")}},
    };
    for (const Case &c : cases) {
        open(file(c.name, c.bytes));
        ASSERT_NE(sheet(), nullptr) << c.name.toStdString();
        EXPECT_EQ(sheet()->title(), c.title);
        EXPECT_EQ(sheetButtons(), c.buttons);
        // Cancelling also clears the sheet for the next case, where open() would otherwise stop
        // waiting at once.
        choose(QString::fromUtf8("取消"));
        EXPECT_EQ(messages.last(), QString());
    }
    EXPECT_TRUE(storedTracks().isEmpty());
    EXPECT_EQ(KDInterestedPointManager::manager()->countOfAllPoints(), 0);
}

TEST_F(OpenUrlHelperTest, AnImportedTrackIsTheLoggedInUsersUnlessItNamesACreator)
{
    logIn(77, QStringLiteral("Mia"));
    // Four waypoints against two track points bring up the sheet, and the button tapped next
    // imports the track only. The file names no creator, so id and name must come from the
    // logged-in user.
    open(file(QStringLiteral("Mixed.gpx"), kGpxHead + waypoints(4) + trackPoints(2) + "</gpx>"));
    choose(QString::fromUtf8("仅导入轨迹"));
    EXPECT_EQ(messages.last(), QString::fromUtf8("导入成功"));
    QList<KorvaTrackInfoPtr> stored = storedTracks();
    ASSERT_EQ(stored.size(), 1);
    EXPECT_EQ(stored.first()->trackName(), QStringLiteral("Mixed"));
    EXPECT_EQ(stored.first()->createrId(), 77);
    EXPECT_EQ(stored.first()->createrName(), QStringLiteral("Mia"));
    EXPECT_EQ(stored.first()->sourceType(), 4);
    EXPECT_TRUE(showsScreenTitled(QString::fromUtf8("我的轨迹"))) << "the user's track list opens";

    // A track of an outing that names its creator keeps both.
    QString error;
    // This track skips open() and is parsed directly, so that a creator and an outing can be set
    // on it before it is handed to the import.
    const KorvaTrackDataPtr data = RouteGPXParser::loadRouteFromFilePath(
        file(QStringLiteral("Outing.gpx"), kGpxHead + trackPoints(3) + "</gpx>"), &error);
    ASSERT_TRUE(data) << error.toStdString();
    data->trackInfo()->setTrackName(QStringLiteral("Outing"));
    data->trackInfo()->setCreaterId(5);
    data->trackInfo()->setCreaterName(QStringLiteral("Leader"));
    const QVariantMap outing{{QStringLiteral("activityID"), 901}, {QStringLiteral("groupId"), 3}};
    data->trackInfo()->setActivityInfo(outing);
    const qsizetype before = messages.size();
    OpenUrlHelper::sharedHelper().importTrackForTrackData(data);
    // The import shows its progress; there is no cancel, and a half-made import is
    // rolled back instead.
    const TaskProgressView *progress = TaskProgressView::viewInView(platform::Window::keyWindow());
    ASSERT_TRUE(progress);
    EXPECT_EQ(progress->textLabel()->text(), QString::fromUtf8("正在导入..."));
    EXPECT_FALSE(progress->cancelButton()->isVisibleTo(progress));
    EXPECT_TRUE(progress->indicator()->isAnimating()) << "no fraction: the spinner turns";
    ASSERT_TRUE(testing_support::waitUntil([&] { return messages.size() > before; }, 20000));
    EXPECT_EQ(messages.last(), QString::fromUtf8("导入成功"));
    EXPECT_FALSE(TaskProgressView::viewInView(platform::Window::keyWindow()));
    stored = storedTracks();
    ASSERT_EQ(stored.size(), 2);
    // Searched by name, so the test does not depend on the order in which the store returns its
    // tracks.
    const auto kept = std::find_if(stored.cbegin(), stored.cend(),
                                   [](const KorvaTrackInfoPtr &t) { return t->trackName() == u"Outing"; });
    ASSERT_NE(kept, stored.cend());
    EXPECT_EQ((*kept)->createrId(), 5);
    EXPECT_EQ((*kept)->createrName(), QStringLiteral("Leader"));
    EXPECT_EQ((*kept)->activityInfo(), std::optional<QVariantMap>(outing)) << "the outing is stored with the track";
    // The two numbers are the activityID and groupId of the outing map above. The event belongs to
    // user 77 although the track itself keeps creator 5.
    const KROutdoorActivityInfoPtr event = ActivityManager::sharedManager().activityInfoOfID(901, 3);
    ASSERT_NE(event, nullptr) << "and its event joins the event store";
    EXPECT_EQ(event->userId(), 77) << "the importing user's";
}

// A folder is named after the file, and a number is added when the name is taken. Spots and
// Spots_1 exist, so Spots.gpx lands in Spots_2, while Ridge.kml finds its plain name free.
TEST_F(OpenUrlHelperTest, InterestPointsAreTheUsersAndGoIntoTheFirstFreeFolder)
{
    logIn(77, QStringLiteral("Mia"));
    {
        const auto store = KDInterestedPointManager::manager();
        for (const char *taken : {"Spots", "Spots_1"})
            ASSERT_TRUE(store->createDirectoryWithName(QString::fromUtf8(taken), store->interestPointTopDirectory(), false));
    }
    struct Case { QString name; QByteArray bytes; QString button; QString folder; int points; };
    const QList<Case> cases = {
        {QStringLiteral("Spots.gpx"), kGpxHead + waypoints(2) + "</gpx>", QString::fromUtf8("导入兴趣点"),
         QStringLiteral("Spots_2"), 2},
        {QStringLiteral("Ridge.kml"), kKmlHead + kmlLine(2) + kmlMarks(3) + "</Document></kml>",
         QString::fromUtf8("仅导入兴趣点"), QStringLiteral("Ridge"), 3},
    };
    for (const Case &c : cases) {
        open(file(c.name, c.bytes));
        choose(c.button);
        EXPECT_EQ(messages.last(), QString::fromUtf8("导入成功")) << c.name.toStdString();
        const InterestPointList points = pointsInFolder(c.folder);
        ASSERT_EQ(points.size(), c.points) << c.name.toStdString();
        for (const InterestPointDataPtr &point : points) {
            EXPECT_EQ(point->createrId(), 77);
            EXPECT_EQ(point->folderId(), c.folder);
        }
        EXPECT_TRUE(showsScreenTitled(c.folder)) << "the new folder's list opens";
    }
    // Two points from the first file and three from the second.
    EXPECT_EQ(KDInterestedPointManager::manager()->countOfAllPoints(), 5);
    EXPECT_TRUE(storedTracks().isEmpty()) << "importing the points stores no track";
}

// The plain name and the suffixes 1 to 36 are taken, 37 names in all. The import must then give up
// with the failure message instead of going on to Spots_37 or adding the points to an existing
// folder.
TEST_F(OpenUrlHelperTest, WhenEveryFolderNameIsTakenNothingIsStored)
{
    const auto store = KDInterestedPointManager::manager();
    const KRDirectoryPtr top = store->interestPointTopDirectory();
    ASSERT_TRUE(store->createDirectoryWithName(QStringLiteral("Spots"), top, false));
    for (int n = 1; n <= 36; ++n)
        ASSERT_TRUE(store->createDirectoryWithName(QStringLiteral("Spots_%1").arg(n), top, false));
    // Counted after the names are filled, so a folder created by the failed import would show as
    // one more.
    const quint64 folders = store->numberOfSubDirectoriesInDirectory(top);

    open(file(QStringLiteral("Spots.gpx"), kGpxHead + waypoints(2) + "</gpx>"));
    choose(QString::fromUtf8("导入兴趣点"));
    EXPECT_EQ(messages.last(), QString::fromUtf8("导入失败"));
    EXPECT_EQ(KDInterestedPointManager::manager()->countOfAllPoints(), 0);
    EXPECT_EQ(store->numberOfSubDirectoriesInDirectory(top), folders);
}

TEST_F(OpenUrlHelperTest, KmzAttachmentsReachStorageOnlyWhenTheImportIsConfirmed)
{
    LocalFileManager::initFileDirectories();
    // A local picture of the same name as one the document names but the package lacks: it
    // must never be taken.
    const QString localOther = LocalFileManager::pathForFileNamed(QStringLiteral("secret.jpg"), 0);
    // Opening a file for writing does not create its parent folders.
    QDir().mkpath(QFileInfo(localOther).absolutePath());
    QFile other(localOther);
    ASSERT_TRUE(other.open(QIODevice::WriteOnly));
    other.write("someone else's picture");
    other.close();
    // Taken after the local picture is written, so later differences come from the import alone.
    const QStringList storageBefore = filesBelow(picturesFolder());

    // The document names two pictures but the package holds only view.jpg. The mark "Out" asks for
    // secret.jpg, the name of the local picture written above.
    const QString path = kmz(QStringLiteral("Pack.kmz"),
                             kKmlHead + photoMark("In", "files/view.jpg") + photoMark("Out", "files/secret.jpg")
                                 + "</Document></kml>",
                             {{QStringLiteral("files/view.jpg"), QByteArray("jpeg"), {}}});

    open(path);
    ASSERT_NE(sheet(), nullptr) << "two mark points and no track points";
    EXPECT_FALSE(filesBelow(gTemporaryDirectory()).isEmpty()) << "the attachments wait while the user chooses";
    EXPECT_EQ(filesBelow(picturesFolder()), storageBefore);
    choose(QString::fromUtf8("取消"));
    EXPECT_EQ(messages.last(), QString());
    EXPECT_TRUE(filesBelow(gTemporaryDirectory()).isEmpty()) << "cancel leaves no working files";
    EXPECT_EQ(filesBelow(picturesFolder()), storageBefore) << "cancel leaves the storage as it was";
    EXPECT_EQ(KDInterestedPointManager::manager()->countOfAllPoints(), 0);
    EXPECT_TRUE(storedTracks().isEmpty());

    QStringList keptPaths;
    // The same package is imported twice. The second round finds the folder Pack taken and uses
    // Pack_1, and its photo must get a path of its own.
    for (const QString &folder : {QStringLiteral("Pack"), QStringLiteral("Pack_1")}) {
        open(path);
        choose(QString::fromUtf8("导入兴趣点"));
        EXPECT_EQ(messages.last(), QString::fromUtf8("导入成功"));
        EXPECT_TRUE(filesBelow(gTemporaryDirectory()).isEmpty());
        const InterestPointList points = pointsInFolder(folder);
        ASSERT_EQ(points.size(), 2);
        const auto in = std::find_if(points.cbegin(), points.cend(), [](const auto &p) { return p->name() == u"In"; });
        const auto out = std::find_if(points.cbegin(), points.cend(), [](const auto &p) { return p->name() == u"Out"; });
        ASSERT_NE(in, points.cend());
        ASSERT_NE(out, points.cend());
        ASSERT_EQ((*in)->pictures().size(), 1);
        const QString kept = (*in)->pictures().first()->filePath();
        // The stored path must lie in the pictures folder, because the temporary folder was just
        // found empty and a path into it would be dead.
        EXPECT_TRUE(kept.startsWith(picturesFolder())) << kept.toStdString();
        QFile picture(kept);
        ASSERT_TRUE(picture.open(QIODevice::ReadOnly));
        EXPECT_EQ(picture.readAll(), "jpeg");
        keptPaths.append(kept);
        EXPECT_FALSE((*out)->hasAttachments()) << "a name the package does not hold binds to nothing";
    }
    EXPECT_NE(keptPaths[0], keptPaths[1]) << "every import keeps its own copy, nothing is overwritten";
    QFile untouched(localOther);
    ASSERT_TRUE(untouched.open(QIODevice::ReadOnly));
    EXPECT_EQ(untouched.readAll(), "someone else's picture");
}

// Five line points against one mark open the detail page directly. The package's photo then stays
// in the temporary folder for as long as the page may need it, and closing without an import has
// to remove it.
TEST_F(OpenUrlHelperTest, AKmzTrackShownAndClosedLeavesNothingBehind)
{
    LocalFileManager::initFileDirectories();
    const QStringList storageBefore = filesBelow(picturesFolder());
    open(kmz(QStringLiteral("Trail.kmz"), kKmlHead + kmlLine(5) + photoMark("View", "files/view.jpg") + "</Document></kml>",
             {{QStringLiteral("files/view.jpg"), QByteArray("jpeg"), {}}}));
    NewLocalTrackDetailViewController *shown = shownDetail();
    ASSERT_NE(shown, nullptr);
    EXPECT_EQ(shownName(shown), QStringLiteral("Trail"));
    EXPECT_FALSE(filesBelow(gTemporaryDirectory()).isEmpty()) << "the attachments wait while the track is shown";

    shown->navigationController()->dismissViewController(false);
    // Objects handed to deleteLater() live until the event loop delivers the deletion. Sending
    // those events now destroys them before the folders are checked, so cleanup done in
    // destructors has run.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(filesBelow(gTemporaryDirectory()).isEmpty()) << "closing the screen keeps nothing";
    EXPECT_EQ(filesBelow(picturesFolder()), storageBefore);
    EXPECT_TRUE(storedTracks().isEmpty());
}

// Here the import starts from the page's own button, not from the sheet. The photo has to change
// hands: once stored it belongs to the track, and closing the page must no longer remove it.
TEST_F(OpenUrlHelperTest, AKmzTrackImportedFromItsDetailKeepsItsAttachments)
{
    LocalFileManager::initFileDirectories();
    const qsizetype picturesBefore = filesBelow(picturesFolder()).size();
    open(kmz(QStringLiteral("Ridge.kmz"), kKmlHead + kmlLine(5) + photoMark("View", "files/view.jpg") + "</Document></kml>",
             {{QStringLiteral("files/view.jpg"), QByteArray("jpeg"), {}}}));
    NewLocalTrackDetailViewController *shown = shownDetail();
    ASSERT_NE(shown, nullptr);
    shown->importButtonTapped();
    ASSERT_TRUE(testing_support::waitUntil([&] { return !storedTracks().isEmpty(); }));
    // A second wait, because the track row and the photo need not appear at the same moment.
    ASSERT_TRUE(testing_support::waitUntil([&] { return filesBelow(picturesFolder()).size() == picturesBefore + 1; }))
        << "the photo moved into storage with the import";
    // Loads the track again from the store, so the mark is proved to be saved and not just present
    // in the page's copy.
    const KorvaTrackDataPtr stored = TrackDataManager::manager()->trackDataForTrack(storedTracks().first());
    ASSERT_NE(stored, nullptr);
    EXPECT_EQ(stored->placeMarks().size(), 1);

    shown->navigationController()->dismissViewController(false);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(filesBelow(picturesFolder()).size(), picturesBefore + 1) << "closing after the import keeps the photo";
    EXPECT_TRUE(filesBelow(gTemporaryDirectory()).isEmpty());
}

// The import is made to fail late, when the points are written, so what it had already taken in
// must be undone: the track row, the copied photos and the working files.
TEST_F(OpenUrlHelperTest, AnImportThatCannotWriteItsPointsKeepsNothing)
{
    LocalFileManager::initFileDirectories();
    const QStringList storageBefore = filesBelow(picturesFolder());
    // A file where the track-file folder should be: the points file cannot be written.
    const QString trackFolder = LocalFileManager::folderUrlForFileType(3);
    ASSERT_TRUE(QDir(trackFolder).removeRecursively());
    // Creating a plain file at the folder's path blocks writes below it, because a path cannot
    // pass through a file.
    QFile blocker(trackFolder);
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();

    // Three marks against two line points bring up the sheet. Marks A and B share one picture and
    // C has its own, so the undo also has to cope with a file that two marks refer to.
    open(kmz(QStringLiteral("Blocked.kmz"),
             kKmlHead + kmlLine(2) + photoMark("A", "files/a.jpg") + photoMark("B", "files/a.jpg")
                 + photoMark("C", "files/c.jpg") + "</Document></kml>",
             {{QStringLiteral("files/a.jpg"), QByteArray("jpeg a"), {}},
              {QStringLiteral("files/c.jpg"), QByteArray("jpeg c"), {}}}));
    choose(QString::fromUtf8("仅导入轨迹"));
    EXPECT_EQ(messages.last(), QString::fromUtf8("导入失败"));
    EXPECT_EQ(TrackDataManager::manager()->recordCountWithPredicate({}), 0) << "no row is left behind";
    EXPECT_EQ(filesBelow(picturesFolder()), storageBefore) << "the attachments taken in go again";
    EXPECT_TRUE(filesBelow(gTemporaryDirectory()).isEmpty());
    EXPECT_TRUE(QFileInfo(trackFolder).isFile()) << "nothing was written in place of the folder";
}

// The caps for an entry and for the whole package apply to attachments, while the document is
// measured against maxDocumentBytes. The same bytes pass in the first half and are refused once
// that cap is lowered.
TEST_F(OpenUrlHelperTest, APackagesDocumentHasACapOfItsOwn)
{
    OpenUrlHelper::PackageLimits limits;
    limits.maxTotalBytes = 64 << 10;
    limits.maxEntryBytes = 64 << 10;
    OpenUrlHelper::sharedHelper().setPackageLimits(limits);
    // The 6000 coordinates alone take 82890 bytes, more than the 65536 that 64 << 10 stands for.
    // The check below keeps this true if the builder changes.
    const QByteArray document = kKmlHead + kmlLine(6000) + "</Document></kml>";
    ASSERT_GT(document.size(), limits.maxEntryBytes);
    open(kmz(QStringLiteral("Long.kmz"), document, {}));
    NewLocalTrackDetailViewController *shown = shownDetail();
    ASSERT_NE(shown, nullptr) << "a long track is larger than an attachment may be";
    EXPECT_EQ(shownName(shown), QStringLiteral("Long"));

    limits.maxDocumentBytes = 64 << 10;
    OpenUrlHelper::sharedHelper().setPackageLimits(limits);
    open(kmz(QStringLiteral("TooLong.kmz"), document, {}));
    EXPECT_EQ(messages.last(), QString::fromUtf8("文件解析失败"));
}

// Each file must end with the parse message and leave no sheet, no new screen, no working file and
// no file outside its place. One bad part rejects the whole package, even when its doc.kml is
// sound.
TEST_F(OpenUrlHelperTest, HostilePackagesAndBadFilesEndInTheParseMessage)
{
    OpenUrlHelper::PackageLimits limits;
    // The caps are 1048576 bytes, and the package of zeros unpacks to 4194304, four times as much.
    // Zeros compress very well, so the size of the archive itself gives little warning.
    limits.maxTotalBytes = 1 << 20;
    limits.maxEntryBytes = 1 << 20;
    OpenUrlHelper::sharedHelper().setPackageLimits(limits);
    const QByteArray doc = kKmlHead + kmlLine(2) + "</Document></kml>";
    // A case fills either entries, for a package, or plain, for bytes written as they are. The
    // text in why is printed when a check fails, to tell which case it was.
    struct Case { QString name; QList<RawEntry> entries; QByteArray plain; const char *why; };
    const QList<Case> cases = {
        {QStringLiteral("traversal.kmz"), {{"doc.kml", doc}, {"../../escaped.txt", "x"}}, {}, "an entry climbing out"},
        {QStringLiteral("absolute.kmz"), {{"doc.kml", doc}, {"/tmp/escaped.txt", "x"}}, {}, "an absolute entry"},
        {QStringLiteral("link.kmz"), {{"files", "/etc", 0120777}, {"doc.kml", doc}}, {}, "a symbolic link"},
        {QStringLiteral("bomb.kmz"), {{"doc.kml", doc}, {"files/zeros.jpg", QByteArray(4 << 20, '\0')}}, {}, "a zip bomb"},
        {QStringLiteral("nokml.kmz"), {{"files/a.jpg", "x"}}, {}, "a package without a document"},
        {QStringLiteral("notzip.kmz"), {}, "this is not a zip", "not a zip at all"},
        {QStringLiteral("empty.kml"), {}, QByteArray(), "an empty file"},
        {QStringLiteral("cut.kml"), {}, doc.left(doc.size() - 20), "a truncated document"},
        {QStringLiteral("latin.gpx"), {}, "<?xml version=\"1.0\" encoding=\"UTF-8\"?><gpx><wpt lat=\"1\" lon=\"2\"><name>\xe9</name></wpt></gpx>",
         "bytes in the wrong encoding"},
        {QStringLiteral("notes.gpx"), {}, "<?xml version=\"1.0\"?><notes><note>120,30</note></notes>",
         "XML that is no GPX"},
    };
    // The parent of the test home. The climbing entry is looked for both there and in the home
    // itself.
    const QString outside = QFileInfo(home()).absolutePath();
    // Taken once for the whole loop, because none of the files may change the top screen.
    ViewController *before = topScreen();
    for (const Case &c : cases) {
        const QString path = QDir(home()).filePath(c.name);
        // An empty entry list means plain bytes, which is how notzip.kmz gets its package name
        // without being an archive.
        if (c.entries.isEmpty())
            file(c.name, c.plain);
        else
            writeRawZip(path, c.entries);
        open(path);
        EXPECT_EQ(sheet(), nullptr) << c.why;
        EXPECT_EQ(topScreen(), before) << c.why;
        EXPECT_EQ(messages.last(), QString::fromUtf8("文件解析失败")) << c.why;
        EXPECT_FALSE(QFile::exists(QDir(home()).filePath(QStringLiteral("escaped.txt")))) << c.why;
        EXPECT_FALSE(QFile::exists(QDir(outside).filePath(QStringLiteral("escaped.txt")))) << c.why;
        EXPECT_TRUE(filesBelow(gTemporaryDirectory()).isEmpty()) << "nothing half-imported: " << c.why;
    }
    EXPECT_FALSE(QFile::exists(QStringLiteral("/tmp/escaped.txt")));
    // This test stores no picture itself, so anything found in the folder would come from a
    // rejected package.
    const QStringList attachments = filesBelow(picturesFolder());
    EXPECT_TRUE(attachments.isEmpty()) << qPrintable(attachments.join(u' '));
}

// A file read well but holding nothing says so; one whose only track is a multi-track is shown.
TEST_F(OpenUrlHelperTest, AFileWithoutTracksOrPointsSaysSoAndAMultiTrackIsATrack)
{
    // The Placemark holds only an empty Polygon, neither a Point nor a line, so the document is
    // valid KML but gives nothing to import.
    const QByteArray emptyKml = kKmlHead + "<name>n</name><Placemark><Polygon/></Placemark></Document></kml>";
    // The files are well formed, so the message must say that there is no track and not that
    // parsing failed.
    const QList<std::pair<QString, const char *>> empty = {
        {file(QStringLiteral("nothing.gpx"), kGpxHead + "<trk><trkseg/></trk><trk/></gpx>"), "GPX without points"},
        {file(QStringLiteral("nothing.kml"), emptyKml), "KML without placemarks of use"},
        {kmz(QStringLiteral("nothing.kmz"), emptyKml, {}), "a package whose document holds nothing"},
    };
    ViewController *before = topScreen();
    for (const auto &[path, why] : empty) {
        open(path);
        EXPECT_EQ(sheet(), nullptr) << why;
        EXPECT_EQ(topScreen(), before) << why;
        EXPECT_EQ(messages.last(), QString::fromUtf8("文件中没有轨迹")) << why;
        EXPECT_TRUE(filesBelow(gTemporaryDirectory()).isEmpty()) << why;
    }

    // The first track pairs two times with two coordinates and the second has one of each, which
    // makes three points and no marks, so the detail page opens. gx:coord separates its numbers
    // with blanks, unlike the commas in coordinates.
    const QByteArray recorder =
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?><kml xmlns=\"http://www.opengis.net/kml/2.2\" "
        "xmlns:gx=\"http://www.google.com/kml/ext/2.2\"><Document><Placemark><gx:MultiTrack>"
        "<gx:Track><when>2016-05-01T08:30:00Z</when><when>2016-05-01T08:30:10Z</when>"
        "<gx:coord>120 30 5</gx:coord><gx:coord>120.001 30.001 6</gx:coord></gx:Track>"
        "<gx:Track><when>2016-05-01T09:00:00Z</when><gx:coord>120.01 30.01 7</gx:coord></gx:Track>"
        "</gx:MultiTrack></Placemark></Document></kml>";
    open(file(QStringLiteral("Recorded.kml"), recorder));
    NewLocalTrackDetailViewController *shown = shownDetail();
    ASSERT_NE(shown, nullptr) << "a recorder's multi-track is a track";
    EXPECT_EQ(shownName(shown), QStringLiteral("Recorded"));
    // One segment for each gx:Track; joining them would hide the pause between the two recordings.
    EXPECT_EQ(shown->trackData()->trackSegments().size(), 2);
}

} // namespace
