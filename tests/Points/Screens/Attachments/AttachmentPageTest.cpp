// The attachment page's six modes, its taps, progress and voice button, and the share button of
// the attachment browsers.
#include "Points/Services/Model/PointsTestFixture.h"

#include "Platform/Device/TestVideo.h"
#include "Platform/UI/UiTestSupport.h"
#include "Controls/Gradients/AKGradientButton.h"
#include "Controls/Images/ASImageScrollView.h"
#include "Controls/Overlays/ProgressHUD.h"
#include "Controls/Screens/GlobalConfig.h"
#include "Controls/Screens/NavigationBarConfit.h"
#include "Platform/Foundation/Clock.h"
#include "Platform/Foundation/NotificationCenter.h"
#include "Platform/UI/ActivityIndicatorView.h"
#include "Platform/UI/Animation.h"
#include "Platform/UI/BarItems.h"
#include "Platform/UI/ImageView.h"
#include "Platform/UI/NavigationController.h"
#include "Platform/UI/Window.h"
#include "Points/Screens/Attachments/FileInfoBrowserViewController.h"
#include "Points/Screens/Attachments/FileInfoDetailView.h"
#include "Points/Screens/Attachments/InterestAttachmentBrowserViewController.h"
#include "Points/Screens/Attachments/PointMediaPlayback.h"
#include "Media/MediaRoutes.h"
#include "support/TestUtilities.h"

#include <QApplication>
#include <QBuffer>
#include <QDir>
#include <QFileInfo>
#include <QPushButton>
#include <QThreadPool>

using testing_support::HttpRequestRecord;
using testing_support::HttpResponse;
using testing_support::renderToPng;
using testing_support::waitUntil;

namespace {

// A new QImage holds undefined pixels until it is filled. RGB32 has no transparency, which suits
// JPEG, as that cannot store any.
QImage filled(const QSize &size, const QColor &colour)
{
    QImage picture(size, QImage::Format_RGB32);
    picture.fill(colour);
    return picture;
}

// Encodes in memory by way of a buffer writing into bytes. JPEG loses detail, so colours read back
// from the result must be compared with a tolerance.
QByteArray jpeg(const QImage &picture)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    picture.save(&buffer, "JPG");
    return bytes;
}

// One pixel is enough because the test pictures are a single colour; in an 800 x 600 picture it is
// the one at (399, 299).
QColor middleOf(const QImage &picture)
{
    return picture.pixelColor(picture.rect().center());
}

// Stored pictures are JPEG: a channel may be off by a little.
bool nearColour(const QColor &got, const QColor &want)
{
    // A wanted red of 200 accepts 194 to 206, and all three channels must pass. Transparency is
    // not compared.
    return qAbs(got.red() - want.red()) <= 6 && qAbs(got.green() - want.green()) <= 6 && qAbs(got.blue() - want.blue()) <= 6;
}

// A browser's items as the screens that open it give them.
struct AttachmentItems : FileInfoBrowserViewControllerDelegate
{
    // A null entry is allowed and stands for an item without an attachment, which the browser
    // shows as a text page.
    QList<KorvaFileInfoPtr> files;
    // Null unless a test sets it; whether it is set decides if the browser offers its share
    // button.
    TrackPointDataPtr mark;
    quint64 numberOfFileInfo() override { return quint64(files.size()); }
    // value() gives a null pointer for an index past the end, so asking for a neighbour that does
    // not exist does not crash.
    KorvaFileInfoPtr fileInfoAtIndex(quint64 index) override { return files.value(qsizetype(index)); }
    std::optional<QString> textForFileInfo(const KorvaFileInfoPtr &, quint64) override { return QStringLiteral("没有附件"); }
    TrackPointDataPtr trackPointForFileInfo(const KorvaFileInfoPtr &, quint64) override { return mark; }
};

// Keeps the two kinds of tap apart, so a test can see that a double tap was not also reported as a
// single one.
struct TapCounts : FileInfoDetailViewDelegate
{
    int single = 0, twice = 0;
    void fileInfoDetailViewSingleTap(FileInfoDetailView *) override { ++single; }
    void fileInfoDetailViewDoubleTap(FileInfoDetailView *) override { ++twice; }
};

} // namespace

// The pages and browsers in a phone-sized window, over the loopback server; the photo editor
// is a stand-in that keeps what it was asked.
class AttachmentPage : public PointsTest
{
protected:
    // The base class is set up first. Animations are off so that tests need not wait for
    // transitions, and the clock is put at a fixed moment so that the time between taps is under
    // the test's control.
    void SetUp() override
    {
        PointsTest::SetUp();
        platform::Animation::setEnabled(false);
        platform::Clock::setNow(QDateTime(QDate(2026, 5, 1), QTime(8, 0), Qt::UTC));
        m_window = std::make_unique<platform::Window>();
        m_window->resize(375, 667);
        // The handler captures the fixture, so it must be taken out again in TearDown before the
        // fixture is destroyed. It opens nothing and only records the request.
        MediaRoutes::shared().openPhotoEditor.install(
            [this](platform::ViewController *, const MediaRoutes::PhotoEditorRequest &request) { m_edits.append(request); });
    }
    // Undoes SetUp from the outside in: the routes go first so no handler reaches the fixture any
    // more, then the sound and the window, and the base class last, so the screens are gone before
    // what they were built on.
    void TearDown() override
    {
        MediaRoutes::shared().openPhotoEditor.install({});
        // Only one test installs this route, but clearing it here also covers that test ending
        // early on a failed assertion.
        MediaRoutes::shared().openVoicePlayback.install({});
        PointMediaPlayback::stop();
        m_window.reset();
        QApplication::processEvents();
        platform::Clock::resume();
        platform::Animation::setEnabled(true);
        PointsTest::TearDown();
    }

    // Puts the screen in a navigation controller and makes that the window's root, so a second
    // call within a test replaces what was shown before. Events are processed before returning, so
    // callers can read geometry and visibility at once.
    platform::NavigationController *show(platform::ViewController *root)
    {
        GlobalConfig::installGlobalHooks();
        platform::NavigationController *navigation = NavigationBarConfit::initWithRootViewController(root, true);
        m_window->setRootViewController(navigation);
        m_window->makeKeyAndVisible();
        QApplication::processEvents();
        return navigation;
    }

    // A page filling a plain screen, black as the browser is.
    FileInfoDetailView *page()
    {
        auto *screen = new platform::ViewController;
        show(screen);
        screen->view()->setStyleSheet(QStringLiteral("background: black;"));
        // Without this attribute Qt does not paint a style sheet background on a custom widget
        // derived from QWidget.
        screen->view()->setAttribute(Qt::WA_StyledBackground);
        // The view is the page's parent and deletes it along with the window, so tests must not
        // delete it.
        auto *page = new FileInfoDetailView(screen->view()->rect(), screen->view());
        // Needed because the screen is already visible: Qt leaves a child hidden when it is added
        // to a parent that has been shown.
        page->show();
        QApplication::processEvents();
        return page;
    }

    // Qt keeps child widgets in stacking order, and raising one moves it to the end of the list,
    // so the last visible child is the one on top. Returns null when none is visible.
    static QWidget *topLayer(FileInfoDetailView *page)
    {
        QWidget *top = nullptr;
        for (QObject *child : page->children())
            if (auto *widget = qobject_cast<QWidget *>(child); widget && widget->isVisible())
                top = widget;
        return top;
    }

    // Counts over all modes except None. isVisible() is true only if every parent is visible too,
    // so the page itself must be shown or the result is 0.
    static int visibleLayers(FileInfoDetailView *page)
    {
        int shown = 0;
        for (auto mode : {FileInfoDetailView::Mode::Text, FileInfoDetailView::Mode::Download, FileInfoDetailView::Mode::Loading,
                          FileInfoDetailView::Mode::Image, FileInfoDetailView::Mode::Audio, FileInfoDetailView::Mode::Vedio})
            shown += page->layer(mode)->isVisible() ? 1 : 0;
        return shown;
    }

    // Takes a position in window coordinates. The clock moves on afterwards so that the next tap
    // starts afresh and is not joined to this pair, even at the same spot.
    void doubleTap(const QPointF &at)
    {
        ui_testing::doubleTap(m_window.get(), at);
        platform::Clock::advance(1);
    }

    // Writes a real 800 x 600 JPEG through the file manager and makes the record from its path, so
    // unlike a record made from an ID it needs no download.
    static KorvaFileInfoPtr storedPhoto(const QColor &colour)
    {
        const QString path = LocalFileManager::saveLocalGeneratedData(jpeg(filled({800, 600}, colour)), LocalFileManager::Picture);
        return KorvaFileInfo::initWithFileAtPath(path, LocalFileManager::Picture);
    }

    // Writes a playable file and not just some bytes, because the browser has to take the first
    // picture out of it. The folder is created here so that writing does not depend on an earlier
    // save.
    static KorvaFileInfoPtr storedVideo()
    {
        const QString path = LocalFileManager::createPathForLocalGeneratedDataOfType(LocalFileManager::Video);
        QDir().mkpath(QFileInfo(path).path());
        QString error;
        EXPECT_TRUE(test_video::write(path, 160, 120, 10, 10, test_video::Audio::None, &error)) << error.toStdString();
        return KorvaFileInfo::initWithFileAtPath(path, LocalFileManager::Video);
    }

    // Owns the screens shown in it; TearDown resets it explicitly so they go before the base class
    // is torn down.
    std::unique_ptr<platform::Window> m_window;
    // One entry for each share that reached the editor. A size that stays the same shows that a
    // share call did nothing.
    QList<MediaRoutes::PhotoEditorRequest> m_edits;
    // The browsers keep their delegates unowned: these outlive the screens.
    AttachmentItems m_items, m_plain;
};

// Runs all 36 ordered pairs of the six modes, including each mode after itself, on one page.
// Whatever an earlier pair leaves behind must therefore not affect the next.
TEST_F(AttachmentPage, EachModeShowsOnlyItsLayerOnTopCoveringThePage)
{
    FileInfoDetailView *shown = page();
    EXPECT_EQ(shown->mode(), FileInfoDetailView::Mode::None);
    EXPECT_EQ(visibleLayers(shown), 0) << "nothing before the first display call";

    // The display calls take no arguments, so a pointer to the member function lets one loop drive
    // them all.
    struct Case { const char *name; void (FileInfoDetailView::*display)(); FileInfoDetailView::Mode mode; };
    const Case cases[] = {
        {"text", &FileInfoDetailView::displayTextDetailView, FileInfoDetailView::Mode::Text},
        {"download", &FileInfoDetailView::displayDownloadView, FileInfoDetailView::Mode::Download},
        {"loading", &FileInfoDetailView::displayLoadingView, FileInfoDetailView::Mode::Loading},
        {"image", &FileInfoDetailView::displayImageDetailView, FileInfoDetailView::Mode::Image},
        {"audio", &FileInfoDetailView::displayAudioDetailView, FileInfoDetailView::Mode::Audio},
        {"video", &FileInfoDetailView::displayVedioDetailView, FileInfoDetailView::Mode::Vedio},
    };
    // Every mode after every other: the last call alone decides.
    for (const Case &before : cases) {
        for (const Case &after : cases) {
            SCOPED_TRACE(std::string(before.name) + " then " + after.name);
            (shown->*before.display)();
            (shown->*after.display)();
            EXPECT_EQ(shown->mode(), after.mode);
            EXPECT_EQ(visibleLayers(shown), 1);
            EXPECT_EQ(topLayer(shown), shown->layer(after.mode)) << "the chosen layer is brought to the front";
            EXPECT_EQ(shown->layer(after.mode)->geometry(), shown->rect());
        }
    }
}

// Checks each control's frame at the portrait size, then swaps the page's width and height and
// checks how the frames follow. Controls of layers that are not showing are included, so the
// layout must not wait for a layer to be displayed.
TEST_F(AttachmentPage, ControlsSitWhereTheLayoutPutsThemAndFollowARotation)
{
    FileInfoDetailView *shown = page();
    const int W = shown->width(), H = shown->height();
    // The height is left open because it depends on what the navigation controller leaves free;
    // the expected frames are computed from H.
    ASSERT_EQ(W, 375);
    struct Frame { const char *what; QWidget *control; QRectF want; };
    const Frame frames[] = {
        {"download button, lifted 40 above the middle", shown->downloadButton(), QRectF((W - 200) / 2.0, (H - 35) / 2.0 - 40, 200, 35)},
        {"text inset 5 on every side", shown->textLabel(), QRectF(5, 5, W - 10, H - 10)},
        {"voice button centred", shown->audioButton(), QRectF((W - 100) / 2.0, (H - 50) / 2.0, 100, 50)},
        {"video button centred", shown->vedioButton(), QRectF((W - 100) / 2.0, (H - 100) / 2.0, 100, 100)},
        {"picture fills", shown->imageView(), QRectF(0, 0, W, H)},
        {"voice backdrop fills", shown->audioThumbnailImageView(), QRectF(0, 0, W, H)},
        {"video still fills", shown->vedioThumbnailImageView(), QRectF(0, 0, W, H)},
        {"preview fills", shown->loadingThumbView(), QRectF(0, 0, W, H)},
    };
    // Centring can end on half a pixel: the download button belongs at (375 - 200) / 2 = 87.5,
    // which a whole-number frame cannot hold. Positions may therefore be off by one, while sizes
    // must match exactly.
    for (const Frame &f : frames) {
        SCOPED_TRACE(f.what);
        const QRect got = f.control->geometry();
        EXPECT_NEAR(got.x(), f.want.x(), 1);
        EXPECT_NEAR(got.y(), f.want.y(), 1);
        EXPECT_EQ(got.size(), f.want.size().toSize());
    }
    EXPECT_EQ(shown->downloadButton()->titleForState(KRButton::Normal), QStringLiteral("重新下载"));
    EXPECT_EQ(shown->downloadButton()->titleLabel()->font().pixelSize(), 13);
    EXPECT_EQ(shown->textLabel()->font().pixelSize(), 24);
    EXPECT_EQ(shown->loadingThumbView()->contentMode(), platform::ImageView::ContentMode::ScaleAspectFit);

    // Turned sideways while showing the retry button: the layer still covers the page, and the
    // button keeps its margins in proportion.
    shown->displayDownloadView();
    const QRect before = shown->downloadButton()->geometry();
    // Only the page is resized, not the window, which is enough to make its layers lay themselves
    // out again.
    shown->resize(H, W);
    QApplication::processEvents();
    EXPECT_EQ(shown->layer(FileInfoDetailView::Mode::Download)->geometry(), shown->rect());
    const QRect after = shown->downloadButton()->geometry();
    EXPECT_EQ(after.size(), before.size());
    EXPECT_NEAR(QRectF(after).center().x(), H / 2.0, 1) << "still centred across";
    // The free height is the page height less the button's 35. If H were 635, the top would be 300
    // - 40 = 260 of 600 free; turned, the free height is 340 and the top about 147. Keeping the
    // lift at a fixed 40 would give 130 and fail.
    const double topShare = double(before.top()) / (H - 35);
    EXPECT_NEAR(after.top(), topShare * (W - 35), 1.5) << "the top margin keeps its share of the free height";
    const QPointF videoCentre = QRectF(shown->vedioButton()->geometry()).center();
    EXPECT_NEAR(videoCentre.x(), H / 2.0, 1);
    EXPECT_NEAR(videoCentre.y(), W / 2.0, 1);
    // The text's margin stays at 5 on every side and does not scale as the button's does.
    EXPECT_EQ(shown->textLabel()->geometry(), shown->rect().adjusted(5, 5, -5, -5));
}

// The label's own font stays at 24 and fittedFontSize() tells the size used for the drawing,
// between 12 and 24.
TEST_F(AttachmentPage, LongTextShrinksToFitDownToHalfItsSize)
{
    FileInfoDetailView *shown = page();
    shown->displayTextDetailView();
    FileInfoTextLabel *label = shown->textLabel();
    label->setText(QStringLiteral("没有附件"));
    EXPECT_DOUBLE_EQ(label->fittedFontSize(), 24) << "a short text keeps its size";
    // 8 characters repeated 90 times make 720, too many for size 24 on this page. The exact result
    // depends on the font, so only the range is checked.
    label->setText(QStringLiteral("一个很长的说明。").repeated(90));
    EXPECT_LT(label->fittedFontSize(), 24);
    EXPECT_GE(label->fittedFontSize(), 12);
    // Far too much for any page: at size 12 about 30 characters fit across 365, so 20000 need over
    // 600 lines. The size has to stop at its lower limit and not go on shrinking.
    label->setText(QStringLiteral("字").repeated(20000));
    EXPECT_DOUBLE_EQ(label->fittedFontSize(), 12) << "never below half";
}

// The wide and the small cached picture have different colours, so the middle pixel tells which
// one was taken.
TEST_F(AttachmentPage, LoadingPreviewIsTheWideCacheThenTheSmallOne)
{
    FileInfoDetailView *shown = page();
    // Three separate IDs, so that what is cached for one case cannot be found by another.
    const qint64 wideAndSmall = 701, smallOnly = 702, neither = 703;
    ASSERT_TRUE(LocalFileManager::saveImage(filled({640, 480}, Qt::red), wideAndSmall, 92));
    ASSERT_TRUE(LocalFileManager::saveImage(filled({320, 320}, Qt::blue), wideAndSmall, 34));
    ASSERT_TRUE(LocalFileManager::saveImage(filled({320, 320}, Qt::blue), smallOnly, 34));
    struct Case { const char *what; qint64 fileId; std::optional<QColor> want; };
    // The order matters: the case without a picture comes last, when the preview still holds the
    // blue one, and so shows that the old picture is cleared.
    const Case cases[] = {
        {"spec 92 first", wideAndSmall, QColor(Qt::red)},
        {"spec 34 without 92", smallOnly, QColor(Qt::blue)},
        {"no cached picture: none, not the last page's", neither, std::nullopt},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        const KorvaFileInfoPtr record = KorvaFileInfo::initWithFileId(c.fileId, LocalFileManager::Picture);
        shown->setFileInfo(record);
        EXPECT_EQ(shown->fileInfo(), record);
        const QImage preview = shown->loadingThumbView()->image();
        if (!c.want) {
            EXPECT_TRUE(preview.isNull());
            continue;
        }
        ASSERT_FALSE(preview.isNull());
        EXPECT_TRUE(nearColour(middleOf(preview), *c.want)) << middleOf(preview).name().toStdString();
    }

    // The last case left the preview empty, so the red one is put back for the next loop to show
    // that it stays.
    shown->setFileInfo(KorvaFileInfo::initWithFileId(wideAndSmall, LocalFileManager::Picture));
    for (qint32 type : {LocalFileManager::Voice, LocalFileManager::Video}) {
        shown->setFileInfo(KorvaFileInfo::initWithFileId(wideAndSmall, type));
        ASSERT_FALSE(shown->loadingThumbView()->image().isNull()) << "a voice or video leaves the preview alone";
        EXPECT_TRUE(nearColour(middleOf(shown->loadingThumbView()->image()), Qt::red));
    }

    // From the browser's loading queue: the page changes only on the main thread.
    const KorvaFileInfoPtr fromQueue = KorvaFileInfo::initWithFileId(smallOnly, LocalFileManager::Picture);
    // A pool of its own, so waitForDone() waits for this one job only.
    QThreadPool pool;
    pool.start([shown, fromQueue] { shown->setFileInfo(fromQueue); });
    pool.waitForDone();
    // The worker has returned by now, but the main thread has not processed events since, so the
    // page must still hold its old record. The wait below lets the posted change run.
    EXPECT_NE(shown->fileInfo(), fromQueue) << "not before the main thread runs it";
    ASSERT_TRUE(waitUntil([&] { return shown->fileInfo() == fromQueue; }));
    EXPECT_TRUE(nearColour(middleOf(shown->loadingThumbView()->image()), Qt::blue));
    shown->displayLoadingView();
    EXPECT_TRUE(shown->progressHUD()->isVisible()) << "the overlay shows from the start";
    renderToPng(*m_window, QStringLiteral("Points/FileInfoDetailView-loading"));
}

// Zero or less counts as nothing received yet and shows the spinner; anything above zero shows the
// ring, even when its text still says 0%.
TEST_F(AttachmentPage, ProgressShowsASpinnerUntilBytesArriveThenARingWithWholePercents)
{
    FileInfoDetailView *shown = page();
    shown->displayLoadingView();
    // Percentages are cut and not rounded, so 37.9 reads 37%. A negative value is shown like 0,
    // yet progress() still returns it as it was given.
    struct Case { double progress; const char *text; bool ring; };
    const Case cases[] = {
        {0, "准备下载...", false},
        {-3, "准备下载...", false},
        {37.9, "已下载:37%", true},
        {0.5, "已下载:0%", true},
        {100, "已下载:100%", true},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.text);
        shown->setProgress(c.progress);
        EXPECT_DOUBLE_EQ(shown->progress(), c.progress);
        EXPECT_EQ(shown->progressHUD()->labelText(), QString::fromUtf8(c.text));
        QWidget *indicator = shown->progressHUD()->indicator();
        auto *ring = qobject_cast<FileInfoProgressRing *>(indicator);
        EXPECT_EQ(ring != nullptr, c.ring);
        EXPECT_EQ(qobject_cast<platform::ActivityIndicatorView *>(indicator) != nullptr, !c.ring);
        if (ring) {
            // The ring uses the exact value, not the one in the text: 37.9 gives 0.379 and not
            // 0.37.
            EXPECT_NEAR(ring->fraction(), c.progress / 100, 1e-9);
        }
        // Comparing doubles for equality works here because both come from the same literal.
        if (c.progress == 37.9)
            renderToPng(*m_window, QStringLiteral("Points/FileInfoDetailView-progress"));
    }
}

// Double taps must reach the delegate whatever layer is showing, though the zoom changes on the
// picture alone. Each pass of the loop adds one double and one lone tap.
TEST_F(AttachmentPage, DoubleTapsAreToldInEveryModeAndZoomOnlyThePicture)
{
    FileInfoDetailView *shown = page();
    TapCounts taps;
    shown->setDelegate(&taps);
    shown->displayImage(filled({800, 400}, QColor(70, 130, 180)));
    // Moved off the exact centre so that no button is hit: the video button reaches only 50 below
    // the middle, and the tap lands 120 below it.
    const QPointF middle = ui_testing::centreInWindow(shown) + QPointF(60, 120);
    doubleTap(middle);
    EXPECT_EQ(taps.twice, 1);
    EXPECT_EQ(taps.single, 0) << "the first of two taps is no single tap";
    EXPECT_DOUBLE_EQ(shown->imageView()->zoomScale(), 2);
    // The same spot again zooms back out, which works as a new double tap because the clock was
    // moved on after the first.
    doubleTap(middle);
    EXPECT_DOUBLE_EQ(shown->imageView()->zoomScale(), 1);

    // The picture mode is missing on purpose: it was tested above, and its zoom would change.
    for (auto display : {&FileInfoDetailView::displayTextDetailView, &FileInfoDetailView::displayAudioDetailView,
                         &FileInfoDetailView::displayVedioDetailView, &FileInfoDetailView::displayDownloadView,
                         &FileInfoDetailView::displayLoadingView}) {
        (shown->*display)();
        SCOPED_TRACE(int(shown->mode()));
        const int before = taps.twice;
        doubleTap(middle);
        EXPECT_EQ(taps.twice, before + 1);
        EXPECT_DOUBLE_EQ(shown->imageView()->zoomScale(), 1) << "only the picture zooms";
        // A single tap is held back until a second one can no longer follow, so it is counted only
        // after the clock has moved on.
        ui_testing::tap(m_window.get(), middle);
        platform::Clock::advance(1);
    }
    // Five modes with one lone tap each; a double tap that was also reported as single would raise
    // the number.
    EXPECT_EQ(taps.single, 5) << "a lone tap is told once it cannot become a double tap";
}

// Only the notification is posted and nothing is played, so the pages are shown to react to the
// message alone.
TEST_F(AttachmentPage, EveryPageHidesItsVoiceButtonWhileAVoicePlays)
{
    FileInfoDetailView *shown = page();
    // Lies exactly over the first page. That does not disturb the checks, as Qt calls a widget
    // visible even when another covers it.
    auto *other = new FileInfoDetailView(shown->geometry(), shown->parentWidget());
    other->show();
    shown->displayAudioDetailView();
    other->displayTextDetailView();
    auto post = [](bool playing) {
        platform::NotificationCenter::defaultCenter().post(AudioStartOrStopNote{playing});
    };
    post(true);
    EXPECT_TRUE(shown->audioButton()->isHidden());
    // isHidden() asks for the button's own state. isVisible() would be false here in any case,
    // because the whole voice layer of this page is hidden.
    EXPECT_TRUE(other->audioButton()->isHidden()) << "also a page not showing its voice";
    other->displayAudioDetailView();
    // Displaying the voice layer must not bring its button back while the sound goes on.
    EXPECT_FALSE(other->audioButton()->isVisible()) << "swiped to while the voice plays";
    post(false);
    EXPECT_TRUE(shown->audioButton()->isVisible());
    EXPECT_TRUE(other->audioButton()->isVisible());
}

// The whole path is used here: the browser asks the route to play, the player starts, and its
// notification hides the buttons on the shown page and on its neighbour.
TEST_F(AttachmentPage, BrowserHidesThePlayButtonsWhileItsVoicePlays)
{
    // The popup plays the voice; only its player matters here.
    MediaRoutes::shared().openVoicePlayback.install(
        [](platform::ViewController *, const QString &path) { PointMediaPlayback::playSoundAtPath(path); });
    QList<bool> told;
    // Declared after the list it fills, so it is destroyed first and no notification can reach a
    // list that is gone.
    QObject listener;
    platform::NotificationCenter::defaultCenter().observe<AudioStartOrStopNote>(
        &listener, [&](const AudioStartOrStopNote &note) { told.append(note.isAudioPlaying); });
    AttachmentItems &items = m_items;
    // The header and 50 frames of 32 bytes, 1606 bytes in all. At AMR's 20 ms a frame that is one
    // second of sound, so there is something to play and then to stop.
    QByteArray amr("#!AMR\n");
    for (int frame = 0; frame < 50; ++frame)
        amr += char(0x3C) + QByteArray(31, '\0');
    items.files = {localFile(LocalFileManager::Voice, amr), localFile(LocalFileManager::Voice, amr)};
    auto *browser = new FileInfoBrowserViewController;
    browser->setDelegate(&items);
    show(browser);
    // The browser builds the neighbour page along with the shown one; without it the second half
    // of the check would have nothing to look at.
    ASSERT_TRUE(browser->visiblePageForIndex(0) && browser->visiblePageForIndex(1));
    QPushButton *shownButton = browser->visiblePageForIndex(0)->audioButton();
    QPushButton *nextButton = browser->visiblePageForIndex(1)->audioButton();
    ASSERT_TRUE(shownButton->isVisible());

    browser->playTheSound();
    EXPECT_EQ(told, QList<bool>{true});
    EXPECT_TRUE(shownButton->isHidden());
    EXPECT_TRUE(nextButton->isHidden()) << "the neighbour page too";
    browser->stopAudioPlay();
    // Stopping need not take effect at once, so the test waits for the player and then processes
    // events to let the last notification arrive.
    ASSERT_TRUE(waitUntil([&] { return !PointMediaPlayback::isPlaying(); }));
    QApplication::processEvents();
    EXPECT_EQ(told, (QList<bool>{true, false})) << "the end is told once, however the voice ends";
    EXPECT_TRUE(shownButton->isVisible());
    EXPECT_FALSE(nextButton->isHidden());
}

// Six items lead to the six modes: no record gives text, files on the device give picture, voice
// or video, a failed download gives the retry page, and a running one gives the loading page.
TEST_F(AttachmentPage, BrowserChoosesTheModeByWhatIsOnTheDevice)
{
    const qint64 onServer = server().addFile(jpeg(filled({600, 400}, QColor(20, 160, 60))), "image/jpeg");
    const qint64 missing = 99901; // the server answers 404
    // The cached preview is red while the server's photo is green, so the loading page can be seen
    // to show the cache and not the download.
    ASSERT_TRUE(LocalFileManager::saveImage(filled({640, 480}, QColor(200, 40, 40)), onServer, 92));
    // The server's photo is held until the loading page has been seen.
    server().route("GET", "/f/dn1", [bytes = jpeg(filled({600, 400}, QColor(20, 160, 60))), missing](const HttpRequestRecord &request) {
        if (fileOfDownload(request).first == missing)
            return HttpResponse::text("", "text/plain", 404);
        // A held answer keeps the download open, which keeps the page in its loading mode for as
        // long as the test needs.
        return HttpResponse::text(bytes, "image/jpeg").held();
    });

    AttachmentItems &items = m_items;
    items.files = {nullptr, storedPhoto(QColor(70, 130, 180)), localFile(LocalFileManager::Voice, "#!AMR\nvoice"),
                   storedVideo(), KorvaFileInfo::initWithFileId(missing, LocalFileManager::Picture),
                   KorvaFileInfo::initWithFileId(onServer, LocalFileManager::Picture)};
    auto *browser = new FileInfoBrowserViewController;
    browser->setDelegate(&items);
    show(browser);

    struct Case { quint64 index; FileInfoDetailView::Mode mode; const char *png; };
    const Case cases[] = {
        {0, FileInfoDetailView::Mode::Text, "text"},
        {1, FileInfoDetailView::Mode::Image, "image"},
        {2, FileInfoDetailView::Mode::Audio, "audio"},
        {3, FileInfoDetailView::Mode::Vedio, "video"},
        {4, FileInfoDetailView::Mode::Download, "download"},
        {5, FileInfoDetailView::Mode::Loading, "loading-download"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.png);
        browser->gotoItemAtIndex(c.index);
        // The mode can change late, since the missing file shows the retry page only after the
        // server has answered, so the test waits for it.
        ASSERT_TRUE(waitUntil([&] { return browser->currentPage() && browser->currentPage()->mode() == c.mode; }));
        FileInfoDetailView *shown = browser->currentPage();
        EXPECT_TRUE(shown->layer(c.mode)->isVisible());
        switch (c.mode) {
        case FileInfoDetailView::Mode::Text:
            EXPECT_EQ(shown->textLabel()->text(), QStringLiteral("没有附件"));
            break;
        case FileInfoDetailView::Mode::Image:
            EXPECT_NEAR(middleOf(shown->imageView()->zoomImageView()->image()).blue(), 180, 6);
            break;
        case FileInfoDetailView::Mode::Audio:
            EXPECT_EQ(browser->audioplayingView(), shown->audioThumbnailImageView());
            EXPECT_TRUE(shown->audioButton()->isVisible());
            break;
        case FileInfoDetailView::Mode::Vedio:
            EXPECT_FALSE(shown->vedioThumbnailImageView()->image().isNull()) << "the video's first picture";
            EXPECT_TRUE(shown->vedioButton()->isVisible());
            break;
        case FileInfoDetailView::Mode::Download:
            EXPECT_EQ(shown->downloadButton()->titleForState(KRButton::Normal), QStringLiteral("重新下载"));
            break;
        case FileInfoDetailView::Mode::Loading:
            // The preview can arrive after the mode has changed and so needs a wait of its own.
            // Its red of 200 may be off by 8 after the JPEG.
            ASSERT_TRUE(waitUntil([&] { return !shown->loadingThumbView()->image().isNull(); }))
                << "the cached preview under the overlay";
            EXPECT_NEAR(middleOf(shown->loadingThumbView()->image()).red(), 200, 8);
            break;
        default:
            break;
        }
        renderToPng(*m_window, QStringLiteral("Points/FileInfoDetailView-%1").arg(QLatin1String(c.png)));
    }
    // The loading page can be up before the request has reached the server. Waiting for a held one
    // makes sure there is something to release.
    ASSERT_TRUE(waitUntil([&] { return server().heldCount() > 0; }));
    server().releaseHeld();
    ASSERT_TRUE(waitUntil([&] { return browser->currentPage()->mode() == FileInfoDetailView::Mode::Image; }))
        << "the downloaded photo replaces the loading page";
}

// The browser takes the mark from its delegate and passes that same object on to the editor; the
// button comes and goes with the kind of item shown.
TEST_F(AttachmentPage, BrowserSharesAPhotoOnTheDeviceWithTheDelegatesMarkPoint)
{
    AttachmentItems &items = m_items;
    items.files = {storedPhoto(QColor(70, 130, 180)), localFile(LocalFileManager::Voice, "#!AMR\nvoice")};
    items.mark = std::make_shared<TrackPointData>();
    items.mark->setName(QStringLiteral("垭口"));
    auto *browser = new FileInfoBrowserViewController;
    browser->setDelegate(&items);
    show(browser);
    ASSERT_TRUE(browser->shareItem());
    EXPECT_TRUE(browser->navigationItem()->rightBarButtonItems().contains(browser->shareItem()));

    browser->shareItem()->trigger();
    ASSERT_EQ(m_edits.size(), 1);
    EXPECT_EQ(m_edits.first().overlay, MediaRoutes::PhotoEditorRequest::Overlay::TrackWatermark);
    EXPECT_EQ(m_edits.first().trackPoint, items.mark);
    // The stored photo is larger than the 375 wide window, so this size shows that the picture was
    // not taken from the screen.
    EXPECT_EQ(m_edits.first().image.size(), QSize(800, 600)) << "the photo at its own size";

    browser->gotoItemAtIndex(1);
    EXPECT_FALSE(browser->navigationItem()->rightBarButtonItems().contains(browser->shareItem())) << "no sharing of a voice";
    // Called directly because the button is gone; the method must itself refuse an item that is no
    // photo.
    browser->shareCurrentPhoto();
    EXPECT_EQ(m_edits.size(), 1);
    browser->gotoItemAtIndex(0);
    EXPECT_TRUE(browser->navigationItem()->rightBarButtonItems().contains(browser->shareItem()));

    // A delegate without a mark point (the mark photo browser brings its own share button).
    AttachmentItems &plain = m_plain;
    // The same files as before, so the missing mark is the only difference between the two
    // browsers.
    plain.files = items.files;
    auto *unshared = new FileInfoBrowserViewController;
    unshared->setDelegate(&plain);
    show(unshared);
    EXPECT_FALSE(unshared->shareItem());
    EXPECT_TRUE(unshared->navigationItem()->rightBarButtonItems().isEmpty());
    // Without a mark even a photo on the device is not shared, so the count stays at 1.
    unshared->shareCurrentPhoto();
    EXPECT_EQ(m_edits.size(), 1);
}

// An interest point has no mark to hand over, so the browser makes a track point from the point's
// own fields and sends that to the editor.
TEST_F(AttachmentPage, InterestBrowserSharesWithTheWatermarkOfThePointsOwnPlace)
{
    // The first picture exists only on the server and the second only on the device, so the test
    // covers both a photo that must be fetched and one that is there at once.
    const qint64 onServer = server().addFile(jpeg(filled({600, 400}, QColor(20, 160, 60))), "image/jpeg");
    auto p = point(QStringLiteral("观景台"));
    p->setLocationInfo(QStringLiteral("西湖北山街"));
    p->setAltitude(312.5);
    p->setPictureFileInfoArray(QList<KorvaFileInfoPtr>{KorvaFileInfo::initWithFileId(onServer, LocalFileManager::Picture),
                                                       storedPhoto(QColor(70, 130, 180))});
    p->setVoiceFileInfo(localFile(LocalFileManager::Voice, "#!AMR\nvoice"));
    auto *browser = new InterestAttachmentBrowserViewController;
    browser->setPointData(p);
    browser->setFileInfoArrray(p->allAttachments());
    browser->setIsLocalInterest(true);
    show(browser);
    // Waits for the download, because the share button is offered only when the photo's file can
    // be read locally.
    ASSERT_TRUE(waitUntil([&] { return browser->shareItem()
                                       && browser->navigationItem()->rightBarButtonItems().contains(browser->shareItem()); }))
        << "a photo fetched from the server can be shared once it is on the device";
    EXPECT_EQ(browser->navigationItem()->rightBarButtonItems().size(), 2) << "beside the more button";
    renderToPng(*m_window, QStringLiteral("Points/InterestAttachmentBrowserViewController-share"));

    // The second photo is shared and not the first: its blue is 180 against 60, so the colour
    // tells whether the photo shown was the one sent.
    browser->gotoItemAtIndex(1);
    browser->shareItem()->trigger();
    ASSERT_EQ(m_edits.size(), 1);
    const MediaRoutes::PhotoEditorRequest &edit = m_edits.first();
    EXPECT_EQ(edit.overlay, MediaRoutes::PhotoEditorRequest::Overlay::TrackWatermark);
    EXPECT_NEAR(middleOf(edit.image).blue(), 180, 6) << "the photo shown";
    ASSERT_TRUE(edit.trackPoint);
    EXPECT_EQ(edit.trackPoint->name(), QStringLiteral("观景台"));
    EXPECT_EQ(edit.trackPoint->address(), QStringLiteral("西湖北山街"));
    EXPECT_DOUBLE_EQ(edit.trackPoint->latitude(), p->latitude());
    EXPECT_DOUBLE_EQ(edit.trackPoint->longitude(), p->longitude());
    EXPECT_DOUBLE_EQ(edit.trackPoint->altitude(), 312.5);
    EXPECT_EQ(edit.trackPoint->createTime(), p->recordTime()) << "the photo's time is the point's";
    // The watermark must do without a track here, so code that reads the track from the request
    // has to accept a null one.
    EXPECT_FALSE(edit.trackPoint->trackInfo()) << "a point lies on no track";
    EXPECT_TRUE(p->name() == QStringLiteral("观景台") && p->pictures().size() == 2) << "the point itself is untouched";

    // The voice comes after the two pictures, at index 2. The more button stays for every item,
    // while sharing goes away.
    browser->gotoItemAtIndex(2);
    EXPECT_EQ(browser->navigationItem()->rightBarButtonItems().size(), 1) << "the voice: only the more button";
    browser->shareCurrentPhoto();
    EXPECT_EQ(m_edits.size(), 1);
}
