#include "../UI/UiTestSupport.h"

#include "Platform/Device/AddressBook.h"
#include "Platform/Device/VCardReader.h"
#include "Platform/Foundation/Dispatch.h"
#include "Platform/Foundation/Paths.h"
#include "Platform/Foundation/UserDefaults.h"
#include "Platform/UI/AlertController.h"
#include "Platform/UI/Window.h"
#include "support/CategoryLog.h"
#include "support/TestUtilities.h"

#include <QAbstractButton>
#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QThread>

#include <atomic>
#include <optional>
#include <thread>

using platform::AddressBook;
using platform::AddressBookPerson;
using platform::PermissionStatus;
using platform::VCardReader;
using testing_support::waitUntil;

namespace {

QByteArray addressBookTestPhoto()
{
    QImage image(6, 4, QImage::Format_RGB32);
    image.fill(Qt::red);
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return png.toBase64();
}

struct VCardCase
{
    const char *why;
    QByteArray text;
    QString family, given;
    QStringList phones;
    bool photo = false;
};

} // namespace

TEST(VCardReaderTest, ReadsTheNamesNumbersAndPhotosOfEveryVersion)
{
    const QByteArray photo = addressBookTestPhoto();
    const QList<VCardCase> cases = {
        {"3.0 with a folded number and escapes",
         "BEGIN:VCARD\r\nVERSION:3.0\r\nN:O\\;Neil;Ann;Marie;;\r\nFN:Ann O;Neil\r\nTEL;TYPE=CELL:+86 138\r\n 0013 8000\r\n"
         "TEL;TYPE=WORK:010-12345678\r\nEND:VCARD\r\n",
         QStringLiteral("O;Neil"), QStringLiteral("Ann"), {QStringLiteral("+86 1380013 8000"), QStringLiteral("010-12345678")}},
        {"2.1 quoted-printable UTF-8 over a soft line break, bare type, a group",
         "BEGIN:VCARD\nVERSION:2.1\nN;CHARSET=UTF-8;ENCODING=QUOTED-PRINTABLE:=E5=BC=A0;=E4=B8=\n=89;;;\n"
         "item1.TEL;CELL:138-0013-8000\nEND:VCARD\n",
         QString::fromUtf8("张"), QString::fromUtf8("三"), {QStringLiteral("138-0013-8000")}},
        {"4.0 with tel: links and a data-URI photo",
         "BEGIN:VCARD\r\nVERSION:4.0\r\nN:Li;Lei;;;\r\nTEL;VALUE=uri;TYPE=cell:tel:+86-139-0000-1111\r\n"
         "PHOTO:data:image/png;base64," + photo + "\r\nEND:VCARD\r\n",
         QStringLiteral("Li"), QStringLiteral("Lei"), {QStringLiteral("+86-139-0000-1111")}, true},
        {"3.0 base64 photo folded over lines",
         "BEGIN:VCARD\nVERSION:3.0\nN:Wang;;;;\nPHOTO;ENCODING=b;TYPE=PNG:" + photo.left(20) + "\n " + photo.mid(20)
             + "\nEND:VCARD\n",
         QStringLiteral("Wang"), QString(), {}, true},
        {"an agent card inside is skipped, the owner kept",
         "BEGIN:VCARD\nVERSION:2.1\nN:Zhao;Yun\nAGENT:\nBEGIN:VCARD\nN:Helper;Hal\nTEL:999999999\nEND:VCARD\n"
         "TEL:13700000000\nEND:VCARD\n",
         QStringLiteral("Zhao"), QStringLiteral("Yun"), {QStringLiteral("13700000000")}},
    };
    for (const VCardCase &c : cases) {
        QString error;
        const QList<AddressBookPerson> people = VCardReader::parse(c.text, &error);
        ASSERT_EQ(people.size(), 1) << c.why;
        EXPECT_TRUE(error.isEmpty()) << c.why << ": " << error.toStdString();
        EXPECT_EQ(people.at(0).familyName, c.family) << c.why;
        EXPECT_EQ(people.at(0).givenName, c.given) << c.why;
        EXPECT_EQ(people.at(0).phoneNumbers, c.phones) << c.why;
        EXPECT_EQ(!people.at(0).photo.isNull(), c.photo) << c.why;
        if (c.photo) {
            EXPECT_EQ(people.at(0).photo.size(), QSize(6, 4)) << c.why;
        }
    }
}

TEST(VCardReaderTest, ABrokenCardIsNamedAndTheOthersKept)
{
    QString error;
    const QList<AddressBookPerson> people = VCardReader::parse(
        "BEGIN:VCARD\nN:Good;One\nTEL:13800000001\nEND:VCARD\nBEGIN:VCARD\nN:Cut;Short\nTEL:1380", &error);
    ASSERT_EQ(people.size(), 1);
    EXPECT_EQ(people.at(0).familyName, QStringLiteral("Good"));
    EXPECT_EQ(error, QStringLiteral("line 5: the card is not closed"));

    EXPECT_TRUE(VCardReader::parse("not a card at all\n", &error).isEmpty());
    EXPECT_FALSE(error.isEmpty()) << "text with no card is no address book";
    EXPECT_TRUE(VCardReader::parse("", &error).isEmpty());
    EXPECT_TRUE(error.isEmpty()) << "an empty file is an empty book";
    EXPECT_TRUE(VCardReader::readFile(QStringLiteral("/nonexistent/contacts.vcf"), &error).isEmpty());
    EXPECT_TRUE(error.isEmpty()) << "no exported contacts yet is no fault";
}

namespace {

// The desktop's book over a vCard file in the test's home, with a window to ask over.
class AddressBookTest : public UiTest
{
protected:
    void SetUp() override
    {
        UiTest::SetUp();
        qunsetenv(AddressBook::kPathEnvironment);
        window.setRootViewController(root);
        window.makeKeyAndVisible();
        path = QDir(platform::Paths::documents()).filePath(QStringLiteral("Contacts.vcf"));
        QDir().mkpath(platform::Paths::documents());
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("BEGIN:VCARD\nVERSION:3.0\nN:Zhang;San;;;\nTEL:138 0013 8000\nEND:VCARD\n"
                   "BEGIN:VCARD\nVERSION:3.0\nN:Li;Si;;;\nTEL:139-0000-1111\nEND:VCARD\n");
    }
    void TearDown() override
    {
        qunsetenv(AddressBook::kPathEnvironment);
        UiTest::TearDown();
    }

    // The people and the flag, once the read has answered.
    std::optional<std::pair<QList<AddressBookPerson>, bool>> copyPeople()
    {
        std::optional<std::pair<QList<AddressBookPerson>, bool>> answer;
        AddressBook::copyPeople([&](const QList<AddressBookPerson> &people, bool authorized) {
            EXPECT_TRUE(platform::Dispatch::isMainThread());
            answer = std::make_pair(people, authorized);
        });
        EXPECT_TRUE(waitUntil([&] { return answer.has_value(); }));
        return answer;
    }
    platform::AlertController *shownAlert() const
    {
        return qobject_cast<platform::AlertController *>(root->presentedViewController());
    }

    platform::Window window;
    platform::ViewController *root = new platform::ViewController;
    QString path;
};

} // namespace

TEST_F(AddressBookTest, NothingIsReadBeforeConsentAndARefusalIsKept)
{
    testing_support::CategoryLog log("pendari.platform.addressbook");
    EXPECT_EQ(AddressBook::authorizationStatus(), PermissionStatus::NotDetermined);
    const auto before = copyPeople();
    ASSERT_TRUE(before);
    EXPECT_FALSE(before->second);
    EXPECT_TRUE(before->first.isEmpty());
    EXPECT_FALSE(log.contains(QStringLiteral("contacts read"))) << "the file is not opened without consent";

    // No screen to ask over: refused, and nothing remembered.
    std::optional<bool> granted;
    AddressBook::requestAccess(nullptr, [&](bool answer) { granted = answer; });
    ASSERT_TRUE(waitUntil([&] { return granted.has_value(); }));
    EXPECT_FALSE(*granted);
    EXPECT_EQ(AddressBook::authorizationStatus(), PermissionStatus::NotDetermined);

    granted.reset();
    AddressBook::requestAccess(root, [&](bool answer) { granted = answer; });
    platform::AlertController *alert = shownAlert();
    ASSERT_NE(alert, nullptr);
    ASSERT_EQ(alert->actionButtons().size(), 2);
    EXPECT_FALSE(granted.has_value()) << "the user has not answered yet";
    ui_testing::tap(&window, ui_testing::centreInWindow(alert->actionButtons().at(0)));
    ASSERT_TRUE(waitUntil([&] { return granted.has_value(); }));
    EXPECT_FALSE(*granted);
    EXPECT_EQ(AddressBook::authorizationStatus(), PermissionStatus::Denied);

    // Asked again, the kept answer comes back without a question.
    granted.reset();
    AddressBook::requestAccess(root, [&](bool answer) { granted = answer; });
    ASSERT_TRUE(waitUntil([&] { return granted.has_value(); }));
    EXPECT_FALSE(*granted);
    EXPECT_EQ(shownAlert(), nullptr);
    const auto after = copyPeople();
    ASSERT_TRUE(after);
    EXPECT_FALSE(after->second);
    EXPECT_FALSE(log.contains(QStringLiteral("contacts read")));
}

TEST_F(AddressBookTest, AfterConsentThePeopleComeFromTheFileTheSettingsName)
{
    std::optional<bool> granted;
    AddressBook::requestAccess(root, [&](bool answer) { granted = answer; });
    platform::AlertController *alert = shownAlert();
    ASSERT_NE(alert, nullptr);
    ui_testing::tap(&window, ui_testing::centreInWindow(alert->actionButtons().at(1)));
    ASSERT_TRUE(waitUntil([&] { return granted.has_value(); }));
    EXPECT_TRUE(*granted);
    EXPECT_EQ(AddressBook::authorizationStatus(), PermissionStatus::Authorized);

    testing_support::CategoryLog log("pendari.platform.addressbook");
    auto read = copyPeople();
    ASSERT_TRUE(read);
    EXPECT_TRUE(read->second);
    ASSERT_EQ(read->first.size(), 2) << "Documents/Contacts.vcf by default";
    EXPECT_EQ(read->first.at(0).phoneNumbers, QStringList{QStringLiteral("138 0013 8000")});
    for (const QString &line : log.lines())
        EXPECT_FALSE(line.contains(QStringLiteral("138"))) << "no number in the log: " << line.toStdString();

    const QString other = QDir(home()).filePath(QStringLiteral("exported.vcf"));
    QFile file(other);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("BEGIN:VCARD\nN:Wu;;;;\nTEL:13500000000\nEND:VCARD\n");
    file.close();
    platform::UserDefaults::standardUserDefaults().setObject(other, AddressBook::kPathKey);
    EXPECT_EQ(AddressBook::vCardPath(), other);
    read = copyPeople();
    ASSERT_TRUE(read);
    ASSERT_EQ(read->first.size(), 1);
    EXPECT_EQ(read->first.at(0).familyName, QStringLiteral("Wu"));

    qputenv(AddressBook::kPathEnvironment, path.toUtf8());
    EXPECT_EQ(AddressBook::vCardPath(), path) << "the environment names the file before the setting";
}

namespace {

// A book whose question is answered twice, from another thread.
class AddressBookTwiceAnswering : public AddressBook::Backend
{
public:
    PermissionStatus authorizationStatus() override { return status; }
    void requestAccess(platform::ViewController *, AddressBook::AccessCompletion completion) override
    {
        std::thread([completion] {
            completion(true);
            completion(false);
        }).detach();
    }
    QList<AddressBookPerson> readPeople() override
    {
        readOnMain = platform::Dispatch::isMainThread();
        ++reads;
        AddressBookPerson person;
        person.givenName = QStringLiteral("Ann");
        return {person};
    }
    PermissionStatus status = PermissionStatus::NotDetermined;
    std::atomic<int> reads{0};
    std::atomic<bool> readOnMain{true};
};

} // namespace

TEST_F(AddressBookTest, AnInstalledBookAnswersOnceOnTheMainThreadAndIsReadOffIt)
{
    auto book = std::make_shared<AddressBookTwiceAnswering>();
    AddressBook::setBackend(book);
    QList<bool> answers;
    AddressBook::requestAccess(root, [&](bool granted) {
        EXPECT_TRUE(platform::Dispatch::isMainThread());
        answers.append(granted);
    });
    ASSERT_TRUE(waitUntil([&] { return !answers.isEmpty(); }));
    QCoreApplication::processEvents();
    EXPECT_EQ(answers, QList<bool>{true}) << "one answer, the first";

    EXPECT_FALSE(copyPeople()->second);
    EXPECT_EQ(book->reads, 0) << "a book not yet allowed is not read";
    book->status = PermissionStatus::Authorized;
    const auto read = copyPeople();
    ASSERT_TRUE(read && read->second);
    EXPECT_EQ(read->first.size(), 1);
    EXPECT_EQ(book->reads, 1);
    EXPECT_FALSE(book->readOnMain) << "the book is read on a global queue";
    AddressBook::setBackend(nullptr);
}
