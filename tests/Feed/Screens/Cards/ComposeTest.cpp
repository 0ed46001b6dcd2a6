/*
 * Tests writing a post from the pure rules up to the queued task. The ComposeLogicTest cases call
 * DynamicComposeLogic with plain values and need no window; the ComposeTest cases open the compose
 * screen through its route, fill it as a user would and trigger its publish item. Publishing
 * finishes later, so they wait for the notification collected in publishedPosts and then inspect
 * the shared queue's task. The queue, the animation switch, the presenters and the log-in state
 * are global, so what a test changes there is put back at its end.
 */
#include "Account/Services/AccountManager.h"
#include "Account/Services/LoginManager.h"
#include "Controls/Editors/Typing.h"
#include "Controls/Overlays/ShownMessages.h"
#include "support/FileSizeLimit.h"
#include "Feed/Services/Model/FeedServiceFixture.h"

#include "Controls/Overlays/ProgressHUD.h"
#include "Controls/Overlays/TaskProgressView.h"
#include "Core/Files/KorvaFileDto.h"
#include "Core/Files/KorvaFileInfo.h"
#include "Feed/Screens/Cards/DynamicTypeView.h"
#include "Controls/Menus/ActionSheetItemView.h"
#include "Controls/Menus/LYTActionSheet.h"
#include "Feed/Screens/Compose/ComposeImageCells.h"
#include "Media/Screens/Picker/PVImagePickerController.h"
#include "Media/Screens/PickerSheets/QXImageAndVideoPickerHelper.h"
#include "Feed/Screens/Compose/DynamicComposeImageView.h"
#include "Feed/Logic/Compose/DynamicComposeLogic.h"
#include "Feed/Screens/Compose/DynamicComposeViewController.h"
#include "Feed/Screens/FeedTabs/DiscoverDynamicViewController.h"
#include "Feed/Services/Model/DynamicInfo.h"
#include "Feed/Services/Publishing/QXDynamicIssueManager.h"
#include "Messaging/Services/Teams/KorvaIMTeamInfo.h"
#include "Platform/Device/TestVideo.h"
#include "Platform/Foundation/Dispatch.h"
#include "Platform/Foundation/NotificationCenter.h"
#include "Platform/UI/AlertController.h"
#include "Platform/UI/Animation.h"
#include "Platform/UI/BarItems.h"
#include "Platform/UI/NavigationController.h"
#include "Platform/UI/ViewUtilities.h"
#include "Platform/UI/Window.h"
#include "Feed/FeedRoutes.h"
#include "Media/MediaRoutes.h"
#include "Messaging/MessagingRoutes.h"
#include "Navigation/NavigationRoutes.h"
#include "Tracks/TracksRoutes.h"
#include "Core/Files/LocalFileManager.h"
#include "Tracks/Services/Model/KorvaTrackInfo.h"

#include <QApplication>
#include <QDir>
#include <QScopeGuard>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QTextEdit>

#include <cmath>
#include <optional>

using testing_support::lastShownMessage;
using testing_support::waitUntil;

namespace {

// A landscape: a sky of the index's hue over a dark ridge.
QImage composePhoto(int index)
{
    // The size matters to the tests: the queued picture records must report exactly 320 by 240.
    QImage image(320, 240, QImage::Format_RGB32);
    QPainter painter(&image);
    QLinearGradient sky(0, 0, 0, 240);
    // The hue moves by 55 degrees per index, so indexes 0 to 5 give 0 to 275 and the photos stay
    // distinguishable in comparisons and renderings.
    sky.setColorAt(0, QColor::fromHsv((index * 55) % 360, 120, 250));
    sky.setColorAt(1, QColor::fromHsv((index * 55 + 30) % 360, 200, 160));
    painter.fillRect(image.rect(), sky);
    painter.setBrush(QColor(40, 70, 50));
    painter.setPen(Qt::NoPen);
    // The peak moves right by 20 pixels per index; index 5 puts it at x 190, still left of the
    // next corner at 200.
    painter.drawPolygon(QPolygon({QPoint(0, 240), QPoint(0, 170), QPoint(90 + index * 20, 90), QPoint(200, 160),
                                  QPoint(260, 120), QPoint(320, 180), QPoint(320, 240)}));
    return image;
}

// The id goes into the post, while the name is what appears between the # signs in the text.
TagInfoPtr composeTag(qint64 id, const QString &name)
{
    auto tag = std::make_shared<TagInfo>();
    tag->tagId = id;
    tag->tagName = name;
    return tag;
}

} // namespace

// The compose screen presented through its route over a plain screen in a phone-sized window,
// user 1001 logged in, the loopback server down so that queued posts stay in the queue.
class ComposeTest : public FeedServiceTest
{
protected:
    // The routes are installed before a test can call open(), and the window is made key before
    // typing is activated on it. The observer comes last, so the list starts with what the test
    // itself publishes.
    void SetUp() override
    {
        FeedServiceTest::SetUp();
        logIn();
        setServerDown(true);
        // Without animations a screen is presented or dismissed without a running transition
        // between the steps of a test. The switch is global, so TearDown turns it on again.
        platform::Animation::setEnabled(false);
        TracksRoutes::install();
        NavigationRoutes::install();
        FeedRoutes::install();
        MessagingRoutes::install();
        window = std::make_unique<platform::Window>();
        window->resize(platform::kDefaultWindowSize);
        root = new platform::ViewController;
        navigation = new platform::NavigationController(root);
        window->setRootViewController(navigation);
        window->makeKeyAndVisible();
        typing::activate(window.get());
        QApplication::processEvents();
        // Keeps bare addresses without sharing ownership. They serve to count the notifications
        // and to compare identity with the queued post, and are not dereferenced.
        m_published = platform::NotificationCenter::defaultCenter().observe<PublishNewDynamicNote>(
            [this](const PublishNewDynamicNote &note) { publishedPosts.append(note.post.get()); });
    }
    void TearDown() override
    {
        // The observer captures this fixture, so it goes first. The queue is emptied for the next
        // test, and after the window is gone the background queues are given up to 5000 ms to
        // finish before the base class clears its own state.
        platform::NotificationCenter::defaultCenter().removeObserver(m_published);
        EXPECT_TRUE(queue().removeAllDynamicTask());
        window.reset();
        platform::Dispatch::waitForGlobalQueues(5000);
        QApplication::processEvents();
        platform::Animation::setEnabled(true);
        FeedServiceTest::TearDown();
    }

    static QXDynamicIssueManager &queue() { return QXDynamicIssueManager::shareDynamicIssueManager(); }

    // Returns null when the route yields another kind of screen, so the tests assert the result.
    // The view is loaded here because the grid, the text view and the buttons are used right
    // afterwards.
    DynamicComposeViewController *open(FeedRoutes::FeedComposeRequest request = {})
    {
        auto *compose =
            dynamic_cast<DynamicComposeViewController *>(FeedRoutes::shared().openFeedCompose(root, request));
        QApplication::processEvents();
        if (compose)
            compose->loadViewIfNeeded();
        return compose;
    }
    // Only starts the send: files are written and the task is queued afterwards, so callers wait
    // for a result instead of checking at once.
    static void tapPublish(DynamicComposeViewController *compose) { compose->publishItem()->trigger(); }
    // A video of `frames` at 25 frames a second, as a picker or the camera leaves one.
    QUrl videoFile(int frames)
    {
        // The frame count is part of the name, so clips of different length do not overwrite one
        // another. At 25 frames a second, 50 frames last two seconds and 100 last four.
        const QString path = QDir(home()).filePath(QStringLiteral("clip-%1.mkv").arg(frames));
        QString error;
        EXPECT_TRUE(test_video::write(path, 160, 120, frames, 25, test_video::Audio::None, &error)) << error.toStdString();
        return QUrl::fromLocalFile(path);
    }
    // Gives false when a minute passes without an end, so callers assert it before they look at
    // the outcome.
    static bool waitForConversion(DynamicComposeImageView *grid)
    {
        // The progress view goes with the conversion's last report.
        return waitUntil([grid] { return !grid->isConvertingVideo() && !TaskProgressView::viewInView(grid); }, 60000);
    }

    std::unique_ptr<platform::Window> window;
    platform::ViewController *root = nullptr;
    platform::NavigationController *navigation = nullptr;
    // Grows by one per notification; a test that publishes repeatedly has to clear it, since the
    // waits look for exactly one entry.
    QList<const DynamicInfo *> publishedPosts;

private:
    // Needed to take the observer out again in TearDown.
    platform::ObserverToken m_published = 0;
};

TEST(ComposeLogicTest, GridGeometryFollowsThePictureCount)
{
    // For a width of 345 this is 329 / 3 - 1, about 108.67: three cells share what two gaps of 8
    // leave, less one pixel each.
    EXPECT_FLOAT_EQ(DynamicComposeLogic::itemSide(345), (345.0f - 16.0f) / 3.0f - 1.0f);
    // A row is a cell and a gap of 8, about 116.67 pixels; the heights below are whole multiples
    // of it.
    const double row = double(DynamicComposeLogic::itemSide(345)) + 8;
    struct Case
    {
        int pictures;
        bool video;
        bool hideAdd;
        int cells;
        int rows;
        const char *why;
    };
    // Three cells fit in a row, and the add cell counts as one until the limit of 6 is reached.
    // Three pictures therefore make 4 cells in 2 rows, about 233.33 high, while six pictures make
    // 6 cells and still 2 rows.
    const Case cases[] = {
        {0, false, false, 1, 1, "the add cell alone"},
        {2, false, false, 3, 1, "two pictures and the add cell fill one row"},
        {3, false, false, 4, 2, "the add cell opens the second row"},
        {5, false, false, 6, 2, "the add cell last"},
        {6, false, false, 6, 2, "the limit: no add cell, no third row"},
        {1, false, true, 1, 1, "hidden add button with a picture"},
        {0, false, true, 1, 1, "hidden add button still offers the first picture"},
        {0, true, false, 1, 1, "a video alone"},
    };
    for (const Case &c : cases) {
        EXPECT_EQ(DynamicComposeLogic::cellCount(c.pictures, c.video, 6, c.hideAdd), c.cells) << c.why;
        // gridHeight() is given neither the video nor the hidden button, so the height is compared
        // only for the rows that use neither.
        if (!c.video && !c.hideAdd) {
            EXPECT_DOUBLE_EQ(DynamicComposeLogic::gridHeight(345, c.pictures, 6), row * c.rows) << c.why;
        }
    }
    // 13107200 / 1048576 is exactly 12.5, so the unit is the mebibyte.
    EXPECT_EQ(DynamicComposeLogic::videoSizeText(13107200), QStringLiteral("12.5M"));
}

TEST(ComposeLogicTest, VideosAreRefusedPastThirtyMebibytesOrOutsideThreeToSixtySeconds)
{
    struct Case
    {
        quint64 bytes;
        qint64 seconds;
        bool accepted;
        const char *why;
    };
    // The pairs sit on both sides of the limits, which are themselves accepted: 30 * 1048576 is
    // 31457280, and 3 and 60 seconds pass while 2 and 61 do not.
    const Case cases[] = {
        {31457280, 10, true, "exactly 30 MiB"},
        {31457281, 10, false, "one byte more"},
        {1000, 3, true, "the shortest"},
        {1000, 2, false, "too short"},
        {1000, 60, true, "the longest"},
        {1000, 61, false, "too long"},
    };
    for (const Case &c : cases)
        EXPECT_EQ(!DynamicComposeLogic::videoRefusal(c.bytes, c.seconds).has_value(), c.accepted) << c.why;
    // A refusal is the message to show, and an empty optional means accepted. With value_or a
    // missing refusal fails the comparison instead of dereferencing nothing.
    EXPECT_EQ(DynamicComposeLogic::videoRefusal(31457281, 10).value_or(QString()), QStringLiteral("你选择的视频文件过大，无法发送！"));
}

TEST(ComposeLogicTest, ChecksAndTheTagAtTheStartOfTheText)
{
    using Check = DynamicComposeLogic::Check;
    struct CheckCase
    {
        qint8 type;
        qint64 target;
        const char *text;
        bool pictures;
        Check want;
        const char *why;
    };
    // Spaces do not count as content but line breaks do. A target makes up for a missing text, as
    // the two rows with type 4 show: 77 passes and 0 does not.
    const CheckCase checks[] = {
        {0, 0, "   ", false, Check::NeedsTextOrMedia, "spaces only"},
        {0, 0, "\n\n", false, Check::Ok, "line breaks are content"},
        {0, 0, "", true, Check::Ok, "a picture alone"},
        {4, 77, "", false, Check::Ok, "a team with its target"},
        {4, 0, "", false, Check::NeedsText, "an attachment without target or text"},
    };
    for (const CheckCase &c : checks)
        EXPECT_EQ(DynamicComposeLogic::check(c.type, c.target, QString::fromUtf8(c.text), c.pictures, false), c.want) << c.why;

    const TagInfoPtr hike = composeTag(5, QStringLiteral("徒步"));
    const TagInfoPtr snow = composeTag(6, QStringLiteral("滑雪"));
    // The tag is written as "#name# ", with the space belonging to it. "#徒步# " is thus five
    // characters long, and position 5 is the first one behind it.
    EXPECT_EQ(DynamicComposeLogic::textWithTag(QString(), nullptr, hike.get()), QStringLiteral("#徒步# "));
    // Changing the tag swaps the leading part alone; what the user typed after it stays.
    EXPECT_EQ(DynamicComposeLogic::textWithTag(QStringLiteral("#徒步# 山顶"), hike.get(), snow.get()), QStringLiteral("#滑雪# 山顶"));
    // Takes the tag off again for the post, which carries it as tagInfo and not in its text.
    EXPECT_EQ(DynamicComposeLogic::postText(QStringLiteral("#徒步# 山顶"), hike.get()), QStringLiteral("山顶"));
    EXPECT_EQ(DynamicComposeLogic::postText(QStringLiteral("#徒步# "), hike.get()), QString());

    struct EditCase
    {
        int position;
        const char *inserted;
        bool handled;
        const char *text;
        const char *why;
    };
    // An empty insertion stands for a backspace. The text is "#徒步# 山顶": positions 0 to 4 lie
    // inside the tag and 5 right after it, so at 5 a backspace touches the tag while typing does
    // not. At 6 the backspace takes 山.
    const EditCase edits[] = {
        {0, "好", true, "好山顶", "typing inside the tag drops it, the typed text in front"},
        {5, "", true, "山顶", "a backspace right after the tag takes all of it"},
        {6, "", false, "", "a backspace in the text is a plain one"},
        {5, "好", false, "", "typing after the tag is plain typing"},
    };
    for (const EditCase &c : edits) {
        const auto edit = DynamicComposeLogic::editTouchingTag(QStringLiteral("#徒步# 山顶"), hike.get(), c.position,
                                                               QString::fromUtf8(c.inserted));
        // No value means that the edit leaves the tag alone and the text field may carry it out
        // itself; a value holds the complete new text.
        EXPECT_EQ(edit.has_value(), c.handled) << c.why;
        if (edit) {
            EXPECT_EQ(edit->text, QString::fromUtf8(c.text)) << c.why;
        }
    }
}

// Six photos and a text: one queued task with six picture files written for it, the screen
// closed and "publishNewDynamic" posted once with that post.
TEST_F(ComposeTest, SixPhotosAreQueuedAsOneTaskWithSixFiles)
{
    DynamicComposeViewController *compose = open();
    ASSERT_TRUE(compose);
    ASSERT_TRUE(navigation->presentedViewController()) << "presented in a stack of its own";
    DynamicComposeImageView *grid = compose->imageView();
    ASSERT_TRUE(grid);
    EXPECT_FALSE(testing_support::renderToPng(*window, QStringLiteral("Feed/DynamicComposeViewController")).isEmpty());
    EXPECT_FALSE(testing_support::renderToPng(*grid, QStringLiteral("Feed/DynamicComposeImageView-0")).isEmpty());
    // An empty grid still has the add cell.
    EXPECT_EQ(grid->cells().size(), 1);

    grid->addPictures({composePhoto(0), composePhoto(1), composePhoto(2)});
    EXPECT_EQ(grid->cells().size(), 4);
    EXPECT_EQ(grid->width(), 345);
    // Two rows of 108.67 + 8 and the margin of 10 make about 243.3; the tolerance of one pixel
    // absorbs the rounding to whole widget heights.
    EXPECT_NEAR(grid->height(), 2 * (DynamicComposeLogic::itemSide(345) + 8) + 10, 1.0) << "two rows and the screen's margin";
    EXPECT_FALSE(testing_support::renderToPng(*grid, QStringLiteral("Feed/DynamicComposeImageView-3")).isEmpty());
    grid->addPictures({composePhoto(3), composePhoto(4), composePhoto(5)});
    EXPECT_EQ(grid->cells().size(), 6) << "no add cell at the limit";
    typing::type(compose->textView(), QStringLiteral("云海"));
    EXPECT_FALSE(testing_support::renderToPng(*grid, QStringLiteral("Feed/DynamicComposeImageView-6")).isEmpty());
    EXPECT_FALSE(testing_support::renderToPng(*window, QStringLiteral("Feed/DynamicComposeViewController-6photos")).isEmpty());
    // With six pictures this call shows a message instead of offering the sources, even though the
    // grid has no add cell left to tap.
    grid->addVideoOrImage();
    EXPECT_EQ(lastShownMessage(grid), QStringLiteral("最多添加6张照片"));

    QPointer<DynamicComposeViewController> alive(compose);
    tapPublish(compose);
    // The pictures are written before the post is announced, so the wait covers the file work too.
    ASSERT_TRUE(waitUntil([&] { return publishedPosts.size() == 1; }, 20000));
    const QList<QXDynamicIssueTaskPtr> tasks = queue().allDynamicTask();
    ASSERT_EQ(tasks.size(), 1);
    const DynamicInfoPtr post = tasks.first()->dynamicInfo();
    // The same object is announced and queued, so whoever hears the notification sees the post
    // that will be sent.
    EXPECT_EQ(publishedPosts.first(), post.get());
    EXPECT_EQ(post->text, QStringLiteral("云海"));
    EXPECT_TRUE(post->source);
    ASSERT_EQ(post->files.size(), 6);
    for (const KorvaFileInfoPtr &file : post->files) {
        EXPECT_EQ(file->fileType(), 0);
        // Holds for a picture still lying on disk as well as for one that already has a file id.
        EXPECT_TRUE(QFileInfo::exists(file->filePath()) || file->fileID() != 0);
        // The pictures have to keep the full size made by composePhoto(), not that of a thumbnail
        // in the grid.
        if (auto dto = std::dynamic_pointer_cast<KorvaFileDto>(file)) {
            EXPECT_EQ(dto->width(), 320);
            EXPECT_EQ(dto->height(), 240);
        } else {
            ADD_FAILURE() << "a picture record carries its size";
        }
    }
    EXPECT_TRUE(waitUntil([&] { return !navigation->presentedViewController(); })) << "compose closes after publishing";
    QApplication::processEvents();
    // Counted again after the screen has closed and the events have run, to catch a second
    // notification.
    EXPECT_EQ(publishedPosts.size(), 1);
}

// A picture that cannot be written stops the send: a message, nothing queued, the screen stays.
TEST_F(ComposeTest, AnUnwritablePictureStopsTheSendWithAMessage)
{
    DynamicComposeViewController *compose = open();
    ASSERT_TRUE(compose);
    compose->imageView()->addPictures({composePhoto(0), composePhoto(1)});
    // A file where the pictures' folder should be: no picture can be written.
    const QString folder = LocalFileManager::folderUrlForFileType(LocalFileManager::Picture);
    // The folder has to go first, because a file cannot be created under the name of an existing
    // folder.
    QDir(folder).removeRecursively();
    QFile blocker(folder);
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();

    tapPublish(compose);
    // The publish item being enabled again marks the end of the attempt; until then the checks for
    // an empty queue would prove nothing.
    ASSERT_TRUE(waitUntil([&] { return compose->publishItem()->isEnabled(); }, 20000));
    QApplication::processEvents();
    EXPECT_TRUE(lastShownMessage(compose->view()).contains(QStringLiteral("图片保存失败"))) << lastShownMessage(compose->view()).toStdString();
    EXPECT_TRUE(queue().allDynamicTask().isEmpty());
    EXPECT_TRUE(publishedPosts.isEmpty());
    EXPECT_TRUE(navigation->presentedViewController()) << "the screen stays with its pictures";
    EXPECT_EQ(compose->imageView()->oringinalImages().size(), 2);
    // The blocking file would keep later tests from creating the pictures' folder.
    QFile::remove(folder);
}

// A post the queue's file cannot take (a folder in the file's place, a full disk) goes out all
// the same: the screen closes as always, the post is queued in memory and announced, and the
// user is told once that it could not be stored, whatever later writes fail too. The next write
// that works stores it.
TEST_F(ComposeTest, APostTheQueueCannotStoreIsStillPublishedAndTheUserToldOnce)
{
    QStringList told;
    QXDynamicIssueManager::setMessagePresenter([&](const QString &message) { told.append(message); });
    // The presenter refers to the local `told`, so it is taken out however the test ends,
    // including at a failed assertion.
    const auto unhook = qScopeGuard([] { QXDynamicIssueManager::setMessagePresenter({}); });
    enum class Refusal { BlockedFile, FullDisk };
    for (const Refusal kind : {Refusal::BlockedFile, Refusal::FullDisk}) {
        const char *why = kind == Refusal::BlockedFile ? "blocked queue file" : "full disk";
        told.clear();
        DynamicComposeViewController *compose = open();
        ASSERT_TRUE(compose) << why;
        // Under a full disk no picture could be written either: that post is text alone.
        if (kind == Refusal::BlockedFile)
            compose->imageView()->addPictures({composePhoto(0), composePhoto(1)});
        typing::type(compose->textView(), QStringLiteral("山顶"));
        {
            // Lives until the inner block closes, so the limit is lifted by the destructor before
            // the repeated save below. It is set after the text is typed and covers the send and
            // the failed attempt.
            std::optional<testing_support::FileSizeLimit> full;
            // The two refusals differ in kind: the limit of 16 lets a write start and then stops
            // it, while a folder at the archive path keeps the file from being opened for writing
            // at all.
            if (kind == Refusal::FullDisk)
                full.emplace(16);
            else
                ASSERT_TRUE(QDir().mkpath(QXDynamicIssueManager::archivePath())) << why;
            tapPublish(compose);
            ASSERT_TRUE(waitUntil([&] { return publishedPosts.size() == 1; }, 20000)) << why;
            // The server is down: the attempt fails after the upload, its states unstored too.
            ASSERT_TRUE(waitUntil([&] {
                const QList<QXDynamicIssueTaskPtr> tasks = queue().allDynamicTask();
                return tasks.size() == 1 && tasks.first()->issueState() == QXDynamicIssueTask::Failed;
            }, 20000)) << why;
            QApplication::processEvents();
        }
        EXPECT_TRUE(waitUntil([&] { return !navigation->presentedViewController(); })) << why << ": the screen closes";
        // Counts this one message, whatever else was presented meanwhile. The wait for Failed
        // above makes sure that several writes were refused before the count is taken.
        EXPECT_EQ(told.count(QXDynamicIssueManager::notStoredText()), 1) << why << ": told once";
        // value(0) gives a null pointer for an empty list, so the assertion below reports it
        // instead of reading past the end.
        const QXDynamicIssueTaskPtr task = queue().allDynamicTask().value(0);
        ASSERT_TRUE(task) << why;
        EXPECT_EQ(task->dynamicInfo().get(), publishedPosts.first()) << why;
        EXPECT_EQ(task->dynamicInfo()->files.size(), kind == Refusal::BlockedFile ? 2 : 0) << why;

        // Clears away the folder that stood in the file's place; in the other round the limit has
        // already gone with the block above.
        QDir(QXDynamicIssueManager::archivePath()).removeRecursively();
        EXPECT_TRUE(queue().save()) << why << ": with room, the next write stores it";
        // Drops the shared instance, so the next queue() has to read the task from the file. The
        // local `task` stays valid through its shared pointer and supplies the identifier to
        // compare.
        QXDynamicIssueManager::resetSharedInstance();
        ASSERT_EQ(queue().allDynamicTask().size(), 1) << why << ": back after a restart";
        EXPECT_EQ(queue().allDynamicTask().first()->identifier(), task->identifier()) << why;
        // Both the queue and the list must be empty for the second round, whose waits look for
        // exactly one task and one post.
        EXPECT_TRUE(queue().removeAllDynamicTask());
        publishedPosts.clear();
    }
}

// Every post's text is checked, with or without media; the word is selected and named.
TEST_F(ComposeTest, ASensitiveWordStopsAnyPostAndIsSelected)
{
    // The list of words belongs to the shared queue, so it has to be set before the send that
    // checks against it.
    queue().setDynamicSensitiveWords({QStringLiteral("赌博")});
    DynamicComposeViewController *compose = open();
    ASSERT_TRUE(compose);
    typing::type(compose->textView(), QStringLiteral("周末去赌博吗"));
    tapPublish(compose);
    ASSERT_TRUE(waitUntil([&] { return !lastShownMessage(compose->view()).isEmpty(); }));
    EXPECT_EQ(lastShownMessage(compose->view()), QStringLiteral("该动态包含敏感词“赌博”，不能发布"));
    // The selection lies in the middle of the text, so it shows the user which characters to
    // change.
    EXPECT_EQ(compose->textView()->textCursor().selectedText(), QStringLiteral("赌博"));

    // The text with the word is still there; adding a picture must not open a way round the check.
    compose->imageView()->addPictures({composePhoto(0)});
    tapPublish(compose);
    ASSERT_TRUE(waitUntil([&] { return compose->publishItem()->isEnabled(); }));
    // Nothing signals that a post was not queued, so the background work is run to its end before
    // the queue is found empty.
    platform::Dispatch::waitForGlobalQueues(5000);
    QApplication::processEvents();
    EXPECT_TRUE(queue().allDynamicTask().isEmpty()) << "a post with a picture is checked too";
    EXPECT_TRUE(publishedPosts.isEmpty());

    // Goes on with the same screen and its picture, which shows that a refusal leaves the screen
    // able to send once the word is gone.
    compose->textView()->clear();
    typing::type(compose->textView(), QStringLiteral("周末去爬山"));
    tapPublish(compose);
    ASSERT_TRUE(waitUntil([&] { return publishedPosts.size() == 1; }, 20000));
    EXPECT_EQ(queue().allDynamicTask().size(), 1);
}

// The tag leads the text in colour; a backspace after it or typing inside it removes it whole.
TEST_F(ComposeTest, TheTagLeadsTheTextAndGoesWhole)
{
    FeedRoutes::FeedComposeRequest request;
    request.tagInfo = composeTag(5, QStringLiteral("徒步"));
    DynamicComposeViewController *compose = open(request);
    ASSERT_TRUE(compose);
    QTextEdit *text = compose->textView();
    EXPECT_EQ(text->toPlainText(), QStringLiteral("#徒步# "));
    // The tag counts as text in the field, so the placeholder must not be drawn over it.
    EXPECT_TRUE(compose->placeholderLabel()->text().isEmpty());
    // Builds the post as a send would, without queueing it; the empty list stands for a post
    // without files.
    const DynamicInfoPtr tagged = compose->newDynamicInfoWithFileInfos({});
    EXPECT_EQ(tagged->text, QString()) << "the tag alone is an empty text";
    ASSERT_TRUE(tagged->tagInfo);
    EXPECT_EQ(tagged->tagInfo->tagId, 5);
    // The tagged post passes the check even though its text without the tag is empty.
    EXPECT_TRUE(compose->isOkWithWarning(false));

    typing::type(text, QStringLiteral("山顶"));
    EXPECT_EQ(text->toPlainText(), QStringLiteral("#徒步# 山顶"));
    compose->setTagInfo(composeTag(6, QStringLiteral("滑雪")));
    EXPECT_EQ(text->toPlainText(), QStringLiteral("#滑雪# 山顶"));

    // textCursor() returns a copy, so the moved cursor takes effect only once it is set back.
    // Position 5 is right behind "#滑雪# ".
    QTextCursor afterTag = text->textCursor();
    afterTag.setPosition(5);
    text->setTextCursor(afterTag);
    typing::backspace(text);
    EXPECT_EQ(text->toPlainText(), QStringLiteral("山顶"));
    EXPECT_FALSE(compose->tagInfo());

    // The tag is put in front of the remaining text again, so the next step starts from "#徒步# 山顶"
    // with the cursor inside the tag.
    compose->setTagInfo(composeTag(5, QStringLiteral("徒步")));
    QTextCursor inside = text->textCursor();
    inside.setPosition(0);
    text->setTextCursor(inside);
    typing::type(text, QStringLiteral("好"));
    EXPECT_EQ(text->toPlainText(), QStringLiteral("好山顶"));
    EXPECT_FALSE(compose->tagInfo());
    // The whole text was rewritten to drop the tag, and the cursor must still stand behind the
    // typed character, not at the start or the end.
    EXPECT_EQ(text->textCursor().position(), 1);

    // The emoticon panel stands in for the keyboard; its keys append and take whole tokens.
    compose->emotionButton()->click();
    ASSERT_TRUE(compose->emotionPan());
    EXPECT_TRUE(compose->isEmotionInput());
    // QRect::bottom() is the last pixel row, so + 1 means that the toolbar sits directly on the
    // panel.
    EXPECT_EQ(compose->toolbar()->geometry().bottom() + 1, compose->emotionPan()->geometry().top());
    compose->didSelectEmotionText(QStringLiteral("[微笑]"));
    EXPECT_EQ(text->toPlainText(), QStringLiteral("好山顶[微笑]"));
    // The first delete takes the four characters of "[微笑]" as one token, the second takes a single
    // ordinary character.
    compose->emotionDeleteButtonClick();
    EXPECT_EQ(text->toPlainText(), QStringLiteral("好山顶"));
    compose->emotionDeleteButtonClick();
    EXPECT_EQ(text->toPlainText(), QStringLiteral("好山"));
    compose->emotionButton()->click();
    EXPECT_FALSE(compose->isEmotionInput());
}

// A camera or album video goes through the conversion: too short is refused, a video of four
// seconds shows with its size and is posted alone, as one file with its length.
TEST_F(ComposeTest, VideosAreConvertedCheckedAndPostedAlone)
{
    DynamicComposeViewController *compose = open();
    ASSERT_TRUE(compose);
    DynamicComposeImageView *grid = compose->imageView();
    // 50 frames at 25 a second are two seconds, one below the minimum, so the refusal comes after
    // the conversion and leaves the grid without a video.
    grid->takeVideo(videoFile(50));
    ASSERT_TRUE(waitForConversion(grid));
    EXPECT_EQ(lastShownMessage(grid), QStringLiteral("视频时长需在3秒到60秒之间")) << "two seconds are too short";
    EXPECT_FALSE(grid->hasMovieFile());

    grid->takeVideo(videoFile(100));
    ASSERT_TRUE(waitForConversion(grid));
    ASSERT_TRUE(grid->hasMovieFile());
    // The video is the sole cell: there is no add cell beside it.
    ASSERT_EQ(grid->cells().size(), 1);
    auto *cell = qobject_cast<ComposeImageCell *>(grid->cells().first());
    ASSERT_TRUE(cell);
    EXPECT_TRUE(cell->showsVideoStartImage());
    EXPECT_TRUE(cell->videoTimeLabel()->text().endsWith(QLatin1Char('M')));
    qDeleteAll(grid->findChildren<ProgressHUD *>()); // the refusal's message, long read
    EXPECT_FALSE(testing_support::renderToPng(*grid, QStringLiteral("Feed/DynamicComposeImageView-video")).isEmpty());

    // The grid now holds a video, so another source is refused with one message and pictures with
    // a different one, and the pictures do not enter the grid.
    grid->addVideoOrImage();
    EXPECT_EQ(lastShownMessage(grid), QStringLiteral("最多只能添加一个视频"));
    grid->addPictures({composePhoto(0)});
    EXPECT_EQ(lastShownMessage(grid), QStringLiteral("不能同时选择视频和图片"));
    EXPECT_TRUE(grid->oringinalImages().isEmpty());

    tapPublish(compose);
    ASSERT_TRUE(waitUntil([&] { return publishedPosts.size() == 1; }, 20000));
    const QList<QXDynamicIssueTaskPtr> tasks = queue().allDynamicTask();
    ASSERT_EQ(tasks.size(), 1);
    const QList<KorvaFileInfoPtr> files = tasks.first()->dynamicInfo()->files;
    ASSERT_EQ(files.size(), 1);
    // Videos are recorded as type 2, while the photo test expects 0.
    EXPECT_EQ(files.first()->fileType(), 2);
    auto dto = std::dynamic_pointer_cast<KorvaFileDto>(files.first());
    ASSERT_TRUE(dto);
    // The source lasts four seconds; a second either way is allowed because the converted length
    // is given in whole seconds.
    EXPECT_NEAR(dto->duration(), 4, 1) << "whole seconds of the converted video";
    EXPECT_EQ(dto->width(), 160);
}

// With pictures in the grid a video is refused before anything is recorded or picked: "拍摄视频"
// opens no camera, the album offers photos only, and a camera file that comes anyway goes. With
// no picture both kinds are offered again.
TEST_F(ComposeTest, WithPicturesNoVideoIsOfferedAndARefusedRecordingGoes)
{
    // SetUp does not install these routes, and this test opens the picker screens.
    MediaRoutes::install();
    DynamicComposeViewController *compose = open();
    ASSERT_TRUE(compose);
    DynamicComposeImageView *grid = compose->imageView();
    grid->addPictures({composePhoto(0)});
    // Runs pending events so that the sheet is there, skips hidden sheets left from earlier calls
    // and clicks the row with this title. It returns straight after the click, which may close the
    // sheet being walked through, and gives false when no such row is shown.
    const auto tapSheetRow = [&](const QString &title) {
        QApplication::processEvents();
        for (LYTActionSheet *sheet : compose->view()->findChildren<LYTActionSheet *>()) {
            if (!sheet->isVisible())
                continue;
            for (ActionSheetItemView *row : sheet->findChildren<ActionSheetItemView *>())
                if (row->titleLabel() && row->titleLabel()->text() == title) {
                    row->click();
                    QApplication::processEvents();
                    return true;
                }
        }
        return false;
    };
    // What the compose screen's stack presents.
    const auto presented = [&] {
        // A picker may be presented by the compose screen itself or by the navigation stack around
        // it, so both are asked.
        platform::ViewController *shown = compose->presentedViewController();
        if (!shown && compose->navigationController())
            shown = compose->navigationController()->presentedViewController();
        return shown;
    };
    const auto shownPicker = [&] { return dynamic_cast<PVImagePickerController *>(presented()); };
    // Does nothing when no screen is presented; the events are run so that the next check sees the
    // state after the dismissal.
    const auto dismissShown = [&] {
        if (platform::ViewController *shown = presented())
            shown->dismissViewController(false);
        QApplication::processEvents();
    };

    grid->addVideoOrImage();
    ASSERT_TRUE(tapSheetRow(QStringLiteral("拍摄视频")));
    EXPECT_EQ(lastShownMessage(grid), QStringLiteral("不能同时选择视频和图片"));
    EXPECT_FALSE(presented()) << "no camera opens";

    grid->addVideoOrImage();
    ASSERT_TRUE(tapSheetRow(QStringLiteral("从手机相册选择")));
    PVImagePickerController *album = shownPicker();
    ASSERT_TRUE(album);
    EXPECT_FALSE(album->allowPickingVideo()) << "photos only beside a picture";
    EXPECT_TRUE(album->allowPickingImage());
    // One of the six places is taken, so five remain.
    EXPECT_EQ(album->maxImagesCount(), 5);
    dismissShown();
    ASSERT_FALSE(presented());

    // The camera's file is the grid's: a recording refused beside the pictures leaves nothing.
    const QUrl recorded = videoFile(100);
    // The handler is called directly in place of a camera that has just finished. It has to exist
    // first, which the sheet opened above takes care of.
    ASSERT_TRUE(QXImageAndVideoPickerHelper::current() && QXImageAndVideoPickerHelper::current()->recordComplete);
    QXImageAndVideoPickerHelper::current()->recordComplete(recorded);
    EXPECT_EQ(lastShownMessage(grid), QStringLiteral("不能同时选择视频和图片"));
    // The grid took over the file with the call, so a refused recording is deleted and not left on
    // disk.
    EXPECT_FALSE(QFileInfo::exists(recorded.toLocalFile()));
    EXPECT_FALSE(grid->hasMovieFile());
    EXPECT_EQ(grid->oringinalImages().size(), 1);

    // The offer depends on the grid's present content, so removing the sole picture brings videos
    // back without reopening the screen.
    grid->removePictureAt(0);
    grid->addVideoOrImage();
    ASSERT_TRUE(tapSheetRow(QStringLiteral("从手机相册选择")));
    ASSERT_TRUE(shownPicker());
    EXPECT_TRUE(shownPicker()->allowPickingVideo()) << "no picture: videos too";
    dismissShown();
}

// Cancel closes at once with nothing to lose, and asks first once there is a text.
TEST_F(ComposeTest, CancelAsksOnlyWhenThereIsSomethingToLose)
{
    DynamicComposeViewController *compose = open();
    ASSERT_TRUE(compose);
    // Uses the same notion of empty as the publish check, where spaces are no content.
    typing::type(compose->textView(), QStringLiteral("   "));
    compose->cancel();
    EXPECT_TRUE(waitUntil([&] { return !navigation->presentedViewController(); })) << "spaces only: closed without asking";

    compose = open();
    ASSERT_TRUE(compose);
    typing::type(compose->textView(), QStringLiteral("山顶"));
    compose->cancel();
    QApplication::processEvents();
    platform::AlertController *alert = nullptr;
    // The question may sit anywhere above the compose stack, so the chain of presented screens is
    // followed until an alert is found or the chain ends.
    for (platform::ViewController *shown = navigation->presentedViewController(); shown && !alert;
         shown = shown->presentedViewController())
        alert = dynamic_cast<platform::AlertController *>(shown);
    ASSERT_TRUE(alert) << "a text is worth a question";
    // Joining title and message lets the test accept the question in either of the two.
    EXPECT_EQ(alert->title() + alert->message(), QStringLiteral("确定取消发布吗?"));
}

// Sending without a user asks whether to log in first, as every other place does; only a yes
// opens the log-in, and the post stays on the screen either way.
TEST_F(ComposeTest, SendingWithoutAUserAsksToLogInAndKeepsThePost)
{
    QStringList asked;
    int answer = 0;
    int logins = 0;
    // The presenter answers at once with the current value of `answer`, which the loop below
    // changes between the two sends.
    LoginManager::setYesOrNoPresenter([&](const QString &title, const QString &message, std::function<void(int)> done) {
        asked << title + QLatin1Char('|') + message;
        done(answer);
    });
    LoginManager::setPresentPasswordLogin([&] { ++logins; });
    // The presenters refer to local variables, and the log-in state is global; both are put back
    // even when an assertion ends the test early.
    const auto restore = qScopeGuard([] {
        LoginManager::setYesOrNoPresenter({});
        LoginManager::setPresentPasswordLogin({});
        AccountManager::setHasLoggedIn(true);
    });
    DynamicComposeViewController *compose = open();
    ASSERT_TRUE(compose);
    typing::type(compose->textView(), QStringLiteral("山顶"));
    // The user is logged out only after the screen is open, so it is the send that meets the
    // missing log-in and not the opening.
    AccountManager::setHasLoggedIn(false);
    for (int choice : {0, 1}) {
        answer = choice;
        tapPublish(compose);
        QApplication::processEvents();
    }
    // Two equal entries: the question came with both sends, so the first "no" is not remembered.
    EXPECT_EQ(asked, QStringList(2, QStringLiteral("提示|您还没有登录，是否先登录")));
    EXPECT_EQ(logins, 1) << "only a yes opens the log-in";
    EXPECT_TRUE(publishedPosts.isEmpty());
    EXPECT_TRUE(queue().allDynamicTask().isEmpty());
    EXPECT_EQ(navigation->presentedViewController(), compose->navigationController()) << "the screen stays";
    EXPECT_EQ(compose->textView()->toPlainText(), QStringLiteral("山顶"));
}

// A prepared team post shows its card and no grid; choosing a track makes a track post, and
// the share toggles never stand on together.
TEST_F(ComposeTest, AnAttachmentPostShowsItsCardAndATrackReplacesIt)
{
    auto team = std::make_shared<KorvaIMTeamInfo>();
    team->teamID = 77;
    team->teamName = QStringLiteral("周末登山队");
    auto post = std::make_shared<DynamicInfo>();
    post->type = DynamicTypeTeam;
    post->targetId = 77;
    post->text = QStringLiteral("这个队伍太给力了，牛人汇聚！");
    post->extInfo = std::make_shared<DynamicExtInfo>();
    post->extInfo->typeInfo = team;
    FeedRoutes::FeedComposeRequest request;
    request.dynamicInfo = post;
    // Chooses what follows a successful publish; its effect is checked at the end of the test.
    request.issueCompletionAction = 1;
    DynamicComposeViewController *compose = open(request);
    ASSERT_TRUE(compose);
    EXPECT_EQ(compose->kind(), DynamicComposeLogic::Kind::Attachment);
    EXPECT_FALSE(compose->imageView());
    ASSERT_TRUE(compose->typeView());
    // The card starts 10 pixels below the text view: bottom() is its last pixel row, so + 11
    // leaves ten free rows.
    EXPECT_EQ(compose->typeView()->geometry(), QRect(15, compose->textView()->geometry().bottom() + 11, 345, 80));
    EXPECT_TRUE(compose->pictureButton()->isHidden());
    EXPECT_EQ(compose->emotionButton()->x(), 15) << "the emoticon button takes the picture button's place";
    EXPECT_EQ(compose->textView()->toPlainText(), post->text);

    // QQ zone goes on, WeChat goes on and switches it off, then QQ zone goes on again and switches
    // WeChat off. The last state is the one behind the share type 1 below.
    compose->qqZoneButton()->click();
    compose->wechatButton()->click();
    EXPECT_FALSE(compose->qqZoneButton()->isChecked());
    compose->qqZoneButton()->click();
    EXPECT_FALSE(compose->wechatButton()->isChecked());
    EXPECT_EQ(compose->newDynamicInfoWithFileInfos({})->shareType, 1);
    EXPECT_FALSE(testing_support::renderToPng(*window, QStringLiteral("Feed/DynamicComposeViewController-attachment")).isEmpty());

    const KorvaTrackInfoPtr track = KorvaTrackInfo::create();
    track->setTrackId(4242);
    track->setTrackName(QStringLiteral("西湖环线"));
    // Replaces the team on the open screen; type, target and attached object have to change
    // together, which the next checks read from a freshly built post.
    compose->didChooseTrack(track);
    const DynamicInfoPtr built = compose->newDynamicInfoWithFileInfos({});
    EXPECT_EQ(built->type, DynamicTypeTrack);
    EXPECT_EQ(built->targetId, 4242);
    EXPECT_EQ(std::get<std::shared_ptr<KorvaTrackInfo>>(built->extInfo->typeInfo), track);
    EXPECT_NE(built.get(), post.get()) << "the opener's post is not the one handed over";

    // Taken before the send because the compose screen may leave the stack afterwards. The
    // QPointer turns null if the stack is destroyed, and the waiting lambda tests for that.
    QPointer<platform::NavigationController> stack = compose->navigationController();
    ASSERT_TRUE(stack);
    // Leaves the track's target as the sole content, which is enough for a post with an
    // attachment.
    compose->textView()->clear();
    tapPublish(compose);
    ASSERT_TRUE(waitUntil([&] { return publishedPosts.size() == 1; }, 20000)) << "a target without text can be sent";
    // Action 1 goes on to the feed tabs on the compose screen's own stack.
    EXPECT_TRUE(waitUntil([&] { return stack && qobject_cast<DiscoverDynamicViewController *>(stack->topViewController()); }));
    // The presented stack is the same one as before, so the feed tabs replaced the compose screen
    // without a second presentation.
    EXPECT_EQ(navigation->presentedViewController(), stack.data());
}

// A tap on a picture pushes the image browser from its thumbnail; a second tap meanwhile opens
// nothing, and a picture edited or removed there changes only its own place in the grid.
TEST_F(ComposeTest, APictureOpensTheBrowserOnceAndItsEditsComeBack)
{
    MediaRoutes::install();
    DynamicComposeViewController *compose = open();
    ASSERT_TRUE(compose);
    DynamicComposeImageView *grid = compose->imageView();
    grid->addPictures({composePhoto(0), composePhoto(1), composePhoto(2)});
    QApplication::processEvents();
    // The rectangle is where the browser's picture grows from, so it must match the cell in size
    // and in position within the compose view.
    const QRect thumb = grid->cellRectInScreen(1);
    EXPECT_EQ(thumb.size(), grid->cells().at(1)->size());
    EXPECT_EQ(thumb.topLeft(), grid->cells().at(1)->mapTo(compose->view(), QPoint(0, 0)));
    EXPECT_EQ(grid->cellRectInScreen(3), QRect()) << "the add cell has no picture to grow from";

    platform::NavigationController *stack = compose->navigationController();
    ASSERT_TRUE(stack);
    // Goes through the cell's own click, so the link from cell to grid is tested too; the later
    // taps call openCellAt() directly.
    static_cast<ComposeImageCell *>(grid->cells().at(1))->click();
    QApplication::processEvents();
    ASSERT_EQ(stack->viewControllers().size(), 2);
    grid->openCellAt(0);
    QApplication::processEvents();
    EXPECT_EQ(stack->viewControllers().size(), 2) << "a second tap while the browser shows";

    const QImage first = grid->oringinalImages().at(0);
    // Made from another index than the three in the grid, so the comparison of the pixels shows
    // which place was replaced.
    QImage edited = composePhoto(5);
    grid->pictureEditedAt(1, edited);
    EXPECT_EQ(grid->oringinalImages().at(1), edited);
    EXPECT_EQ(grid->oringinalImages().at(0), first);
    // The last picture is removed, so indexes 0 and 1 keep their pictures, and below the limit the
    // add cell remains.
    grid->removePictureAt(2);
    EXPECT_EQ(grid->oringinalImages().size(), 2);
    EXPECT_EQ(grid->cells().size(), 3) << "two pictures and the add cell";

    stack->popViewController(false);
    QApplication::processEvents();
    // The grid may learn only later that the browser has closed, so the tap is repeated until one
    // takes effect. The poll ends at two screens, the first successful push.
    ASSERT_TRUE(waitUntil([&] {
        grid->openCellAt(0);
        QApplication::processEvents();
        return stack->viewControllers().size() == 2;
    })) << "the browser gone, a tap opens it again";
}
