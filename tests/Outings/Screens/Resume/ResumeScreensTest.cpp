// The résumé screens against the loopback API, user 42 logged in: the résumé screen (own texts
// edited and shown at once, another user's read only, a failed load), the texts editor (one
// save at a time, blank text, a refusal, the 500-character cut, the question on leaving), and
// the list with its entry editor (a reply without "resume" keeps the entry, a failed
// certificate upload is reported, saving waits for the upload, edit, add and delete).

#include "Controls/Overlays/ShownMessages.h"
#include "Account/Services/LoggedInTestFixture.h"
#include "Platform/UI/UiTestSupport.h"

#include "Controls/Editors/EditableLineEdit.h"
#include "Controls/Editors/ExtensionTextView.h"
#include "Controls/Editors/SettingTextViewController.h"
#include "Controls/Editors/SettingTitleViewController.h"
#include "Controls/Forms/TextFieldCell.h"
#include "Controls/Forms/TextViewCell.h"
#include "Controls/Menus/MenuSupport.h"
#include "Controls/Overlays/ViewProgress.h"
#include "Core/Files/KorvaFileDto.h"
#include "Platform/Foundation/Clock.h"
#include "Platform/UI/AlertController.h"
#include "Platform/UI/Animation.h"
#include "Platform/UI/BarItems.h"
#include "Platform/UI/NavigationController.h"
#include "Outings/OutingsRoutes.h"
#include "Outings/Screens/Resume/EditOutingResumeViewController.h"
#include "Outings/Screens/Resume/EditResumeStateViewController.h"
#include "Outings/Screens/Resume/NewOutingResumeViewController.h"
#include "Outings/Screens/Resume/OutingResumeViewController.h"
#include "support/TestUtilities.h"

#include <QApplication>
#include <QPointer>
#include <QImage>
#include <QJsonDocument>
#include <QPlainTextEdit>
#include <QTemporaryDir>

using testing_support::HttpRequestRecord;
using testing_support::HttpResponse;
using testing_support::lastShownMessage;
using testing_support::renderToPng;
using testing_support::waitUntil;

namespace {

// Builds the payload of a detail answer: "resume" holds the three texts, "resumes" the list
// entries. An empty argument leaves its key out altogether, so the screens also meet answers
// without it.
QVariantMap guideSpace(const QVariantMap &resume, const QVariantList &resumes = {})
{
    QVariantMap space{{"authentication", QVariantMap{{"status", 3}, {"score", 4.5}, {"level", 6}}},
                      {"guideSimpleInfo", QVariantMap{{"picId", 0}, {"nickname", QStringLiteral("山野行者")},
                                                      {"gender", 1}, {"guideTimes", 28}}}};
    if (!resume.isEmpty())
        space.insert("resume", resume);
    if (!resumes.isEmpty())
        space.insert("resumes", resumes);
    return space;
}

// Entries are posted as JSON inside the form field "data". If the field is missing the result is
// an empty map, so a check on a value fails instead of crashing.
QVariantMap dataOf(const HttpRequestRecord &request)
{
    return QJsonDocument::fromJson(request.parameter("data").value_or(QString()).toUtf8()).toVariant().toMap();
}

} // namespace

// The routes read the fixture's members when a request arrives, not when they are installed. A
// test therefore changes the next answer by assigning a member, even with a screen already open.
class ResumeScreensTest : public LoggedInTest, protected ui_testing::ScreenStack
{
protected:
    void SetUp() override
    {
        // The base set-up comes first, because the login and the routes below build on it.
        LoggedInTest::SetUp();
        platform::Animation::setEnabled(false);
        account_testing::markLoggedIn(kMe, QStringLiteral("0a0b"), QStringLiteral("行者"));
        server().route("*", QStringLiteral("/authenticateGuideDetail"), [this](const HttpRequestRecord &) {
            // The error text is left empty on purpose, so the message a test sees is the screen's
            // own.
            if (detailCode != 0)
                return HttpResponse::json(QVariantMap{{"errCode", detailCode}, {"errMsg", QString()}});
            return HttpResponse::json(QVariantMap{{"errCode", 0}, {"authenticateGuideDetail", detail}});
        });
        server().route("*", QStringLiteral("/editOutingResume"), [this](const HttpRequestRecord &) {
            HttpResponse response = HttpResponse::json(QVariantMap{{"errCode", editCode}, {"errMsg", editText}});
            // A held answer stays with the server until releaseHeld(). This keeps a save in flight
            // for as long as a test needs to look at it.
            return holdEdits ? response.held() : response;
        });
        server().route("*", QStringLiteral("/outing/outingResume/add"), [this](const HttpRequestRecord &) {
            QVariantMap reply{{"errCode", 0}};
            // With addReply empty the answer reports success but lacks the stored entry, which the
            // editor has to treat as a failure.
            if (!addReply.isEmpty())
                reply.insert("resume", addReply);
            return HttpResponse::json(reply);
        });
        server().routeJson("*", QStringLiteral("/outing/outingResume/delete"), QVariantMap{{"errCode", 0}});
        server().route("POST", QStringLiteral("/f/upfile"), [this](const HttpRequestRecord &) {
            // A successful upload answers with the bare file id as text, not JSON. That 7001 later
            // turns up as the entry's certificate.
            HttpResponse response = uploadFails ? HttpResponse::text("error", "text/plain", 500) : HttpResponse::text("7001");
            return holdUploads ? response.held() : response;
        });
        OutingsRoutes::install();
        showScreenStack();
    }

    void TearDown() override
    {
        // Held answers are let go before the screens close, so no request is left waiting on the
        // server.
        server().releaseHeld();
        closeScreenStack();
        // The clock and the animation switch are global, so both are put back here or the next
        // test would inherit a frozen clock and no animations.
        platform::Clock::resume();
        platform::Animation::setEnabled(true);
        LoggedInTest::TearDown();
    }

    // Opens the résumé through the route, as the app does, and returns once its loading indicator
    // is gone. It may return null, and since a function with a result cannot use ASSERT, callers
    // have to check the pointer themselves.
    NewOutingResumeViewController *openResume(qint64 uid)
    {
        OutingsRoutes::shared().openLeaderResume(root, uid);
        QApplication::processEvents();
        auto *screen = qobject_cast<NewOutingResumeViewController *>(navigation->topViewController());
        EXPECT_NE(screen, nullptr);
        if (screen) {
            EXPECT_TRUE(waitUntil([screen] { return !ViewProgress::isLoading(screen->view()); }));
        }
        QApplication::processEvents();
        return screen;
    }

    // Pending events run first, so a push or pop that was just asked for is taken into account.
    // The result is null when the top screen is of another type, which is how tests notice that a
    // screen did or did not change.
    template <typename T>
    T *top()
    {
        QApplication::processEvents();
        return qobject_cast<T *>(navigation->topViewController());
    }

    // Null when nothing is presented, or when what is presented is not an alert.
    platform::AlertController *shownAlert() const
    {
        return dynamic_cast<platform::AlertController *>(navigation->presentedViewController());
    }

    // Sets the text as a whole, then runs the event loop twice, so that work queued by the first
    // round is done before the caller looks at the save button or the text.
    void typeText(EditResumeStateViewController *editor, const QString &text)
    {
        editor->editView()->textView()->setPlainText(text);
        QApplication::processEvents();
        QApplication::processEvents();
    }

    // The delayed close of an editor runs on the frozen clock.
    void runDelayed(double seconds)
    {
        // The clock is frozen at the first call only. Later calls move on from that moment, and it
        // stays frozen until TearDown, so a delayed close waits for the next call.
        if (!platform::Clock::isFrozen())
            platform::Clock::setNow(QDateTime::currentDateTimeUtc());
        platform::Clock::advance(seconds);
        QApplication::processEvents();
    }

    // Writes a real JPEG, so that its size can be read back. The counter gives each picture its
    // own path, which keeps a second choice distinct from the first.
    QString writePicture(int width, int height)
    {
        const QString path = pictures.filePath(QStringLiteral("picked-%1.jpg").arg(++picked));
        QImage image(width, height, QImage::Format_RGB32);
        image.fill(QColor(120, 160, 200));
        image.save(path, "JPG");
        return path;
    }

    // The payload sent under "authenticateGuideDetail" while detailCode is 0. Both the résumé
    // screen and the entry list load from it.
    QVariantMap detail;
    qint32 detailCode = 0;
    // A value other than 0 makes the server refuse a text save, with editText as its reason.
    qint32 editCode = 0;
    QString editText;
    bool holdEdits = false;
    // The stored entry returned by an add or an edit, since both go to the same address. Empty
    // means that the answer has no "resume".
    QVariantMap addReply;
    bool uploadFails = false;
    // Works alongside uploadFails: an answer, good or bad, is held back until it is released.
    bool holdUploads = false;
    QTemporaryDir pictures;
    int picked = 0;
};

TEST_F(ResumeScreensTest, OwnResumeTextIsSavedOnceAndShownInItsRowAtOnce)
{
    // One text is filled and two are empty, so that both row heights appear: 60 for an empty row
    // the owner can edit, 110 for one line of text.
    detail = guideSpace({{"outingFootprint", QString()}, {"guideStyle", QStringLiteral("速度不快，耐力很好")}, {"otherDesc", QString()}});
    NewOutingResumeViewController *screen = openResume(kMe);
    ASSERT_NE(screen, nullptr);
    EXPECT_EQ(screen->title(), QStringLiteral("户外履历"));
    const auto requests = server().requestsTo(QStringLiteral("/authenticateGuideDetail"));
    ASSERT_EQ(requests.size(), 1);
    EXPECT_EQ(requests.first().parameter("userId").value_or(QString()), QStringLiteral("42"));
    ASSERT_TRUE(screen->cellModelArray());
    // This refers to the array the screen itself holds. The checks after the save therefore rely
    // on the row being updated in place and not on a new array.
    const auto &rows = *screen->cellModelArray();
    ASSERT_EQ(rows.size(), 3);
    EXPECT_DOUBLE_EQ(rows.at(0)->cellHeight(), 60);
    EXPECT_DOUBLE_EQ(rows.at(1)->cellHeight(), 110);
    EXPECT_NE(screen->headerView(), nullptr);
    renderToPng(*navigation->view(), QStringLiteral("Outing/Resume/NewOutingResume-own"));

    // The first row's text is empty, so the editor opens under its adding title and shows the
    // placeholder.
    screen->didSelectRowAtIndexPath(screen->tableView(), {0, 0});
    auto *editor = top<EditResumeStateViewController>();
    ASSERT_NE(editor, nullptr);
    EXPECT_EQ(editor->title(), QStringLiteral("添加户外足迹"));
    EXPECT_EQ(editor->editView()->placeholder(), QStringLiteral("请填写户外足迹（限500以内）"));
    platform::BarButtonItem *save = editor->navigationItem()->rightBarButtonItem();
    ASSERT_NE(save, nullptr);
    // Nothing has been typed yet, so there is nothing to save.
    EXPECT_FALSE(save->isEnabled());
    ASSERT_NE(editor->showModelButton(), nullptr);
    editor->showModelBtnClick();
    EXPECT_TRUE(editor->whiteView()->isVisibleTo(editor->view()));

    // The spaces at both ends show whether the text is trimmed anywhere between the editor, the
    // request and the row.
    const QString typed = QStringLiteral("  2004年起走遍秦岭  ");
    typeText(editor, typed);
    EXPECT_TRUE(save->isEnabled());
    renderToPng(*navigation->view(), QStringLiteral("Outing/Resume/EditResumeState-footprint"));
    // Has to be set before the save starts, since the route decides on holding when the request
    // arrives.
    holdEdits = true;
    save->trigger();
    ASSERT_TRUE(waitUntil([&] { return server().heldCount() == 1; }));
    EXPECT_FALSE(save->isEnabled()) << "a second save must not start";
    // The first save is still unanswered, so this trigger must send nothing: the request count
    // stays at 1.
    save->trigger();
    QApplication::processEvents();
    EXPECT_EQ(server().requestsTo(QStringLiteral("/editOutingResume")).size(), 1);
    server().releaseHeld();
    ASSERT_TRUE(waitUntil([&] { return navigation->topViewController() == screen; }));

    const HttpRequestRecord sent = server().requestsTo(QStringLiteral("/editOutingResume")).first();
    // The type tells the server which of the three texts is meant: 1 is the outdoor footprint, the
    // row that was tapped.
    EXPECT_EQ(sent.parameter("propertyType").value_or(QString()), QStringLiteral("1"));
    EXPECT_EQ(sent.parameter("content").value_or(QString()), typed) << "sent untrimmed";
    EXPECT_EQ(rows.at(0)->state(), typed);
    // The row had been 60 high while empty, so the model must have been laid out again without
    // reloading the screen.
    EXPECT_DOUBLE_EQ(rows.at(0)->cellHeight(), 110) << "the row follows its new text";
    // The loaded object has to follow as well, or the row and the data behind it would disagree.
    EXPECT_EQ(screen->authenticationSpaceDto()->resume->outingFootprint, typed);
}

TEST_F(ResumeScreensTest, AnotherUsersResumeIsReadOnlyAndAFailedLoadSaysSo)
{
    // The answer has no "resume" at all, so the rows must be built without it, as empty read-only
    // ones of height 40.
    detail = guideSpace({});
    NewOutingResumeViewController *screen = openResume(77);
    ASSERT_NE(screen, nullptr);
    EXPECT_EQ(screen->title(), QStringLiteral("Ta的户外履历"));
    const HttpRequestRecord request = server().requestsTo(QStringLiteral("/authenticateGuideDetail")).first();
    EXPECT_EQ(request.parameter("userId").value_or(QString()), QStringLiteral("77")) << "the owner, not the reader";
    // The two ids differ only when reading another user's résumé: 77 is whose résumé it is, 42 is
    // who is logged in.
    EXPECT_EQ(request.parameter("p_userId").value_or(QString()), QStringLiteral("42"));
    ASSERT_TRUE(screen->cellModelArray());
    for (const auto &row : *screen->cellModelArray()) {
        EXPECT_DOUBLE_EQ(row->cellHeight(), 40);
        EXPECT_FALSE(row->canEdit());
    }
    renderToPng(*navigation->view(), QStringLiteral("Outing/Resume/NewOutingResume-other"));
    screen->didSelectRowAtIndexPath(screen->tableView(), {1, 0});
    EXPECT_EQ(top<NewOutingResumeViewController>(), screen) << "tapping opens nothing";

    // The first screen is taken away so that openResume() builds a new one, which has not loaded
    // anything before the error arrives.
    navigation->popViewController(false);
    detailCode = -10000;
    NewOutingResumeViewController *failed = openResume(77);
    ASSERT_NE(failed, nullptr);
    EXPECT_EQ(lastShownMessage(failed->view()), QStringLiteral("获取履历信息失败"));
    // After a failure there are neither rows nor a header, so a failed load cannot be mistaken for
    // an empty résumé.
    EXPECT_FALSE(failed->cellModelArray());
    EXPECT_EQ(failed->headerView(), nullptr);
}

TEST_F(ResumeScreensTest, TextsEditorRefusesBlankTextCutsAt500KeepsARefusedTextAndAsksOnLeaving)
{
    // Opened directly with an existing text, which makes the title say "编辑" where an empty text
    // gives "添加".
    auto *editor = EditResumeStateViewController::initWithType(3, QStringLiteral("旧的说明"));
    navigation->pushViewController(editor, false);
    QApplication::processEvents();
    EXPECT_EQ(editor->title(), QStringLiteral("编辑其他说明"));
    EXPECT_EQ(editor->showModelButton(), nullptr) << "no sample for other notes";
    platform::BarButtonItem *save = editor->navigationItem()->rightBarButtonItem();
    EXPECT_FALSE(save->isEnabled()) << "the opening text is no change";

    // Blank text differs from the opening text, so the button is enabled. It is the save itself
    // that refuses it, before any request is sent.
    typeText(editor, QStringLiteral("   \n  "));
    EXPECT_TRUE(save->isEnabled());
    save->trigger();
    EXPECT_EQ(lastShownMessage(editor->view()), QStringLiteral("请输入内容"));
    EXPECT_TRUE(editor->navigationControllerShouldPopBack()) << "blank text asks nothing";
    EXPECT_TRUE(server().requestsTo(QStringLiteral("/editOutingResume")).isEmpty());

    // Each of these characters is one QChar, so 600 typed must leave exactly 500, and the same 500
    // are sent below.
    typeText(editor, QString(600, QChar(u'山')));
    EXPECT_EQ(editor->editView()->text().size(), 500);
    editCode = 13001;
    editText = QStringLiteral("内容含有敏感词");
    save->trigger();
    // The editor must leave its saving state after a refusal too, otherwise the second save below
    // could not start.
    ASSERT_TRUE(waitUntil([&] { return !editor->isSaving(); }));
    EXPECT_EQ(lastShownMessage(editor->view()), editText);
    EXPECT_EQ(top<EditResumeStateViewController>(), editor) << "a refusal keeps the editor";
    EXPECT_EQ(server().requestsTo(QStringLiteral("/editOutingResume")).first().parameter("content").value_or(QString()).size(), 500);

    // Leaving while a save runs: "取消" cancels it, and its late answer reports nothing.
    int saved = 0;
    // Counts the successes reported back. It stays at 0 only if the cancelled save is really cut
    // off from this callback.
    editor->setEditSuccessBlock([&saved](EditResumeStateViewController *, qint64, const QString &) { ++saved; });
    editCode = 0;
    holdEdits = true;
    save->trigger();
    ASSERT_TRUE(waitUntil([&] { return server().heldCount() == 1; }));
    // False tells the navigation not to pop yet: the question comes up first and its answer
    // decides.
    EXPECT_FALSE(editor->navigationControllerShouldPopBack());
    QApplication::processEvents();
    platform::AlertController *alert = shownAlert();
    ASSERT_NE(alert, nullptr);
    EXPECT_EQ(alert->title(), QStringLiteral("是否保存当前编辑的内容?"));
    ASSERT_EQ(alert->actionButtons().size(), 2);
    alert->actionButtons().at(0)->click();
    // The pointer is only compared from here on and not followed, because the editor may be gone
    // once it has left the stack.
    EXPECT_TRUE(waitUntil([&] { return navigation->topViewController() != editor; })) << "取消 leaves unsaved";
    // The answer released now is a success, since editCode is 0 again. It would raise the counter
    // if the editor still listened.
    server().releaseHeld();
    QApplication::processEvents();
    EXPECT_EQ(saved, 0);
}

// The stages build on each other: entries 11 and 12 are loaded, 11 is edited, 13 is added on top,
// and 12 is deleted from the end.
TEST_F(ResumeScreensTest, ListEntriesAreEditedAddedWithAnUploadedCertificateAndDeleted)
{
    // The first entry has a picture with a width of 0 and a height of 600, the second has no
    // picture. The width would otherwise end up as a divisor.
    detail = guideSpace({}, {QVariantMap{{"id", 11}, {"name", QStringLiteral("穿越鳌太")}, {"certificate", 9001},
                                         {"address", QStringLiteral("西安")}, {"content", QStringLiteral("七天六夜")},
                                         {"certificateData", QVariantMap{{"fileId", 9001}, {"width", 0}, {"height", 600}}}},
                             QVariantMap{{"id", 12}, {"name", QStringLiteral("武功山")}}});
    auto *list = new OutingResumeViewController;
    list->setCustomerId(kMe);
    navigation->pushViewController(list, false);
    ASSERT_TRUE(waitUntil([&] { return list->items().size() == 2; }));
    QApplication::processEvents();
    ASSERT_NE(list->navigationItem()->rightBarButtonItem(), nullptr) << "the owner adds";
    // The same 24 point margins as in the layout, on both sides of the real screen width.
    const double side = MenuSupport::screenWidth() - 48;
    EXPECT_DOUBLE_EQ(list->items().first()->imageFrame().height(), side) << "a width of 0 is shown square";
    EXPECT_TRUE(list->items().first()->showEdit());
    auto *shownRow = qobject_cast<OutingResumeCell *>(list->tableView()->cellForRowAtIndexPath({0, 0}));
    ASSERT_NE(shownRow, nullptr);
    EXPECT_TRUE(shownRow->editButton()->isVisible());
    // The layout works with fractions and widgets with whole pixels, so the frame is widened to
    // the smallest whole rectangle that holds it.
    EXPECT_EQ(shownRow->editButton()->geometry(), list->items().first()->editFrame().toAlignedRect());
    renderToPng(*navigation->view(), QStringLiteral("Outing/Resume/OutingResumeList"));

    // Edit: a reply without the stored entry is a failure that keeps the editor and its entry.
    list->didClickEdit(nullptr, nullptr);
    // The list learns which entry is meant from the layout the cell carries, so a cell that is not
    // in the table serves as well.
    OutingResumeCell firstCell;
    firstCell.setResumeLayout(list->items().at(0));
    list->didClickEdit(&firstCell, firstCell.editButton());
    auto *editor = top<EditOutingResumeViewController>();
    ASSERT_NE(editor, nullptr);
    EXPECT_EQ(editor->title(), QStringLiteral("编辑户外履历"));
    ASSERT_NE(editor->deleteButton(), nullptr);
    // Changes the editor's own entry. The list must not see the new name until the server has
    // confirmed it, as checked below.
    editor->setName(QStringLiteral("鳌太全穿"));
    // addReply is still empty, so this answer has code 0 but no entry in it.
    editor->confirmBtnClick();
    ASSERT_TRUE(waitUntil([&] { return !editor->isRequesting(); }));
    EXPECT_EQ(lastShownMessage(editor->view()), QStringLiteral("添加失败"));
    EXPECT_EQ(top<EditOutingResumeViewController>(), editor);
    EXPECT_EQ(editor->resume()->name, QStringLiteral("鳌太全穿"));
    EXPECT_EQ(list->items().first()->outingResume()->name, QStringLiteral("穿越鳌太")) << "the list keeps its entry";
    const QVariantMap sentEdit = dataOf(server().requestsTo(QStringLiteral("/outing/outingResume/add")).last());
    // Edits and adds share one address. The id of 11 is what marks this as a change to an existing
    // entry, where a new one sends 0.
    EXPECT_EQ(sentEdit.value("id").toLongLong(), 11);
    EXPECT_EQ(sentEdit.value("certificate").toLongLong(), 9001);

    // The reply names the certificate but brings no picture record, so the list has to keep the
    // one it already holds for 9001.
    addReply = {{"id", 11}, {"name", QStringLiteral("鳌太全穿")}, {"certificate", 9001}};
    editor->confirmBtnClick();
    ASSERT_TRUE(waitUntil([&] { return lastShownMessage(editor->view()) == QStringLiteral("添加成功"); }));
    // The editor closes only after a delay. Until then the disabled button keeps the entry from
    // being saved again.
    EXPECT_FALSE(editor->navigationItem()->rightBarButtonItem()->isEnabled());
    EXPECT_EQ(list->items().first()->outingResume()->name, QStringLiteral("鳌太全穿"));
    EXPECT_EQ(list->items().first()->pictureFileId(), 9001) << "the listed picture record stays";
    // Moves the frozen clock past the delay, so the test does not have to wait in real time.
    runDelayed(1.1);
    EXPECT_TRUE(waitUntil([&] { return navigation->topViewController() == list; }));

    // Add: no name sends nothing; a failed upload is reported; saving waits for the upload.
    const qsizetype addsBefore = server().requestsTo(QStringLiteral("/outing/outingResume/add")).size();
    list->rightBarButtonItemClick();
    auto *adder = top<EditOutingResumeViewController>();
    ASSERT_NE(adder, nullptr);
    EXPECT_EQ(adder->title(), QStringLiteral("添加户外履历"));
    EXPECT_EQ(adder->deleteButton(), nullptr);
    QStringList rowTitles;
    for (const auto &model : adder->cellModels())
        rowTitles << model->title;
    EXPECT_EQ(rowTitles, (QStringList{QStringLiteral("活动名称*"), QStringLiteral("参加时间"), QStringLiteral("所在地"),
                                      QStringLiteral("活动简介")}));
    EXPECT_TRUE(adder->navigationControllerShouldPopBack()) << "an untouched editor asks nothing";
    // The name is the one required field here, and the editor is still empty, so this attempt
    // stops before a request.
    adder->confirmBtnClick();
    EXPECT_EQ(lastShownMessage(adder->view()), QStringLiteral("请输入活动名称"));
    adder->setName(QStringLiteral("四姑娘山二峰"));
    adder->setDate(QDateTime(QDate(2025, 7, 12), QTime(10, 0)));
    adder->setContent(QStringLiteral("雪线之上"));
    // The upload starts as soon as a picture is chosen, so the server's behaviour has to be set
    // first.
    uploadFails = true;
    adder->choosePhotoAtPath(writePicture(400, 200));
    ASSERT_TRUE(waitUntil([&] { return adder->uploadFailed(); }));
    EXPECT_EQ(lastShownMessage(adder->view()), QStringLiteral("证书图片上传失败，点击图片重试"));
    // The certificate stays 0 after a failure, so the entry does not point to a picture the server
    // lacks.
    EXPECT_EQ(adder->resume()->certificate, 0);
    uploadFails = false;
    holdUploads = true;
    adder->choosePhotoAtPath(writePicture(400, 200));
    ASSERT_TRUE(waitUntil([&] { return server().heldCount() == 1; }));
    // Saving now would send a certificate of 0, because the file id only arrives with the held
    // answer.
    adder->confirmBtnClick();
    EXPECT_EQ(lastShownMessage(adder->view()), QStringLiteral("请先等待图片上传完成"));
    server().releaseHeld();
    ASSERT_TRUE(waitUntil([&] { return !adder->isUploading(); }));
    // The id comes from the text body of the upload's answer and belongs to the second picture.
    EXPECT_EQ(adder->resume()->certificate, 7001);
    renderToPng(*navigation->view(), QStringLiteral("Outing/Resume/EditOutingResume-new"));
    EXPECT_FALSE(adder->navigationControllerShouldPopBack()) << "a changed editor asks first";
    QApplication::processEvents();
    ASSERT_NE(shownAlert(), nullptr);
    // The test goes on using this editor, so the first button must leave it open. In the texts
    // editor the first button leaves without saving.
    shownAlert()->actionButtons().at(0)->click();
    QApplication::processEvents();
    addReply = {{"id", 13}, {"name", QStringLiteral("四姑娘山二峰")}, {"certificate", 7001}};
    adder->confirmBtnClick();
    ASSERT_TRUE(waitUntil([&] { return list->items().size() == 3; }));
    const QVariantMap sentAdd = dataOf(server().requestsTo(QStringLiteral("/outing/outingResume/add")).last());
    // The attempt without a name and the one during the upload sent nothing, so exactly one
    // request has been added.
    EXPECT_EQ(server().requestsTo(QStringLiteral("/outing/outingResume/add")).size(), addsBefore + 1);
    EXPECT_EQ(sentAdd.value("id").toLongLong(), 0);
    EXPECT_EQ(sentAdd.value("certificate").toLongLong(), 7001);
    EXPECT_EQ(sentAdd.value("content").toString(), QStringLiteral("雪线之上"));
    EXPECT_EQ(list->items().first()->outingResume()->resumeId, 13) << "newest on top";
    // The reply has no picture record, so the shape must come from the chosen file: 400x200 gives
    // side * 200 / 400, half the width.
    EXPECT_DOUBLE_EQ(list->items().first()->imageFrame().height(), side / 2) << "the uploaded picture's own shape";
    runDelayed(1.1);
    ASSERT_TRUE(waitUntil([&] { return navigation->topViewController() == list; }));

    // Delete: the entry leaves the list at once.
    OutingResumeCell lastCell;
    // The list now reads 13, 11, 12, so index 2 is the entry that has not been touched so far.
    lastCell.setResumeLayout(list->items().at(2));
    list->didClickEdit(&lastCell, lastCell.editButton());
    auto *remover = top<EditOutingResumeViewController>();
    ASSERT_NE(remover, nullptr);
    remover->deleteBtnClick();
    QApplication::processEvents();
    ASSERT_NE(shownAlert(), nullptr);
    EXPECT_EQ(shownAlert()->title(), QStringLiteral("确定要删除履历吗？"));
    // In this alert the second button confirms the deletion. Clicking the first would send
    // nothing.
    shownAlert()->actionButtons().at(1)->click();
    ASSERT_TRUE(waitUntil([&] { return list->items().size() == 2; }));
    EXPECT_EQ(server().requestsTo(QStringLiteral("/outing/outingResume/delete")).first().parameter("outingResumeId").value_or(QString()),
              QStringLiteral("12"));
    EXPECT_EQ(list->indexOfResumeId(12), -1);
    // No runDelayed() is needed here, unlike after a save: the return to the list does not wait
    // for the clock.
    EXPECT_TRUE(waitUntil([&] { return navigation->topViewController() == list; }));
}

// A written description can be removed through its editor: the emptied text is taken, the
// placeholder comes back and the entry is saved with an empty description. The name's editor
// still refuses an empty text.
TEST_F(ResumeScreensTest, AnEntrysDescriptionCanBeRemovedButItsNameCannot)
{
    // The editor is opened on its own, without a list or a callback, so only its own entry and
    // rows are checked.
    auto *editor = EditOutingResumeViewController::initWithOutingResume(OutingResume::initWithDictionary(
        {{"id", 11}, {"name", QStringLiteral("穿越鳌太")}, {"content", QStringLiteral("七天六夜")}}));
    navigation->pushViewController(editor, false);
    QApplication::processEvents();
    using Row = EditOutingResumeViewController::Row;
    EXPECT_EQ(editor->cellModels().at(Row::DescriptionRow)->detailText, QStringLiteral("七天六夜"));

    editor->didSelectRowAtIndexPath(editor->tableView(), {0, Row::NameRow});
    auto *nameEditor = top<SettingTitleViewController>();
    ASSERT_NE(nameEditor, nullptr);
    ASSERT_NE(nameEditor->textFieldCell(), nullptr);
    nameEditor->textFieldCell()->textField()->setText(QString());
    nameEditor->save();
    QApplication::processEvents();
    EXPECT_EQ(top<SettingTitleViewController>(), nameEditor) << "an empty name is refused";
    // The refusing editor stays on the stack, so the test takes it away itself. The name must come
    // through unchanged.
    navigation->popViewController(false);
    QApplication::processEvents();
    ASSERT_EQ(top<EditOutingResumeViewController>(), editor);
    EXPECT_EQ(editor->resume()->name, QStringLiteral("穿越鳌太"));

    editor->didSelectRowAtIndexPath(editor->tableView(), {0, Row::DescriptionRow});
    // A successful save closes this editor and may delete it, hence the guarded pointer.
    QPointer<SettingTextViewController> descriptionEditor = top<SettingTextViewController>();
    ASSERT_NE(descriptionEditor, nullptr);
    ASSERT_NE(descriptionEditor->textViewCell(), nullptr);
    EXPECT_EQ(descriptionEditor->textViewCell()->textView()->toPlainText(), QStringLiteral("七天六夜"));
    descriptionEditor->textViewCell()->textView()->setPlainText(QString());
    descriptionEditor->save();
    QApplication::processEvents();
    ASSERT_EQ(top<EditOutingResumeViewController>(), editor) << "the empty text is taken";
    EXPECT_TRUE(editor->resume()->content.isEmpty());
    // The row shows its hint again, while the entry itself holds an empty text. The hint must not
    // end up in the saved description.
    EXPECT_EQ(editor->cellModels().at(Row::DescriptionRow)->detailText, QStringLiteral("输入活动简介"));
    // Removing a text counts as a change, so leaving now would ask first.
    EXPECT_TRUE(editor->isShowExitTips());

    addReply = {{"id", 11}, {"name", QStringLiteral("穿越鳌太")}};
    editor->confirmBtnClick();
    ASSERT_TRUE(waitUntil([&] { return lastShownMessage(editor->view()) == QStringLiteral("添加成功"); }));
    const QVariantMap sent = dataOf(server().requestsTo(QStringLiteral("/outing/outingResume/add")).last());
    // A missing key and an empty text both read as an empty string, so the key's presence is
    // checked separately.
    ASSERT_TRUE(sent.contains("content")) << "the server drops the description it holds";
    EXPECT_EQ(sent.value("content").toString(), QString());
    runDelayed(1.1);
}

// The server stores a new entry and the connection drops before the answer. The user leaves
// and adds the same entry in a new editor: it looks for it in the user's own list first (the
// note of the lost add outlives the screen): an unreadable list adds nothing, a readable one
// gives the stored entry, and the server keeps one copy. An earlier entry of another name is
// not it.
TEST_F(ResumeScreensTest, AnAddWhoseAnswerWasLostIsFoundInTheOwnListNotAddedTwice)
{
    // The list is shared with the route's handler, which keeps it alive for as long as the route
    // exists.
    auto onServer = std::make_shared<QVariantList>(QVariantList{QVariantMap{{"id", 11}, {"name", QStringLiteral("武功山")}}});
    server().route("*", QStringLiteral("/outing/outingResume/add"), [onServer](const HttpRequestRecord &request) {
        QVariantMap entry = dataOf(request);
        // The id is taken before the entry is appended: with one entry stored it is 20 + 1 = 21,
        // the id expected at the end.
        entry.insert("id", 20 + onServer->size());
        onServer->append(entry);
        // The entry is stored before the connection drops, so the editor sees a failure although
        // the add has taken effect.
        return HttpResponse::droppedConnection();
    });
    // Both editors are filled with the same name, date and content, since the second entry has to
    // be recognised as the one whose answer was lost.
    const auto editor = [this](const std::function<void(const OutingResumePtr &)> &handBack) {
        auto *adder = new EditOutingResumeViewController;
        adder->setCompleteResumeBlock([handBack](EditOutingResumeViewController *, const OutingResumePtr &saved) { handBack(saved); });
        navigation->pushViewController(adder, false);
        QApplication::processEvents();
        adder->setName(QStringLiteral("四姑娘山二峰"));
        adder->setDate(QDateTime(QDate(2025, 7, 12), QTime(10, 0)));
        adder->setContent(QStringLiteral("雪线之上"));
        return adder;
    };
    OutingResumePtr handedBack;
    // Popping the screen later may delete this editor, so it is held through a guarded pointer.
    QPointer<EditOutingResumeViewController> first = editor([&](const OutingResumePtr &saved) { handedBack = saved; });
    first->confirmBtnClick();
    ASSERT_TRUE(waitUntil([&] { return !first->isRequesting(); }));
    EXPECT_NE(lastShownMessage(first->view()), QStringLiteral("添加成功"));
    ASSERT_EQ(onServer->size(), 2) << "the server has it all the same";
    // Popping directly skips the question about unsaved changes, which only the back button's
    // check would raise.
    navigation->popViewController(false);
    QApplication::processEvents();

    EditOutingResumeViewController *adder = editor([&](const OutingResumePtr &saved) { handedBack = saved; });
    // The list cannot be read now. The editor cannot tell whether the entry was stored, so it must
    // neither add it nor hand anything back.
    detailCode = 5;
    adder->confirmBtnClick();
    ASSERT_TRUE(waitUntil([&] { return !adder->isRequesting(); }));
    EXPECT_EQ(server().requestsTo(QStringLiteral("/outing/outingResume/add")).size(), 1) << "not added without looking";
    EXPECT_EQ(handedBack, nullptr);

    detailCode = 0;
    // The payload is a copy taken at this point, so it holds both entry 11, which has another
    // name, and the stored entry 21.
    detail = guideSpace({}, *onServer);
    adder->confirmBtnClick();
    ASSERT_TRUE(waitUntil([&] { return lastShownMessage(adder->view()) == QStringLiteral("添加成功"); }));
    EXPECT_EQ(server().requestsTo(QStringLiteral("/outing/outingResume/add")).size(), 1) << "not added a second time";
    EXPECT_EQ(onServer->size(), 2);
    ASSERT_NE(handedBack, nullptr);
    // The id found in the list is handed back and also taken into the editor's entry, so a later
    // save would change entry 21 instead of adding another.
    EXPECT_EQ(handedBack->resumeId, 21);
    EXPECT_EQ(adder->resume()->resumeId, 21);
    // The entries are asked for with "customerId", while the screen with the three texts sends
    // "userId" to the same address.
    const auto me = server().requestsTo(QStringLiteral("/authenticateGuideDetail")).last().parameter("customerId");
    EXPECT_EQ(me.value_or(QString()), QString::number(kMe)) << "the user's own list";
}

TEST_F(ResumeScreensTest, AnotherUsersListOffersNoAddingOrEditing)
{
    // One entry is enough: it must be listed, but without the means to change it, because 77 is
    // not the logged-in user.
    detail = guideSpace({}, {QVariantMap{{"id", 21}, {"name", QStringLiteral("雨崩")}}});
    auto *list = new OutingResumeViewController;
    list->setCustomerId(77);
    navigation->pushViewController(list, false);
    ASSERT_TRUE(waitUntil([&] { return list->items().size() == 1; }));
    EXPECT_EQ(list->navigationItem()->rightBarButtonItem(), nullptr);
    EXPECT_FALSE(list->items().first()->showEdit());
    EXPECT_EQ(server().requestsTo(QStringLiteral("/authenticateGuideDetail")).first().parameter("customerId").value_or(QString()),
              QStringLiteral("77"));

    detailCode = 1;
    // Refreshes a list that already shows an entry and a score of 4.5, so what is checked is that
    // old content goes away.
    list->refreshControlDidTriggerRefresh(list->refreshControl());
    ASSERT_TRUE(waitUntil([&] { return list->items().isEmpty(); })) << "a failed load empties the list";
    // The header is reset along with the rows and shows the text for no rating, not the earlier
    // score.
    EXPECT_EQ(list->headerView()->rateLabel()->text(), QStringLiteral("暂无评价"));
}
