/*
 * Drives the emergency card, its contact editor, the phone binding and the code screen by calling
 * their methods directly, then checks table rows, shown messages, recorded requests and the saved
 * user record. The fixture installs the routes and three server replies; tests steer two of these
 * through saveCode, saveMessage and checkCode, which the handlers read when a request arrives.
 * Work already queued is settled with pump(), while results that depend on a reply are awaited
 * with waitUntil. Where the editor is tested apart from the card, a RecordingContactHolder takes
 * the card's place as its delegate.
 */
#include "Controls/Overlays/ShownMessages.h"
#include "Account/Services/LoggedInTestFixture.h"
#include "Platform/UI/UiTestSupport.h"

#include "Controls/Buttons/KRButton.h"
#include "Controls/Editors/EditableLineEdit.h"
#include "Account/AccountRoutes.h"
#include "Account/Screens/Views/BindPhoneViewController.h"
#include "Account/Services/AccountManager.h"
#include "Messaging/Services/Users/KorvaIMPositionUserInfo.h"
#include "Platform/Foundation/KeyedArchiver.h"
#include "Platform/UI/Animation.h"
#include "Platform/UI/BarItems.h"
#include "Platform/UI/NavigationController.h"
#include "Platform/UI/TableView.h"
#include "Safety/SafetyRoutes.h"
#include "Safety/Services/Emergency/EmergencyCardStore.h"
#include "Safety/Screens/SOSViews/AddEmergencyFooterView.h"
#include "Safety/Screens/SOSViews/SOSAddEmergencyViewController.h"
#include "Safety/Screens/SOSViews/SOSEmergencyCarViewController.h"
#include "Safety/Screens/SOSViews/SosAuthCodeViewController.h"
#include "Safety/Screens/SOSViews/SosButton.h"
#include "Core/Files/LocalFileManager.h"
#include "support/TestUtilities.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTest>
#include <QLineEdit>
#include <QTimeZone>

using testing_support::HttpRequestRecord;
using testing_support::HttpResponse;
using testing_support::waitUntil;

namespace {

// The blood type is left empty on purpose, so this card is incomplete and cannot be saved to the
// server until one is chosen.
EmergencyCardProfile cardWithTwoContacts()
{
    // Noon UTC keeps the birthday on June 15 for local offsets from -12 up to just under +12
    // hours. Contacts are written as name,number,flag and joined with semicolons; the flag is 0
    // for a contact whose number is not verified.
    return {QStringLiteral("王五"), QStringLiteral("13900000000"), QDateTime(QDate(1990, 6, 15), QTime(12, 0), QTimeZone::utc()),
            QString(), QStringLiteral("甲,13800000001,1;乙,13800000002,0")};
}

// Keeps what the editor hands back.
class RecordingContactHolder : public SOSAddEmergencyViewControllerDelegate
{
public:
    void didAddEmergencyUser(SOSAddEmergencyViewController *, const NSEmergencyUserPtr &user) override { added.append(user); }
    void didRemoveEmergencyUser(SOSAddEmergencyViewController *, const NSEmergencyUserPtr &user) override { removed.append(user); }
    // The answer comes from held alone, even for the number of the contact being edited, so it is
    // the editor that must exempt a contact's own number.
    std::optional<bool> isAddedPhoneNumber(SOSAddEmergencyViewController *, const QString &phone) override
    {
        return held.contains(phone);
    }

    // Numbers that count as already taken; a test fills this before the editor asks.
    QStringList held;
    QList<NSEmergencyUserPtr> added;
    QList<NSEmergencyUserPtr> removed;
};

} // namespace

// Server results are plain members captured through this, so a test can change the outcome between
// two clicks without registering a route again.
class EmergencyCardScreenTest : public LoggedInTest, protected ui_testing::ScreenStack
{
protected:
    void SetUp() override
    {
        // The base fixture is set up first and torn down last, with the screen stack opened and
        // closed inside that span.
        LoggedInTest::SetUp();
        // This switch is static and outlives the fixture, so TearDown has to turn it back on for
        // later tests.
        platform::Animation::setEnabled(false);
        SafetyRoutes::install();
        // Both values are read per request: set them before the click whose reply they should
        // shape.
        server().route("POST", QStringLiteral("/modifyUserProperty"), [this](const HttpRequestRecord &) {
            return HttpResponse::json(QVariantMap{{QStringLiteral("errCode"), saveCode}, {QStringLiteral("errMsg"), saveMessage}});
        });
        server().route("GET", QStringLiteral("/sendValidateCodeSimple"), [](const HttpRequestRecord &) {
            return HttpResponse::json(QVariantMap{{QStringLiteral("errCode"), 0}});
        });
        // The error text goes out with every reply, also with errCode 0, so only the code tells
        // success from failure.
        server().route("POST", QStringLiteral("/checkValidateCodeSimple"), [this](const HttpRequestRecord &) {
            return HttpResponse::json(QVariantMap{{QStringLiteral("errCode"), checkCode}, {QStringLiteral("errMsg"), QStringLiteral("验证码错误")}});
        });
        showScreenStack();
    }
    void TearDown() override
    {
        closeScreenStack();
        platform::Animation::setEnabled(true);
        LoggedInTest::TearDown();
    }
    // One pass may queue further work, such as a screen change that posts another event, so
    // several passes are made. It does not wait for time to go by; a network reply needs
    // waitUntil.
    static void pump()
    {
        for (int i = 0; i < 12; ++i)
            QCoreApplication::processEvents();
    }

    // Opens the card through its route, so the route is tested too. The callback counts completed
    // saves, and the result is null if another kind of screen ended up on top.
    SOSEmergencyCarViewController *openCard()
    {
        SafetyRoutes::shared().openEmergencyCard(root, [this] { ++saves; });
        pump();
        return dynamic_cast<SOSEmergencyCarViewController *>(navigation->topViewController());
    }
    // A null user opens the editor for a new contact. User and delegate are set before the push,
    // so both are in place when the screen appears.
    SOSAddEmergencyViewController *openEditor(const NSEmergencyUserPtr &user, RecordingContactHolder *holder)
    {
        auto *editor = new SOSAddEmergencyViewController;
        editor->setEmergencyUser(user);
        editor->setDelegate(holder);
        navigation->pushViewController(editor, false);
        pump();
        return editor;
    }
    // setText changes the field without Qt's textEdited signal, which only user input emits; a
    // test that depends on typing uses QTest::keyClicks instead.
    static void type(SOSAddEmergencyViewController *editor, const QString &name, const QString &phone)
    {
        editor->textFieldAtIndex(0)->setText(name);
        editor->textFieldAtIndex(1)->setText(phone);
    }

    // Zero accepts the save, any other value refuses it with saveMessage.
    int saveCode = 0;
    QString saveMessage;
    int checkCode = 0;
    // Raised by the callback given to openEmergencyCard, so it stays at 0 while saves are refused.
    int saves = 0;
};

// Takes one card through three clicks on Done: stopped on the screen for a missing blood type,
// refused by the server, then accepted. The edits made after the first click must survive the
// refusal.
TEST_F(EmergencyCardScreenTest, TheCardShowsTheProfileAndSavesEveryFieldOnce)
{
    ASSERT_TRUE(EmergencyCardStore::saveLoggedInProfile(cardWithTwoContacts()));
    SOSEmergencyCarViewController *card = openCard();
    ASSERT_TRUE(card);
    platform::TableView *table = card->tableView();
    EXPECT_EQ(table->numberOfRowsInSection(1), 3) << "two contacts and the add row";
    // section1Items() describes the table's section 0, while the contacts are section 1. Its items
    // 1, 2 and 3 are phone, birthday and blood type; an empty one shows a placeholder, and the
    // month has no leading zero.
    EXPECT_EQ(card->section1Items().at(3)->content.toString(), QStringLiteral("未填写"));
    EXPECT_EQ(card->section1Items().at(2)->content.toString(), QStringLiteral("1990-6-15"));

    // The missing blood type is found before anything is sent, hence the check that no request was
    // recorded.
    card->doneButtonClick();
    EXPECT_EQ(testing_support::lastShownMessage(card->view()), QStringLiteral("请填写血型"));
    EXPECT_TRUE(server().requestsTo(QStringLiteral("/modifyUserProperty")).isEmpty());

    // Choice 0 is blood type A型, as the request body further down confirms.
    card->didSelectedAtIndex(nullptr, 0, std::nullopt);
    card->didAddEmergencyUser(nullptr, std::make_shared<NSEmergencyUser>(QStringLiteral("丙"), QStringLiteral("13800000003")));
    // The count stays at 3 for a different reason: before it was 2 contacts + 1 add row, now it is
    // 3 contacts + 0.
    EXPECT_EQ(table->numberOfRowsInSection(1), 3) << "the third contact takes the add row's place";
    testing_support::renderToPng(*window, QStringLiteral("Safety/SOSEmergencyCarViewController"));

    saveCode = 3;
    saveMessage = QStringLiteral("保存失败了");
    card->doneButtonClick();
    // The Done button coming back on marks the end of the refused save; pump() then lets the
    // remaining updates finish before the message is read.
    ASSERT_TRUE(waitUntil([&] {
        QApplication::processEvents();
        return card->doneButton()->isEnabled();
    }));
    pump();
    EXPECT_EQ(testing_support::lastShownMessage(card->view()), QStringLiteral("保存失败了"));
    // The profile reaches the local record only once the server has accepted it, so the blood type
    // chosen on the screen must not show up here yet.
    EXPECT_TRUE(EmergencyCardStore::loggedInProfile().bloodType.isEmpty()) << "a refused save stores nothing";
    EXPECT_EQ(saves, 0);

    saveCode = 0;
    card->doneButtonClick();
    ASSERT_TRUE(waitUntil([&] {
        QApplication::processEvents();
        return saves == 1;
    }));
    // The refused attempt was recorded as well, so the accepted one is the last request. A missing
    // value becomes an empty string and fails the comparison.
    const QString value = server().requestsTo(QStringLiteral("/modifyUserProperty")).last().bodyValue(QStringLiteral("value")).value_or(QString());
    // Fields travel as key=value joined with ||, contacts with commas and semicolons, which is why
    // the editor refuses these characters in a name. The birthday is in milliseconds: 1990-06-15
    // 12:00 UTC is 645451200 seconds, times 1000.
    EXPECT_EQ(value, QStringLiteral("realName=王五||phone=13900000000||birthday=645451200000||bloodType=A型||"
                                    "emergencyContactsNew=甲,13800000001,1;乙,13800000002,0;丙,13800000003,0"));
    const EmergencyCardProfile stored = EmergencyCardStore::loggedInProfile();
    EXPECT_TRUE(stored.isComplete());
    EXPECT_EQ(stored.bloodType, QStringLiteral("A型"));
}

// The phone row opens the binding of the account's phone: titled "更换手机" and naming the bound
// number when the account has a phone, "绑定手机" otherwise; the number the check reports
// becomes the row's value.
TEST_F(EmergencyCardScreenTest, ThePhoneRowChangesABoundPhoneAndBindsAMissingOne)
{
    // The binding screen is reached through the account's routes, which the fixture does not
    // install.
    AccountRoutes::install();
    struct Case
    {
        const char *stored;
        const char *title;
        const char *hint;
    };
    // A number counts as bound only with the right length and digits throughout. The last row has
    // 11 characters, so a check of the length alone would wrongly accept it.
    const Case cases[] = {
        {"13900000000", "更换手机", "您现在已经绑定了手机号码13900000000,请输入新的手机号码"},
        {"", "绑定手机", ""},
        {"13900000", "绑定手机", ""},     // too short to be a phone
        {"1390000000x", "绑定手机", ""}, // not digits only
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.stored);
        const auto user = AccountManager::loggedInUserInfo();
        ASSERT_TRUE(user);
        user->phone = QString::fromLatin1(c.stored);
        // The record is saved before the card is opened, so each round's card is built from its
        // own number.
        AccountManager::saveLoggedUserInfo(user);
        SOSEmergencyCarViewController *card = openCard();
        ASSERT_TRUE(card);
        // The path is section 0, row 1: the same row as section1Items().at(1), read below.
        card->didSelectRowAtIndexPath(card->tableView(), {0, 1});
        pump();
        platform::ViewController *top = window->rootViewController();
        // Follows the chain of presented screens to the topmost one, whichever screen did the
        // presenting.
        while (top && top->presentedViewController())
            top = top->presentedViewController();
        auto *stack = dynamic_cast<platform::NavigationController *>(top);
        auto *binding = stack ? dynamic_cast<BindPhoneViewController *>(stack->topViewController()) : nullptr;
        ASSERT_TRUE(binding) << "the binding is presented in a stack of its own";
        EXPECT_EQ(binding->title(), QString::fromUtf8(c.title));
        EXPECT_EQ(binding->remainMsg, QString::fromUtf8(c.hint));
        EXPECT_EQ(binding->authCodeType, 1u) << "the account's own phone";
        if (QByteArray(c.stored) == "13900000000") {
            // Plays the part of the code screen reporting a confirmed number to the binding, which
            // must pass it on to the card still lying underneath.
            binding->authCodeViewController(nullptr, true, QStringLiteral("13700000009"));
            pump();
            EXPECT_EQ(card->section1Items().at(1)->content.toString(), QStringLiteral("13700000009"));
        }
        // Repeats until nothing is presented, since a modal screen left open would be found by the
        // next round's walk up the chain.
        while (window->rootViewController()->presentedViewController()) {
            window->rootViewController()->dismissViewController(false);
            pump();
        }
        navigation->popToRootViewController(false);
        pump();
    }
}

// The card holds the user's name, birthday, blood type and contacts' numbers: it is kept on the
// user's record, whose file only that user may read.
TEST_F(EmergencyCardScreenTest, TheCardIsKeptOnTheUserReadableByThatUserAlone)
{
    // The card has no file of its own; this is the file of the logged-in user's record.
    const QString path = QDir(LocalFileManager::documentDirectory()).filePath(kLoggedUserInfoFileName);
    const auto othersMayTouch = [&path] {
        // Covers read, write and execute for group and others, so a single bit among the six is
        // enough to fail. A new QFileInfo is made per call because the class caches what it has
        // read.
        constexpr QFileDevice::Permissions others = QFileDevice::ReadGroup | QFileDevice::WriteGroup | QFileDevice::ReadOther
                                                    | QFileDevice::WriteOther | QFileDevice::ExeGroup | QFileDevice::ExeOther;
        return bool(QFileInfo(path).permissions() & others);
    };
    ASSERT_TRUE(EmergencyCardStore::saveLoggedInProfile(cardWithTwoContacts()));
    // Without this check a missing file, which reports no permissions at all, would pass the next
    // one.
    EXPECT_TRUE(QFileInfo(path).permissions() & QFileDevice::ReadOwner);
    EXPECT_FALSE(othersMayTouch()) << "a new card";
    const auto archived = platform::KeyedArchiver::unarchiveObjectWithFile(path);
    ASSERT_TRUE(archived);
    EXPECT_EQ(KorvaIMPositionUserInfo::initWithCoder(archived->toMap())->bloodType, cardWithTwoContacts().bloodType);

    // A record left readable by an older version is replaced by an owner-only one.
    ASSERT_TRUE(QFile::setPermissions(path, QFileInfo(path).permissions() | QFileDevice::ReadOther | QFileDevice::ReadGroup));
    // The permissions were just widened by hand, so a write that kept those of the existing file
    // would fail here. Only the contacts are passed in this call.
    ASSERT_TRUE(EmergencyCardStore::saveEmergencyContacts(QStringLiteral("甲,13800000001,1")));
    EXPECT_FALSE(othersMayTouch()) << "a card written again";
    EXPECT_EQ(EmergencyCardStore::loggedInProfile().emergencyContactsNew, QStringLiteral("甲,13800000001,1"));
    // This path is where the card's former separate file would lie.
    EXPECT_FALSE(QFileInfo::exists(EmergencyCardStore::filePathForUser(kMe))) << "no second copy beside the record";
}

// An earlier version kept the card in a file of its own: the record takes it over, the file goes.
TEST_F(EmergencyCardScreenTest, ACardFileOfAnEarlierVersionMovesIntoTheRecord)
{
    const QString old = EmergencyCardStore::filePathForUser(kMe);
    // Builds the old file by hand with the birthday in milliseconds. It goes to the path the store
    // itself names for this user.
    ASSERT_TRUE(platform::KeyedArchiver::archiveRootObject(
        QVariantMap{{QStringLiteral("realName"), QStringLiteral("王五")},
                    {QStringLiteral("birthday"), qint64(645451200000)},
                    {QStringLiteral("bloodType"), QStringLiteral("B型")},
                    {QStringLiteral("emergencyContactsNew"), QStringLiteral("甲,13800000001,1")}},
        old));
    // Shows that the record starts without a card, so the values read below can only come from the
    // old file.
    ASSERT_FALSE(AccountManager::loggedInUserInfo()->hasEmergencyCard());
    // This first read is what triggers the move: afterwards the record holds the values and the
    // old file is gone.
    const EmergencyCardProfile card = EmergencyCardStore::loggedInProfile();
    EXPECT_EQ(card.realName, QStringLiteral("王五"));
    EXPECT_EQ(card.bloodType, QStringLiteral("B型"));
    EXPECT_EQ(card.emergencyContactsNew, QStringLiteral("甲,13800000001,1"));
    EXPECT_EQ(AccountManager::loggedInUserInfo()->bloodType, QStringLiteral("B型"));
    EXPECT_FALSE(QFile::exists(old));
}

TEST_F(EmergencyCardScreenTest, ADeletedContactIsKeptAtOnceAndTheAddRowComesBack)
{
    EmergencyCardProfile full = cardWithTwoContacts();
    // The leading semicolon separates the new entry from the two already in the list, which makes
    // the card full at three.
    full.emergencyContactsNew += QStringLiteral(";丙,13800000003,0");
    ASSERT_TRUE(EmergencyCardStore::saveLoggedInProfile(full));
    SOSEmergencyCarViewController *card = openCard();
    ASSERT_TRUE(card);
    EXPECT_EQ(card->tableView()->numberOfRowsInSection(1), 3) << "a full card has no add row";
    // Index 1 is the middle contact, 乙, so the stored text also shows that the outer two keep
    // their order.
    card->didRemoveEmergencyUser(nullptr, card->logic().contacts().at(1));
    // Again 3 rows, now made of 2 contacts and the add row that has come back.
    EXPECT_EQ(card->tableView()->numberOfRowsInSection(1), 3);
    // Stored without any click on Done.
    EXPECT_EQ(EmergencyCardStore::loggedInProfile().emergencyContactsNew, QStringLiteral("甲,13800000001,1;丙,13800000003,0"));
    // The card itself answers the editor's duplicate check; having no answer is counted as false
    // and fails.
    EXPECT_TRUE(card->isAddedPhoneNumber(nullptr, QStringLiteral("13800000003")).value_or(false));
}

// Each row breaks one rule only, so its message points to that rule. A refused entry must leave
// the delegate untouched, and the same editor is then used for a valid one.
TEST_F(EmergencyCardScreenTest, TheEditorChecksNameNumberAndDuplicates)
{
    RecordingContactHolder holder;
    holder.held = {QStringLiteral("13800000001")};
    SOSAddEmergencyViewController *editor = openEditor(nullptr, &holder);
    EXPECT_EQ(editor->title(), QStringLiteral("添加联系人"));
    testing_support::renderToPng(*window, QStringLiteral("Safety/SOSAddEmergencyViewController"));
    struct EditorCase
    {
        const char *name;
        const char *phone;
        const char *message;
    };
    // Names of 1 and 16 characters lie just outside 2 to 15, and three spaces count as no name
    // rather than as a length of 3. Numbers fail by prefix (154, 128), by length (10 or 12 digits)
    // or by a comma among 11 characters. The last name has a valid length but contains a separator
    // of the stored format.
    const EditorCase cases[] = {
        {"甲", "13812345678", "姓名长度要在2到15个字之间"},
        {"一二三四五六七八九十一二三四五六", "13812345678", "姓名长度要在2到15个字之间"},
        {"   ", "13812345678", "请输入姓名"},
        {"张三", "", "请输入手机号码"},
        {"张三", "15412345678", "请输入正确的手机号码"},
        {"张三", "12812345678", "请输入正确的手机号码"},
        {"张三", "1381234567", "请输入正确的手机号码"},
        {"张三", "138123456789", "请输入正确的手机号码"},
        {"张三", "18,12345678", "请输入正确的手机号码"},
        {"张三", "13800000001", "您已添加该号码为紧急联系人!"},
        {"张,三", "13812345678", "姓名不能包含“,”“;”“|”或“=”"},
    };
    for (const EditorCase &c : cases) {
        type(editor, QString::fromUtf8(c.name), QString::fromUtf8(c.phone));
        editor->rightBarButtonClick();
        EXPECT_EQ(testing_support::lastShownMessage(editor->view()), QString::fromUtf8(c.message)) << c.name << " " << c.phone;
        EXPECT_TRUE(holder.added.isEmpty());
    }
    type(editor, QStringLiteral("张三"), QStringLiteral("13812345678"));
    editor->rightBarButtonClick();
    ASSERT_EQ(holder.added.size(), 1);
    // A new contact has id 0 and is not verified; the next test shows that an edited one keeps its
    // id.
    EXPECT_EQ(holder.added.first()->userId(), 0u);
    EXPECT_FALSE(holder.added.first()->isValidate());
}

// The verified mark belongs to the number, not to the contact: saving unchanged keeps it, a
// different complete number drops it.
TEST_F(EmergencyCardScreenTest, EditingKeepsOrDropsTheVerifiedMarkByTheNumber)
{
    RecordingContactHolder holder;
    // The delegate reports the contact's own number as taken, just as a card holding that contact
    // would.
    holder.held = {QStringLiteral("13800000001")};
    auto contact = std::make_shared<NSEmergencyUser>(QStringLiteral("甲乙"), QStringLiteral("13800000001"), true);
    contact->setUserId(101);
    SOSAddEmergencyViewController *editor = openEditor(contact, &holder);
    EXPECT_EQ(editor->footer()->authButton()->currentTitle(), QStringLiteral("已验证手机号码"));
    editor->rightBarButtonClick();
    ASSERT_EQ(holder.added.size(), 1) << "its own number is no duplicate";
    EXPECT_EQ(holder.added.last()->userName(), QStringLiteral("甲乙"));
    EXPECT_TRUE(holder.added.last()->isValidate());
    EXPECT_EQ(holder.added.last()->userId(), 101u);

    SOSAddEmergencyViewController *again = openEditor(contact, &holder);
    again->textFieldAtIndex(1)->clear();
    // Real key presses are needed here, since the button title has to follow the typing. At ten
    // digits the old mark still shows; the eleventh completes 13900000001, which differs from the
    // verified 13800000001.
    QTest::keyClicks(again->textFieldAtIndex(1), QStringLiteral("1390000000"));
    EXPECT_EQ(again->footer()->authButton()->currentTitle(), QStringLiteral("已验证手机号码"));
    QTest::keyClicks(again->textFieldAtIndex(1), QStringLiteral("1"));
    EXPECT_EQ(again->footer()->authButton()->currentTitle(), QStringLiteral("验证手机号码")) << "the 11th digit";
    again->rightBarButtonClick();
    ASSERT_EQ(holder.added.size(), 2);
    // The dropped mark must reach the saved contact, not just the button title.
    EXPECT_FALSE(holder.added.last()->isValidate());
}

// Follows a new contact from the editor to the code screen and back. Two refused attempts come
// first, then a code request, the countdown, a wrong code and at last an accepted one.
TEST_F(EmergencyCardScreenTest, VerifyingSendsACodeAndReturnsAVerifiedContact)
{
    RecordingContactHolder holder;
    holder.held = {QStringLiteral("13800000001")};
    SOSAddEmergencyViewController *editor = openEditor(nullptr, &holder);
    type(editor, QStringLiteral("乙"), QStringLiteral("13812345678"));
    editor->authButtonClick();
    EXPECT_EQ(testing_support::lastShownMessage(editor->view()), QStringLiteral("姓名长度要在2到15个字之间"));
    type(editor, QStringLiteral("乙丙"), QStringLiteral("13800000001"));
    editor->authButtonClick();
    EXPECT_EQ(testing_support::lastShownMessage(editor->view()), QStringLiteral("您已添加该号码为紧急联系人!"));
    // Events are processed before the check, so that a request sent in spite of the refusals would
    // have its chance to appear.
    pump();
    EXPECT_TRUE(server().requestsTo(QStringLiteral("/sendValidateCodeSimple")).isEmpty()) << "verifying checks as saving does";
    type(editor, QStringLiteral("乙丙"), QStringLiteral("13812345678"));
    editor->authButtonClick();
    // The code screen arrives some time after the click and is presented in a navigation stack of
    // its own, so it is looked up through the presenting navigation controller.
    ASSERT_TRUE(waitUntil([&] {
        QApplication::processEvents();
        return navigation->presentedViewController() != nullptr;
    }));
    auto *stack = dynamic_cast<platform::NavigationController *>(navigation->presentedViewController());
    ASSERT_TRUE(stack);
    auto *code = dynamic_cast<SosAuthCodeViewController *>(stack->topViewController());
    ASSERT_TRUE(code);
    pump();
    EXPECT_EQ(server().requestsTo(QStringLiteral("/sendValidateCodeSimple")).size(), 1);
    EXPECT_TRUE(code->isCountingDown());
    EXPECT_FALSE(code->resendButton()->isEnabled());
    EXPECT_EQ(code->resendButton()->currentTitle(), QStringLiteral("重新获取(60)"));
    testing_support::renderToPng(*window, QStringLiteral("Safety/SosAuthCodeViewController"));
    // Five and seven digits fall on either side of the required six. The accepted 012345 begins
    // with a zero, so the code has to be handled as text and not as a number.
    for (const char *typed : {"12345", "1234567"}) {
        code->codeField()->setText(QString::fromLatin1(typed));
        EXPECT_FALSE(code->confirmButton()->isEnabled()) << typed;
    }
    code->codeField()->setText(QStringLiteral("012345"));
    EXPECT_TRUE(code->confirmButton()->isEnabled());

    // Calls the tick method directly instead of waiting a minute. From 60, 59 ticks leave 1, and
    // the 60th ends the countdown and enables the resend button.
    for (int tick = 0; tick < 59; ++tick)
        code->count();
    EXPECT_EQ(code->resendButton()->currentTitle(), QStringLiteral("重新获取(1)"));
    code->count();
    EXPECT_TRUE(code->resendButton()->isEnabled());
    EXPECT_FALSE(code->isCountingDown());

    // Any code but 0 refuses. The awaited text is the errMsg of the reply, so its arrival proves
    // the answer was handled.
    checkCode = 9;
    code->rightBarButtonClick();
    ASSERT_TRUE(waitUntil([&] {
        QApplication::processEvents();
        return testing_support::lastShownMessage(code->view()) == QStringLiteral("验证码错误");
    }));
    EXPECT_TRUE(holder.added.isEmpty()) << "a wrong code keeps the screen";

    // The same screen is used again without typing the code anew: a refusal must leave it ready
    // for another try.
    checkCode = 0;
    code->rightBarButtonClick();
    ASSERT_TRUE(waitUntil([&] {
        QApplication::processEvents();
        return !holder.added.isEmpty();
    }));
    // The contact comes back through the editor's delegate, now verified and with the name typed
    // before the code screen opened.
    EXPECT_TRUE(holder.added.first()->isValidate());
    EXPECT_EQ(holder.added.first()->userName(), QStringLiteral("乙丙"));
}

TEST_F(EmergencyCardScreenTest, ClosingTheCodeScreenStopsItsCountdown)
{
    auto *code = new SosAuthCodeViewController;
    code->setPhoneNumber(QStringLiteral("13812345678"));
    // Presented without an editor behind it, since only the screen's own countdown matters here.
    root->presentViewController(new platform::NavigationController(code), false);
    pump();
    // Closing may delete the screen. QPointer then turns null, so the final check accepts either a
    // deleted screen or a living one whose countdown has stopped.
    QPointer<SosAuthCodeViewController> screen(code);
    ASSERT_TRUE(screen && screen->isCountingDown());
    screen->leftBarButtonClick();
    pump();
    EXPECT_TRUE(!screen || !screen->isCountingDown());
}
