/*
 * Runs the full screen photo browser in a phone-sized window and checks paging, loading, zooming,
 * saving and the way it closes. Pictures are painted on the spot and reach the browser as local
 * files or by file ID from a loopback server, wrapped in items that may name a thumbnail. The
 * browser gives an item to a recycled cell once its page is near, and the tests wait on that cell
 * before looking at sizes and frames. Closing only queues the deletion, so deferred deletes are
 * flushed before a pointer is expected to be null. Tests that depend on holds, taps or messages
 * disappearing stop the clock and move it by hand.
 */
#include "Media/Screens/PhotoBrowser/PhotoGroupCell.h"
#include "Media/Screens/PhotoBrowser/PhotoGroupItem.h"
#include "Media/Screens/PhotoBrowser/PhotoGroupView.h"

#include "Platform/UI/UiTestSupport.h"
#include "Media/Services/Picker/PhotoAlbum.h"
#include "Controls/Menus/LYTActionSheet.h"
#include "Controls/Overlays/ProgressHUD.h"
#include "Controls/Views/KRImageView.h"
#include "Controls/Views/ImageViewRemoteImage.h"
#include "Core/Network/DesUtility.h"
#include "Core/Network/ServerEnvironment.h"
#include "Platform/Foundation/Clock.h"
#include "Platform/Foundation/Dispatch.h"
#include "Platform/Foundation/Localization.h"
#include "Platform/Foundation/UserDefaults.h"
#include "Platform/UI/ImageView.h"
#include "Platform/UI/ViewUtilities.h"
#include "Platform/UI/Window.h"
#include "Media/MediaRoutes.h"
#include "Core/Files/LocalFileManager.h"
#include "support/LoopbackHttpServer.h"
#include "support/TestUtilities.h"

#include <QApplication>
#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QPainter>
#include <QPointer>

using platform::ImageView;
using testing_support::HttpRequestRecord;
using testing_support::HttpResponse;
using testing_support::LoopbackHttpServer;
using testing_support::waitUntil;

namespace {

// A landscape: sky over a green slope, with a sun, so the pictures look like photos.
QImage photoLandscape(const QSize &size, const QColor &sky)
{
    // All the shapes are placed relative to the size, so a picture looks alike at 80 x 60 and 800
    // x 600 and only its pixel size tells the copies apart. The top left corner stays plain sky,
    // which a test below uses to recognise a picture by its colour.
    QImage image(size, QImage::Format_RGB32);
    QPainter painter(&image);
    painter.fillRect(image.rect(), sky);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(250, 220, 90));
    painter.drawEllipse(QPointF(size.width() * 0.75, size.height() * 0.25), size.height() * 0.1, size.height() * 0.1);
    painter.setBrush(QColor(60, 130, 60));
    painter.drawPolygon(QPolygonF({QPointF(0, size.height() * 0.6), QPointF(size.width() * 0.5, size.height() * 0.45),
                                   QPointF(size.width(), size.height() * 0.65), QPointF(size.width(), size.height()),
                                   QPointF(0, size.height())}));
    return image;
}

// PNG loses nothing, so a pixel read back after a download can be compared exactly with the
// painted one.
QByteArray photoPng(const QImage &image)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

PhotoGroupItemPtr browserUrlItem(const QUrl &url, QWidget *thumb = nullptr)
{
    auto item = std::make_shared<PhotoGroupItem>();
    item->setLargeImageURL(url);
    item->setThumbView(thumb);
    return item;
}

// Carries only an ID, so the picture has to come from the server or from the copy on disk under
// that ID.
PhotoGroupItemPtr browserFileItem(qint64 fileId, QWidget *thumb = nullptr)
{
    auto item = std::make_shared<PhotoGroupItem>();
    item->setLargeImageId(fileId);
    item->setThumbView(thumb);
    return item;
}

} // namespace

// A phone window with a row of thumbnails on it, and the file server on the loopback.
class PhotoBrowserTest : public UiTest
{
protected:
    void SetUp() override
    {
        UiTest::SetUp();
        platform::Clock::resume(); // network time-outs run on the real clock
        ServerEnvironment::registerDefaultNetworkSetting();
        // The server must be listening before its address is stored as the download base below.
        ASSERT_TRUE(server.listen());
        // Finds the file a request means. The query value is encrypted, and in the plain text the
        // ID stands before the first underscore: a text starting with 42_ gives 42. A missing
        // value or one that cannot be decrypted becomes an empty string and so ID 0.
        server.serveDownloads(QStringLiteral("/f/dn1"), [](const HttpRequestRecord &request) -> qint64 {
            const auto params = request.queryValue(QStringLiteral("downParams"));
            const QString plain = params ? DesUtility::decryptStr(*params).value_or(QString()) : QString();
            return plain.section(u'_', 0, 0).toLongLong();
        });
        platform::UserDefaults::standardUserDefaults().setObject(server.url(QStringLiteral("/f/dn1")),
                                                                 kDownloadBaseUrlSetting);
        LocalFileManager::initFileDirectories();
        window = std::make_unique<platform::Window>();
        window->resize(platform::kDefaultWindowSize);
        window->makeKeyAndVisible();
        platform::setBackgroundColor(window.get(), Qt::white);
        for (int i = 0; i < 5; ++i) {
            auto *thumb = new ImageView(photoLandscape({80, 60}, QColor::fromHsv(200 + i * 30, 120, 230)), window.get());
            thumb->setGeometry(15 + i * 70, 120, 60, 60);
            thumb->setContentMode(ImageView::ContentMode::ScaleAspectFill);
            thumb->show();
            thumbs.append(thumb);
        }
    }
    void TearDown() override
    {
        // The window owns the thumbnails and whatever browser is still open on it. It goes first,
        // and the flush then finishes queued deletions while the test environment is still
        // standing.
        window.reset();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        UiTest::TearDown();
    }

    QUrl localPicture(const QString &name, const QImage &image)
    {
        const QString path = QDir(home()).filePath(name);
        image.save(path, "PNG");
        return QUrl::fromLocalFile(path);
    }
    // Returns a guarded pointer, which becomes null when the browser is deleted, so a test can see
    // the deletion itself. An initial page of -1 means none was chosen, and the source view then
    // decides. An empty group gives null.
    QPointer<PhotoGroupView> present(const QList<PhotoGroupItemPtr> &items, QWidget *from, qint64 initPage = -1)
    {
        PhotoGroupView *browser = PhotoGroupView::initWithGroupItems(items);
        if (!browser)
            return nullptr;
        browser->setInitPageIndex(initPage);
        browser->presentFromImageView(from, window.get(), true);
        return browser;
    }
    // A page outside the tree has no cell and counts as not loaded, so this can be polled while
    // pages come and go.
    static bool loaded(PhotoGroupView *browser, qint64 page)
    {
        PhotoGroupCell *cell = browser->cellForPage(page);
        return cell && cell->itemDidLoad();
    }
    // Writes the files p0.png, p1.png and so on again on each call. QList::value gives null past
    // the end, so a sixth item would simply have no thumbnail.
    QList<PhotoGroupItemPtr> localItems(int count)
    {
        QList<PhotoGroupItemPtr> items;
        for (int i = 0; i < count; ++i)
            items.append(browserUrlItem(localPicture(QStringLiteral("p%1.png").arg(i), photoLandscape({800, 600}, QColor::fromHsv(200 + i * 30, 120, 230))),
                                 thumbs.value(i)));
        return items;
    }
    static QStringList shownHudTexts(QWidget *view)
    {
        QStringList texts;
        for (ProgressHUD *hud : view->findChildren<ProgressHUD *>())
            if (hud->isShown())
                texts.append(hud->labelText());
        return texts;
    }
    // Sets the clock to a fixed instant so that time passes only through advance(). How long a
    // press or a message lasts then does not depend on the speed of the machine.
    void freezeClock() { platform::Clock::setNow(QDateTime(QDate(2024, 5, 1), QTime(8, 0), Qt::UTC)); }
    static void advance(double seconds)
    {
        platform::Clock::advance(seconds);
        // Moving the clock makes timers due; the events processed here let their work run before
        // the caller checks the result.
        QApplication::processEvents();
    }

    // Members are destroyed in reverse order, so the server outlives the window and the loads its
    // views may have started.
    LoopbackHttpServer server;
    std::unique_ptr<platform::Window> window;
    QList<ImageView *> thumbs;
};

TEST_F(PhotoBrowserTest, ChoosesTheFirstPageAndKeepsOnlyNearPagesInTheTree)
{
    EXPECT_EQ(PhotoGroupView::initWithGroupItems({}), nullptr) << "an empty group makes no browser";

    struct Case { qint64 initPage; int fromThumb; qint64 want; const char *why; };
    const Case cases[] = {
        {2, 0, 2, "a page given by number wins over the source view"},
        {-1, 3, 3, "the page of the tapped thumbnail"},
        {-1, -1, 0, "a source view no item shows opens the first page"},
    };
    // On the stack but with the window as parent. It is destroyed at the end of the test, before
    // TearDown deletes the window, and so leaves the window's list of children in time.
    QWidget stranger(window.get());
    for (const Case &c : cases) {
        QPointer<PhotoGroupView> browser =
            present(localItems(5), c.fromThumb >= 0 ? thumbs.at(c.fromThumb) : &stranger, c.initPage);
        ASSERT_TRUE(browser);
        EXPECT_EQ(browser->currentPage(), c.want) << c.why;
        EXPECT_EQ(browser->fromItemIndex(), c.want) << c.why;
        EXPECT_EQ(browser->pagerLabel()->text(), QStringLiteral("%1/5").arg(c.want + 1)) << c.why;
        EXPECT_TRUE(browser->isPresented()) << "animations are off: the opening has ended";
        browser->dismissAnimated(false);
        // The browser is deleted through a deferred delete, which would otherwise wait for the
        // event loop. Without this flush the guarded pointer would still be set in the next check.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_FALSE(browser) << "closing removes and deletes the browser";
    }

    QPointer<PhotoGroupView> browser = present(localItems(5), thumbs.at(0));
    ASSERT_TRUE(browser);
    platform::ScrollView *pages = browser->scrollView();
    // A page is 375 + 20 = 395 wide and the scroll view starts at -10, so the gap is shared
    // between both sides. Within the content, page n has its cell at 395 n + 10, which is 405 for
    // page 1.
    EXPECT_EQ(pages->geometry(), QRect(-10, 0, 395, 667)) << "pages are 20 points apart";
    EXPECT_EQ(pages->contentSize(), QSizeF(395 * 5, 667));
    ASSERT_TRUE(browser->cellForPage(0));
    ASSERT_TRUE(browser->cellForPage(1));
    EXPECT_FALSE(browser->cellForPage(2)) << "only the page shown and its neighbours are in the tree";
    EXPECT_EQ(pages->frameInContent(browser->cellForPage(1)), QRectF(395 + 10, 0, 375, 667));

    // Paging to the last page: the first pages leave the tree, their cells are used again.
    for (qint64 page = 1; page < 5; ++page)
        pages->setContentOffset(QPointF(395.0 * page, 0));
    EXPECT_EQ(browser->currentPage(), 4);
    EXPECT_EQ(browser->pagerLabel()->text(), QStringLiteral("5/5"));
    EXPECT_TRUE(browser->cellForPage(3) && browser->cellForPage(4));
    EXPECT_FALSE(browser->cellForPage(0) || browser->cellForPage(1) || browser->cellForPage(2));
    // Five pages have been passed with at most four cells made, so cells must have been taken over
    // from pages that left the tree. A cell's item therefore has to be set anew for its page.
    EXPECT_LE(browser->cells().size(), 4) << "a handful of cells serve any group";
    EXPECT_EQ(browser->cellForPage(4)->item(), browser->groupItems().at(4)) << "a presented browser gives pages their items";
    // 1880 / 395 is about 4.76, which would round to page 5. The last index is 4, so the result
    // has to be held there.
    pages->setContentOffset(QPointF(395.0 * 4 + 300, 0));
    EXPECT_EQ(browser->currentPage(), 4) << "the current page stays inside the group";
    browser->dismissAnimated(false);

    QPointer<PhotoGroupView> single = present(localItems(1), thumbs.at(0));
    ASSERT_TRUE(single);
    EXPECT_EQ(single->pagerLabel()->text(), QStringLiteral("1/1"));
    EXPECT_FALSE(single->scrollView()->bounces()) << "a single page does not bounce sideways";
    single->dismissAnimated(false);
}

TEST_F(PhotoBrowserTest, LoadsALocalPictureAndZoomsUpToThree)
{
    QPointer<PhotoGroupView> browser = present(localItems(2), thumbs.at(0));
    ASSERT_TRUE(browser);
    PhotoGroupCell *cell = browser->cellForPage(0);
    ASSERT_TRUE(cell);
    // Read straight after opening, before events have been handled that could deliver the full
    // picture.
    EXPECT_EQ(cell->imageView()->image().size(), QSize(80, 60)) << "the thumbnail stands in while the picture loads";
    EXPECT_EQ(cell->maximumZoomScale(), 1) << "no zoom before the full picture";
    ASSERT_TRUE(waitUntil([&] { return loaded(browser, 0); }));
    EXPECT_EQ(cell->imageView()->image().size(), QSize(800, 600));
    EXPECT_EQ(cell->maximumZoomScale(), 3);
    // 800 x 600 fitted to 375 wide: 281 high, centred.
    EXPECT_EQ(cell->containerFrame(), QRectF(0, (667 - 281) / 2.0, 375, 281));
    testing_support::renderToPng(*window, QStringLiteral("Media/PhotoGroupView-loaded"));

    cell->setZoomScale(10);
    EXPECT_EQ(cell->zoomScale(), 3) << "zoom stops at 3";
    cell->setZoomScale(0.2);
    EXPECT_EQ(cell->zoomScale(), 1) << "and never goes below the fitted picture";

    // A double tap zooms in at the point, a second one back out.
    browser->doubleTap(QPointF(100, 333));
    EXPECT_DOUBLE_EQ(cell->zoomScale(), 3);
    EXPECT_EQ(cell->containerFrame().size(), QSizeF(375 * 3, 843)) << "281 x 3";
    EXPECT_GT(cell->contentOffset().x(), 0);
    browser->doubleTap(QPointF(100, 333));
    EXPECT_EQ(cell->zoomScale(), 1);
    EXPECT_EQ(cell->containerFrame(), QRectF(0, (667 - 281) / 2.0, 375, 281));

    // The next page gets its item (and loads) once it is near.
    ASSERT_TRUE(waitUntil([&] { return loaded(browser, 1); }));
    browser->dismissAnimated(false);
}

TEST_F(PhotoBrowserTest, FitsTallPicturesToTheWidthFromTheTop)
{
    struct Case { QSize size; double wantHeight; bool top; const char *why; };
    // The first picture is 375 x 1000 / 100 = 3750 high at full width. The second would need 668
    // of 667, and that single point is not worth scrolling for, so it is fitted to the height. The
    // third gives 187.5, cut to 187.
    const Case cases[] = {
        {{100, 1000}, 3750, true, "relatively taller than the screen: full width, from the top, scrolls"},
        {{375, 668}, 667, false, "one point taller than the screen is fitted to its height"},
        {{600, 300}, 187, false, "a wide picture is centred"},
    };
    int n = 0;
    for (const Case &c : cases) {
        // The counter gives each case a file name of its own, so no case can be answered with
        // another one's picture.
        const QUrl url = localPicture(QStringLiteral("tall%1.png").arg(n++), photoLandscape(c.size, Qt::cyan));
        QPointer<PhotoGroupView> browser = present({browserUrlItem(url)}, nullptr);
        ASSERT_TRUE(browser);
        ASSERT_TRUE(waitUntil([&] { return loaded(browser, 0); })) << c.why;
        PhotoGroupCell *cell = browser->cellForPage(0);
        EXPECT_EQ(cell->containerFrame().height(), c.wantHeight) << c.why;
        // A picture touches the top in two ways: because it scrolls from there, or because it
        // fills the height exactly. The others are centred and so start lower.
        EXPECT_EQ(cell->containerFrame().top() == 0, c.top || c.wantHeight == 667) << c.why;
        EXPECT_EQ(cell->alwaysBounceVertical(), c.wantHeight > 667) << c.why;
        // The content is at least as high as the screen, so a low picture has room to be centred
        // in. Only the one that is higher than 667 scrolls and bounces up and down.
        EXPECT_EQ(cell->contentSize(), QSizeF(375, std::max(c.wantHeight, 667.0))) << c.why;
        browser->dismissAnimated(false);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}

TEST_F(PhotoBrowserTest, LoadsByFileIdWithARingAndKeepsTheStandInWhenALoadFails)
{
    const QImage full = photoLandscape({800, 600}, QColor(120, 180, 230));
    const qint64 whole = server.addFile(photoPng(full), "image/png");
    const qint64 cut = server.addFile(photoPng(photoLandscape({900, 700}, QColor(200, 170, 120))), "image/png");
    // An ID that was not added to the server, so the handler below answers it with 404.
    const qint64 missing = 4242;
    // Takes the place of the download handler from SetUp, because that one cannot break off an
    // answer. The ID has to be read out of the encrypted query here in the same way.
    server.route("GET", QStringLiteral("/f/dn1"), [this, cut](const HttpRequestRecord &request) {
        const auto params = request.queryValue(QStringLiteral("downParams"));
        const QString plain = params ? DesUtility::decryptStr(*params).value_or(QString()) : QString();
        const qint64 fileId = plain.section(u'_', 0, 0).toLongLong();
        const auto data = server.file(fileId);
        if (!data)
            return HttpResponse::text("no such file", "text/plain", 404);
        HttpResponse response = HttpResponse::text(*data, "image/png");
        if (fileId == cut)
            response.cutAfter = int(data->size() / 2); // half the picture, then the line drops
        return response;
    });

    QPointer<PhotoGroupView> browser = present({browserFileItem(whole, thumbs.at(0)), browserFileItem(cut, thumbs.at(1)), browserFileItem(missing)}, thumbs.at(0));
    ASSERT_TRUE(browser);
    PhotoGroupCell *cell = browser->cellForPage(0);
    // Only the first page is waited for. The second item's download is cut short, so waiting for
    // it to load would run into the time-out.
    ASSERT_TRUE(waitUntil([&] { return loaded(browser, 0); }));
    // The thumbnail has a different sky, so the colour in the corner shows that the downloaded
    // picture has replaced it.
    EXPECT_EQ(cell->imageView()->image().pixelColor(5, 5), full.pixelColor(5, 5));
    EXPECT_FALSE(cell->progressLayer()->isVisible()) << "the ring goes once the picture is there";
    EXPECT_TRUE(QFile::exists(LocalFileManager::pathForImage(whole, 0))) << "the full picture is kept on disk";
    // The third page is neither shown nor next to the one shown, so its file has not been asked
    // for yet.
    ASSERT_EQ(server.requestsTo(QStringLiteral("/f/dn1")).size(), 2) << "the first page and its neighbour";

    // The neighbour's download breaks off half way: the ring stays as far as it got, the
    // thumbnail stays, no zoom and no saving.
    browser->scrollView()->setContentOffset(QPointF(395, 0));
    PhotoGroupCell *broken = browser->cellForPage(1);
    ASSERT_TRUE(broken);
    // Ticket 0 means that no load is running for this view, however the last one ended. A broken
    // download does not set the loaded flag, so this is the condition to wait for.
    ASSERT_TRUE(waitUntil([&] { return ImageViewRemoteImage::loader().currentTicket(broken->imageView()) == 0; }));
    EXPECT_TRUE(broken->progressLayer()->isVisibleTo(broken));
    // Half of the bytes arrived, so the ring should stand near the middle. The wide limits only
    // rule out a ring that was set back to the start or run on to the end.
    EXPECT_GT(broken->progressLayer()->strokeEnd(), 0.2);
    EXPECT_LT(broken->progressLayer()->strokeEnd(), 1.0);
    EXPECT_EQ(broken->imageView()->image().size(), QSize(80, 60)) << "the thumbnail stands in";
    EXPECT_FALSE(broken->itemDidLoad());
    EXPECT_EQ(broken->maximumZoomScale(), 1);
    browser->longPress();
    EXPECT_FALSE(browser->isPresentedActionSheet()) << "nothing to save before the picture arrived";
    testing_support::renderToPng(*window, QStringLiteral("Media/PhotoGroupView-loading"));

    // A picture the server does not have, without thumbnail or small copy: the dark page stays.
    browser->scrollView()->setContentOffset(QPointF(395 * 2, 0));
    PhotoGroupCell *absent = browser->cellForPage(2);
    ASSERT_TRUE(absent);
    ASSERT_TRUE(waitUntil([&] { return ImageViewRemoteImage::loader().currentTicket(absent->imageView()) == 0; }));
    // The item was made without a thumbnail, so after the failure there is nothing that could
    // stand in.
    EXPECT_TRUE(absent->imageView()->image().isNull());
    EXPECT_FALSE(absent->itemDidLoad());
    browser->dismissAnimated(false);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);

    // Opened again: the picture on disk is given to the first page before the opening ends.
    ImageViewRemoteImage::clearMemoryCache();
    server.clearRequests();
    browser = present({browserFileItem(whole)}, nullptr);
    ASSERT_TRUE(browser);
    ASSERT_TRUE(browser->cellForPage(0)->item());
    ASSERT_TRUE(waitUntil([&] { return loaded(browser, 0); }));
    EXPECT_TRUE(server.requestsTo(QStringLiteral("/f/dn1")).isEmpty()) << "the disk copy answers";
    browser->dismissAnimated(false);
}

TEST_F(PhotoBrowserTest, ALongPressOffersSavingTheLoadedPicture)
{
    QPointer<PhotoGroupView> browser = present(localItems(1), thumbs.at(0));
    ASSERT_TRUE(browser);
    ASSERT_TRUE(waitUntil([&] { return loaded(browser, 0); }));
    // The picture loads on the running clock first; only the gestures and messages after this need
    // time under control.
    freezeClock();

    // Held on the picture, through the browser's own recogniser.
    const QPointF middle(187, 333);
    ui_testing::press(window.get(), middle);
    // The recogniser decides by time, so the press is held for 0.6 s of the test's clock before it
    // is released.
    advance(0.6);
    ui_testing::release(window.get(), middle);
    EXPECT_TRUE(browser->isPresentedActionSheet());
    // A second request while the sheet is open must not put another one on top, so exactly one is
    // found below.
    browser->longPress();
    QList<LYTActionSheet *> sheets = browser->findChildren<LYTActionSheet *>();
    ASSERT_EQ(sheets.size(), 1) << "one sheet at a time";
    EXPECT_EQ(sheets.first()->otherActionSheetItems().size(), 1);
    EXPECT_EQ(sheets.first()->cancelActionSheetItem()->title(), KRLocalizedString(QStringLiteral("cancel")));

    // Cancelled: nothing saved, and the next press offers it again.
    sheets.first()->hideWithAnimated(false, -1);
    // The hidden sheet stays a child of the browser until this flush. Left there, it would be
    // found beside the next one and break the count of one.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_FALSE(browser->isPresentedActionSheet());
    EXPECT_TRUE(QDir(PhotoAlbum::albumFolder()).entryList({QStringLiteral("*.jpg")}).isEmpty());

    browser->longPress();
    sheets = browser->findChildren<LYTActionSheet *>();
    ASSERT_EQ(sheets.size(), 1);
    sheets.first()->hideWithAnimated(false, 0);
    EXPECT_FALSE(browser->isPresentedActionSheet());
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    // Saving runs on a background queue and its message is shown from the main thread. The queue
    // is therefore drained first, and the wait then handles events until the message is up.
    platform::Dispatch::waitForGlobalQueues();
    ASSERT_TRUE(waitUntil([&] { return shownHudTexts(browser).contains(QStringLiteral("已保存")); }));
    const QStringList saved = QDir(PhotoAlbum::albumFolder()).entryList({QStringLiteral("*.jpg")});
    ASSERT_EQ(saved.size(), 1);
    const QImage copy(QDir(PhotoAlbum::albumFolder()).filePath(saved.first()));
    // The size alone tells the full picture from the 80 x 60 thumbnail. Colours are not compared,
    // since JPEG changes them slightly.
    EXPECT_EQ(copy.size(), QSize(800, 600)) << "the full picture, not the thumbnail";
    advance(1.3);
    EXPECT_TRUE(shownHudTexts(browser).isEmpty()) << "the message goes after 1.2 s";

    // An album that cannot be written to.
    QDir(PhotoAlbum::albumFolder()).removeRecursively();
    QFile blocker(PhotoAlbum::albumFolder());
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    browser->longPress();
    sheets = browser->findChildren<LYTActionSheet *>();
    ASSERT_EQ(sheets.size(), 1);
    sheets.first()->hideWithAnimated(false, 0);
    platform::Dispatch::waitForGlobalQueues();
    ASSERT_TRUE(waitUntil([&] { return shownHudTexts(browser).contains(QStringLiteral("保存失败")); }));
    browser->dismissAnimated(false);
}

TEST_F(PhotoBrowserTest, TapsCloseIntoTheThumbnailOrFadeOut)
{
    auto *placeholderThumb = new KRImageView(window.get());
    placeholderThumb->setGeometry(15, 300, 60, 60);
    // File ID 0 leaves the view on its placeholder. The item must then report no thumbnail, so the
    // page in question closes like one that was given none.
    placeholderThumb->setFileId(0);
    auto noPicture = browserUrlItem(localPicture(QStringLiteral("later.png"), photoLandscape({400, 300}, Qt::gray)));
    noPicture->setThumbView(placeholderThumb);
    EXPECT_EQ(noPicture->thumbView(), nullptr) << "a thumbnail still on its placeholder is no thumbnail";
    QList<PhotoGroupItemPtr> items = localItems(2);
    items.append(noPicture);
    // Stopped before opening, so that the wait of a single tap for a second one ends only when the
    // test moves time on.
    freezeClock();

    QPointer<PhotoGroupView> browser = present(items, thumbs.at(0));
    ASSERT_TRUE(browser);
    EXPECT_TRUE(thumbs.at(0)->isVisible()) << "the source thumbnail is back after the snapshots";
    const QPoint onThumb = thumbs.at(0)->geometry().center();
    // Of the two pictures of the window one has the thumbnail and the other leaves it out, so they
    // differ at its centre, where the second shows the white window.
    EXPECT_NE(browser->snapshotImage().pixelColor(onThumb), browser->snapshorImageHideFromView().pixelColor(onThumb));
    ASSERT_TRUE(waitUntil([&] { return loaded(browser, 0); }));

    // Two quick taps zoom and do not close; one tap closes once it cannot be the first of two.
    const QPointF middle(187, 333);
    ui_testing::doubleTap(window.get(), middle);
    // Half a second is longer than a single tap waits. If the double tap also counted as a single
    // one, the browser would have closed by the next line.
    advance(0.5);
    ASSERT_TRUE(browser);
    EXPECT_DOUBLE_EQ(browser->cellForPage(0)->zoomScale(), 3);
    ui_testing::tap(window.get(), middle);
    EXPECT_TRUE(browser) << "a single tap waits for a second one";
    // The wait for a second tap is over within 0.4 s, the browser closes by itself, and the flush
    // below then deletes it.
    advance(0.4);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_FALSE(browser);

    struct Case { qint64 page; bool flies; const char *why; };
    const Case cases[] = {
        {1, true, "another page with a thumbnail flies into it over the full snapshot"},
        {2, false, "a page without a thumbnail fades out"},
    };
    for (const Case &c : cases) {
        // Opened from the first thumbnail in both cases but closed from another page, so the view
        // it came from is not the one it returns to.
        browser = present(items, thumbs.at(0));
        ASSERT_TRUE(browser);
        browser->scrollView()->setContentOffset(QPointF(395.0 * c.page, 0));
        PhotoGroupCell *cell = browser->cellForPage(c.page);
        ASSERT_TRUE(cell);
        // Taken before closing, since a page that fades out must end with exactly this frame.
        const QRectF before = cell->containerFrame();
        // The second thumbnail's place in the cell's own coordinates, found by way of the screen
        // because the two views have different parents. Only the case that flies uses it.
        const QRectF thumb(QPointF(cell->mapFromGlobal(thumbs.at(1)->mapToGlobal(QPoint()))), QSizeF(60, 60));
        bool completed = false;
        // The completion runs inside this call, as the check right after it shows, so it may refer
        // to locals. Deletion is still only queued at that point, which keeps the browser and the
        // cell readable.
        browser->dismissAnimated(true, [&] {
            completed = true;
            EXPECT_FALSE(browser->isVisible()) << "the completion runs after the removal";
            // The thumbnail that the browser was opened from has to be seen again behind the
            // closing page, so the snapshot that contains it is the background here.
            EXPECT_EQ(browser->background()->image(), browser->snapshotImage()) << c.why;
            if (c.flies)
                EXPECT_EQ(cell->containerFrame(), thumb.translated(cell->contentOffset())) << c.why;
            else
                EXPECT_EQ(cell->containerFrame(), before) << c.why;
        });
        EXPECT_TRUE(completed) << c.why;
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_FALSE(browser);
    }
}

TEST_F(PhotoBrowserTest, TheRouteOpensTheBrowserOverTheKeyWindow)
{
    // The route has to be installed before it can be opened through the shared object.
    MediaRoutes::install();
    const QUrl local = localPicture(QStringLiteral("route.png"), photoLandscape({600, 400}, QColor(140, 190, 240)));
    const qint64 fileId = server.addFile(photoPng(photoLandscape({600, 400}, Qt::yellow)), "image/png");
    // An entry names its picture by file ID or by path. The first has an ID and an empty path, the
    // second has ID 0 and a path, and the final 1 opens the second page.
    MediaRoutes::shared().openPhotoBrowser(nullptr,
                                         {{fileId, QString(), thumbs.at(0)}, {0, local.toLocalFile(), thumbs.at(1)}}, 1);
    // The route is given no window, so finding the browser among this window's children shows that
    // it chose the key window from SetUp.
    auto *browser = window->findChild<PhotoGroupView *>();
    ASSERT_TRUE(browser);
    EXPECT_EQ(browser->currentPage(), 1);
    ASSERT_EQ(browser->groupItems().size(), 2);
    EXPECT_EQ(browser->groupItems().at(0)->largeImageId(), fileId);
    EXPECT_EQ(browser->groupItems().at(1)->largeImageURL(), local) << "a plain path becomes a file address";
    EXPECT_EQ(browser->groupItems().at(1)->thumbView(), thumbs.at(1));
    ASSERT_TRUE(waitUntil([&] { return loaded(browser, 1); }));
    browser->dismissAnimated(false);
}

TEST_F(PhotoBrowserTest, AThumbnailShowingTheTopOfATallPictureOpensAndClosesFromThatTop)
{
    ImageView *thumb = thumbs.at(0);
    // Tells that the thumbnail shows only the top 30 percent of its picture at full width. The
    // item reads this from the view; a thumbnail without the property counts as not clipped.
    thumb->setProperty(kThumbContentsRectProperty, QRectF(0, 0, 1, 0.3));
    auto item = browserUrlItem(localPicture(QStringLiteral("tower.png"), photoLandscape({100, 1000}, QColor(150, 200, 240))), thumb);
    ASSERT_TRUE(item->thumbClippedToTop());
    EXPECT_FALSE(browserUrlItem(QUrl(), thumbs.at(1))->thumbClippedToTop());

    QPointer<PhotoGroupView> browser = present({item}, thumb);
    ASSERT_TRUE(browser);
    PhotoGroupCell *cell = browser->cellForPage(0);
    ASSERT_TRUE(waitUntil([&] { return loaded(browser, 0); }));
    EXPECT_EQ(cell->containerFrame(), QRectF(0, 0, 375, 3750)) << "the full width, from the top";
    EXPECT_EQ(cell->imageView()->size(), QSize(375, 3750));

    // Read further down, then closed: the page goes back to its top and the picture shrinks to
    // the thumbnail's width, cut to its height, so the thumbnail's own view takes over.
    cell->setContentOffset(QPointF(0, 1200));
    // Measured while the page is still scrolled down. Closing puts the offset back to 0, so unlike
    // in the closing test above nothing has to be added to this frame.
    const QRectF target(QPointF(cell->mapFromGlobal(thumb->mapToGlobal(QPoint()))), QSizeF(60, 60));
    bool completed = false;
    browser->dismissAnimated(false, [&] {
        completed = true;
        EXPECT_EQ(cell->contentOffset(), QPointF(0, 0));
        EXPECT_EQ(cell->containerFrame(), target);
        // The picture keeps its proportions: 3750 x 60 / 375 = 600 high. The container around it
        // is only 60 high and shows the top part, which is what the thumbnail shows.
        EXPECT_EQ(cell->imageView()->size(), QSize(60, 600)) << "3750 high at the thumbnail's scale";
    });
    EXPECT_TRUE(completed);
}
