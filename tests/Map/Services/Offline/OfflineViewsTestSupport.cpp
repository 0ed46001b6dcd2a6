/*
 * Shared set-up and helpers for tests of the offline map screens. Set-up fakes a large disk and
 * points the sources at a loopback server; tear-down quiets the downloader before the fakes go
 * away. In between, a test shows a screen in a window, finds and answers its sheets and questions,
 * and lists the tile files left on disk. Helpers that click or answer process pending events
 * before returning, so their effects can be checked at once.
 */
#include "Map/Screens/OfflineViews/OfflineViewsTestSupport.h"

#include "Controls/Alerts/QXAlertView.h"
#include "Map/Services/Offline/MapDownloader.h"
#include "Map/Services/Sources/KRMapSourceManager.h"
#include "Platform/Device/DeviceModel.h"
#include "Platform/Foundation/Shared.h"
#include "Platform/UI/NavigationController.h"
#include "Platform/UI/Window.h"
#include "Core/Files/LocalFileManager.h"

#include <QAbstractButton>
#include <QCoreApplication>
#include <QDir>
#include <QDirIterator>
#include <QLabel>

namespace offline_views_testing {

void OfflineViewsTest::SetUp()
{
    // The base goes first; the code below reads source, which this method does not create.
    MapScreenTest::SetUp();
    // The launch measures the disk; here it is a roomy one, so no download warns of unknown space.
    platform::DeviceModel::setFreeSpaceProvider([](const QString &) -> std::optional<qint64> { return 64LL << 30; });
    // The shipped sources fetch from the loopback server too: nothing leaves the machine.
    for (const KRMapSourcePtr &shipped : KRMapSourceManager::defaultManager().allMapSources())
        if (!shipped->tileUrlTemplate().isEmpty())
            shipped->setTileUrlTemplate(source->tileUrlTemplate());
    EXPECT_TRUE(KRMapSourceManager::defaultManager().addOrUpdateMapSource(source));
    // From here on source is the object the manager holds under this id, so a test's changes reach
    // the one in use.
    source = KRMapSourceManager::defaultManager().getMapSourceWithId(QStringLiteral("loopback"));
}

void OfflineViewsTest::TearDown()
{
    // The delegate is cleared first, so no later step can call back into a screen that is going
    // away. Pausing then comes before draining and before the wait for archives, so that no new
    // work starts behind them.
    if (platform::Shared<MapDownloader>::exists()) {
        MapDownloader::sharedInstance().setDelegate(nullptr);
        MapDownloader::sharedInstance().pauseAllProvider();
        drain();
        MapDownloader::sharedInstance().waitForArchives();
    }
    // The provider is global; an empty one keeps the 64 GiB disk from reaching later tests.
    platform::DeviceModel::setFreeSpaceProvider({});
    MapScreenTest::TearDown();
}

void OfflineViewsTest::showInWindow(platform::ViewController *screen)
{
    auto window = std::make_shared<platform::Window>();
    window->setRootViewController(new platform::NavigationController(screen));
    window->makeKeyAndVisible();
    // The list shares ownership, so the window outlives this call, and window() returns the last
    // one added.
    windows.append(window);
    QCoreApplication::processEvents();
}

QWidget *OfflineViewsTest::window() const
{
    return windows.isEmpty() ? nullptr : windows.last().get();
}

// Looks from the screen up through its parents and takes the nearest alert. A presented controller
// of another type casts to null and the search goes on, with the navigation controller as the last
// resort.
platform::AlertController *OfflineViewsTest::presentedAlert(platform::ViewController *screen)
{
    for (platform::ViewController *c = screen; c; c = c->parentViewController()) {
        if (auto *alert = qobject_cast<platform::AlertController *>(c->presentedViewController()))
            return alert;
    }
    if (screen && screen->navigationController())
        return qobject_cast<platform::AlertController *>(screen->navigationController()->presentedViewController());
    return nullptr;
}

// Relies on actions and buttons standing in the same order. The first matching title wins, and the
// sheet is not touched after the click, which may dismiss it. False means no sheet, no such entry
// or no button for it.
bool OfflineViewsTest::chooseInSheet(platform::ViewController *screen, const QString &entry)
{
    platform::AlertController *sheet = presentedAlert(screen);
    if (!sheet)
        return false;
    const QList<platform::AlertAction> actions = sheet->actions();
    for (int i = 0; i < actions.size(); ++i) {
        if (actions.at(i).title == entry && i < sheet->actionButtons().size()) {
            sheet->actionButtons().at(i)->click();
            QCoreApplication::processEvents();
            return true;
        }
    }
    return false;
}

QString OfflineViewsTest::questionText()
{
    QXAlertView *alert = QXAlertView::currentAlert();
    return alert && alert->messageLabel() ? alert->messageLabel()->text() : QString();
}

bool OfflineViewsTest::answerQuestion(bool confirm)
{
    QXAlertView *alert = QXAlertView::currentAlert();
    if (!alert)
        return false;
    if (confirm)
        alert->tapOtherButton();
    else
        alert->tapCancelButton();
    QCoreApplication::processEvents();
    return true;
}

QList<Coordinate> OfflineViewsTest::triangle()
{
    return {{40.06, 116.04}, {40.06, 116.06}, {40.04, 116.05}};
}

QStringList OfflineViewsTest::tileFilesOf(const QString &uuid) const
{
    QStringList files;
    const QString root = LocalFileManager::documentDirectory() + u'/' + uuid;
    QDirIterator it(root, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext())
        files << QDir(root).relativeFilePath(it.next());
    // QDirIterator promises no order, so sorting makes lists comparable between runs. A missing
    // folder gives an empty list.
    files.sort();
    return files;
}

} // namespace offline_views_testing
