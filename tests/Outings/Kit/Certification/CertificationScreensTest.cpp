// The certification screens on the loopback server: the form filled from the server's copy,
// three identity photos with one upload failing and sent again, a submission that cannot be
// sent twice and gives its place to the submitted screen; the draft across leaving and
// signing out; the outings page's strip and privileges popup by certification state.

#include "Controls/Overlays/ShownMessages.h"
#include "Account/Services/LoggedInTestFixture.h"
#include "Platform/UI/UiTestSupport.h"
#include "Outings/Kit/SearchList/OutingListFixture.h"

#include "Account/Services/AccountManager.h"
#include "Account/Services/UserAccountHttpHelper.h"
#include "Messaging/Services/Users/KorvaIMPositionUserInfo.h"
#include "Outings/Services/SideService/OutingsHttpHelper.h"
#include "Core/Network/NSParameterHelper.h"
#include "Platform/Foundation/NotificationCenter.h"
#include "Platform/Foundation/Paths.h"
#include "Platform/UI/Animation.h"
#include "Platform/UI/BarItems.h"
#include "Platform/UI/NavigationController.h"
#include "Platform/UI/Window.h"
#include "Media/MediaRoutes.h"
#include "Navigation/NavigationRoutes.h"
#include "Outings/OutingsRoutes.h"
#include "Outings/Kit/Certification/ActivityGuideAuthenticationView.h"
#include "Outings/Services/Certification/GuideBusinessHandler.h"
#include "Outings/Services/Certification/LeaderCertifyDraftStore.h"
#include "Outings/Screens/Certification/LeaderCertifyTableViewCell.h"
#include "Outings/Screens/Certification/LeaderCertifyViewController.h"
#include "Outings/Screens/Certification/LeaderSubmitSuccessViewController.h"
#include "Outings/Screens/Certification/UploadCertificatePhotoCell.h"
#include "Outings/Screens/Certification/UploadCertificatePhotoViewController.h"
#include "Outings/Screens/MainPage/ActivityMainViewController.h"
#include "support/LoopbackHttpServer.h"
#include "support/TestUtilities.h"

#include <QApplication>
#include <QClipboard>
#include <QDir>
#include <QFileInfo>
#include <QImage>
#include <QJsonDocument>
#include <QLabel>
#include <QPushButton>

using LeaderCertifyLogic::TextRow;
using testing_support::HttpRequestRecord;
using testing_support::HttpResponse;
using testing_support::lastShownMessage;
using testing_support::renderToPng;
using testing_support::waitUntil;

namespace {

// Signs a user in, answers the form's requests with fixed data and replaces the image and city
// pickers with stubs that answer at once. The routes read the members below when a request
// arrives, so a test changes the next answer by setting a member first.
class CertificationFormTest : public LoggedInTest, protected ui_testing::ScreenStack
{
protected:
    void SetUp() override
    {
        LoggedInTest::SetUp();
        // This switch is global, so TearDown has to turn it on again for the tests that follow.
        platform::Animation::setEnabled(false);
        account_testing::markLoggedIn(kMe, QStringLiteral("0a0b"), QStringLiteral("行者"));
        account_testing::useStoresOf(kMe);
        // The server's copy has no mobile, city, QQ or photo ids. A test that wants to submit has
        // to supply them, and can see the form's message for a missing one until then.
        server().routeJson("*", QStringLiteral("/reqGuideInfo"),
                           QVariantMap{{"errCode", 0},
                                       {"guideInfo", QVariantMap{{"nickname", QStringLiteral("山野行者")},
                                                                 {"name", QStringLiteral("李青")},
                                                                 {"gender", 2},
                                                                 {"cardcode", QStringLiteral("11010519900101123X")},
                                                                 {"email", QStringLiteral("li@example.com")}}}});
        // The résumé has its own route, so it can arrive after the rest of the form. Tests wait
        // for the outingFootprint text in resumeModelAt(3) before they confirm.
        server().routeJson("*", QStringLiteral("/authenticateGuideDetail"),
                           QVariantMap{{"errCode", 0},
                                       {"authenticateGuideDetail",
                                        QVariantMap{{"resume", QVariantMap{{"outingFootprint", QStringLiteral("2019 年穿越鳌太线")},
                                                                           {"guideStyle", QStringLiteral("安全第一，节奏稳")}}}}}});
        // With usedNickname left empty, a real nickname is reported as free. A request without the
        // parameter is compared as an empty string and would then count as used.
        server().route("*", QStringLiteral("/checkNickname"), [this](const HttpRequestRecord &request) {
            const bool used = request.parameter("nickname").value_or(QString()) == usedNickname;
            return HttpResponse::json(QVariantMap{{"errCode", 0}, {"isUsed", used ? 1 : 0}});
        });
        // The counter goes up before the check, so failingUploads holds ordinals that start at 1,
        // and the id tells which request produced it: the fourth upload gets 7004. The plain text
        // "0" stands for a failed upload, and it is answered at once even while holdUploads is
        // set.
        server().route("POST", QStringLiteral("/f/upfile"), [this](const HttpRequestRecord &) {
            ++uploads;
            if (failingUploads.contains(uploads))
                return HttpResponse::text("0");
            HttpResponse reply = HttpResponse::text(QByteArray::number(7000 + uploads));
            return holdUploads ? reply.held() : reply;
        });
        // A submitCode of 0 is success. Another value, together with submitMessage, plays a
        // refusal by the server.
        server().route("*", QStringLiteral("/outing/guideAuthentication"), [this](const HttpRequestRecord &) {
            HttpResponse reply = HttpResponse::json(QVariantMap{{"errCode", submitCode}, {"errMsg", submitMessage}});
            return holdSubmit ? reply.held() : reply;
        });
        // Records the request, writes a new JPEG and hands its path back before returning, so a
        // tap on a photo starts its upload without a picker screen. The size is read after the
        // append: the first pick is pick1.jpg with red at 120, the third is pick3.jpg with red at
        // 180.
        MediaRoutes::shared().pickImages.install([this](platform::ViewController *, const MediaRoutes::ImagePickRequest &request,
                                         std::function<void(const QStringList &)> picked) {
            pickRequests.append(request);
            const QString path = QDir(platform::Paths::tmp()).filePath(QStringLiteral("pick%1.jpg").arg(pickRequests.size()));
            QImage photo(320, 200, QImage::Format_RGB32);
            photo.fill(QColor(90 + 30 * pickRequests.size(), 140, 200));
            photo.save(path, "JPEG");
            picked({path});
        });
        NavigationRoutes::shared().presentOutingCityPicker.install(
            [](platform::ViewController *, std::function<void(const QString &)> picked) { picked(QStringLiteral("杭州")); });
        // The token is kept because the observer captures this fixture and has to be removed
        // before the fixture is gone.
        m_token = platform::NotificationCenter::defaultCenter().addObserver(
            kGuideAuthenticationSubmitdNote, nullptr, [this](const platform::Notification &) { ++submitted; });
        showScreenStack();
    }

    void TearDown() override
    {
        // The screens go first, while the stubs they may still call are in place. The observer and
        // the stubs follow, since they sit in shared objects that outlive the test and some of
        // them capture this fixture.
        closeScreenStack();
        platform::NotificationCenter::defaultCenter().removeObserver(m_token);
        MediaRoutes::shared().pickImages.install({});
        NavigationRoutes::shared().presentOutingCityPicker.install({});
        // The draft test starts this shared handler. Stopping it here also covers a test that
        // ended early on a failed ASSERT.
        GuideBusinessHandler::stopHandler();
        platform::Animation::setEnabled(true);
        LoggedInTest::TearDown();
    }

    // Pushes a new form and returns once it is set up. The résumé and the nickname check have
    // answers of their own, so tests that need them wait again. EXPECT is used because a fatal
    // ASSERT cannot be used in a function that returns a value; after a timeout the form is still
    // returned.
    LeaderCertifyViewController *openForm()
    {
        auto *form = new LeaderCertifyViewController;
        navigation->pushViewController(form, false);
        QApplication::processEvents();
        EXPECT_TRUE(waitUntil([&] { return form->isSetUp(); }));
        return form;
    }
    // Calls the selection handler directly, as a tap on the row would, then lets events run so
    // that a pushed screen is in place.
    void tapRow(LeaderCertifyViewController *form, int section, int row)
    {
        form->didSelectRowAtIndexPath(form->tableView(), platform::IndexPath{section, row});
        QApplication::processEvents();
    }
    // Front and Back are rows of section 0, numbered by their enum values, while Handle has
    // section 1 to itself. The row is scrolled into view first so that the table has a cell for
    // it. Fetch the cell again after moving to another slot, and check for null where a missing
    // cell should end the test.
    UploadCertificatePhotoCell *photoCell(UploadCertificatePhotoViewController *screen, UploadCertificatePhotoViewController::Slot slot)
    {
        const platform::IndexPath path = slot == UploadCertificatePhotoViewController::Handle ? platform::IndexPath{1, 0}
                                                                                            : platform::IndexPath{0, int(slot)};
        screen->tableView()->scrollToRowAtIndexPath(path, platform::TableView::ScrollPosition::Middle, false);
        QApplication::processEvents();
        return qobject_cast<UploadCertificatePhotoCell *>(screen->tableView()->cellForRowAtIndexPath(path));
    }

    QString usedNickname;
    int uploads = 0;
    // Ordinals of the uploads to refuse, not slots: {2} refuses the second request, whichever
    // photo it carries.
    QList<int> failingUploads;
    bool holdUploads = false;
    qint32 submitCode = 0;
    QString submitMessage;
    bool holdSubmit = false;
    QList<MediaRoutes::ImagePickRequest> pickRequests;
    // Counts the submitted notes, so a test can tell that an accepted submission was handled, and
    // handled once.
    int submitted = 0;

private:
    quint64 m_token = 0;
};

// Walks through the whole application. At each stage one item is still missing, so the form's
// messages appear in the order of its checks: mobile, photos, then the agreement.
TEST_F(CertificationFormTest, ThreePhotosOneFailingAndRetriedThenOneSubmissionAndTheSubmittedScreen)
{
    // Remembered so that the end of the test can show that the stack holds this screen and the
    // submitted one, with the form gone from between them.
    platform::ViewController *before = navigation->topViewController();
    LeaderCertifyViewController *form = openForm();
    EXPECT_EQ(form->cellModelAt(0, 0)->subTitle, QStringLiteral("山野行者"));
    EXPECT_EQ(form->cellModelAt(0, 2)->subTitle, QStringLiteral("女"));
    ASSERT_TRUE(waitUntil([&] { return form->resumeModelAt(3)->state() == QStringLiteral("2019 年穿越鳌太线"); }));
    ASSERT_TRUE(waitUntil([&] { return !form->nicknameModel()->subTitle2.isEmpty(); }));
    EXPECT_EQ(form->nicknameModel()->subTitle2, QStringLiteral("认证后该昵称将不能被他人使用"));

    // A bad mobile number stays visible with its message but is not kept.
    form->textRowFinished(TextRow::Mobile, QStringLiteral("1391234"));
    EXPECT_EQ(form->cellModelAt(0, 3)->subTitle2, QStringLiteral("手机号码格式不正确"));
    EXPECT_TRUE(form->guideInfo()->mobile.isEmpty());
    // The seven digits never reached guideInfo, so the form asks for a number as if the row were
    // empty.
    form->confirmBtnClick();
    EXPECT_EQ(lastShownMessage(form->view()), QStringLiteral("请输入手机号码"));
    form->textRowFinished(TextRow::Mobile, QStringLiteral("13912345678"));
    EXPECT_TRUE(form->cellModelAt(0, 3)->subTitle2.isEmpty());
    form->confirmBtnClick();
    EXPECT_EQ(lastShownMessage(form->view()), QStringLiteral("请上传三张证件照片"));
    renderToPng(*window, "Outing/Certification/LeaderCertifyForm");

    // Row 2 of section 1 opens the photo screen. The same row later reads 已上传, once all three ids
    // are known.
    tapRow(form, 1, 2);
    auto *photos = dynamic_cast<UploadCertificatePhotoViewController *>(navigation->topViewController());
    ASSERT_NE(photos, nullptr);
    renderToPng(*window, "Outing/Certification/UploadPhotosEmpty");
    // With no photos at all, the message names the first slot, the front of the card.
    photos->rightBtnClick();
    EXPECT_EQ(lastShownMessage(photos->view()), QStringLiteral("请上传身份证正面"));
    photos->photoRequireBtnClick();
    QApplication::processEvents();
    EXPECT_NE(navigation->topViewController(), photos);
    renderToPng(*window, "Outing/Certification/PhotoRules");
    navigation->popViewController(false);
    QApplication::processEvents();

    // The loop takes the slots in order, so the second upload is the Back photo. Front gets 7001,
    // Back gets the failure and Handle gets 7003.
    failingUploads = {2};
    for (auto slot : {UploadCertificatePhotoViewController::Front, UploadCertificatePhotoViewController::Back,
                      UploadCertificatePhotoViewController::Handle}) {
        UploadCertificatePhotoCell *cell = photoCell(photos, slot);
        ASSERT_NE(cell, nullptr);
        cell->contentBtnClick();
        // Waiting for each slot to end before the next pick keeps the upload numbers tied to the
        // slots.
        ASSERT_TRUE(waitUntil([&] { return !photos->photos()->isUploading(slot); }));
    }
    ASSERT_EQ(pickRequests.size(), 3);
    EXPECT_EQ(pickRequests.first().countLimit, 1u);
    EXPECT_TRUE(pickRequests.first().allowEditing);
    EXPECT_TRUE(photos->photos()->uploadFailed(UploadCertificatePhotoViewController::Back));
    // 0 means that there is no id. The form still receives the ids of the two photos that
    // succeeded.
    EXPECT_EQ(form->guideInfo()->picture_back, 0);
    EXPECT_EQ(form->guideInfo()->picture_handler, 7003);
    EXPECT_TRUE(form->cellModelAt(1, 2)->subTitle.isEmpty()) << "two of three is not uploaded";
    UploadCertificatePhotoCell *back = photoCell(photos, UploadCertificatePhotoViewController::Back);
    ASSERT_NE(back, nullptr);
    EXPECT_TRUE(back->uploadingLb()->isVisible());
    EXPECT_EQ(back->uploadingLb()->text(), QStringLiteral("上传失败，点击重试"));
    photos->rightBtnClick();
    EXPECT_EQ(lastShownMessage(photos->view()), QStringLiteral("照片上传失败，请点击照片重新上传"));
    EXPECT_EQ(navigation->topViewController(), photos) << "the screen stays without three ids";
    renderToPng(*window, "Outing/Certification/UploadPhotosOneFailed");

    // A tap on the failed photo sends the same file again, without the picker.
    back->contentBtnClick();
    ASSERT_TRUE(waitUntil([&] { return !photos->photos()->isUploading(UploadCertificatePhotoViewController::Back); }));
    EXPECT_EQ(pickRequests.size(), 3);
    // The first round used uploads 1 to 3, so the retry is the fourth and its id is 7000 + 4. The
    // unchanged pick count shows that the picker stayed closed.
    EXPECT_EQ(uploads, 4);
    EXPECT_EQ(form->guideInfo()->picture_back, 7004);
    EXPECT_EQ(form->cellModelAt(1, 2)->subTitle, QStringLiteral("已上传"));
    renderToPng(*window, "Outing/Certification/UploadPhotosDone");
    photos->rightBtnClick();
    QApplication::processEvents();
    EXPECT_EQ(navigation->topViewController(), form);

    // The city stub answers within the tap, so the name is already in guideInfo on the next line.
    tapRow(form, 2, 0);
    EXPECT_EQ(form->guideInfo()->cityname, QStringLiteral("杭州"));
    // The spaces are deliberate: the submitted data is checked below for the text exactly as
    // typed.
    form->textRowFinished(TextRow::QQ, QStringLiteral(" 123456 "));
    // The agreement is ticked when the form opens. This click takes the tick off to bring up the
    // message, and the click after it puts the tick back.
    form->agreeBtn()->click();
    form->confirmBtnClick();
    EXPECT_EQ(lastShownMessage(form->view()), QStringLiteral("请阅读并同意申请协议"));
    form->agreeBtn()->click();

    // Holding the answer keeps the form in its submitting state long enough to try a second
    // confirmation.
    holdSubmit = true;
    form->confirmBtnClick();
    ASSERT_TRUE(waitUntil([&] { return server().heldCount() == 1; }));
    EXPECT_TRUE(form->isSubmitting());
    EXPECT_FALSE(form->navigationItem()->rightBarButtonItem()->isEnabled()) << "a second 确定 must not send again";
    // Called directly, this gets past the disabled button and tests the form's own guard. The
    // count of one request below covers both calls.
    form->confirmBtnClick();
    server().releaseHeld();
    ASSERT_TRUE(waitUntil([&] { return submitted == 1; }));
    QApplication::processEvents();
    const QList<HttpRequestRecord> sent = server().requestsTo(QStringLiteral("/outing/guideAuthentication"));
    ASSERT_EQ(sent.size(), 1);
    EXPECT_EQ(sent.first().method, "POST");
    EXPECT_FALSE(sent.first().queryValue("data").has_value()) << "the identity data stay out of the address";
    // The application travels as JSON text inside the single parameter "data", so it has to be
    // parsed before its fields can be compared.
    const QVariantMap data = QJsonDocument::fromJson(sent.first().parameter("data").value_or(QString()).toUtf8()).toVariant().toMap();
    EXPECT_EQ(data.value("picture_front").toLongLong(), 7001);
    EXPECT_EQ(data.value("picture_back").toLongLong(), 7004);
    EXPECT_EQ(data.value("qq").toString(), QStringLiteral(" 123456 "));
    EXPECT_EQ(data.value("cityname").toString(), QStringLiteral("杭州"));

    auto *done = dynamic_cast<LeaderSubmitSuccessViewController *>(navigation->topViewController());
    ASSERT_NE(done, nullptr);
    const QList<platform::ViewController *> stack = navigation->viewControllers();
    ASSERT_EQ(stack.size(), 2) << "the form gave its place to the submitted screen";
    EXPECT_EQ(stack.first(), before);
    // An accepted application leaves no draft behind that could fill the next form.
    EXPECT_FALSE(QFileInfo::exists(LeaderCertifyDraftStore::draftPath(kMe)));
    QApplication::processEvents();
    renderToPng(*window, "Outing/Certification/LeaderSubmitSuccess");
    done->qqBtnClick();
    EXPECT_EQ(QApplication::clipboard()->text(), LeaderSubmitSuccessViewController::leaderGroupNumber());
}

// Two photos are picked in a row while answers are held, which makes the waiting line visible: the
// second slot already shows 上传中... although its request has not been sent.
TEST_F(CertificationFormTest, PhotosUploadOneAfterAnotherAndEachEndReportsAllThreeIds)
{
    // Three ids of a saved application need no upload: "确定" closes at once.
    auto *saved = new UploadCertificatePhotoViewController(41, 42, 43);
    // The arguments are the ids of front, back and handheld photo, in that order. Zeros, as used
    // further down, mean that nothing has been uploaded.
    navigation->pushViewController(saved, false);
    QApplication::processEvents();
    EXPECT_FALSE(photoCell(saved, UploadCertificatePhotoViewController::Front)->uploadingLb()->isVisible());
    saved->rightBtnClick();
    QApplication::processEvents();
    EXPECT_NE(navigation->topViewController(), saved);

    auto *screen = new UploadCertificatePhotoViewController(0, 0, 0);
    QList<QList<qint64>> reports;
    // The block gets all three ids each time, with 0 for a photo that has none yet. Collecting the
    // calls lets the test check their order as well as their content.
    screen->setUploadCompleteBlock([&](UploadCertificatePhotoViewController *, qint64 front, qint64 back, qint64 handle) {
        reports.append({front, back, handle});
    });
    navigation->pushViewController(screen, false);
    QApplication::processEvents();
    holdUploads = true;
    photoCell(screen, UploadCertificatePhotoViewController::Front)->contentBtnClick();
    photoCell(screen, UploadCertificatePhotoViewController::Back)->contentBtnClick();
    ASSERT_TRUE(waitUntil([&] { return server().heldCount() == 1; }));
    EXPECT_TRUE(photoCell(screen, UploadCertificatePhotoViewController::Back)->uploadingLb()->isVisible());
    EXPECT_EQ(photoCell(screen, UploadCertificatePhotoViewController::Back)->uploadingLb()->text(), QStringLiteral("上传中..."));
    // Front and Back already have a picture on its way, so the message names the slot with no
    // picture at all.
    screen->rightBtnClick();
    EXPECT_EQ(lastShownMessage(screen->view()), QStringLiteral("请上传手持证件照"));
    server().releaseHeld();
    // The first answer ends one upload and lets the next request go out, so one report and one
    // newly held request are expected together.
    ASSERT_TRUE(waitUntil([&] { return server().heldCount() == 1 && reports.size() == 1; }));
    server().releaseHeld();
    ASSERT_TRUE(waitUntil([&] { return reports.size() == 2; }));
    // Front was upload 1 and Back was upload 2. Handle was never picked and stays 0 in both
    // reports.
    EXPECT_EQ(reports.at(0), (QList<qint64>{7001, 0, 0}));
    EXPECT_EQ(reports.at(1), (QList<qint64>{7001, 7002, 0}));
    EXPECT_FALSE(photoCell(screen, UploadCertificatePhotoViewController::Back)->uploadingLb()->isVisible());
}

TEST_F(CertificationFormTest, ARefusedSubmissionKeepsTheFormAndAUsedNicknameIsNotSent)
{
    // Has to be set before the form opens, because the form has the server's nickname checked
    // without any typing.
    usedNickname = QStringLiteral("山野行者");
    LeaderCertifyViewController *form = openForm();
    // The résumé comes with its own answer; without it the form asks for it first.
    ASSERT_TRUE(waitUntil([&] { return form->resumeModelAt(3)->state() == QStringLiteral("2019 年穿越鳌太线"); }));
    ASSERT_TRUE(waitUntil([&] { return !form->nicknameModel()->subTitle2.isEmpty(); }));
    EXPECT_EQ(form->nicknameModel()->subTitle2, QStringLiteral("该昵称已被其他人认证"));
    EXPECT_EQ(form->nicknameModel()->subTitle, QStringLiteral("山野行者")) << "the row keeps what it showed";
    // The row still shows the name, but the form does not accept it for the application and asks
    // for a nickname as if there were none.
    form->confirmBtnClick();
    EXPECT_EQ(lastShownMessage(form->view()), QStringLiteral("请输入昵称"));

    form->textRowFinished(TextRow::Nickname, QStringLiteral("青山"));
    ASSERT_TRUE(waitUntil([&] { return form->nicknameModel()->subTitle2 == QStringLiteral("认证后该昵称将不能被他人使用"); }));
    form->textRowFinished(TextRow::Mobile, QStringLiteral("13912345678"));
    // Gives the form its ids the way the photo screen would, without going through three uploads.
    form->photoIdsReported(1, 2, 3);
    form->cityChosen(QStringLiteral("成都"));
    form->cityChosen(QString()); // a closed chooser
    form->textRowFinished(TextRow::QQ, QStringLiteral("5566"));
    // The empty answer of the closed chooser has not wiped the earlier choice.
    EXPECT_EQ(form->guideInfo()->cityname, QStringLiteral("成都"));
    // A refusal has to show the server's own text, keep the form on top, enable the button again
    // and post no submitted note.
    submitCode = 3;
    submitMessage = QStringLiteral("资料审核中，请勿重复提交");
    form->confirmBtnClick();
    ASSERT_TRUE(waitUntil([&] { return !form->isSubmitting(); }));
    EXPECT_EQ(lastShownMessage(form->view()), submitMessage);
    EXPECT_EQ(navigation->topViewController(), form);
    EXPECT_TRUE(form->navigationItem()->rightBarButtonItem()->isEnabled());
    EXPECT_EQ(submitted, 0);
}

// Follows a draft from the moment the form is left, through the next opening, to its removal at
// sign-out. It ends with a form that outlives the sign-out and must not write the draft again.
TEST_F(CertificationFormTest, TheDraftSurvivesLeavingButNotSigningOut)
{
    // Started before the sign-out note is posted further down; TearDown stops it.
    GuideBusinessHandler::sharedInstance().prepareForHandle();
    // The application's route opens the form.
    OutingsRoutes::install();
    OutingsRoutes::shared().openLeaderCertification(root);
    QApplication::processEvents();
    auto *form = dynamic_cast<LeaderCertifyViewController *>(navigation->topViewController());
    ASSERT_NE(form, nullptr);
    EXPECT_TRUE(form->hidesBottomBarWhenPushed());
    ASSERT_TRUE(waitUntil([&] { return form->isSetUp(); }));
    // Taken out again once it has been used, so that this route does not stay installed for later
    // tests.
    OutingsRoutes::shared().openLeaderCertification.install({});
    form->textRowFinished(TextRow::Name, QStringLiteral("草稿里的名字"));
    form->textRowFinished(TextRow::CardCode, QStringLiteral("330106199001011234"));
    // The test asks the question that going back would ask, then pops the form itself. The draft
    // has to be on disk when both are done.
    EXPECT_TRUE(form->navigationControllerShouldPopBack());
    navigation->popViewController(false);
    QApplication::processEvents();
    const QString path = LeaderCertifyDraftStore::draftPath(kMe);
    ASSERT_TRUE(QFileInfo::exists(path));
    // The file holds a name and an identity number, so neither the group nor others may read it.
    EXPECT_EQ(QFileInfo(path).permissions() & (QFileDevice::ReadGroup | QFileDevice::ReadOther), 0);

    // The server still answers 李青 for the name, so the row shows which copy the form used.
    form = openForm();
    EXPECT_EQ(form->cellModelAt(0, 1)->subTitle, QStringLiteral("草稿里的名字")) << "the draft wins over the server";
    EXPECT_EQ(form->guideInfo()->cardcode, QStringLiteral("330106199001011234"));
    EXPECT_EQ(form->guideInfo()->email, QStringLiteral("li@example.com")) << "what the draft lacks comes from the server";
    navigation->popViewController(false);
    QApplication::processEvents();

    platform::NotificationCenter::defaultCenter().post(kSignOutTriggedNote);
    EXPECT_FALSE(QFileInfo::exists(path));
    form = openForm();
    // With the draft deleted, the name comes from the server again.
    EXPECT_EQ(form->cellModelAt(0, 1)->subTitle, QStringLiteral("李青"));

    // A form still open when the user signs out keeps nothing of what was typed.
    form->textRowFinished(TextRow::Name, QStringLiteral("登出前的名字"));
    // The login flag is cleared before the note goes out, so the open form handles the note with
    // nobody signed in.
    AccountManager::setHasLoggedIn(false);
    platform::NotificationCenter::defaultCenter().post(kSignOutTriggedNote);
    EXPECT_FALSE(AccountManager::hasLoggedIn());
    EXPECT_FALSE(QFileInfo::exists(path));
    // Leaving is still allowed, but this time it must not bring the file back.
    EXPECT_TRUE(form->navigationControllerShouldPopBack());
    EXPECT_FALSE(QFileInfo::exists(path));
}

// The outings page with the strip, its status asked on the loopback server.
class CertificationStripTest : public OutingListTest
{
protected:
    void SetUp() override
    {
        OutingListTest::SetUp();
        platform::Animation::setEnabled(false);
        // The body is built from status when the request arrives, even if the reply is then held.
        // Changing status later does not alter an answer already waiting.
        server().route("*", QStringLiteral("/authenticationStatus"), [this](const HttpRequestRecord &) {
            const HttpResponse reply = HttpResponse::json(QVariantMap{{"errCode", 0},
                                                                      {"days", 9},
                                                                      {"guideAuthentication", QVariantMap{{"status", status}}}});
            return hold ? reply.held() : reply;
        });
        // Counts the openings instead of pushing the real form, so the outings page stays on top.
        OutingsRoutes::shared().openLeaderCertification.install([this](platform::ViewController *) { ++formsOpened; });
    }
    void TearDown() override
    {
        OutingsRoutes::shared().openLeaderCertification.install({});
        platform::Animation::setEnabled(true);
        OutingListTest::TearDown();
    }
    // Returns without waiting for the status answer. The caller decides whether to look at the
    // page before or after it.
    ActivityMainViewController *push()
    {
        auto *screen = new ActivityMainViewController;
        navigation->pushViewController(screen, false);
        QApplication::processEvents();
        return screen;
    }
    // Looks the popup up again on each call, and gives null when none is open or the last one has
    // been deleted.
    GuideAuthStatePopupView *popup() const { return window->findChild<GuideAuthStatePopupView *>(); }
    // The certification state stored with the logged-in user, or none.
    static void storeState(std::optional<int> status)
    {
        // Changes a copy of the current user and saves it whole, so the other fields are kept. A
        // user must be logged in, since the pointer is dereferenced. Passing no status clears the
        // stored state.
        auto user = std::make_shared<KorvaIMPositionUserInfo>(*AccountManager::currentLoginUserInfo());
        user->guideAuthentication = status ? std::optional(QVariantMap{{"status", *status}}) : std::nullopt;
        ASSERT_TRUE(AccountManager::saveLoggedUserInfo(user));
    }
    // Counts requests that have arrived, including those whose reply is still held.
    qsizetype statusAsked() { return server().requestsTo(QStringLiteral("/authenticationStatus")).size(); }
    static bool stripShown(ActivityMainViewController *page)
    {
        // The strip and the header height have to agree: a page 375 wide needs a header of 187.5
        // plus kAuthViewHeight. isHidden reads the strip's own flag, so the result does not depend
        // on whether the page is on screen.
        return page->authView() && !page->authView()->isHidden()
               && page->headerHeight() == page->view()->width() / 2.0 + ActivityMainViewController::kAuthViewHeight;
    }
    // Not simply the opposite of stripShown: a hidden strip whose space is still kept in the
    // header fails both checks.
    static bool stripHidden(ActivityMainViewController *page)
    {
        return page->authView() && page->authView()->isHidden() && page->headerHeight() == page->view()->width() / 2.0;
    }

    int status = 0;
    bool hold = false;
    int formsOpened = 0;
};

// The page is built with the state stored with the user and then takes the server's: a
// certified leader never sees the strip, one under review sees it with its button off.
TEST_F(CertificationStripTest, ThePageShowsTheStoredStateFirstThenTheServers)
{
    // strip and applies describe the page before the server answers, and served is the answer that
    // follows. applies is not looked at where no strip is expected.
    const struct
    {
        const char *why;
        std::optional<int> stored;
        bool strip;
        bool applies;
        int served;
    } cases[] = {
        {"certified", 3, false, false, 2},
        {"under review", 2, true, false, 3},
        {"refused", 4, true, true, 3},
        {"nothing stored", std::nullopt, true, true, 4},
    };
    // Held answers leave time to see what the page makes of the stored state alone.
    hold = true;
    for (const auto &c : cases) {
        SCOPED_TRACE(c.why);
        storeState(c.stored);
        status = c.served;
        // Requests from earlier rounds stay in the server's record, so each round compares with
        // its own starting count.
        const qsizetype asked = statusAsked();
        ActivityMainViewController *page = push();
        ASSERT_TRUE(waitUntil([&] { return statusAsked() == asked + 1; }));
        EXPECT_EQ(stripShown(page), c.strip);
        EXPECT_EQ(stripHidden(page), !c.strip);
        if (c.strip)
            EXPECT_EQ(page->authView()->authButton()->isEnabled(), c.applies);

        server().releaseHeld();
        // served differs from stored in each case, so this wait cannot be satisfied by the state
        // the page started with.
        ASSERT_TRUE(waitUntil([&] { return page->authView()->auth() && page->authView()->auth()->status == c.served; }));
        const bool certified = c.served == GuideAuthentication::StatusCertified;
        EXPECT_TRUE(certified ? stripHidden(page) : stripShown(page)) << "the server's answer decides";
        navigation->popViewController(false);
        QApplication::processEvents();
    }
}

// The publishing form's read of the status replaces the page's: the page keeps what it shows,
// says nothing, and asks again when it is shown again.
TEST_F(CertificationStripTest, AStatusReadReplacedByTheFormsIsAskedAgainWhenThePageShows)
{
    storeState(3);
    status = 3;
    hold = true;
    ActivityMainViewController *page = push();
    ASSERT_TRUE(waitUntil([&] { return server().heldCount() == 1; }));
    // Empty until the callback runs. A plain 0 could not be told apart from the success code.
    std::optional<qint32> formHeard;
    // Sends the same request as the page while the page's own reply is still held, which is what
    // makes it replace the page's read.
    OutingsHttpHelper::outingAuthenticationStatus(NSParameterHelper::baseParameter(),
                                                  [&](qint32 code, const QString &, const GuideAuthenticationPtr &) {
                                                      formHeard = code;
                                                  });
    ASSERT_TRUE(waitUntil([&] { return statusAsked() == 2; }));
    // The expected result is that nothing happens, so there is no condition to wait for. Ten
    // rounds of events give the page a chance to react wrongly.
    for (int i = 0; i < 10; ++i)
        QApplication::processEvents();
    EXPECT_TRUE(stripHidden(page)) << "a replaced read is no failure: the certified leader sees no strip";
    EXPECT_TRUE(testing_support::shownMessages(page->view()).isEmpty());
    server().releaseHeld();
    ASSERT_TRUE(waitUntil([&] { return formHeard.has_value(); }));
    EXPECT_EQ(*formHeard, 0);

    // The server now says "under review"; the page asks again on its next showing.
    status = 2;
    hold = false;
    // Covering the page with an empty screen and popping that screen makes the page show again.
    // The count stays at 2 until the pop, so being covered does not ask.
    navigation->pushViewController(new platform::ViewController, false);
    QApplication::processEvents();
    EXPECT_EQ(statusAsked(), 2);
    navigation->popViewController(false);
    QApplication::processEvents();
    ASSERT_TRUE(waitUntil([&] { return statusAsked() == 3; }));
    ASSERT_TRUE(waitUntil([&] { return stripShown(page); }));
    EXPECT_FALSE(page->authView()->authButton()->isEnabled());

    // Answered, it does not ask again at the next showing.
    navigation->pushViewController(new platform::ViewController, false);
    QApplication::processEvents();
    navigation->popViewController(false);
    QApplication::processEvents();
    for (int i = 0; i < 10; ++i)
        QApplication::processEvents();
    // Still the three requests from before: the last one was answered, so this showing had no
    // reason to send another.
    EXPECT_EQ(statusAsked(), 3);
}

TEST_F(CertificationStripTest, TheStripFollowsTheStateAndThePopupAppliesByIt)
{
    // Set before the push, because the page asks for the status by itself when it appears.
    status = 2;
    ActivityMainViewController *page = push();
    ASSERT_NE(page->authView(), nullptr);
    ASSERT_TRUE(waitUntil([&] { return page->authView()->auth() != nullptr; }));
    QApplication::processEvents();
    EXPECT_TRUE(page->authView()->isVisible());
    EXPECT_FALSE(page->authView()->authButton()->isEnabled());
    EXPECT_EQ(page->authView()->authButton()->text(), QStringLiteral("审核中"));
    renderToPng(*window, "Outing/Certification/OutingsPageStripReviewing");
    EXPECT_EQ(page->headerHeight(), page->view()->width() / 2.0 + ActivityMainViewController::kAuthViewHeight);

    // A refused review lets the user apply again.
    platform::NotificationCenter::defaultCenter().post(GuideAuthenticationResponseNote{false});
    // The route still answers 2, so the enabled button comes from the note and not from a new read
    // of the status.
    ASSERT_TRUE(waitUntil([&] { return page->authView()->authButton()->isEnabled(); }));
    EXPECT_EQ(page->authView()->authButton()->text(), QStringLiteral("申请领队认证"));
    renderToPng(*window, "Outing/Certification/OutingsPageStrip");

    page->authView()->authButton()->click();
    QApplication::processEvents();
    ASSERT_NE(popup(), nullptr);
    const QRectF frame = popup()->pictureView()->geometry();
    // The picture leaves at least 30 free in total, both across and down.
    EXPECT_LE(frame.width(), window->width() - 30);
    EXPECT_LE(frame.height(), window->height() - 30);
    renderToPng(*window, "Outing/Certification/PrivilegesPopup");
    // The status asked again on the tap came back as 2 before the popup's button is used...
    ASSERT_TRUE(waitUntil([&] { return page->authView()->auth() && page->authView()->auth()->status == 2; }));
    // Changed after the 2 has landed, so that a late answer cannot overwrite the 4. Status 4 is a
    // refused application, from which the user may apply again.
    status = 4;
    page->getAuthtionStatus();
    ASSERT_TRUE(waitUntil([&] { return page->authView()->auth()->status == 4; }));
    popup()->applyButton()->click();
    QApplication::processEvents();
    EXPECT_EQ(formsOpened, 1);
    // Applying also closes the popup. The wait allows for its deletion a little later.
    EXPECT_TRUE(waitUntil([&] { return popup() == nullptr; }));

    // Not qualified: an alert instead of the form.
    status = 0;
    page->getAuthtionStatus();
    ASSERT_TRUE(waitUntil([&] { return page->authView()->auth()->status == 0; }));
    // Called without the popup this time. The count staying at 1 shows that status 0 does not lead
    // to the form.
    page->authApply();
    EXPECT_EQ(formsOpened, 1);

    // The route still says 0 here, so the strip goes away because of the note alone.
    platform::NotificationCenter::defaultCenter().post(GuideAuthenticationResponseNote{true});
    ASSERT_TRUE(waitUntil([&] { return !page->authView()->isVisible(); }));
    EXPECT_EQ(page->headerHeight(), page->view()->width() / 2.0) << "a certified leader has no strip";
}

// The limits are the screen less 30 each way, 345 by 637. The width allows a scale of 345 / 750 =
// 0.46 and the height 637 / 1334, about 0.478. The smaller one wins and gives a picture of about
// 345 by 613.6, centred at x = 187.5.
TEST(GuideAuthStatePopupViewTest, APictureTwiceTheScreenShrinksToFitBothLimits)
{
    const QRectF frame = GuideAuthStatePopupView::pictureFrame(QSizeF(750, 1334), QSizeF(375, 667));
    EXPECT_NEAR(frame.width(), 375 - 30, 0.01) << "the width is the tighter limit here";
    EXPECT_LE(frame.height(), 667 - 30);
    EXPECT_NEAR(frame.width() / frame.height(), 750.0 / 1334.0, 0.001);
    EXPECT_NEAR(frame.center().x(), 375 / 2.0, 0.01);
    // A picture of 300 by 420 is within both limits and keeps its size: it is not enlarged to fill
    // the space.
    EXPECT_EQ(GuideAuthStatePopupView::pictureFrame(QSizeF(300, 420), QSizeF(375, 667)).size(), QSizeF(300, 420));
}

} // namespace
