/*
 * Drives the album form from the outside, against a scripted HTTP server, and judges it by the
 * requests it sends, the screen on top of the stack, the messages shown and the form's own state.
 * Each test installs the answers it needs before the tap that asks for them, then waits for an
 * effect, since answers arrive through the event loop. A save runs in a fixed order: a picked
 * cover is uploaded first, and the save request carries the file id that came back. When a step
 * fails, the form has to stay open with its contents so that done can be pressed again.
 */
#include "Tracks/Services/Backup/CloudScreensFixture.h"

#include "Controls/Forms/CommonSettingCell.h"
#include "Controls/Forms/ImageSettingCell.h"
#include "Controls/Overlays/TaskProgressView.h"
#include "Platform/Foundation/Localization.h"
#include "Platform/Foundation/NotificationCenter.h"
#include "Platform/UI/Switch.h"
#include "Media/MediaRoutes.h"
#include "Tracks/Screens/CloudViews/CreateAlbumViewController.h"
#include "Tracks/Screens/CloudViews/MyAlbumViewController.h"
#include "Tracks/Screens/CloudViews/TrackAlbumDetailViewController.h"

#include <QImage>
#include <QLabel>
#include <QPushButton>
#include <QTest>

using testing_support::shownMessages;

namespace {

// The repeated character takes one UTF-16 unit, so the length given is both the number of
// characters and the size of the string. That lets the tests place a cut at an exact unit, such as
// 31 in and 30 out.
QString namedLength(int length)
{
    QString name;
    for (int i = 0; i < length; ++i)
        name.append(QChar(u'山'));
    return name;
}

// Builds a new album on every call, so a test can hand one to the form and compare the outcome
// with a second, untouched one. The ids and cover differ from each other (31, 42, 900), so a value
// sent in the wrong field shows up.
TrackAlbumDataPtr albumToEdit(qint32 privacy)
{
    auto album = std::make_shared<TrackAlbumData>();
    album->albumId = 31;
    album->userId = 42;
    album->name = QStringLiteral("旧名字");
    album->desc = QStringLiteral("旧描述");
    album->cover = 900;
    album->privacy = privacy;
    return album;
}

} // namespace

class CreateAlbumScreenTest : public CloudScreensTest
{
protected:
    // Without an album the form opens with operation type 1, a creation; with one it gets type 2
    // and the album's data. Both are set before the push, so the form knows its mode before it
    // goes on the stack. It is pushed over a plain root, which lets the tests tell by the top of
    // the stack whether the form stayed or left.
    CreateAlbumViewController *openForm(const TrackAlbumDataPtr &album = nullptr)
    {
        auto *root = new platform::ViewController;
        m_navigation = show(root);
        auto *form = new CreateAlbumViewController;
        form->setOperationType(album ? 2 : 1);
        if (album)
            form->setTrackAlbumData(album);
        m_navigation->pushViewController(form, false);
        QApplication::processEvents();
        return form;
    }
    // Writes a real PNG under the test's home folder and returns its path. The file name is fixed,
    // so a second call in one test would overwrite the first image. The write is checked with
    // EXPECT because ASSERT can't be used in a function that returns a value.
    QString writeCover()
    {
        QImage image(120, 80, QImage::Format_RGB32);
        image.fill(Qt::darkGreen);
        const QString path = QDir(home()).filePath(QStringLiteral("album-cover.png"));
        EXPECT_TRUE(image.save(path, "PNG"));
        return path;
    }
    // Null until openForm runs or a test shows a root screen of its own.
    platform::NavigationController *m_navigation = nullptr;
};

TEST_F(CreateAlbumScreenTest, ANewAlbumNeedsANameOfAtMostThirtyCharacters)
{
    CreateAlbumViewController *form = openForm();
    // Row 1 is the name row; while there is no name it shows the allowed length instead.
    EXPECT_EQ(form->contentAtIndex(1), QStringLiteral("1~30个字"));
    ASSERT_TRUE(form->doneButton());
    EXPECT_FALSE(form->doneButton()->isEnabled());
    testing_support::renderToPng(*m_window, QStringLiteral("Tracks/CreateAlbumViewController"));

    // One character over the limit is cut and not refused: 31 go in, 30 are kept, and done becomes
    // available.
    form->saveName(namedLength(31));
    EXPECT_EQ(form->uploadParameters().value("name").toString(), namedLength(30));
    EXPECT_TRUE(form->doneButton()->isEnabled());
    // The limit itself is still allowed, so a name of exactly 30 comes back whole.
    form->saveName(namedLength(30));
    EXPECT_EQ(form->uploadParameters().value("name").toString(), namedLength(30));
    form->saveName(QStringLiteral("   "));
    EXPECT_FALSE(form->doneButton()->isEnabled()) << "spaces only are no name";
}

// Walks the whole path of a creation: the button in my albums pushes the form, done sends the
// request, success pops back to the list, and the list is asked for again.
TEST_F(CreateAlbumScreenTest, ACreatedAlbumIsReportedWithItsNewId)
{
    server().routeJson("GET", "/trackAlbumList", QVariantMap{{"errCode", 0}});
    auto *albums = new MyAlbumViewController;
    m_navigation = show(albums);
    ASSERT_TRUE(albums->createButton());
    albums->createButton()->click();
    // Gives the push time to finish before the top of the stack is read.
    settle(0.3);
    auto *form = qobject_cast<CreateAlbumViewController *>(m_navigation->topViewController());
    ASSERT_TRUE(form);
    EXPECT_TRUE(form->isCreating());
    form->saveName(QStringLiteral("新专辑"));
    // Two flips must end at 0, the public value, which a flag that only ever moved one way would
    // miss.
    form->setPublic(false);
    form->setPublic(true);
    EXPECT_EQ(form->privacy(), 0u) << "off and on again is public";
    // Counted before the save because the list screen may already have asked for its page when it
    // was shown. Only a request beyond this number proves that the save caused a refresh.
    const int listsBefore = int(server().requestsTo("/trackAlbumList").size());
    server().routeJson("GET", "/updateTrackAlbum", QVariantMap{{"errCode", 0}, {"albumId", 77}});
    form->doneButtonClick();
    // The form leaves only after the answer has been handled, so the request is certain to be
    // recorded by the time it is read below.
    ASSERT_TRUE(waitUntil([&] { return m_navigation->topViewController() == albums; }));
    const auto sent = server().requestsTo("/updateTrackAlbum").last();
    EXPECT_EQ(sent.queryValue("name").value_or(QString()), QStringLiteral("新专辑"));
    EXPECT_EQ(sent.queryValue("privacy").value_or(QString()), QStringLiteral("0"));
    // A creation has no id yet, so the parameter has to be absent altogether and not merely empty
    // or zero.
    EXPECT_FALSE(sent.queryValue("albumId").has_value());
    ASSERT_TRUE(waitUntil([&] { return int(server().requestsTo("/trackAlbumList").size()) > listsBefore; }))
        << "my albums asks for page 1 again";
}

// Changes only the description, so every other value in the request and in the broadcast has to
// come from the album the form was given.
TEST_F(CreateAlbumScreenTest, AnEditSendsTheAlbumAsItWasUnlessChangedAndBroadcastsIt)
{
    CreateAlbumViewController *form = openForm(albumToEdit(2));
    EXPECT_EQ(form->privacy(), 1u) << "any privacy but 0 edits as private";
    EXPECT_TRUE(form->doneButton()->isEnabled());
    // Declared before the owner, so it is destroyed after it; the handler writes into it by
    // reference. Being optional, it also tells "nothing broadcast yet" apart from a note with
    // default values.
    std::optional<AlbumUpdateNote> broadcast;
    QObject owner;
    platform::NotificationCenter::defaultCenter().observe<AlbumUpdateNote>(
        &owner, [&](const AlbumUpdateNote &note) { broadcast = note; });
    // The answer holds no album id, so the 31 expected in the broadcast can only come from the
    // album being edited.
    server().routeJson("GET", "/updateTrackAlbum", QVariantMap{{"errCode", 0}});
    form->saveDescription(QStringLiteral("新描述"));
    form->doneButtonClick();
    ASSERT_TRUE(waitUntil([&] { return broadcast.has_value(); }));
    EXPECT_EQ(broadcast->albumId, 31);
    // Compared with a newly built album, so a change the form made to its own album can't hide a
    // wrong name.
    EXPECT_EQ(broadcast->albumName, albumToEdit(2)->name);
    EXPECT_EQ(broadcast->cover, 900);
    EXPECT_EQ(broadcast->desc, QStringLiteral("新描述"));
    // The album came in with privacy 2 and goes out as 1, the form's own value for private.
    EXPECT_EQ(broadcast->privacy, 1);
    EXPECT_TRUE(server().requestsTo("/f/upfile").isEmpty()) << "no cover picked, nothing uploaded";
    const auto sent = server().requestsTo("/updateTrackAlbum").last();
    EXPECT_EQ(sent.queryValue("cover").value_or(QString()), QStringLiteral("900"));
    EXPECT_EQ(sent.queryValue("albumId").value_or(QString()), QStringLiteral("31"));
}

// Runs done twice over one picked image: the first upload gets an unusable answer, the second a
// file id. The image has to survive the first round, since the test never picks it again.
TEST_F(CreateAlbumScreenTest, AFailedCoverUploadKeepsTheFormAndThePickedImage)
{
    CreateAlbumViewController *form = openForm(albumToEdit(0));
    form->setPickedCoverFile(writeCover());
    EXPECT_TRUE(form->hasPendingCover());
    // The body is a word where a file id is expected, which the form has to treat as a failed
    // upload.
    server().route("POST", "/f/upfile", [](const HttpRequestRecord &) { return HttpResponse::text("error", "text/plain"); });
    // The save itself would succeed, so the absence of a save request below shows that the form
    // stopped at the upload.
    server().routeJson("GET", "/updateTrackAlbum", QVariantMap{{"errCode", 0}});
    form->doneButtonClick();
    ASSERT_TRUE(waitUntil([&] { return shownMessages(m_navigation->view()).contains(QStringLiteral("封面上传失败，请重试")); }));
    EXPECT_TRUE(server().requestsTo("/updateTrackAlbum").isEmpty()) << "nothing saved without the picked cover";
    EXPECT_TRUE(form->hasPendingCover());
    EXPECT_EQ(m_navigation->topViewController(), form);
    EXPECT_TRUE(form->doneButton()->isEnabled());

    // Replaces the earlier answer for the same path; the number in the body becomes the cover id
    // of the save.
    server().route("POST", "/f/upfile", [](const HttpRequestRecord &) { return HttpResponse::text("4321", "text/plain"); });
    form->doneButtonClick();
    ASSERT_TRUE(waitUntil([&] { return server().requestsTo("/updateTrackAlbum").size() == 1; }));
    // One upload per press of done: the refused one and the repeat.
    EXPECT_EQ(server().requestsTo("/f/upfile").size(), 2);
    EXPECT_EQ(server().requestsTo("/updateTrackAlbum").last().queryValue("cover").value_or(QString()), QStringLiteral("4321"));
    // Once the save request has gone out with the new id, the image no longer counts as pending.
    EXPECT_FALSE(form->hasPendingCover());
}

// Cancels an upload while it is under way, then lets the server's answer arrive late. Neither the
// cancel nor the late answer may save the album, drop the image or show an error.
TEST_F(CreateAlbumScreenTest, ACancelledCoverUploadKeepsTheFormAndSavesNothing)
{
    CreateAlbumViewController *form = openForm(albumToEdit(0));
    form->setPickedCoverFile(writeCover());
    // Held back by the server, so the upload is certain to be still running when cancel is
    // pressed.
    server().route("POST", "/f/upfile", [](const HttpRequestRecord &) { return HttpResponse::text("4321", "text/plain").held(); });
    server().routeJson("GET", "/updateTrackAlbum", QVariantMap{{"errCode", 0}});
    form->doneButtonClick();
    // Checked without waiting: the upload and its progress view have to exist as soon as the tap
    // returns.
    ASSERT_TRUE(form->coverUpload());
    // A guarded pointer turns null when the view is deleted, which is how the later check knows
    // that the progress view has gone.
    QPointer<TaskProgressView> progress = TaskProgressView::viewInView(m_navigation->view());
    ASSERT_TRUE(progress);
    EXPECT_EQ(progress->textLabel()->text(), KRLocalizedString(QStringLiteral("waitting")));
    EXPECT_FALSE(form->doneButton()->isEnabled());
    // Waits until the request has reached the server. Cancelling earlier would test an upload that
    // was never sent, and there would be no held answer to release.
    ASSERT_TRUE(waitUntil([&] { return server().heldCount() == 1; }));
    progress->cancelButton()->click();
    ASSERT_TRUE(waitUntil([&] { return form->coverUpload()->state().kind == TaskState::Kind::Cancelled; }));
    // Sends the answer with a valid file id after the cancel. A form that still listened to it
    // would go on to save with 4321.
    server().releaseHeld();
    // A fixed wait, because the checks below expect that nothing happens and there is no event to
    // wait for.
    QTest::qWait(200);
    EXPECT_FALSE(progress);
    EXPECT_TRUE(server().requestsTo("/updateTrackAlbum").isEmpty());
    EXPECT_TRUE(form->hasPendingCover()) << "the picked cover waits for another done";
    EXPECT_EQ(m_navigation->topViewController(), form);
    EXPECT_TRUE(form->doneButton()->isEnabled());
    EXPECT_TRUE(shownMessages(m_navigation->view()).isEmpty()) << "a cancel is no failure";
}

// The refusal comes from the server with a text of its own; that text is shown, and the typed name
// stays in the form for another try.
TEST_F(CreateAlbumScreenTest, ARefusedSaveKeepsTheFormFilledIn)
{
    CreateAlbumViewController *form = openForm(albumToEdit(0));
    server().routeJson("GET", "/updateTrackAlbum", QVariantMap{{"errCode", 9}, {"errMsg", QStringLiteral("稍后再试")}});
    form->saveName(QStringLiteral("改过的"));
    form->doneButtonClick();
    ASSERT_TRUE(waitUntil([&] { return shownMessages(m_navigation->view()).contains(QStringLiteral("稍后再试")); }));
    EXPECT_EQ(m_navigation->topViewController(), form);
    EXPECT_EQ(form->uploadParameters().value("name").toString(), QStringLiteral("改过的"));
    EXPECT_TRUE(form->doneButton()->isEnabled());
}

// The server makes the album and the connection drops before the answer. Saved again (in this
// form or a new one), the user's albums are read first: an unreadable list creates nothing, the
// album of that name found there is the answer, and the server keeps one album.
TEST_F(CreateAlbumScreenTest, ACreateWhoseAnswerWasLostIsFoundNotMadeTwice)
{
    // Stands for the server's stored albums. Both routes hold a shared pointer to it, so what the
    // save route adds is what the list route later returns.
    auto onServer = std::make_shared<QVariantList>();
    server().route("GET", "/updateTrackAlbum", [onServer](const HttpRequestRecord &request) {
        // The id is worked out before the append, so the first album gets 90 and a wrongly created
        // second one would get 91.
        onServer->append(QVariantMap{{"albumId", 90 + onServer->size()}, {"userId", 42},
                                     {"name", request.queryValue("name").value_or(QString())}});
        // Dropped after the album was stored: the server has it while the form has no way of
        // knowing.
        return HttpResponse::droppedConnection();
    });
    bool listReadable = false;
    server().route("GET", "/trackAlbumList", [onServer, &listReadable](const HttpRequestRecord &) {
        // Captured by reference, so one route answers 502 at first and the real list once the test
        // flips the flag.
        if (!listReadable)
            return HttpResponse::text("", "text/plain", 502);
        return HttpResponse::json(QVariantMap{{"errCode", 0}, {"albums", *onServer}});
    });
    CreateAlbumViewController *form = openForm();
    form->saveName(QStringLiteral("雪山"));
    form->doneButtonClick();
    // Done becoming available again marks the end of the attempt, here and in the second round.
    ASSERT_TRUE(waitUntil([&] { return form->doneButton()->isEnabled(); }));
    ASSERT_EQ(onServer->size(), 1) << "the server has it all the same";
    EXPECT_EQ(m_navigation->topViewController(), form);

    // The second press has to read the list first and gets a 502. It can't tell whether the album
    // exists, so the number of save requests must stay at one.
    form->doneButtonClick();
    ASSERT_TRUE(waitUntil([&] { return form->doneButton()->isEnabled(); }));
    EXPECT_EQ(server().requestsTo("/updateTrackAlbum").size(), 1) << "not created without looking";
    EXPECT_EQ(m_navigation->topViewController(), form);

    listReadable = true;
    // Now the list holds an album with the typed name, id 90. The form takes it as the result of
    // the first request and leaves without a second one.
    form->doneButtonClick();
    ASSERT_TRUE(waitUntil([&] { return m_navigation->topViewController() != form; }));
    EXPECT_EQ(server().requestsTo("/updateTrackAlbum").size(), 1) << "not created a second time";
    EXPECT_EQ(onServer->size(), 1);
}

TEST_F(CreateAlbumScreenTest, ALongNameIsCutWhereACharacterEnds)
{
    // 29 units, then an emoji of two: cutting at 30 would leave half of it.
    const QString emoji = QString::fromUtf8("\xF0\x9F\x8F\x94");
    // 29 + 2 + 1 makes 32 units. The emoji would end at 31, past the limit, so the cut moves back
    // to 29 and the result is shorter than the limit allows.
    const QString name = namedLength(29) + emoji + QStringLiteral("尾");
    EXPECT_EQ(CreateAlbumViewController::cutName(name), namedLength(29));
    // A letter with its combining accent stays together.
    const QString accented = namedLength(29) + QStringLiteral("e\u0301") + QStringLiteral("x");
    // Letter and accent take units 30 and 31, so keeping both would exceed 30 and keeping only the
    // letter would change it. Both are dropped.
    EXPECT_EQ(CreateAlbumViewController::cutName(accented), namedLength(29));
    // 28 + 2 is exactly 30, so an emoji that ends on the limit is kept.
    EXPECT_EQ(CreateAlbumViewController::cutName(namedLength(28) + emoji), namedLength(28) + emoji);
}

TEST_F(CreateAlbumScreenTest, TheAlbumMenuEditsTheAlbum)
{
    server().routeJson("GET", "/trackAlbumDetail", QVariantMap{{"errCode", 0}, {"albumId", 31}, {"userId", 42}, {"name", "x"}});
    server().routeJson("GET", "/trackList", QVariantMap{{"errCode", 0}});
    auto *detail = new TrackAlbumDetailViewController;
    detail->setTrackAlbum(albumToEdit(0));
    m_navigation = show(detail);
    // Entry 0 of the album's menu is the edit action; the test calls the handler directly, with no
    // menu behind it.
    detail->didSelecteIndex(nullptr, 0);
    settle(0.3);
    auto *form = qobject_cast<CreateAlbumViewController *>(m_navigation->topViewController());
    ASSERT_TRUE(form);
    EXPECT_FALSE(form->isCreating());
    EXPECT_EQ(form->uploadParameters().value("albumId").toLongLong(), 31);
}

// Follows one form through its rows: first the values taken from the album, then the public
// switch, then a new cover. The order matters, because picking a cover changes what row 0 holds.
TEST_F(CreateAlbumScreenTest, TheRowsComeFromTheFormListAndTheCoverFromTheSharedPicker)
{
    CreateAlbumViewController *form = openForm(albumToEdit(0));
    platform::TableView *table = form->tableView();
    const QStringList titles{QStringLiteral("封面"), QStringLiteral("名称"), QStringLiteral("描述")};
    // Rows 0 to 2 are setting rows that share one accessor; the public switch is row 3 and has its
    // own.
    for (int row = 0; row < 3; ++row) {
        ASSERT_TRUE(form->settingRow(row));
        EXPECT_EQ(form->settingRow(row)->title(), titles[row]);
    }
    ASSERT_TRUE(form->publicRow());
    EXPECT_EQ(form->publicRow()->title(), QStringLiteral("公开"));
    EXPECT_EQ(form->settingRow(1)->content.toString(), QStringLiteral("旧名字"));
    EXPECT_EQ(form->settingRow(0)->content.toString(), QStringLiteral("900")) << "the album's cover by its file id";

    // The public switch is a switch row; turning it off makes the album private.
    auto *publicCell = qobject_cast<CommonSettingCell *>(table->cellForRowAtIndexPath({0, 3}));
    ASSERT_TRUE(publicCell && publicCell->switchView());
    EXPECT_TRUE(publicCell->switchView()->isOn());
    publicCell->switchView()->setOn(false);
    // The test calls the cell's change handler itself after moving the switch, so the form hears
    // of the change without a real tap.
    publicCell->switchViewChangedValue(publicCell->switchView());
    EXPECT_EQ(form->privacy(), 1u);
    EXPECT_EQ(form->uploadParameters().value("privacy").toULongLong(), 1u);

    // A picked cover shows in an 80-point row and waits for "done"; the picker's copy goes.
    const QString picked = writeCover();
    // The image picker hands back one temporary file, as the shared picker does.
    QList<quint32> limits;
    MediaRoutes::shared().pickImages.install([&](platform::ViewController *, const MediaRoutes::ImagePickRequest &request,
                                               std::function<void(const QStringList &)> done) {
        limits.append(request.countLimit);
        // Answers within the call, so the cover is already in place when the row selection returns
        // and no wait is needed.
        done({picked});
    });
    form->didSelectRowAtIndexPath(table, {0, 0});
    EXPECT_EQ(limits, QList<quint32>{1});
    EXPECT_TRUE(form->hasPendingCover());
    // The picked file is deleted while the cover is still pending, so the form must have loaded
    // the image before that. A later upload can't rely on the path.
    EXPECT_FALSE(QFile::exists(picked));
    // The content changes from the file id as text to an image, and with it the row's height and
    // the kind of cell.
    EXPECT_EQ(form->settingRow(0)->content.typeId(), QMetaType::QImage);
    EXPECT_EQ(form->heightForRowAtIndexPath(table, {0, 0}), 80);
    EXPECT_TRUE(qobject_cast<ImageSettingCell *>(table->cellForRowAtIndexPath({0, 0})));
    testing_support::renderToPng(*m_window, QStringLiteral("Tracks/CreateAlbumViewControllerEditing"));
}
