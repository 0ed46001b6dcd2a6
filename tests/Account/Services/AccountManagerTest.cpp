/*
 * Tests the account state that outlives a screen: who is logged in, the session code, the
 * password, the partner token and the user's profile. The state is spread over three places,
 * namely a flag in the user defaults, an archive file in the document directory and the secure
 * store, with copies cached in memory. Most tests save through AccountManager, drop the cached
 * copies by resetting the shared registry, and read again to see what was really stored. Others
 * write a store directly, to imitate a damaged file or older data. The last test uses two threads
 * to check reading during a slow keychain write.
 */
#include "Account/Services/AccountManager.h"

#include "Core/Network/NetworkSession.h"
#include "Messaging/Services/Store/ContactMananger.h"
#include "Platform/Device/SecureStore.h"
#include "Platform/Foundation/KeyedArchiver.h"
#include "Platform/Foundation/Shared.h"
#include "Platform/Foundation/UserDefaults.h"
#include "Core/Files/LocalFileManager.h"

#include "support/PendariTest.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QSemaphore>
#include <QThread>

#include <atomic>

using platform::SecureStore;
using platform::UserDefaults;

namespace {
// Each call makes a separate object, so a test can tell whether AccountManager copied the fields
// or swapped the object.
KorvaIMPositionUserInfoPtr user(qint64 uid, const QString &name = QStringLiteral("walker"))
{
    auto u = std::make_shared<KorvaIMPositionUserInfo>();
    u->uid = uid;
    u->userName = name;
    return u;
}

// Lets a test read or replace the archive behind AccountManager's back.
QString documentFile(const QString &name)
{
    return QDir(LocalFileManager::documentDirectory()).filePath(name);
}
} // namespace

class AccountManagerTest : public PendariTest
{
protected:
    void SetUp() override
    {
        PendariTest::SetUp();
        LocalFileManager::initFileDirectories();
    }

    // A new process: the cached user and code are forgotten, the files and secrets stay.
    static void restartProcessKeepingSecrets()
    {
        // The reset takes the secure store's contents with it, so the secrets are read out first
        // and written back afterwards. The token is carried over for uid 42 alone; a test with
        // another uid would lose its token here.
        const auto code = SecureStore::defaultStore().stringForItem(kUserLogAuthCodeItem);
        const auto password = SecureStore::defaultStore().stringForItem(kUserLogPasswordItem);
        const auto token = SecureStore::defaultStore().stringForItem(AccountManager::openApiTokenItem(42));
        platform::SharedRegistry::resetAll();
        // Needed again after each reset, before the document directory is used.
        LocalFileManager::initFileDirectories();
        EXPECT_TRUE(SecureStore::defaultStore().setString(code, kUserLogAuthCodeItem));
        EXPECT_TRUE(SecureStore::defaultStore().setString(password, kUserLogPasswordItem));
        EXPECT_TRUE(SecureStore::defaultStore().setString(token, AccountManager::openApiTokenItem(42)));
    }

    static void logIn(qint64 uid, const QString &code, const QString &password)
    {
        AccountManager::saveAuthCode(code);
        AccountManager::setHasLoggedIn(true);
        AccountManager::saveLoggedUserInfo(user(uid));
        // Saved after the user, because saving a user with a different uid removes the stored
        // password; in the other order the new password would be lost on a change of account.
        AccountManager::saveAccountPassword(password);
    }
};

TEST_F(AccountManagerTest, LoginSurvivesARestartAndLogoutKeepsUserAndPassword)
{
    logIn(42, QStringLiteral("0A1b"), QStringLiteral("pw"));
    // From here the answers can come only from the files and the secure store.
    restartProcessKeepingSecrets();
    ASSERT_TRUE(AccountManager::hasLoggedIn());
    EXPECT_EQ(AccountManager::currentLoginUserInfo()->uid, 42);
    // The code was stored as "0A1b"; upper and lower case digits decode to the same bytes.
    EXPECT_EQ(AccountManager::authData(), QByteArray::fromHex("0a1b"));

    // Logging out hides the user from currentLoginUserInfo() but keeps the record for
    // loggedInUserInfo(), so the account name can be offered again. The code is gone in two forms:
    // authCode() gives an empty text, authData() no value.
    AccountManager::setHasLoggedIn(false);
    EXPECT_FALSE(AccountManager::hasLoggedIn());
    EXPECT_EQ(AccountManager::currentLoginUserInfo(), nullptr);
    ASSERT_NE(AccountManager::loggedInUserInfo(), nullptr);
    EXPECT_EQ(AccountManager::loggedInUserInfo()->uid, 42);
    EXPECT_EQ(AccountManager::authCode(), QStringLiteral(""));
    EXPECT_FALSE(AccountManager::authData().has_value());
    EXPECT_EQ(AccountManager::accountPassword(), QStringLiteral("pw"));
}

TEST_F(AccountManagerTest, FlagWithoutAUsableStoredUserIsLoggedOut)
{
    // The flag alone is not a login; there has to be a stored user to go with it.
    UserDefaults::standardUserDefaults().setBool(true, kUserHasLoggedFlagKey);
    EXPECT_FALSE(AccountManager::hasLoggedIn()) << "no loggedUserInfo file";

    // Written straight to the file, so that the uid of 0 is met when reading, as it would be in an
    // existing archive.
    ASSERT_TRUE(platform::KeyedArchiver::archiveRootObject(user(0)->encodeWithCoder(), documentFile(kLoggedUserInfoFileName)));
    platform::SharedRegistry::resetAll();
    LocalFileManager::initFileDirectories();
    // Set again after the reset, so that the logged-out result is owed to the user record and not
    // to a lost flag.
    UserDefaults::standardUserDefaults().setBool(true, kUserHasLoggedFlagKey);
    EXPECT_EQ(AccountManager::loggedInUserInfo(), nullptr) << "a stored uid of 0 is nobody";
    EXPECT_FALSE(AccountManager::hasLoggedIn());
    // Although 0 is the uid in the file, it must not match: 0 and negative ids belong to nobody.
    EXPECT_FALSE(AccountManager::isMyUserId(0));
    EXPECT_FALSE(AccountManager::isMyUserId(-1));

    QFile garbage(documentFile(kLoggedUserInfoFileName));
    ASSERT_TRUE(garbage.open(QIODevice::WriteOnly));
    garbage.write("not an archive");
    garbage.close();
    // Drops the cached result, without which the damaged file would not be read at all.
    platform::SharedRegistry::resetAll();
    LocalFileManager::initFileDirectories();
    EXPECT_EQ(AccountManager::loggedInUserInfo(), nullptr) << "an unreadable file starts logged out";
}

TEST_F(AccountManagerTest, SavingUsersKeepsOneSharedObjectAndDropsAnotherUsersPassword)
{
    LocalFileManager::createUserDirectoryForUser(42); // where the contacts store lives
    logIn(42, QStringLiteral("00ff"), QStringLiteral("pw"));
    const KorvaIMPositionUserInfoPtr held = AccountManager::loggedInUserInfo();
    // A different object with the same uid. Saving it copies its fields into the object already
    // held, so code that keeps the pointer from loggedInUserInfo() stays up to date.
    auto changed = user(42);
    changed->nickName = QStringLiteral("Ridge");
    AccountManager::saveLoggedUserInfo(changed);
    EXPECT_EQ(held->nickName, QStringLiteral("Ridge")) << "earlier holders see the new fields";
    EXPECT_EQ(AccountManager::accountPassword(), QStringLiteral("pw"));
    EXPECT_TRUE(AccountManager::isMyUserId(42));
    {
        auto contacts = ContactMananger::manager();
        ASSERT_NE(contacts, nullptr);
        const auto stored = contacts->userInfoByUserId(42);
        ASSERT_NE(stored, nullptr) << "the logged user is a contact too";
        EXPECT_EQ(stored->nickName, QStringLiteral("Ridge"));
    }

    // The password belongs to the account it was typed for, so it goes when the uid changes from
    // 42 to 7, while saving 42 again left it in place.
    AccountManager::saveLoggedUserInfo(user(7));
    EXPECT_FALSE(AccountManager::accountPassword().has_value()) << "another uid removes the password";
    EXPECT_EQ(AccountManager::loggedInUserInfo()->uid, 7);

    // Saving no user amounts to a logout, and the session code goes too.
    AccountManager::saveLoggedUserInfo(nullptr);
    EXPECT_FALSE(AccountManager::hasLoggedIn());
    EXPECT_EQ(AccountManager::authCode(), QStringLiteral(""));
}

TEST_F(AccountManagerTest, BodyDataOfTheReplySurvivesARestartAtFullWidth)
{
    struct Case { QVariant height, weight; qint32 wantHeight; double wantWeight; const char *why; };
    // 300 does not fit in eight bits, where it would become 300 - 256 = 44. The third row follows
    // one that stored 175 and 62.5 and still expects 0, so old values must not shine through.
    const Case cases[] = {
        {300, 130, 300, 130, "past a byte: not wrapped to 44"},
        {QStringLiteral("175"), QStringLiteral("62.5"), 175, 62.5, "texts as numbers, the fraction kept"},
        {QVariant(), QVariant(), 0, 0, "not given: 0, so the sport defaults apply"},
    };
    for (const Case &c : cases) {
        QVariantMap reply{{QStringLiteral("userId"), 42}};
        // An invalid variant leaves the key out of the reply altogether, which is different from
        // sending an empty value.
        if (c.height.isValid())
            reply.insert(QStringLiteral("height"), c.height);
        if (c.weight.isValid())
            reply.insert(QStringLiteral("weight"), c.weight);
        logIn(42, QStringLiteral("00ff"), QStringLiteral("pw"));
        AccountManager::saveLoggedUserInfo(KorvaIMPositionUserInfo::initWithDictionary(reply));
        // Forces the values through the archive, so a field that is too narrow or not written
        // shows up here.
        restartProcessKeepingSecrets();
        const auto stored = AccountManager::currentLoginUserInfo();
        ASSERT_NE(stored, nullptr) << c.why;
        EXPECT_EQ(stored->height, c.wantHeight) << c.why;
        EXPECT_DOUBLE_EQ(stored->weight, c.wantWeight) << c.why;
    }
}

// The emergency card and the certification state of the server's profile stay with the user,
// in a file no other local user may read; a reply without them leaves them as they were.
TEST_F(AccountManagerTest, TheCardAndTheCertificationOfTheProfileStayWithTheUserAlone)
{
    logIn(42, QStringLiteral("00ff"), QStringLiteral("pw"));
    const QString path = documentFile(kLoggedUserInfoFileName);
    // Opens the file to others on purpose. If it were already private, the check below would pass
    // even if saving did nothing about the permissions.
    ASSERT_TRUE(QFile::setPermissions(path, QFile::permissions(path) | QFileDevice::ReadOther | QFileDevice::ReadGroup));
    const QVariantMap reply{
        {QStringLiteral("userId"), 42},
        {QStringLiteral("realName"), QStringLiteral("王五")},
        {QStringLiteral("phone"), QStringLiteral("13900000000")},
        {QStringLiteral("bloodType"), QStringLiteral("O型")},
        {QStringLiteral("emergencyContactsNew"), QStringLiteral("甲,13800000001,1")},
        {QStringLiteral("userSettingInfo"),
         QVariantMap{{QStringLiteral("authentication"), QVariantMap{{QStringLiteral("status"), 3}, {QStringLiteral("level"), 2}}}}},
    };
    ASSERT_TRUE(AccountManager::saveLoggedUserInfo(KorvaIMPositionUserInfo::initWithDictionary(reply)));
    constexpr QFileDevice::Permissions others = QFileDevice::ReadGroup | QFileDevice::WriteGroup | QFileDevice::ReadOther
                                                | QFileDevice::WriteOther;
    // The mask covers reading and writing for the group and for others; a single one of these bits
    // left set fails the test.
    EXPECT_FALSE(QFile::permissions(path) & others) << "the record holds the card: its user's to read alone";

    restartProcessKeepingSecrets();
    auto stored = AccountManager::currentLoginUserInfo();
    ASSERT_NE(stored, nullptr);
    EXPECT_EQ(stored->realName, QStringLiteral("王五"));
    EXPECT_EQ(stored->bloodType, QStringLiteral("O型"));
    EXPECT_EQ(stored->emergencyContactsNew, QStringLiteral("甲,13800000001,1"));
    ASSERT_TRUE(stored->birthday.has_value()) << "a profile without a birthday has the one at time 0";
    EXPECT_EQ(stored->birthday->toMSecsSinceEpoch(), 0);
    // The status comes from the nested map, userSettingInfo, then authentication, then status, and
    // has to survive the archive as well.
    EXPECT_EQ(stored->guideAuthenticationStatus(), 3);

    // A copy, so the object AccountManager shares is not changed by the two replies below.
    auto refreshed = std::make_shared<KorvaIMPositionUserInfo>(*stored);
    refreshed->getPropertiesFromDictionary({{QStringLiteral("userId"), 42}, {QStringLiteral("nickName"), QStringLiteral("岚")}});
    EXPECT_EQ(refreshed->emergencyContactsNew, QStringLiteral("甲,13800000001,1")) << "a reply without the card keeps it";
    EXPECT_EQ(refreshed->guideAuthenticationStatus(), 3);
    // The reply contains realName, though empty, and so counts as carrying the card. The card is
    // then taken from it as a whole: the emergency contacts, which this reply does not mention,
    // are emptied too. In the reply before, neither key was there and both the card and the status
    // stayed.
    refreshed->getPropertiesFromDictionary({{QStringLiteral("userId"), 42}, {QStringLiteral("realName"), QString()}});
    EXPECT_TRUE(refreshed->realName.isEmpty()) << "a profile that empties the card empties it";
    EXPECT_TRUE(refreshed->emergencyContactsNew.isEmpty());
}

TEST_F(AccountManagerTest, NewCodeIsDecodedOnTheNextRead)
{
    AccountManager::saveAuthCode(QStringLiteral("0102"));
    // This read matters: it makes the decoded bytes available for reuse, and the second code shows
    // that they are not reused. Going from two bytes to three also rules out a partial overwrite.
    EXPECT_EQ(AccountManager::authData(), QByteArray::fromHex("0102"));
    AccountManager::saveAuthCode(QStringLiteral("a0b0c0"));
    EXPECT_EQ(AccountManager::authData(), QByteArray::fromHex("a0b0c0"));
}

TEST_F(AccountManagerTest, HexConversions)
{
    struct Case { const char *text; QByteArray bytes; };
    // Digits are taken in pairs, so "abc" gives the single byte ab and the c is dropped. An empty
    // text gives empty data, while no text at all, tested after the loop, gives no value.
    const Case cases[] = {
        {"0A1b", QByteArray::fromHex("0a1b")},
        {"abc", QByteArray::fromHex("ab")}, // the odd last digit is ignored
        {"", QByteArray()},
        {"FFff00", QByteArray::fromHex("ffff00")},
    };
    for (const Case &c : cases)
        EXPECT_EQ(AccountManager::dataFromHexString(QString::fromLatin1(c.text)), c.bytes) << c.text;
    EXPECT_FALSE(AccountManager::dataFromHexString(std::nullopt).has_value());
    // Leading zeros are kept: the bytes 00, 0f and a0 become six digits, in lower case.
    EXPECT_EQ(AccountManager::hex2StringForData(QByteArray::fromHex("000fa0")), QStringLiteral("000fa0"));
    EXPECT_EQ(AccountManager::hex2StringForData({}), QString());
}

TEST_F(AccountManagerTest, PlainSecretsOfAnOlderInstallationMoveIntoTheSecureStore)
{
    auto &defaults = UserDefaults::standardUserDefaults();
    // Puts the secrets where they do not belong, in the defaults under the same item names the
    // secure store uses.
    defaults.setObject(QStringLiteral("beef"), kUserLogAuthCodeItem);
    defaults.setObject(QStringLiteral("old-pw"), kUserLogPasswordItem);

    // The two reads do the moving, so they have to come before the checks that the plain copies
    // are gone.
    EXPECT_EQ(AccountManager::authCode(), QStringLiteral("beef"));
    EXPECT_EQ(AccountManager::accountPassword(), QStringLiteral("old-pw"));
    EXPECT_FALSE(defaults.objectForKey(kUserLogAuthCodeItem).isValid());
    EXPECT_FALSE(defaults.objectForKey(kUserLogPasswordItem).isValid());
    // Reads the file itself, since a key removed in memory could still have its old value on disk.
    QFile file(defaults.filePath());
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray stored = file.readAll();
    EXPECT_FALSE(stored.contains("old-pw"));
    EXPECT_FALSE(stored.contains("beef"));
}

TEST_F(AccountManagerTest, PartnerTokenLivesInTheSecureStoreNotInTheUserFile)
{
    auto u = user(42);
    u->openApiToken = QStringLiteral("tok-123");
    // Saves a user without a token first; the token arrives with the second save, for the same
    // uid.
    logIn(42, QStringLiteral("00"), QStringLiteral("pw"));
    AccountManager::saveLoggedUserInfo(u);
    QFile file(documentFile(kLoggedUserInfoFileName));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_FALSE(file.readAll().contains("tok-123"));
    file.close();

    restartProcessKeepingSecrets();
    // The file has just been shown not to contain the token, so this value must come from the
    // secure store.
    EXPECT_EQ(AccountManager::loggedInUserInfo()->openApiToken, QStringLiteral("tok-123"));

    // An archive written before the keychain carries the token: it moves out on first read.
    QVariantMap legacy = user(42)->encodeWithCoder();
    legacy.insert(QStringLiteral("openApiToken"), QStringLiteral("legacy-tok"));
    ASSERT_TRUE(platform::KeyedArchiver::archiveRootObject(legacy, documentFile(kLoggedUserInfoFileName)));
    // A bare reset this time, without putting the secrets back: "tok-123" is gone, and the token
    // can come from nowhere but the archive.
    platform::SharedRegistry::resetAll();
    LocalFileManager::initFileDirectories();
    EXPECT_EQ(AccountManager::loggedInUserInfo()->openApiToken, QStringLiteral("legacy-tok"));
    // Reading the user also rewrote the file without the token, so a later read depends on the
    // secure store.
    QFile rewritten(documentFile(kLoggedUserInfoFileName));
    ASSERT_TRUE(rewritten.open(QIODevice::ReadOnly));
    EXPECT_FALSE(rewritten.readAll().contains("legacy-tok"));
}

TEST_F(AccountManagerTest, IconsOfBoundAccountsInReverseRowOrder)
{
    // With no user nothing is bound, and all five names carry the "_selected" suffix. The suffix
    // therefore marks an account that is not bound, against what the word suggests.
    const QStringList nobody = AccountManager::iconNamesOfThirdParty();
    ASSERT_EQ(nobody.size(), 5);
    for (const QString &icon : nobody)
        EXPECT_TRUE(icon.endsWith(QStringLiteral("_selected"))) << icon.toStdString();
    EXPECT_EQ(nobody.first(), QStringLiteral("bind_quelbo_selected")) << "the partner community first";

    logIn(42, QStringLiteral("00"), QStringLiteral("pw"));
    auto u = user(42);
    // The phone number and the partner token are what bind the last and the first icon; those two
    // lose the suffix and the three between keep it.
    u->phone = QStringLiteral("13800000000");
    u->openApiToken = QStringLiteral("t");
    AccountManager::saveLoggedUserInfo(u);
    EXPECT_EQ(AccountManager::iconNamesOfThirdParty(),
              (QStringList{QStringLiteral("bind_quelbo"), QStringLiteral("bind_sina_selected"),
                           QStringLiteral("bind_wechat_selected"), QStringLiteral("bind_qq_selected"),
                           QStringLiteral("bind_phone")}));
}

TEST_F(AccountManagerTest, LevelsAndLoginCounts)
{
    logIn(42, QStringLiteral("00"), QStringLiteral("pw"));
    // There is no level file yet, so one is created with level 1 under the key "42", the uid as
    // text.
    AccountManager::setInitialValueOfLevel();
    auto levels = platform::KeyedArchiver::unarchiveObjectWithFile(documentFile(kUserLevelFileName));
    ASSERT_TRUE(levels.has_value()) << "created when missing";
    EXPECT_EQ(levels->toMap().value(QStringLiteral("42")).toInt(), 1);

    // Changes the shared object in place; archiveUserLevel() takes the level from there without
    // the user being saved again.
    AccountManager::loggedInUserInfo()->level = 5;
    AccountManager::archiveUserLevel();
    AccountManager::setInitialValueOfLevel(); // a level is there: unchanged
    levels = platform::KeyedArchiver::unarchiveObjectWithFile(documentFile(kUserLevelFileName));
    EXPECT_EQ(levels->toMap().value(QStringLiteral("42")).toInt(), 5);

    EXPECT_EQ(AccountManager::loggedInCountForCurrentVersion(), 0u);
    AccountManager::addLogCountForCurrentVersion();
    AccountManager::addLogCountForCurrentVersion();
    EXPECT_EQ(AccountManager::loggedInCountForCurrentVersion(), 2u);
    // The key contains the uid, so each user of the device has a separate count.
    EXPECT_TRUE(AccountManager::versionLogCountKey().startsWith(QStringLiteral("versionLogCount-42-")));
}

TEST_F(AccountManagerTest, NetworkLayerSeesTheSession)
{
    AccountManager::installNetworkSession();
    logIn(42, QStringLiteral("c0de"), QStringLiteral("pw"));
    NetworkSessionState session = NetworkSession::current();
    EXPECT_TRUE(session.hasLoggedIn);
    EXPECT_EQ(session.currentUserId(), 42);
    EXPECT_EQ(session.authCode, QStringLiteral("c0de"));
    AccountManager::setHasLoggedIn(false);
    // current() hands out a copy, so the session has to be fetched again to show the logout. The
    // current user id becomes 0, while the stored id still names the last user.
    session = NetworkSession::current();
    EXPECT_EQ(session.currentUserId(), 0);
    EXPECT_EQ(session.storedUserId, 42);
}

namespace {

// A keychain whose next write waits until the test opens it, as a keychain waits for its
// service or for the user to unlock it.
class GatedBackend : public platform::MemorySecureStoreBackend
{
public:
    bool write(const QString &item, const QByteArray &data) override
    {
        // Reads and clears the flag in one step, so exactly one write is held up and later ones
        // pass straight through.
        if (armed.exchange(false)) {
            entered.release();
            // Gives up after ten seconds and writes anyway, so a failing test ends instead of
            // hanging.
            open.tryAcquire(1, 10000);
        }
        return MemorySecureStoreBackend::write(item, data);
    }
    // Set by the test's thread and taken by the writing thread, hence atomic.
    std::atomic<bool> armed{false};
    QSemaphore entered;
    QSemaphore open;
};

} // namespace

TEST_F(AccountManagerTest, TheSessionStaysReadableWhileAKeychainWriteIsUnderWay)
{
    auto backend = std::make_unique<GatedBackend>();
    // Kept because the store takes over the ownership in the next line; the reference is good for
    // as long as the store holds this backend.
    GatedBackend &keychain = *backend;
    SecureStore::defaultStore().setBackend(std::move(backend));
    logIn(42, QStringLiteral("0a0b"), QStringLiteral("pw"));
    // Decodes the old code once, so that stale bytes would be at hand to be returned by mistake
    // later.
    ASSERT_EQ(AccountManager::authData(), QByteArray::fromHex("0a0b"));

    // Armed after logIn(), whose own writes would otherwise have been caught at the gate.
    keychain.armed = true;
    std::unique_ptr<QThread> writer(QThread::create([] { AccountManager::saveAuthCode(QStringLiteral("ffee")); }));
    writer->start();
    // Goes on once the writer is known to be inside the keychain call, so the reads below truly
    // fall in that time.
    ASSERT_TRUE(keychain.entered.tryAcquire(1, 5000));

    // Another thread (the socket's) reads the session meanwhile: it must neither wait for the
    // keychain nor find the old code beside the new one.
    bool loggedIn = false;
    QString code;
    std::optional<QByteArray> bytes;
    KorvaIMPositionUserInfoPtr stored;
    std::unique_ptr<QThread> reader(QThread::create([&] {
        loggedIn = AccountManager::hasLoggedIn();
        stored = AccountManager::loggedInUserInfo();
        code = AccountManager::authCode();
        bytes = AccountManager::authData();
    }));
    reader->start();
    // Five seconds is less than the ten of the gate. A reader that waits for the keychain is
    // therefore still stuck when this returns, and is reported as a failure.
    const bool readerDone = reader->wait(QDeadlineTimer(5000));
    // Opened and joined before anything is asserted: a failed assertion returns from the test, and
    // neither thread may then be running, as the reader writes to local variables.
    keychain.open.release();
    writer->wait();
    reader->wait();
    ASSERT_TRUE(readerDone) << "the session was locked for the whole keychain call";
    EXPECT_TRUE(loggedIn);
    ASSERT_TRUE(stored);
    EXPECT_EQ(stored->uid, 42);
    // The new code is visible although the keychain had not taken it yet, so the copy in memory is
    // changed before the slow write begins.
    EXPECT_EQ(code, QStringLiteral("ffee"));
    EXPECT_EQ(bytes, QByteArray::fromHex("ffee")) << "the bytes follow the text of the same code";
    EXPECT_EQ(AccountManager::authData(), QByteArray::fromHex("ffee"));
}
