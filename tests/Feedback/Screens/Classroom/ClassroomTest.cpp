/*
 * Drives the outdoor classroom screen from its route to the unpacked files, with a loopback server
 * answering the version query and the package download. The fixture's fields are the server's
 * state: the two handlers read them when a request arrives, so a test fills them before it calls
 * open(). From there a visit runs through query, download, unpacking and tabs, and the tests look
 * at the screen's logic, the Documents folder and the server's request log. Checks that something
 * is gone or was not asked for come after a wait or drain(), since work may still be under way on
 * background queues.
 */
#include "Controls/Overlays/ShownMessages.h"
#include "Core/Network/NetworkTestFixture.h"
#include "Platform/UI/UiTestSupport.h"
#include "support/TestZip.h"

#include "Base/Network/InternetReachability.h"
#include "Controls/Containers/UISlideSwitchView.h"
#include "Controls/Overlays/LoadingViewHUD.h"
#include "Controls/Overlays/TaskProgressView.h"
#include "Controls/Screens/GlobalConfig.h"
#include "Controls/WebPage/QWebViewController.h"
#include "Core/Network/NetworkFilePaths.h"
#include "Platform/Foundation/Clock.h"
#include "Platform/Foundation/Dispatch.h"
#include "Platform/Foundation/Zip.h"
#include "Platform/UI/AlertController.h"
#include "Platform/UI/Animation.h"
#include "Platform/UI/NavigationController.h"
#include "Platform/UI/TableView.h"
#include "Platform/UI/TableViewCell.h"
#include "Platform/UI/ViewUtilities.h"
#include "Platform/UI/Window.h"
#include "Feedback/FeedbackRoutes.h"
#include "Feedback/Logic/Classroom/OutdoorStudyLogic.h"
#include "Feedback/Services/Classroom/OutdoorStudyPackage.h"
#include "Feedback/Screens/Classroom/OutdoorStudyViewController.h"
#include "Core/Files/LocalFileManager.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QPushButton>

#include <memory>

using testing_support::HttpRequestRecord;
using testing_support::HttpResponse;
using testing_support::shownMessages;
using testing_support::waitUntil;
using State = OutdoorStudyLogic::State;

namespace {

// The title stands in both the head and the body, since arg() fills both %1 marks. The web view's
// title then tells which page has loaded, and the same bytes serve to compare an unpacked page.
// The meta charset has to match toUtf8(), as the titles are Chinese.
QByteArray lessonPage(const QString &title)
{
    return QStringLiteral("<html><head><meta charset='utf-8'><title>%1</title></head><body>%1</body></html>").arg(title).toUtf8();
}

// The classroom over a plain screen in a phone-sized window; the version query and the file
// server answered by the loopback server, on Wi-Fi unless a test says otherwise.
class ClassroomTest : public NetworkTest
{
protected:
    // The base fixture comes first because the routes below are added to its server. Directories,
    // hooks, clock and network status are all in place before the window shows, so a screen opened
    // by a test finds them set.
    void SetUp() override
    {
        NetworkTest::SetUp();
        LocalFileManager::initFileDirectories();
        installNetworkFilePaths();
        platform::Animation::setEnabled(false);
        GlobalConfig::installGlobalHooks();
        // Frozen: the two-second messages stay to be read, no transfer times out by itself.
        platform::Clock::setNow(QDateTime(QDate(2026, 6, 1), QTime(9, 0), Qt::UTC));
        setNetwork(InternetReachability::ReachableViaWiFi);
        FeedbackRoutes::install();

        // Answers with whatever latestFileId holds at that moment, as the lambda captures this and
        // not the value. A test can therefore change the offered package between two visits; 0 is
        // the reply of a server without a package.
        server().route("*", QStringLiteral("/") + OutdoorStudyLogic::kQueryPath, [this](const HttpRequestRecord &) {
            return HttpResponse::json(QVariantMap{{"errCode", 0}, {"errMsg", ""}, {"fileid", latestFileId}});
        });
        // Looks the package up by the id in the request, so a test decides what each id delivers.
        // An id missing from packages gets a 404 with an HTML body. A cut and a hold can be
        // combined, since the cut is set on the response before the hold is applied.
        server().route("GET", QStringLiteral("/f/dn1"), [this](const HttpRequestRecord &request) {
            const qint64 id = fileOfDownload(request).first;
            const auto package = packages.constFind(id);
            if (package == packages.constEnd())
                return HttpResponse::text("<html>404</html>", "text/html", 404);
            HttpResponse response = HttpResponse::text(*package, "application/zip");
            if (cutNextDownload) {
                // Cleared before the reply goes out, so exactly one download breaks and a retry
                // gets the whole package.
                cutNextDownload = false;
                response.cutAfter = 64; // the connection drops part way
            }
            // A held reply stays at the server until releaseHeld(), which lets a test look at the
            // screen in the middle of a download.
            return holdDownloads ? response.held() : response;
        });

        window = std::make_unique<platform::Window>();
        window->resize(platform::kDefaultWindowSize);
        // A plain controller lies below the classroom, so that leaving has somewhere to go: tests
        // recognise a finished pop by the top controller being root again.
        root = new platform::ViewController;
        rootNavigation = new platform::NavigationController(root);
        window->setRootViewController(rootNavigation);
        window->makeKeyAndVisible();
        QApplication::processEvents();
    }

    // The order matters. Held replies are released first, so that no transfer still waits on the
    // server when drain() waits for the queues. The window goes next, and work that ends late then
    // runs with the screens closed. The status override and the animation switch are global and
    // would otherwise carry over into the next test.
    void TearDown() override
    {
        server().releaseHeld();
        window.reset();
        drain();
        InternetReachability::setStatusOverride({});
        platform::Animation::setEnabled(true);
        NetworkTest::TearDown();
    }

    // The status is captured by value, because the override is called long after this function has
    // returned. It holds until the next call or until TearDown replaces it with an empty one.
    static void setNetwork(InternetReachability::Status status)
    {
        InternetReachability::setStatusOverride([status] { return status; });
    }

    // A finished background job may post an event to the main thread, and that event may start
    // another job. Three rounds of waiting and processing follow such a chain for a few steps; a
    // result with a known sign is better awaited with waitUntil.
    static void drain()
    {
        for (int i = 0; i < 3; ++i) {
            platform::Dispatch::waitForGlobalQueues(5000);
            QCoreApplication::processEvents();
        }
    }

    // A package as the server keeps it: one page per lesson title given, 001.html on.
    QByteArray packageWithPages(const QStringList &titles) const
    {
        // Two titles give 001.html and 002.html plus images/knot.png. The index is raised by one
        // because pages count from 1 and the list from 0.
        QList<platform::ZipSource> sources;
        for (qsizetype i = 0; i < titles.size(); ++i)
            sources.append({OutdoorStudyLogic::pageName(int(i + 1)), lessonPage(titles.at(i)), {}});
        // An entry in a subfolder makes the unpacking create a folder as well as files at the top.
        sources.append({QStringLiteral("images/knot.png"), QByteArray(300, 'p'), {}});
        const QString path = QDir(home()).filePath(QStringLiteral("classroom-fixture.zip"));
        EXPECT_TRUE(platform::Zip::create(path, sources));
        QFile file(path);
        file.open(QIODevice::ReadOnly);
        const QByteArray bytes = file.readAll();
        // The fixture path is the same for every call, and some tests build more than one package,
        // so the file is removed once its bytes are read.
        QFile::remove(path);
        return bytes;
    }

    // Installs a package as an earlier visit would have.
    void installPackage(qint64 fileId, const QStringList &titles)
    {
        // ASSERT in this helper only leaves the helper, so a test goes on after a failed
        // installation and its later checks fail too.
        const QString zip = QDir(home()).filePath(QStringLiteral("earlier.zip"));
        QFile file(zip);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(packageWithPages(titles));
        // Closing flushes the bytes to disk before install() reads the file by its path.
        file.close();
        ASSERT_TRUE(OutdoorStudyPackage::install(zip, fileId).ok);
    }

    // A missing page gives an empty string, so comparing the result with an expected page also
    // checks that the page exists.
    static QString installedPage(const QString &name)
    {
        QFile file(QDir(OutdoorStudyPackage::folderPath()).filePath(name));
        return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
    }

    // The classroom through its route, as the me tab's row opens it.
    OutdoorStudyViewController *open()
    {
        // The route returns no screen, so the result is taken from the top of the navigation
        // stack. It is null if something else is on top, which is why callers assert it before
        // use. The wait lets the view load and appear first.
        FeedbackRoutes::shared().openOutdoorClassroom(root, QString());
        auto *screen = qobject_cast<OutdoorStudyViewController *>(rootNavigation->topViewController());
        EXPECT_TRUE(screen);
        if (screen) {
            EXPECT_TRUE(waitUntil([&] { return screen->isViewLoaded() && screen->view()->isVisible(); }));
        }
        return screen;
    }

    // Follows the chain of presented controllers upwards from the navigation controller, because
    // an alert may be presented by a controller that was itself presented. Null means that no
    // alert is up, so the call can serve directly as a waitUntil condition.
    platform::AlertController *alert() const
    {
        for (platform::ViewController *shown = rootNavigation->presentedViewController(); shown;
             shown = shown->presentedViewController())
            if (auto *found = qobject_cast<platform::AlertController *>(shown))
                return found;
        return nullptr;
    }

    // Needs an exact match of the button's text; false means either no alert or no such button.
    bool tapAlertButton(const QString &title)
    {
        platform::AlertController *shown = alert();
        if (!shown)
            return false;
        for (QAbstractButton *button : shown->actionButtons())
            if (button->text() == title) {
                // The click may dismiss the alert along with its buttons, so the function returns
                // without going on through the list.
                button->click();
                QApplication::processEvents();
                return true;
            }
        return false;
    }

    static bool waitForState(OutdoorStudyViewController *screen, State state)
    {
        // The limit is raised to 30000 because reaching a state can include a query, a download
        // and an unpacking.
        return waitUntil([&] { return screen->logic()->state() == state; }, 30000);
    }

    // Whatever the test says about files written, the Documents folder holds no stray folder.
    static QStringList documentsEntries()
    {
        // Hidden entries are listed too, so a temporary folder whose name starts with a dot would
        // also be noticed.
        return QDir(LocalFileManager::documentDirectory()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden);
    }

    qint64 latestFileId = 0;
    // Zip bytes by file id; an id offered through latestFileId but absent here makes the download
    // fail with 404.
    QHash<qint64, QByteArray> packages;
    bool cutNextDownload = false;
    bool holdDownloads = false;
    std::unique_ptr<platform::Window> window;
    // Set in SetUp and handed to the navigation controller, then the window; TearDown drops the
    // window and never deletes these pointers itself.
    platform::ViewController *root = nullptr;
    platform::NavigationController *rootNavigation = nullptr;
};

// Fewer titles than the tabs have rows, which shows that the rows do not depend on the number of
// pages in the package.
const QStringList kLessons = {QStringLiteral("如何选择登山鞋"), QStringLiteral("背包的选择与装包"),
                              QStringLiteral("帐篷的搭建与选址")};

} // namespace

// The first visit on Wi-Fi asks for the package, downloads it under the progress view,
// unpacks it and shows the tabs; the next visit shows them at once, offline, asking nobody.
TEST_F(ClassroomTest, TheFirstVisitDownloadsThePackageAndLaterVisitsShowItOffline)
{
    latestFileId = 9001;
    packages.insert(9001, packageWithPages(kLessons));
    holdDownloads = true;

    OutdoorStudyViewController *screen = open();
    ASSERT_TRUE(screen);
    EXPECT_EQ(screen->title(), QStringLiteral("户外课堂"));
    // Nothing cancels this download: it may wait at the server while the progress view shows.
    ASSERT_TRUE(waitUntil([&] { return screen->isDownloading() && server().heldCount() == 1; }, 30000));
    const QList<HttpRequestRecord> queries = server().requestsTo(QStringLiteral("/") + OutdoorStudyLogic::kQueryPath);
    ASSERT_EQ(queries.size(), 1);
    EXPECT_EQ(queries.first().parameter(QStringLiteral("type")), QStringLiteral("2"));
    // Version 0 is what the screen sends with no package installed.
    EXPECT_EQ(queries.first().parameter(QStringLiteral("version")), QStringLiteral("0"));
    TaskProgressView *progress = TaskProgressView::viewInView(screen->view());
    ASSERT_TRUE(progress);
    EXPECT_EQ(progress->textLabel()->text(), QStringLiteral("课堂数据下载中..."));
    QApplication::processEvents();
    testing_support::renderToPng(*window, QStringLiteral("Support/OutdoorStudyViewController-downloading"));
    // Switched off before the release, so that a request arriving afterwards would be answered at
    // once and not held.
    holdDownloads = false;
    server().releaseHeld();
    ASSERT_TRUE(waitForState(screen, State::Showing));
    // The checks that follow are about things disappearing, such as the progress view and the zip,
    // so background work gets time to end first.
    drain();
    EXPECT_FALSE(TaskProgressView::viewInView(screen->view())) << "the progress view ends with the download";
    EXPECT_FALSE(QFile::exists(LocalFileManager::pathForFile(9001, 4, 0))) << "the downloaded zip is deleted";
    EXPECT_EQ(OutdoorStudyPackage::installedFileId(), 9001);
    EXPECT_EQ(installedPage(QStringLiteral("002.html")), QString::fromUtf8(lessonPage(kLessons.at(1))));
    // filter() matches substrings, so a temporary folder such as OutdoorStudy.unpacking-1 would be
    // listed too and break the equality with a single name.
    EXPECT_EQ(documentsEntries().filter(QStringLiteral("OutdoorStudy")), QStringList{QStringLiteral("OutdoorStudy")});

    ASSERT_TRUE(screen->switchView());
    EXPECT_EQ(screen->tabTitles(), (QStringList{QStringLiteral("户外技能"), QStringLiteral("野外生存"), QStringLiteral("安全急救")}));
    platform::TableView *first = screen->tableViewForIndex(0);
    // Fourteen rows although the package has three pages: the list of lessons does not come from
    // the package.
    ASSERT_EQ(first->numberOfRowsInSection(0), 14);
    EXPECT_EQ(screen->tableViewForIndex(1)->numberOfRowsInSection(0), 14);
    EXPECT_EQ(first->cellForRowAtIndexPath({0, 0})->textLabel()->text(), QStringLiteral("如何选择登山鞋"));
    QApplication::processEvents();
    testing_support::renderToPng(*window, QStringLiteral("Support/OutdoorStudyViewController"));

    screen->customerPopBack();
    ASSERT_TRUE(waitUntil([&] { return rootNavigation->topViewController() == root; }));
    // Without a network the second visit can reach Showing only from the files on disk.
    setNetwork(InternetReachability::NotReachable);
    // Forgets the first visit's query and download, so the empty log at the end speaks for the
    // second visit alone.
    server().clearRequests();
    screen = open();
    ASSERT_TRUE(screen);
    EXPECT_EQ(screen->logic()->state(), State::Showing) << "shown at once";
    ASSERT_TRUE(screen->switchView());
    EXPECT_EQ(screen->tabTitles().size(), 3);
    drain();
    EXPECT_TRUE(server().requests().isEmpty()) << "no request on a visit with the package";
}

// Lessons count on from tab to tab; each opens its page of the package, titled by the lesson.
TEST_F(ClassroomTest, ARowOpensItsLessonsPageOfThePackage)
{
    QStringList titles;
    // Thirty-two pages reach as far as the highest lesson opened below, row 3 of tab 2.
    for (int lesson = 1; lesson <= 32; ++lesson)
        titles.append(QStringLiteral("第%1课").arg(lesson));
    installPackage(7, titles);
    // Offline, so no background update can touch the installed package while the pages are opened.
    setNetwork(InternetReachability::NotReachable);
    OutdoorStudyViewController *screen = open();
    ASSERT_TRUE(screen && screen->switchView());

    struct Case
    {
        quint64 tab;
        int row;
        const char *page;
        const char *why;
    };
    // Tabs 0 and 1 hold 14 lessons each, so the lesson is tab × 14 + row + 1: tab 1 row 0 gives
    // 15, and tab 2 row 3 gives 28 + 3 + 1 = 32.
    const Case cases[] = {
        {1, 0, "015.html", "tab 1 starts at lesson 15"},
        {0, 8, "009.html", "the last lesson with two zeros"},
        {0, 9, "010.html", "the first with one"},
        {2, 3, "032.html", "tab 2 starts at lesson 29"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.why);
        platform::TableView *table = screen->tableViewForIndex(c.tab);
        // Calls the delegate directly, so the row need not be scrolled into view to be chosen.
        table->tableDelegate()->didSelectRowAtIndexPath(table, {0, c.row});
        auto *page = qobject_cast<QWebViewController *>(rootNavigation->topViewController());
        ASSERT_TRUE(page);
        EXPECT_EQ(page->url(), OutdoorStudyPackage::folderPath() + QLatin1Char('/') + QLatin1String(c.page));
        EXPECT_EQ(page->packageRoot(), OutdoorStudyPackage::folderPath());
        // The screen's title comes from the classroom's own list of lessons. The title checked
        // below comes from the HTML, so the two prove different things: the right caption and the
        // right file.
        EXPECT_EQ(page->title(), screen->itemStringAtIndex(c.tab, c.row));
        // "015.html" gives "015", toInt() gives 15, and the page is expected to call itself 第15课.
        const QString lessonTitle = QStringLiteral("第%1课").arg(QString::fromLatin1(c.page).left(3).toInt());
        ASSERT_TRUE(waitUntil([&] { return page->webView() && page->webView()->title() == lessonTitle; }, 30000))
            << "the page itself loads";
        // Returns to the classroom without animation, so the next case finds the same screen on
        // top.
        rootNavigation->popViewController(false);
        QApplication::processEvents();
    }
    // Lessons count from 1, so 0 can stand for no lesson; tabs 0 to 2 exist.
    EXPECT_EQ(OutdoorStudyLogic::lessonNumber(3, 0), 0) << "no further tab";
    EXPECT_EQ(OutdoorStudyLogic::pageName(99), QStringLiteral("099.html"));
}

// A package with an entry that climbs out of its folder is refused whole: nothing is
// written outside, the installed package stays, and the zip is deleted.
TEST_F(ClassroomTest, APackageWithAParentEntryIsRefused)
{
    const QString forged = QDir(home()).filePath(QStringLiteral("forged.zip"));
    // The harmless page comes first in the archive, so an unpacking that wrote entries as it went
    // would already have left a file behind before meeting the bad name.
    testing_support::writeRawZip(forged, {{"001.html", lessonPage(QStringLiteral("bad"))},
                                          {"../escaped.html", "<html>out</html>"}});
    QFile file(forged);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    latestFileId = 31;
    packages.insert(31, file.readAll());
    file.close();
    // What an unpacking cut short by a kill left behind: never a package, and cleared away.
    const QString leftover = QDir(LocalFileManager::documentDirectory()).filePath(QStringLiteral("OutdoorStudy.unpacking-1"));
    ASSERT_TRUE(QDir().mkpath(leftover));
    QFile half(leftover + QStringLiteral("/001.html"));
    ASSERT_TRUE(half.open(QIODevice::WriteOnly));
    half.close();

    OutdoorStudyViewController *screen = open();
    ASSERT_TRUE(screen);
    ASSERT_TRUE(waitForState(screen, State::Failed));
    EXPECT_EQ(screen->logic()->failure(), OutdoorStudyLogic::Failure::UnpackFailed);
    EXPECT_TRUE(shownMessages(screen->view()).contains(QStringLiteral("文件解压失败")));
    ASSERT_TRUE(screen->failureView());
    EXPECT_TRUE(screen->failureView()->actionButton());
    EXPECT_FALSE(OutdoorStudyPackage::isInstalled()) << "an unpacking that failed is no package";
    EXPECT_FALSE(screen->switchView());
    EXPECT_FALSE(QFile::exists(LocalFileManager::pathForFile(31, 4, 0)));
    drain();
    EXPECT_FALSE(TaskProgressView::viewInView(screen->view()));
    // From a folder directly inside Documents, "../escaped.html" leads into Documents itself, so
    // this is where the file would turn up.
    EXPECT_FALSE(QFile::exists(QDir(LocalFileManager::documentDirectory()).filePath(QStringLiteral("escaped.html"))));
    // The list must be empty, which covers the planted leftover folder as well as anything this
    // attempt created.
    EXPECT_TRUE(documentsEntries().filter(QStringLiteral("OutdoorStudy")).isEmpty());
    // The clock is frozen, so the two-second message ends only when time is moved past it by hand.
    platform::Clock::advance(3); // the message has gone; the retry stays
    QApplication::processEvents();
    EXPECT_TRUE(screen->failureView() && screen->failureView()->isVisible());
    testing_support::renderToPng(*window, QStringLiteral("Support/OutdoorStudyViewController-failed"));
    screen->customerPopBack();
    ASSERT_TRUE(waitUntil([&] { return rootNavigation->topViewController() == root; }));

    // Offered as an update behind an installed package, it leaves that package as it was.
    installPackage(30, kLessons);
    screen = open();
    ASSERT_TRUE(screen && screen->switchView());
    // The installed package is on show during an update, so the state does not tell when the
    // update ends; isUpdating() does.
    ASSERT_TRUE(waitUntil([&] { return !screen->logic()->isUpdating(); }, 30000));
    drain();
    EXPECT_EQ(OutdoorStudyPackage::installedFileId(), 30);
    EXPECT_EQ(installedPage(QStringLiteral("001.html")), QString::fromUtf8(lessonPage(kLessons.at(0))));
    EXPECT_FALSE(QFile::exists(QDir(LocalFileManager::documentDirectory()).filePath(QStringLiteral("escaped.html"))));
    EXPECT_EQ(documentsEntries().filter(QStringLiteral("OutdoorStudy")), QStringList{QStringLiteral("OutdoorStudy")});
    EXPECT_FALSE(QFile::exists(LocalFileManager::pathForFile(31, 4, 0)));
}

// A transfer that breaks off says so and ends its progress view; the retry fetches it anew.
TEST_F(ClassroomTest, AnInterruptedDownloadIsRetried)
{
    latestFileId = 55;
    packages.insert(55, packageWithPages(kLessons));
    cutNextDownload = true;

    OutdoorStudyViewController *screen = open();
    ASSERT_TRUE(screen);
    ASSERT_TRUE(waitForState(screen, State::Failed));
    EXPECT_EQ(screen->logic()->failure(), OutdoorStudyLogic::Failure::DownloadFailed);
    EXPECT_TRUE(shownMessages(screen->view()).contains(QStringLiteral("课堂数据下载失败")));
    EXPECT_FALSE(screen->isDownloading());
    // The state can turn to Failed before the progress view has gone, hence a wait here and not a
    // plain check.
    ASSERT_TRUE(waitUntil([&] { return !TaskProgressView::viewInView(screen->view()); })) << "the progress view ends";
    EXPECT_FALSE(OutdoorStudyPackage::isInstalled());
    EXPECT_FALSE(QFile::exists(LocalFileManager::pathForFile(55, 4, 0))) << "nothing half downloaded is kept";

    ASSERT_TRUE(screen->failureView() && screen->failureView()->actionButton());
    screen->failureView()->actionButton()->click();
    ASSERT_TRUE(waitForState(screen, State::Showing));
    EXPECT_FALSE(screen->failureView() && screen->failureView()->isVisible());
    // One request for the transfer that broke off and one for the retry.
    EXPECT_EQ(server().requestsTo(QStringLiteral("/f/dn1")).size(), 2);
    EXPECT_EQ(OutdoorStudyPackage::installedFileId(), 55);
    EXPECT_TRUE(screen->switchView());
}

// A newer package on the server is fetched quietly behind the shown one and replaces it
// once it is complete; the same id is not fetched again.
TEST_F(ClassroomTest, ANewerPackageFoundInTheBackgroundReplacesTheInstalledOne)
{
    installPackage(100, {QStringLiteral("旧的第一课")});
    latestFileId = 101;
    // Two pages against one in the old package: 001.html shows that a page was replaced, 002.html
    // that a new one was added.
    packages.insert(101, packageWithPages({QStringLiteral("新的第一课"), QStringLiteral("新的第二课")}));

    OutdoorStudyViewController *screen = open();
    ASSERT_TRUE(screen);
    int replaced = 0;
    // A counter and not a flag, so that a second signal for the same update would be noticed
    // below.
    QObject::connect(screen->logic(), &OutdoorStudyLogic::packageReplaced, [&] { ++replaced; });
    EXPECT_EQ(screen->logic()->state(), State::Showing) << "the installed package shows while the server is asked";
    EXPECT_TRUE(screen->switchView());
    EXPECT_FALSE(TaskProgressView::viewInView(screen->view())) << "quietly";
    ASSERT_TRUE(waitUntil([&] { return OutdoorStudyPackage::installedFileId() == 101; }, 30000));
    // The new id can be readable before the update has finished its work, so its end is awaited
    // separately before the files and the counter are checked.
    ASSERT_TRUE(waitUntil([&] { return !screen->logic()->isUpdating(); }, 30000));
    EXPECT_EQ(installedPage(QStringLiteral("001.html")), QString::fromUtf8(lessonPage(QStringLiteral("新的第一课"))));
    EXPECT_EQ(installedPage(QStringLiteral("002.html")), QString::fromUtf8(lessonPage(QStringLiteral("新的第二课"))));
    drain();
    EXPECT_EQ(documentsEntries().filter(QStringLiteral("OutdoorStudy")), QStringList{QStringLiteral("OutdoorStudy")})
        << "the old folder is gone";
    EXPECT_FALSE(QFile::exists(LocalFileManager::pathForFile(101, 4, 0)));
    EXPECT_EQ(replaced, 1);

    screen->customerPopBack();
    ASSERT_TRUE(waitUntil([&] { return rootNavigation->topViewController() == root; }));
    server().clearRequests();
    screen = open();
    ASSERT_TRUE(screen);
    ASSERT_TRUE(waitUntil([&] { return !screen->logic()->isUpdating(); }, 30000));
    // The visit still asks once for the latest id; the answer equals the installed 101, so no
    // download follows.
    EXPECT_EQ(server().requestsTo(QStringLiteral("/") + OutdoorStudyLogic::kQueryPath).size(), 1);
    EXPECT_TRUE(server().requestsTo(QStringLiteral("/f/dn1")).isEmpty()) << "the installed id is not fetched again";
}

// No network: a message and nothing asked. A mobile network: a question first, whose "取消"
// goes back and whose "下载" asks the server; a reply without a file id is a failure.
TEST_F(ClassroomTest, WithoutWiFiItSaysSoOrAsksFirst)
{
    setNetwork(InternetReachability::NotReachable);
    OutdoorStudyViewController *screen = open();
    ASSERT_TRUE(screen);
    // Read right after open(), without waiting for a state: with no network there is no reply to
    // wait for.
    EXPECT_EQ(screen->logic()->failure(), OutdoorStudyLogic::Failure::NoNetwork);
    EXPECT_TRUE(shownMessages(screen->view()).contains(QStringLiteral("网络不通，无法加载数据")));
    EXPECT_TRUE(server().requests().isEmpty());
    screen->customerPopBack();
    ASSERT_TRUE(waitUntil([&] { return rootNavigation->topViewController() == root; }));

    setNetwork(InternetReachability::ReachableViaWWAN);
    screen = open();
    ASSERT_TRUE(screen);
    ASSERT_TRUE(waitUntil([&] { return alert(); }));
    EXPECT_EQ(alert()->title(), QStringLiteral("您当前不是在WiFi环境，要下载户外课堂数据吗"));
    ASSERT_TRUE(tapAlertButton(QStringLiteral("取消")));
    EXPECT_TRUE(waitUntil([&] { return rootNavigation->topViewController() == root; })) << "declined: back";
    // Nothing was sent before the question was answered, not even the version query.
    EXPECT_TRUE(server().requests().isEmpty());

    latestFileId = 0; // the server has no package
    screen = open();
    ASSERT_TRUE(screen);
    ASSERT_TRUE(waitUntil([&] { return alert(); }));
    ASSERT_TRUE(tapAlertButton(QStringLiteral("下载")));
    ASSERT_TRUE(waitForState(screen, State::Failed));
    EXPECT_EQ(server().requestsTo(QStringLiteral("/") + OutdoorStudyLogic::kQueryPath).size(), 1);
    EXPECT_TRUE(shownMessages(screen->view()).contains(QStringLiteral("获取数据失败")));
}

// Back during the download asks; "取消" stays and downloads on, "确定" leaves and stops the
// transfer, so no package is installed.
TEST_F(ClassroomTest, BackWhileDownloadingAsksAndConfirmingCancels)
{
    latestFileId = 77;
    packages.insert(77, packageWithPages(kLessons));
    // Keeps the download from finishing while the test goes through two questions and a swipe.
    holdDownloads = true;
    OutdoorStudyViewController *screen = open();
    ASSERT_TRUE(screen);
    ASSERT_TRUE(waitUntil([&] { return screen->isDownloading(); }, 30000));
    // Kept in a local so that the task's final state can still be read after the screen has been
    // left.
    const LongTaskPtr task = screen->logic()->downloadTask();
    ASSERT_TRUE(task);

    screen->customerPopBack();
    ASSERT_TRUE(waitUntil([&] { return alert(); }));
    EXPECT_EQ(alert()->title(), QStringLiteral("确定要退出吗"));
    EXPECT_EQ(alert()->message(), QStringLiteral("现在退出将取消户外课堂的下载"));
    EXPECT_EQ(rootNavigation->topViewController(), screen) << "the screen stays while asking";
    // This button cancels the leaving and not the download, so the screen must still be
    // downloading afterwards.
    ASSERT_TRUE(tapAlertButton(QStringLiteral("取消")));
    EXPECT_EQ(rootNavigation->topViewController(), screen);
    EXPECT_TRUE(screen->isDownloading());

    // A back swipe asks the same, once however long the swipe.
    ui_testing::drag(window.get(), {5, 300}, {300, 300}, 12);
    ASSERT_TRUE(waitUntil([&] { return alert(); }));
    EXPECT_EQ(alert()->title(), QStringLiteral("确定要退出吗"));
    EXPECT_EQ(rootNavigation->topViewController(), screen) << "the swipe did not take the screen away";
    ASSERT_TRUE(tapAlertButton(QStringLiteral("确定")));
    ASSERT_TRUE(waitUntil([&] { return rootNavigation->topViewController() == root; }));
    // The screen may be gone before the task has noticed its cancellation, so that state is
    // awaited on its own.
    ASSERT_TRUE(waitUntil([&] { return task->state().kind == TaskState::Kind::Cancelled; }));
    // Lets the held reply go only after the cancellation, to show that a late package is neither
    // installed nor left on disk.
    server().releaseHeld();
    drain();
    EXPECT_FALSE(OutdoorStudyPackage::isInstalled());
    EXPECT_FALSE(QFile::exists(LocalFileManager::pathForFile(77, 4, 0)));
}
