/*
 * Checks the profile editor from its rules up to its screens. The first tests call
 * ProfileEditorLogic directly with tables of input and expected results. The later ones log in
 * against the loopback server, open the editor through its route and, after a change, compare the
 * value posted, the account record stored and the row shown. The server's handlers read the
 * fixture's `serverUser`, `refusals` and `holdReplies` at the moment a request arrives, so a test
 * has to set them before the request that should see them. The last tests cover the property
 * editing screen, the nickname cell and the emergency card row.
 */
#include "Account/Services/LoginManager.h"
#include "Platform/Foundation/UserDefaults.h"
#include "Profile/Logic/Body/BodyData.h"
#include "Profile/Logic/Editor/ProfileEditorLogic.h"
#include "Profile/Services/Me/ProfileNotes.h"
#include "Sport/Services/SportNotes.h"
#include "support/PendariTest.h"

#include <gtest/gtest.h>

// These cases need neither a login nor a window, so they stay on the plain base class and run
// apart from the screen tests below.
class ProfileEditorLogicTest : public PendariTest
{
};

// The function gets three plain values and returns a text, so a default can appear in the row
// without reaching any record. Sex 1 falls back to 170cm and 60kg, everything else to 160cm and
// 45kg, and each missing value is filled on its own.
TEST_F(ProfileEditorLogicTest, BodyDataShowsDefaultsBySexWithoutStoringThem)
{
    struct Case
    {
        qint32 gender;
        qint32 height;
        double weight;
        const char *shown;
    };
    // A weight of 52.6 is shown as 52, so the fraction is cut off and not rounded to 53. With a
    // height of 182 and no weight, only the weight comes from the defaults.
    const Case cases[] = {
        {1, 0, 0, "170cm，60kg"},
        {2, 0, 0, "160cm，45kg"},
        {0, 0, 0, "160cm，45kg"}, // anything but 1 is shown as female
        {1, 182, 0, "182cm，60kg"},
        {2, 0, 52.6, "160cm，52kg"},
        {1, 260, 300, "260cm，300kg"}, // full width, no byte wrap
    };
    // The input is added to the message because a failure inside the loop would otherwise not tell
    // which row of the table it belongs to.
    for (const Case &c : cases)
        EXPECT_EQ(ProfileEditorLogic::bodyDataText(c.gender, c.height, c.weight), QString::fromUtf8(c.shown))
            << c.gender << " " << c.height << " " << c.weight;
}

// Reading the text has a side effect: when calories are set and the step target is missing, the
// step target is worked out and written back to the defaults.
TEST_F(ProfileEditorLogicTest, SportTargetDerivesAndStoresAMissingStepTarget)
{
    // The standard defaults are shared by the process, so the three keys are removed first and the
    // test does not depend on what ran before it.
    platform::UserDefaults &defaults = platform::UserDefaults::standardUserDefaults();
    defaults.removeObjectForKey(QStringLiteral("targetMileage"));
    defaults.removeObjectForKey(QStringLiteral("targetKcal"));
    defaults.removeObjectForKey(QStringLiteral("targetStep"));
    EXPECT_EQ(ProfileEditorLogic::sportTargetText(defaults), QString::fromUtf8("未设定"));

    // The targets are kept as strings, also where they hold numbers, and the derived step target
    // is read back as a string too.
    defaults.setObject(QStringLiteral("420"), QStringLiteral("targetKcal"));
    defaults.setObject(QStringLiteral("5"), QStringLiteral("targetMileage"));
    // 420 lies above 300 and below 500, so the missing step target becomes 11000.
    EXPECT_EQ(ProfileEditorLogic::sportTargetText(defaults), QString::fromUtf8("420kcal,5km,11000步"));
    EXPECT_EQ(defaults.stringForKey(QStringLiteral("targetStep")), QStringLiteral("11000"));

    // The values sit on both sides of each limit: up to and including 300 gives 7000, 301 to 499
    // gives 11000, and 500 already gives 15000.
    const std::pair<double, const char *> steps[] = {{300, "7000"}, {301, "11000"}, {499, "11000"}, {500, "15000"}};
    for (const auto &[kcal, expected] : steps)
        EXPECT_EQ(ProfileEditorLogic::stepTargetForCalories(kcal), QString::fromLatin1(expected)) << kcal;
}

TEST_F(ProfileEditorLogicTest, CertificationRowAndItsApplyStep)
{
    using Step = ProfileEditorLogic::CertificationStep;
    struct Case
    {
        int status;
        qint64 days;
        const char *text;
        bool opens;
        Step step;
    };
    // The days only matter for status 5: with 3 days left the user gets the revoked alert, with 0
    // the form opens. Status 2 and 3 show a text but do not open, so their step is Nothing.
    const Case cases[] = {
        {0, 0, "去认证", true, Step::NotQualifiedAlert},   {2, 0, "认证中", false, Step::Nothing},
        {3, 0, "已认证", false, Step::Nothing},            {5, 3, "去认证", true, Step::RevokedAlert},
        {5, 0, "去认证", true, Step::OpenForm},            {1, 0, "去认证", true, Step::OpenForm},
    };
    // The three functions are checked against the same row, because the editor needs them to
    // agree: a row that does not open must not have a step either.
    for (const Case &c : cases) {
        EXPECT_EQ(ProfileEditorLogic::certificationText(c.status), QString::fromUtf8(c.text)) << c.status;
        EXPECT_EQ(ProfileEditorLogic::certificationRowOpens(c.status), c.opens) << c.status;
        EXPECT_EQ(ProfileEditorLogic::certificationStep(c.status, c.days), c.step) << c.status << " " << c.days;
    }
}

TEST_F(ProfileEditorLogicTest, AcceptedChangesLandInBothRecordsAndTheNicknameFillIsTakenOnce)
{
    // The keys are the names used in the request to the server, and every value is a string, as it
    // is sent. Applying them has to turn "2", "110100" and "9001" into numbers.
    const ModifyPropertyChanges changes{{QStringLiteral("nickName"), QStringLiteral("trail")},
                                        {QStringLiteral("gender"), QStringLiteral("2")},
                                        {QStringLiteral("addressId"), QStringLiteral("110100")},
                                        {QStringLiteral("signature"), QStringLiteral("up high")},
                                        {QStringLiteral("picId"), QStringLiteral("9001")}};
    // The two record types do not have the same shape: here sex, signature and picture id are read
    // through methods, while the account record below has plain fields. That is why applyChanges
    // takes either type, and both are checked with one set of changes.
    KorvaIMUserInfo user;
    ProfileEditorLogic::applyChanges(changes, user);
    EXPECT_EQ(user.nickName, QStringLiteral("trail"));
    EXPECT_EQ(user.gender(), 2);
    EXPECT_EQ(user.placeID, 110100u);
    EXPECT_EQ(user.signature(), QStringLiteral("up high"));
    EXPECT_EQ(user.picID(), 9001);
    KorvaIMPositionUserInfo account;
    ProfileEditorLogic::applyChanges(changes, account);
    EXPECT_EQ(account.nickName, QStringLiteral("trail"));
    EXPECT_EQ(account.gender, 2);
    EXPECT_EQ(account.picID, 9001);

    KorvaIMUserInfo unnamed;
    // With a user name and no nickname, the user name is what can be filled in as the nickname.
    unnamed.userName = QStringLiteral("walker");
    ProfileEditorLogic logic;
    // The record does not change between the two calls, so the "already taken" state is held by
    // the logic object. A new ProfileEditorLogic would start over.
    EXPECT_TRUE(logic.takeNicknameFill(unnamed));
    EXPECT_FALSE(logic.takeNicknameFill(unnamed)) << "a refused or lost fill is not sent again";
}

// ---- the screens

#include "Controls/Overlays/TaskProgressView.h"
#include "Controls/Overlays/ShownMessages.h"
#include "Account/Services/LoggedInTestFixture.h"
#include "Platform/UI/UiTestSupport.h"

#include "Controls/Editors/EditableLineEdit.h"
#include "Controls/Forms/SettingCell.h"
#include "Controls/Forms/SettingView.h"
#include "Controls/Forms/TextFieldCell.h"
#include "Account/Services/AccountManager.h"
#include "Messaging/Kit/Chat/Cells/KorvaIMProfileButton.h"
#include "Platform/Foundation/Localization.h"
#include "Platform/Foundation/NotificationCenter.h"
#include "Platform/UI/AlertController.h"
#include "Platform/UI/Animation.h"
#include "Platform/UI/BarItems.h"
#include "Platform/UI/NavigationController.h"
#include "Platform/UI/TableView.h"
#include "Profile/Screens/Body/MeasureHeightViewController.h"
#include "Profile/Screens/Body/MeasureWeightViewController.h"
#include "Profile/Screens/Editor/NicknameCell.h"
#include "Profile/Screens/Editor/NicknameSttingViewController.h"
#include "Profile/Screens/Editor/SettingPropertyViewController.h"
#include "Profile/Screens/Editor/UserInfoProfieTableViewController.h"
#include "Outings/OutingsRoutes.h"
#include "Profile/ProfileRoutes.h"
#include "Safety/SafetyRoutes.h"
#include "Share/ShareRoutes.h"
#include "Share/Kit/Wrapper/UMShareAssistObejct.h"
#include "Share/Services/ShareData/ShareData.h"
#include "Toolbox/ToolboxRoutes.h"
#include "Platform/Device/SocialShare.h"
#include "Safety/Services/Emergency/EmergencyCardStore.h"
#include "Core/Files/LocalFileManager.h"
#include "Outings/Services/Leader/GuideRecords.h"
#include "support/TestUtilities.h"

#include <QApplication>
#include <QBuffer>
#include <QFile>
#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <QTimeZone>

using testing_support::HttpRequestRecord;
using testing_support::HttpResponse;
using testing_support::renderToPng;
using testing_support::shownMessages;
using testing_support::waitUntil;

namespace {

// The body screens and the editor both post to this path. Only the value tells them apart, for
// example "userHeight=176" from the former and "height=176" from the latter.
const QString kProperty = QStringLiteral("/modifyUserProperty");

// The 120 by 120 size serves as a mark: the avatar tests compare image sizes to tell whether the
// picked picture or the earlier one is showing.
QByteArray avatarPng()
{
    QImage image(120, 120, QImage::Format_ARGB32);
    image.fill(Qt::darkGreen);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

} // namespace

// The logged-in user 42 opens the editor from the me page; the loopback server holds the
// full record and answers each property change by its value.
class ProfileEditorTest : public LoggedInTest, protected ui_testing::ScreenStack
{
protected:
    void SetUp() override
    {
        LoggedInTest::SetUp();
        platform::Animation::setEnabled(false);
        ProfileRoutes::install();

        // Changes a copy and saves it as a whole, so fields not named here stay as the login left
        // them.
        auto account = std::make_shared<KorvaIMPositionUserInfo>(*AccountManager::loggedInUserInfo());
        account->userName = QStringLiteral("walker");
        account->nickName = QString::fromUtf8("山行者");
        account->gender = 1;
        // Height and weight are left unset so that the rows have to fall back to defaults, and so
        // that a default stored by mistake would be noticed.
        account->height = 0;
        account->weight = 0;
        AccountManager::saveLoggedUserInfo(account);

        // This record has no certification state and no emergency card fields. The tests that need
        // them add them before they open the editor.
        serverUser = QVariantMap{{QStringLiteral("userId"), kMe},
                                 {QStringLiteral("userName"), QStringLiteral("walker")},
                                 {QStringLiteral("nickName"), QString::fromUtf8("山行者")},
                                 {QStringLiteral("gender"), 1},
                                 {QStringLiteral("signature"), QString::fromUtf8("山在那里")}};
        // The record is read from the fixture for each request, so a test can change `serverUser`
        // and open the editor again to see the new state.
        server().route("*", QStringLiteral("/queryUserInfo"), [this](const HttpRequestRecord &) {
            return HttpResponse::json(QVariantMap{{QStringLiteral("errCode"), 0}, {QStringLiteral("userInfo"), serverUser}});
        });
        server().route("POST", kProperty, [this](const HttpRequestRecord &request) {
            const QString value = request.bodyValue(QStringLiteral("value")).value_or(QString());
            HttpResponse response = HttpResponse::json(QVariantMap{{QStringLiteral("errCode"), 0}});
            // A change is refused when its value starts with one of the keys, so "gender=" refuses
            // any sex. An entry with an empty message still refuses, but gives the screen no text
            // to show.
            for (auto it = refusals.cbegin(); it != refusals.cend(); ++it)
                if (value.startsWith(it.key()))
                    response = HttpResponse::json(
                        QVariantMap{{QStringLiteral("errCode"), 3}, {QStringLiteral("errMsg"), it.value()}});
            // The answer is chosen before it is held, so changing `refusals` afterwards does not
            // alter a reply that is already waiting.
            return holdReplies ? response.held() : response;
        });
        profileChanges = 0;
        // The notes are counted rather than just noticed, because several tests require exactly
        // one announcement for each accepted change.
        platform::NotificationCenter::defaultCenter().addObserver(&observerOwner, kDidChangeUserProfileNote, nullptr,
                                                                  [this](const platform::Notification &) { ++profileChanges; });
        showScreenStack();
    }
    void TearDown() override
    {
        // The screens are closed while the session still exists, since they read the logged-in
        // user's record.
        closeScreenStack();
        platform::Animation::setEnabled(true);
        LoggedInTest::TearDown();
    }

    // Returns only once the server's record has been loaded, so tests start from that record and
    // not from the one the session already had.
    UserInfoProfieTableViewController *openEditor()
    {
        // Some tests open the editor more than once. Counting first makes the wait below look for
        // the request of this opening and not be satisfied by an older one.
        const int before = int(server().requestsTo(QStringLiteral("/queryUserInfo")).size());
        ProfileRoutes::shared().openProfileEditor(navigation->topViewController());
        auto *editor = qobject_cast<UserInfoProfieTableViewController *>(navigation->topViewController());
        // The fatal ASSERT macros need a function that returns void, so this helper uses EXPECT
        // and the callers assert on the returned pointer themselves.
        EXPECT_TRUE(editor);
        EXPECT_TRUE(waitUntil([&] { return int(server().requestsTo(QStringLiteral("/queryUserInfo")).size()) > before; }));
        // The session's record already carries the signature: the server's record is what counts.
        EXPECT_TRUE(waitUntil([&] { return editor && editor->serverRecordLoaded(); }));
        EXPECT_EQ(editor->userInfo()->signature(), QString::fromUtf8("山在那里"));
        QApplication::processEvents();
        return editor;
    }
    // Lists every post to the property path in order of arrival, the body screens' own ones
    // included.
    QStringList sentValues()
    {
        QStringList values;
        for (const HttpRequestRecord &request : server().requestsTo(kProperty))
            values.append(request.bodyValue(QStringLiteral("value")).value_or(QString()));
        return values;
    }
    // A row that does not exist gives an empty string, so the comparison in the test fails instead
    // of the test run crashing.
    static QString rowValue(const NSSettingObjectPtr &row) { return row ? row->content.toString() : QString(); }
    // The count is also zero before a change has started. Where the change starts later, as after
    // an upload, tests first wait until its value has been posted and only then call this.
    bool settled(UserInfoProfieTableViewController *editor)
    {
        return waitUntil([&] { return editor->pendingChangeCount() == 0; });
    }

    QVariantMap serverUser;
    QMap<QString, QString> refusals; // value prefix -> errMsg
    // Holds back only the answers to property changes; the user record is still answered at once.
    bool holdReplies = false;
    int profileChanges = 0;
    QObject observerOwner;
};

TEST_F(ProfileEditorTest, RowsShowTheRecordAndOpenTheirScreens)
{
    UserInfoProfieTableViewController *editor = openEditor();
    ASSERT_TRUE(editor);
    EXPECT_EQ(editor->title(), KRLocalizedString(QStringLiteral("profile")));
    // Other tests tap rows by position: in section 0, row 1 is the user name, row 2 the nickname
    // and row 3 the sex. {1, 0} is the body data, {2, 0} the emergency card and {3, 0} the
    // certification. Moving a row means changing those tests as well.
    ASSERT_EQ(editor->sectionArray().size(), 4);
    EXPECT_EQ(editor->sectionArray().at(0).size(), 7);
    EXPECT_EQ(rowValue(editor->genderCellObject()), QString::fromUtf8("男"));
    EXPECT_EQ(rowValue(editor->signatuerCellObject()), QString::fromUtf8("山在那里"));
    // The record holds 0 for both values, so this text comes from the defaults for sex 1.
    EXPECT_EQ(rowValue(editor->heightCellObject()), QString::fromUtf8("170cm，60kg"));
    EXPECT_EQ(rowValue(editor->resetSOSMessageObject()), QString::fromUtf8("未设置"));
    EXPECT_EQ(rowValue(editor->guideAuthObject()), QString::fromUtf8("去认证"));
    // The user name is shown through the attributed string and not through the row's content,
    // because a hint is appended while the name can still be changed.
    EXPECT_EQ(editor->userNameCellObject()->attributedString.string(), QString::fromUtf8("walker(可修改一次)"));
    EXPECT_TRUE(editor->userNameCellObject()->showDisclosure);
    EXPECT_TRUE(sentValues().isEmpty()) << "opening sends nothing while the nickname is set";

    // "身体数据" goes straight to the height step with the user's own data, and comes back here.
    editor->didSelectRowAtIndexPath(editor->tableView(), {1, 0});
    auto *height = qobject_cast<MeasureHeightViewController *>(navigation->topViewController());
    ASSERT_TRUE(height) << "the height screen, not the sex step";
    EXPECT_EQ(height->title(), QString::fromUtf8("身高"));
    EXPECT_EQ(height->gender(), 1u);
    EXPECT_EQ(height->height(), 170u) << "a male user without a height starts at 170";
    EXPECT_EQ(height->originVC(), editor);
    navigation->popViewController(false);
    QApplication::processEvents();
    // The height screen fills its default of 170 into the body data it was given. The account
    // record must still hold 0 after going back.
    EXPECT_EQ(AccountManager::loggedInUserInfo()->height, 0) << "opening stores nothing";

    // Finished there, the body screens send and store their values; the editor shows them and
    // sends height and weight again by the profile's own names.
    editor->didSelectRowAtIndexPath(editor->tableView(), {1, 0});
    height = qobject_cast<MeasureHeightViewController *>(navigation->topViewController());
    ASSERT_TRUE(height);
    // Sets the value directly, without moving the ruler, so the expected 176 does not depend on
    // scrolling.
    height->valueChanged(176);
    height->rightButton()->click();
    QApplication::processEvents();
    auto *weight = qobject_cast<MeasureWeightViewController *>(navigation->topViewController());
    ASSERT_TRUE(weight);
    weight->valueChanged(68);
    weight->rightButton()->click();
    // Both conditions are needed: being back on the editor does not yet mean that its own request,
    // the second one, has reached the server.
    ASSERT_TRUE(waitUntil([&] { return navigation->topViewController() == editor && sentValues().size() == 2; }));
    ASSERT_TRUE(settled(editor));
    // The first value is from the body screens and includes the sex. The second is from the
    // editor, which repeats only height and weight, under different names.
    EXPECT_EQ(sentValues(), (QStringList{QStringLiteral("userSex=1||userHeight=176||userWeight=68"),
                                         QStringLiteral("height=176||weight=68")}));
    EXPECT_EQ(rowValue(editor->heightCellObject()), QString::fromUtf8("176cm，68kg"));
    EXPECT_EQ(AccountManager::loggedInUserInfo()->height, 176);
    EXPECT_EQ(AccountManager::loggedInUserInfo()->weight, 68);
    EXPECT_EQ(profileChanges, 1) << "the profile's own change is announced";
    server().clearRequests();

    editor->didSelectRowAtIndexPath(editor->tableView(), {0, 2});
    // Row 2 opens the nickname's own editor, while row 1 opens the general property editor set up
    // for the user name.
    auto *nickEditor = qobject_cast<NicknameSttingViewController *>(navigation->topViewController());
    ASSERT_TRUE(nickEditor);
    EXPECT_EQ(nickEditor->textMaxLength(), 20);
    EXPECT_FALSE(nickEditor->textCanEmpty());
    // Runs pending layout before the picture is taken.
    QApplication::processEvents();
    renderToPng(*window, QStringLiteral("Profile/Editor/NicknameSttingViewController"));
    navigation->popViewController(false);
    editor->didSelectRowAtIndexPath(editor->tableView(), {0, 1});
    auto *nameEditor = qobject_cast<SettingPropertyViewController *>(navigation->topViewController());
    ASSERT_TRUE(nameEditor);
    EXPECT_EQ(nameEditor->property(), SettingPropertyViewController::kModifyUsername);
    navigation->popViewController(false);
    QApplication::processEvents();
    renderToPng(*window, QStringLiteral("Profile/Editor/UserInfoProfieTableViewController"));
}

// The QR card's share button offers the platforms; the chosen one gets the card's picture with
// the profile's title, text and the product's link, as the me page sends it.
TEST_F(ProfileEditorTest, TheQrCardIsSharedAsItsPicture)
{
    // This backend records what would be shared instead of handing it to an app, and `installed`
    // decides which platforms count as present.
    auto kit = std::make_shared<platform::RecordingSocialShare>();
    kit->installed = {UMSocialPlatformType_WechatSession, UMSocialPlatformType_QQ};
    platform::SocialShare::setBackend(kit);
    // The two callbacks are kept so that the test can play the user's part: first the card's share
    // button, then the choice of a platform.
    std::function<void()> cardShare;
    std::function<void(const QString &)> platformChosen;
    QStringList opened;
    // The stub returns no widget, as nothing has to be shown; what matters is that the editor
    // passes the user and a share callback.
    ToolboxRoutes::shared().showUserQRCode.install([&](const KorvaIMUserInfoPtr &user, std::function<void()> share) -> QWidget * {
        opened << QStringLiteral("card:%1").arg(user ? user->uid : 0);
        cardShare = std::move(share);
        return nullptr;
    });
    ShareRoutes::shared().showSharePopup.install(
        [&](platform::ViewController *, const QString &title, std::function<void(const QString &)> chosen) {
            opened << QStringLiteral("popup:") + title;
            platformChosen = std::move(chosen);
        });

    UserInfoProfieTableViewController *editor = openEditor();
    ASSERT_TRUE(editor);
    editor->showQRCodeShare();
    ASSERT_EQ(opened, QStringList{QStringLiteral("card:%1").arg(kMe)});
    ASSERT_TRUE(cardShare);
    // Stands for pressing share on the card. It must lead to the popup, whose stub in turn keeps
    // the callback for the chosen platform.
    cardShare();
    ASSERT_EQ(opened.last(), QStringLiteral("popup:分享到"));
    ASSERT_TRUE(platformChosen);
    platformChosen(QString::fromLatin1(kUMShareToWechatSession));
    // The share is waited for because it need not have happened when the callback returns.
    ASSERT_TRUE(waitUntil([&] { return !kit->shares.isEmpty(); }));
    const platform::RecordingSocialShare::Shared &shared = kit->shares.first();
    EXPECT_EQ(shared.platform, UMSocialPlatformType_WechatSession);
    EXPECT_EQ(shared.from, editor);
    ASSERT_TRUE(shared.message.object);
    const platform::SocialShareObject &card = *shared.message.object;
    EXPECT_EQ(card.kind, platform::SocialShareObject::Kind::Image) << "a picture, not a web page";
    // The expected picture is built from the editor's own user record, so the test checks that the
    // right user's code is shared without keeping a sample image.
    EXPECT_EQ(card.image, ShareData::shareDataWithUserinfo(*editor->userInfo())->shareImage) << "the card's QR code";
    EXPECT_EQ(card.title, QStringLiteral("我的维克萨途岚宝主页"));
    EXPECT_EQ(card.description, QStringLiteral("快来看看我的维克萨途岚宝主页，使用维克萨途岚宝扫描二维码查看"));

    // The stubs capture local variables by reference, so they have to be taken out of the shared
    // routes before this function ends. The share backend is shared as well and is reset for the
    // same reason.
    ToolboxRoutes::shared().showUserQRCode.install({});
    ShareRoutes::shared().showSharePopup.install({});
    platform::SocialShare::setBackend(nullptr);
}

TEST_F(ProfileEditorTest, AnAcceptedChangeIsAppliedStoredAndAnnouncedOnce)
{
    UserInfoProfieTableViewController *editor = openEditor();
    ASSERT_TRUE(editor);
    // The account already has sex 1, so choosing it again is no change and must not cause a
    // request.
    editor->chooseGender(1);
    QApplication::processEvents();
    EXPECT_TRUE(sentValues().isEmpty()) << "the sex the user has sends nothing";

    editor->didSelectRowAtIndexPath(editor->tableView(), {0, 3});
    QApplication::processEvents();
    // The sheet may be presented by the editor or by the navigation controller, so both are asked.
    platform::ViewController *presented =
        editor->presentedViewController() ? editor->presentedViewController() : navigation->presentedViewController();
    auto *sheet = dynamic_cast<platform::AlertController *>(presented);
    ASSERT_TRUE(sheet) << "the sex sheet";
    ASSERT_EQ(sheet->actionButtons().size(), 3);
    sheet->actionButtons().at(1)->click(); // "女"
    ASSERT_TRUE(waitUntil([&] { return !sentValues().isEmpty(); }));
    // The value having arrived at the server does not mean that the editor has handled the answer,
    // so the stored record is looked at only after this second wait.
    ASSERT_TRUE(settled(editor));
    EXPECT_EQ(sentValues(), QStringList{QStringLiteral("gender=2")});
    EXPECT_EQ(AccountManager::loggedInUserInfo()->gender, 2) << "stored once the server took it";
    EXPECT_EQ(rowValue(editor->genderCellObject()), QString::fromUtf8("女"));
    EXPECT_EQ(profileChanges, 1);

    // didSaveWithText is overloaded by the kind of editor that calls it. The cast null pointer
    // picks the overload for a title editor, and the index path names the row it was opened for.
    editor->didSaveWithText(static_cast<SettingTitleViewController *>(nullptr), QString::fromUtf8("溪边客"),
                            platform::IndexPath{0, 2});
    ASSERT_TRUE(settled(editor));
    EXPECT_EQ(AccountManager::loggedInUserInfo()->nickName, QString::fromUtf8("溪边客"));
    EXPECT_EQ(rowValue(editor->nickNameCellObject()), QString::fromUtf8("溪边客"));
    EXPECT_EQ(profileChanges, 2);

    // A title editor result for another row is not a nickname.
    editor->didSaveWithText(static_cast<SettingTitleViewController *>(nullptr), QStringLiteral("x"),
                            platform::IndexPath{0, 3});
    QApplication::processEvents();
    // The two are the sex and the nickname from above; the text for row 3 was ignored.
    EXPECT_EQ(sentValues().size(), 2);
}

TEST_F(ProfileEditorTest, ARefusedChangeIsRolledBackAndSaidWithTheServersTextOrTheFallback)
{
    UserInfoProfieTableViewController *editor = openEditor();
    ASSERT_TRUE(editor);
    // One refusal has a text and the other has none, so the test covers both the server's message
    // and the fallback.
    refusals.insert(QStringLiteral("nickName="), QString::fromUtf8("昵称已被使用"));
    refusals.insert(QStringLiteral("signature="), QString());

    editor->didSaveWithText(static_cast<SettingTitleViewController *>(nullptr), QString::fromUtf8("溪边客"),
                            platform::IndexPath{0, 2});
    ASSERT_TRUE(settled(editor));
    // The account, the editor's own record and the row are checked separately, because each could
    // keep the refused name on its own.
    EXPECT_EQ(AccountManager::loggedInUserInfo()->nickName, QString::fromUtf8("山行者")) << "not even in memory";
    EXPECT_EQ(editor->userInfo()->nickName, QString::fromUtf8("山行者"));
    EXPECT_EQ(rowValue(editor->nickNameCellObject()), QString::fromUtf8("山行者"));
    EXPECT_TRUE(shownMessages(editor->view()).contains(QString::fromUtf8("昵称已被使用")));

    // This overload belongs to the text editor and changes the signature, so it needs no
    // particular row.
    editor->didSaveWithText(static_cast<SettingTextViewController *>(nullptr), QString::fromUtf8("新签名"), {});
    ASSERT_TRUE(settled(editor));
    EXPECT_EQ(rowValue(editor->signatuerCellObject()), QString::fromUtf8("山在那里"));
    EXPECT_TRUE(shownMessages(editor->view()).contains(QString::fromUtf8("更新失败，请检查您的网络")));
    EXPECT_EQ(profileChanges, 0);
}

TEST_F(ProfileEditorTest, TwoChangesInFlightEachApplyOnlyTheirOwnValues)
{
    UserInfoProfieTableViewController *editor = openEditor();
    ASSERT_TRUE(editor);
    holdReplies = true;
    // Only the sex is refused. If the editor mixed up the two answers, either the signature would
    // be lost or the refused sex would be applied.
    refusals.insert(QStringLiteral("gender="), QString::fromUtf8("稍后再试"));
    editor->didSaveWithText(static_cast<SettingTextViewController *>(nullptr), QString::fromUtf8("向山而行"), {});
    editor->chooseGender(2);
    // Both requests must be waiting at the server before one is released, otherwise they would not
    // be in flight at the same time.
    ASSERT_TRUE(waitUntil([&] { return server().heldCount() == 2; }));
    EXPECT_EQ(editor->pendingChangeCount(), 2);
    // The later change answers first; the earlier signature must not be applied by it.
    server().releaseHeld(-1);
    ASSERT_TRUE(settled(editor));
    // The signature is applied although the other change was refused, so a refusal does not roll
    // back what it did not send.
    EXPECT_EQ(editor->userInfo()->signature(), QString::fromUtf8("向山而行"));
    EXPECT_EQ(editor->userInfo()->gender(), 1) << "the refused sex stays as it was";
    EXPECT_EQ(AccountManager::loggedInUserInfo()->gender, 1);
    EXPECT_EQ(rowValue(editor->genderCellObject()), QString::fromUtf8("男"));
    EXPECT_EQ(profileChanges, 1) << "one announcement for the one accepted change";
    EXPECT_TRUE(shownMessages(editor->view()).contains(QString::fromUtf8("稍后再试")));
}

TEST_F(ProfileEditorTest, TheNicknameFillIsSentOnceEvenWhenRefused)
{
    // The nickname is removed from the account and from the server's record, since either of them
    // would leave nothing to fill in.
    auto account = std::make_shared<KorvaIMPositionUserInfo>(*AccountManager::loggedInUserInfo());
    account->nickName.clear();
    AccountManager::saveLoggedUserInfo(account);
    serverUser.remove(QStringLiteral("nickName"));
    // Refuses the fill without a text, so the nickname is still missing when the rows are built
    // again.
    refusals.insert(QStringLiteral("nickName="), QString());
    UserInfoProfieTableViewController *editor = openEditor();
    ASSERT_TRUE(editor);
    ASSERT_TRUE(settled(editor));
    // Building the rows is what could send the fill again. Two more rounds with the nickname still
    // missing must leave the single request from the opening.
    editor->setUpSectionArray();
    editor->setUpSectionArray();
    QApplication::processEvents();
    EXPECT_EQ(sentValues(), QStringList{QStringLiteral("nickName=walker")});
    EXPECT_EQ(rowValue(editor->nickNameCellObject()), QStringLiteral("walker")) << "the user name shows meanwhile";
}

TEST_F(ProfileEditorTest, AFailedAvatarUploadIsReportedAndKeepsTheOldPicture)
{
    UserInfoProfieTableViewController *editor = openEditor();
    ASSERT_TRUE(editor);
    // The file service fails, which the engine reports as file id 0.
    server().route("POST", QStringLiteral("/f/upfile"),
                   [](const HttpRequestRecord &) { return HttpResponse::text("busy", "text/plain", 503); });
    editor->uploadAvatarData(avatarPng());
    // The alert is waited for through the navigation controller; while nothing is presented the
    // cast gives nullptr and the wait goes on.
    ASSERT_TRUE(waitUntil([&] { return dynamic_cast<platform::AlertController *>(navigation->presentedViewController()); }));
    auto *alert = dynamic_cast<platform::AlertController *>(navigation->presentedViewController());
    EXPECT_EQ(alert->message(), QString::fromUtf8("头像上传失败"));
    EXPECT_TRUE(sentValues().isEmpty()) << "nothing is sent for a picture that did not arrive";
    // The task's end reaches the box a turn of the event loop after the answer.
    EXPECT_TRUE(waitUntil([&] { return !TaskProgressView::viewInView(editor->view()); }))
        << "the alert alone tells the failure";
    // The alert is closed before the avatar is checked, so the test looks at the state the user
    // comes back to.
    alert->actionButtons().first()->click();
    QApplication::processEvents();
    ASSERT_TRUE(editor->avatarButton());
    // Picture id 0 means that the user has no uploaded avatar, which is how this test started.
    EXPECT_EQ(editor->avatarButton()->imageID(), 0);
    EXPECT_EQ(AccountManager::loggedInUserInfo()->picID, 0);
}

// The upload shows how much was sent; cancelled before the server answers, the old picture
// comes back and nothing is sent as the new avatar, also when the id arrives afterwards.
TEST_F(ProfileEditorTest, ACancelledAvatarUploadKeepsTheOldPicture)
{
    UserInfoProfieTableViewController *editor = openEditor();
    ASSERT_TRUE(editor);
    // The answer carries a valid file id but is held, so the cancel comes first and the id arrives
    // for a task that has already ended.
    server().route("POST", QStringLiteral("/f/upfile"), [](const HttpRequestRecord &) {
        return HttpResponse::json(QVariantMap{{QStringLiteral("fileId"), 7010}}).held();
    });
    ASSERT_TRUE(editor->avatarButton());
    // Remembered before the upload, because the picked picture takes the placeholder's place as
    // soon as the upload starts.
    const QImage before = editor->avatarButton()->placeholderImage();
    const QByteArray png = avatarPng();
    editor->uploadAvatarData(png);
    TaskProgressView *progress = TaskProgressView::viewInView(editor->view());
    ASSERT_TRUE(progress);
    EXPECT_EQ(progress->textLabel()->text(), KRLocalizedString(QStringLiteral("waitting")));
    ASSERT_TRUE(waitUntil([&] { return server().requestsTo(QStringLiteral("/f/upfile")).size() == 1; }));
    ASSERT_TRUE(waitUntil([&] { return !progress->percentLabel()->text().isEmpty(); })) << "the bytes sent reach the view";
    EXPECT_EQ(editor->avatarButton()->placeholderImage().size(), QImage::fromData(png).size());

    ASSERT_FALSE(progress->cancelButton()->isHidden());
    progress->cancelButton()->click();
    // The answer is released only after the task is cancelled. Otherwise the two would race, and
    // the upload could finish normally.
    ASSERT_TRUE(waitUntil([&] { return editor->avatarUploadTask()->state().kind == TaskState::Kind::Cancelled; }));
    server().releaseHeld();
    // The checks that follow are about things that must not happen, so there is no condition to
    // wait for. The fixed pause gives the late answer time to do damage if it could.
    QTest::qWait(200);
    EXPECT_FALSE(TaskProgressView::viewInView(editor->view()));
    EXPECT_FALSE(navigation->presentedViewController()) << "a cancel is no failure";
    // The sizes are compared instead of the pixels: the picked picture is 120 by 120, and its size
    // must no longer be the one shown.
    EXPECT_EQ(editor->avatarButton()->placeholderImage().size(), before.size());
    EXPECT_EQ(editor->avatarButton()->imageID(), 0);
    EXPECT_TRUE(sentValues().isEmpty());
    EXPECT_EQ(AccountManager::loggedInUserInfo()->picID, 0);
}

TEST_F(ProfileEditorTest, AnUploadedAvatarIsSentCachedAndStored)
{
    server().serveUploads(QStringLiteral("/f/upfile"));
    // Gives the upload a known file id, so the value sent afterwards can be checked exactly.
    server().setNextFileId(7007);
    UserInfoProfieTableViewController *editor = openEditor();
    ASSERT_TRUE(editor);
    const QByteArray png = avatarPng();

    // A refused picture brings the old avatar back and stores nothing.
    refusals.insert(QStringLiteral("picId="), QString::fromUtf8("图片不合规"));
    editor->uploadAvatarData(png);
    // The property change starts only after the upload has ended, so the pending count alone could
    // read zero too early.
    ASSERT_TRUE(waitUntil([&] { return sentValues().size() == 1; }));
    ASSERT_TRUE(settled(editor));
    EXPECT_EQ(AccountManager::loggedInUserInfo()->picID, 0);
    ASSERT_TRUE(editor->avatarButton());
    // The upload itself worked here and the file id exists, but the user's picture changes only
    // once the server accepts it as a property.
    EXPECT_EQ(editor->avatarButton()->imageID(), 0);
    EXPECT_NE(editor->avatarButton()->placeholderImage().size(), QImage::fromData(png).size())
        << "the picked picture is gone again";
    EXPECT_EQ(profileChanges, 0);

    refusals.clear();
    // Set again so that the second upload also gets 7007 and not the id that would follow.
    server().setNextFileId(7007);
    editor->uploadAvatarData(png);
    // The refused value from the first try is still in the list, so the accepted one is the
    // second.
    ASSERT_TRUE(waitUntil([&] { return sentValues().size() == 2; }));
    ASSERT_TRUE(settled(editor));
    EXPECT_EQ(sentValues().last(), QStringLiteral("picId=7007"));
    EXPECT_EQ(AccountManager::loggedInUserInfo()->picID, 7007);
    EXPECT_EQ(editor->userInfo()->picID(), 7007);
    // The picture is looked up under its new id and the size the profile button uses, so that
    // button finds it locally.
    EXPECT_FALSE(LocalFileManager::imageOfID(7007, KorvaIMProfileButton::kPictureSpec).isNull())
        << "the new avatar needs no download";
    EXPECT_EQ(profileChanges, 1);
}

TEST_F(ProfileEditorTest, UserNameRowOnceChangedShowsTheAlert)
{
    UserInfoProfieTableViewController *editor = openEditor();
    ASSERT_TRUE(editor);
    // The property editor has already done the request by the time it calls this, so the editor
    // only takes over the result. No waiting is needed, and the checks can follow at once.
    editor->didSaveWithText(static_cast<SettingPropertyViewController *>(nullptr), QStringLiteral("walker_2"));
    EXPECT_EQ(AccountManager::loggedInUserInfo()->userName, QStringLiteral("walker_2"));
    EXPECT_FALSE(editor->userNameCellObject()->showDisclosure);
    // The hint about changing the name once was carried by the styled runs, so with the change
    // used up there are none left.
    EXPECT_TRUE(editor->userNameCellObject()->attributedString.runs.isEmpty());
    // Tapping is still handled, but it now leads to an alert in place of the name editor.
    editor->didSelectRowAtIndexPath(editor->tableView(), {0, 1});
    ASSERT_TRUE(waitUntil([&] { return dynamic_cast<platform::AlertController *>(navigation->presentedViewController()); }));
    EXPECT_EQ(dynamic_cast<platform::AlertController *>(navigation->presentedViewController())->message(),
              QString::fromUtf8("用户名只允许修改一次"));
}

TEST_F(ProfileEditorTest, CertificationRowFollowsTheStateReadWhenTapped)
{
    struct Case
    {
        int status;
        qint64 days;
        bool popup;
        const char *alertMessage; // empty: the form opens (or nothing without a popup)
    };
    // Status 5 appears twice because the remaining days decide: 3 days give an alert, 0 days open
    // the form. The first two cases show no popup at all, so their empty message is never looked
    // at.
    const Case cases[] = {
        {3, 0, false, ""},
        {2, 0, false, ""},
        {0, 0, true, "申请领队认证需要发布5次以上的AA或免费活动，且活动参加人数达到50人"},
        {5, 3, true, "您认证的领队身份已被取消，3天后才能重新提交申请"},
        {5, 0, true, ""},
    };
    int formsOpened = 0;
    // Counts the openings of the form without showing it. The count runs on through all cases, so
    // each case compares it with its value from before the tap.
    OutingsRoutes::shared().openLeaderCertification.install([&](platform::ViewController *) { ++formsOpened; });
    for (const Case &c : cases) {
        // The state goes into the server's record before the editor is opened, because opening
        // reads that record.
        serverUser.insert(QStringLiteral("userSettingInfo"),
                          QVariantMap{{QStringLiteral("authentication"),
                                       QVariantMap{{QStringLiteral("status"), c.status}, {QStringLiteral("days"), c.days}}}});
        UserInfoProfieTableViewController *editor = openEditor();
        ASSERT_TRUE(editor);
        int popups = 0;
        std::function<void()> apply;
        // Stands in for the popup and keeps the callback behind its apply button, so the test can
        // see the popup and the step after it separately.
        editor->setLinks({{}, [&](platform::ViewController *, std::function<void()> a) {
                              ++popups;
                              apply = std::move(a);
                          }});
        const int formsBefore = formsOpened;
        editor->didSelectRowAtIndexPath(editor->tableView(), {3, 0});
        EXPECT_EQ(popups, c.popup ? 1 : 0) << c.status;
        if (c.status == 3) {
            EXPECT_EQ(rowValue(editor->guideAuthObject()), QString::fromUtf8("已认证"));
            QApplication::processEvents();
            renderToPng(*window, QStringLiteral("Profile/Editor/UserInfoProfieTableViewController-leader"));
        }
        // Without a popup there is no callback, so for status 2 and 3 the case ends after checking
        // that nothing was opened.
        if (apply) {
            apply();
            QApplication::processEvents();
            auto *alert = dynamic_cast<platform::AlertController *>(navigation->presentedViewController());
            // Looks at the first character: an empty message means that the form is expected
            // instead of an alert.
            if (*c.alertMessage) {
                ASSERT_TRUE(alert) << c.status;
                EXPECT_EQ(alert->message(), QString::fromUtf8(c.alertMessage));
                // The alert has to be closed here, or the next case would find it still presented
                // and take it for its own.
                alert->actionButtons().first()->click();
                QApplication::processEvents();
            } else {
                EXPECT_FALSE(alert);
                EXPECT_EQ(formsOpened, formsBefore + 1) << c.status << " " << c.days;
            }
        }
        // Goes back to the start so that the next case opens a new editor, which reads the new
        // state.
        navigation->popToRootViewController(false);
        QApplication::processEvents();
    }
    // The handler captures the local counter by reference and must not stay installed after this
    // function.
    OutingsRoutes::shared().openLeaderCertification.install({});
}

TEST_F(ProfileEditorTest, NoticesOfOtherScreensUpdateTheirRows)
{
    UserInfoProfieTableViewController *editor = openEditor();
    ASSERT_TRUE(editor);
    // The note carries the distance first and the calories second, while the row shows calories,
    // distance and steps in that order.
    platform::NotificationCenter::defaultCenter().post(
        SportTargetChangeNote{QStringLiteral("8"), QStringLiteral("500"), QStringLiteral("15000")});
    EXPECT_EQ(rowValue(editor->exerciseTargetCellObject()), QString::fromUtf8("500kcal,8km,15000步"));
    // Status 2 means that an application is running: the text changes and the arrow goes away,
    // since the row no longer opens.
    platform::NotificationCenter::defaultCenter().post(DidUpdateAuthenticationStatusNote{2});
    EXPECT_EQ(rowValue(editor->guideAuthObject()), QString::fromUtf8("认证中"));
    EXPECT_FALSE(editor->guideAuthObject()->showDisclosure);

    std::function<void()> cardSaved;
    // The stub keeps the callback the editor passes, so the test decides when the card counts as
    // saved.
    SafetyRoutes::shared().openEmergencyCard.install(
        [&](platform::ViewController *, std::function<void()> saved) { cardSaved = std::move(saved); });
    editor->didSelectRowAtIndexPath(editor->tableView(), {2, 0});
    ASSERT_TRUE(cardSaved);
    // The card screen stores the card on the user before it tells its opener.
    ASSERT_TRUE(EmergencyCardStore::saveLoggedInProfile(
        {QStringLiteral("王五"), QStringLiteral("13900000000"), QDateTime::fromSecsSinceEpoch(631123392, QTimeZone::utc()),
         QStringLiteral("A型"), QStringLiteral("甲,13800000001,1")}));
    // The callback carries no data, so the row can only show the new state by reading the stored
    // card. That is why the card has to be saved before this call.
    cardSaved();
    EXPECT_EQ(rowValue(editor->resetSOSMessageObject()), QString::fromUtf8("已设置"));
    // Building the rows again creates their content anew, so the state must come from the stored
    // card and not from the row that was just updated.
    editor->setUpSectionArray();
    EXPECT_EQ(rowValue(editor->resetSOSMessageObject()), QString::fromUtf8("已设置")) << "kept across rebuilds";
    SafetyRoutes::shared().openEmergencyCard.install({});
}

// ---- the property editing screen

TEST_F(ProfileEditorTest, PropertyEditorRulesInTheirOrder)
{
    // The screen is never pushed: checkText depends only on the rules set here, so no window or
    // server is involved.
    SettingPropertyViewController editor;
    editor.setTextCanEmpty(false);
    editor.setTextCannotContainSpace(true);
    editor.setNotCanBeAllNum(true);
    editor.setTextMinLength(4);
    editor.setTextMaxLength(20);
    editor.setLengthErrTip(QString::fromUtf8("请输入4-20位字符的用户名"));
    // The order of the rules shows in the expected texts. Three spaces count as empty and not as
    // containing a space, and "12345" has a valid length, so it gets as far as the digits rule. A
    // Chinese character counts as 2: eleven make 22 and are too long, ten make 20 and just fit,
    // four make 8.
    const std::pair<QString, QString> cases[] = {
        {QStringLiteral("   "), QString::fromUtf8("内容不能为空")},
        {QStringLiteral("wal ker"), QString::fromUtf8("内容不能包含空格")},
        {QStringLiteral("ab"), QString::fromUtf8("请输入4-20位字符的用户名")},
        {QString::fromUtf8("山行者山行者山行者山行"), QString::fromUtf8("请输入4-20位字符的用户名")}, // counts 22
        {QString::fromUtf8("山行者山行者山行者山"), QString()},                                   // counts 20
        {QString::fromUtf8("山行者山"), QString()},
        {QStringLiteral("12345"), QString::fromUtf8("不能全为数字")},
    };
    for (const auto &[value, message] : cases)
        EXPECT_EQ(editor.checkText(value), message) << value.toStdString();

    SettingPropertyViewController minOnly;
    minOnly.setTextCanEmpty(true);
    minOnly.setTextMinLength(4);
    // With no length tip set, the message is built from the minimum itself. "abc" counts 3, one
    // short of 4.
    EXPECT_EQ(minOnly.checkText(QStringLiteral("abc")), QString::fromUtf8("文本最小长度为4字节"));
}

namespace {
// Records the names reported by the property editor, so an empty list shows that a refusal was not
// passed on as a save.
struct SavedNames : SettingPropertyViewControllerDelegate
{
    void didSaveWithText(SettingPropertyViewController *, const QString &text) override { saved.append(text); }
    QStringList saved;
};
} // namespace

TEST_F(ProfileEditorTest, PropertyEditorRefusalEnablesSaveAgainAndAcceptanceTellsTheDelegate)
{
    // The refusal has an error code but no text, which makes the screen use its own message. Any
    // name other than "taken_1" is accepted.
    server().route("POST", QStringLiteral("/modifyUsername"), [](const HttpRequestRecord &request) {
        if (request.bodyValue(QStringLiteral("username")) == QStringLiteral("taken_1"))
            return HttpResponse::json(QVariantMap{{QStringLiteral("errCode"), 4}});
        return HttpResponse::json(QVariantMap{{QStringLiteral("errCode"), 0}});
    });
    SavedNames names;
    auto *editor = new SettingPropertyViewController;
    editor->setTitle(QString::fromUtf8("用户名"));
    editor->setProperty(SettingPropertyViewController::kModifyUsername);
    editor->setPrompt(QString::fromUtf8("用户名只能修改一次，请慎重"));
    editor->setText(QStringLiteral("taken_1"));
    editor->setTextMinLength(4);
    editor->setTextMaxLength(20);
    editor->setDelegate(&names);
    // The screen is configured completely before it is pushed, as its controls are built from
    // these settings once the view loads.
    navigation->pushViewController(editor, false);
    QApplication::processEvents();
    ASSERT_TRUE(editor->saveButton());
    renderToPng(*window, QStringLiteral("Profile/Editor/SettingPropertyViewController"));

    editor->save();
    EXPECT_FALSE(editor->saveButton()->isEnabled()) << "one request at a time";
    // The button being enabled again is the sign that the refusal has been handled, so the message
    // is checked only after it.
    ASSERT_TRUE(waitUntil([&] { return editor->saveButton()->isEnabled(); }))
        << "a refusal without a text still lets the user try again";
    EXPECT_TRUE(shownMessages(editor->view()).contains(QString::fromUtf8("更新失败，请检查您的网络")));
    EXPECT_TRUE(names.saved.isEmpty());

    // The new name is put into the text field and not set through setText(), because save() has to
    // take what the user typed.
    editor->textFieldCell()->textField()->setText(QStringLiteral("walker_2"));
    editor->save();
    ASSERT_TRUE(waitUntil([&] { return !names.saved.isEmpty(); }));
    EXPECT_EQ(names.saved, QStringList{QStringLiteral("walker_2")});
    // Closing is waited for separately, since the delegate may be told before the screen leaves
    // the stack.
    ASSERT_TRUE(waitUntil([&] { return navigation->topViewController() != editor; })) << "closed after the save";
}

TEST_F(ProfileEditorTest, NicknameCellShowsTheBadgeOnlyForACertifiedLeader)
{
    for (int status : {3, 2, 0}) {
        // The name is not passed to the cell; it shows the logged-in user's nickname as stored in
        // SetUp. Only the certification is set from outside.
        NicknameCell cell(platform::TableViewCell::Style::Default, QStringLiteral("nick"));
        cell.resize(375, 44);
        auto authentication = std::make_shared<GuideAuthentication>();
        authentication->status = status;
        cell.setGuideAuthentication(authentication);
        EXPECT_EQ(cell.shownName(), QString::fromUtf8("山行者"));
        // The cell itself is never shown, so isVisible() would be false in every case.
        // isVisibleTo() asks whether the mark would be seen if the cell were.
        EXPECT_EQ(cell.certifiedMark()->isVisibleTo(&cell), status == 3) << status;
    }
}


// The card row and the SOS screen read the card from the same place: the user's record, which
// the account's profile fills without the card screen ever having been opened here.
TEST_F(ProfileEditorTest, TheCardRowJudgesTheCardFromTheUsersRecord)
{
    serverUser.insert(QStringLiteral("realName"), QString::fromUtf8("王五"));
    serverUser.insert(QStringLiteral("phone"), QStringLiteral("13900000000"));
    // The server sends the birthday in milliseconds, whereas the card saved in the test above is
    // built from seconds: 631123392000 / 1000 = 631123392.
    serverUser.insert(QStringLiteral("birthday"), qint64(631123392000));
    serverUser.insert(QStringLiteral("bloodType"), QString::fromUtf8("A型"));
    serverUser.insert(QStringLiteral("emergencyContactsNew"), QString::fromUtf8("甲,13800000001,1"));
    UserInfoProfieTableViewController *editor = openEditor();
    ASSERT_TRUE(editor);
    EXPECT_EQ(rowValue(editor->resetSOSMessageObject()), QString::fromUtf8("已设置"));
    EXPECT_TRUE(EmergencyCardStore::loggedInProfile().isComplete()) << "the SOS screen's source says the same";
    // No card file exists for this user, so the row's state can only have come from the user's
    // record.
    EXPECT_FALSE(QFile::exists(EmergencyCardStore::filePathForUser(kMe)));

    // Takes away just the contacts and leaves name, phone, birthday and blood type, so the missing
    // contacts alone make the card incomplete.
    ASSERT_TRUE(EmergencyCardStore::saveEmergencyContacts(QString()));
    // The row's state is worked out when the rows are built, so they are rebuilt to see the
    // changed card.
    editor->setUpSectionArray();
    EXPECT_EQ(rowValue(editor->resetSOSMessageObject()), QString::fromUtf8("未设置")) << "a card without contacts is not set";
}
