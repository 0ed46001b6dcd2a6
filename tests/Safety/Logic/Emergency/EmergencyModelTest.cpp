/*
 * Checks the plain rules behind an emergency call: the text form of contacts, the card that holds
 * them, the number of a help and the texts of an SOS. A contact is a name, a phone and a flag
 * joined by commas, and a list joins contacts with semicolons. The card carries such a list as one
 * string; EmergencyCardLogic opens it into contacts with ids, and SendSOSLogic takes the SMS
 * recipients from the same form. Each test builds its own objects, so the tests need no order.
 */
#include "support/PendariTest.h"

#include "Safety/Logic/Emergency/EmergencyCardLogic.h"
#include "Safety/Services/Emergency/NSEmergencyUser.h"
#include "Safety/Logic/Emergency/SendSOSLogic.h"
#include "Safety/Services/Emergency/SosAssistObject.h"

#include <QTimeZone>

#include <gtest/gtest.h>

#include <limits>

namespace {

// Holds none of the separators, so it can be spliced into a contact or list text without changing
// how many parts that text splits into.
const QString kP = QStringLiteral("13812345678");

// The texts are UTF-8 literals, so a test converts them with fromUtf8 before comparing. The last
// member is printed when a row fails.
struct ContactCase
{
    const char *text;
    const char *name;
    const char *phone;
    bool validate;
    const char *why;
};

// Exactly three parts make a contact. A comma inside a name cannot be escaped: it turns three
// parts into four, and name, phone and flag are all lost. In " -007" the blank, the sign and both
// zeros are passed over, and the 7 makes the flag true.
const ContactCase kContacts[] = {
    {"张三,13812345678,1", "张三", "13812345678", true, "a verified contact"},
    {"张三,13812345678,0", "张三", "13812345678", false, "an unverified contact"},
    {"张三,13812345678,true", "张三", "13812345678", true, "the flag read as a boolean: t"},
    {"张三,13812345678,Y", "张三", "13812345678", true, "the flag read as a boolean: Y"},
    {"张三,13812345678, -007", "张三", "13812345678", true, "blanks, a sign and zeros before a digit"},
    {"张三,13812345678,", "张三", "13812345678", false, "an empty flag is false"},
    {"张三,13812345678", "", "", false, "two parts give an empty contact"},
    {"张,三,13812345678,1", "", "", false, "four parts give an empty contact"},
    {"", "", "", false, "the empty text"},
};

} // namespace

TEST(EmergencyContactForms, StringFormsParseAndWriteBack)
{
    for (const ContactCase &c : kContacts) {
        const NSEmergencyUserPtr user = NSEmergencyUser::initWithString(QString::fromUtf8(c.text));
        EXPECT_EQ(user->userName(), QString::fromUtf8(c.name)) << c.why;
        EXPECT_EQ(user->userPhone(), QString::fromUtf8(c.phone)) << c.why;
        EXPECT_EQ(user->isValidate(), c.validate) << c.why;
    }
    const NSEmergencyUserPtr verified = NSEmergencyUser::initWithString(QStringLiteral("张三,") + kP + QStringLiteral(",1"));
    EXPECT_EQ(verified->emergencyUserString(), QStringLiteral("张三,") + kP + QStringLiteral(",1"));
    EXPECT_EQ(verified->validateString(), QStringLiteral("已验证"));
    // No flag is passed here, so a contact made from a name and a phone starts unverified.
    EXPECT_EQ(NSEmergencyUser(QStringLiteral("李四"), kP).validateString(), QStringLiteral("未验证"));
}

TEST(EmergencyContactForms, ListsKeepOrderAndEmptyParts)
{
    // Both %1 markers take the same phone, so this also shows that two contacts sharing a number
    // stay separate entries.
    const auto two = NSEmergencyUser::usersFromListString(QStringLiteral("甲,%1,1;乙,%1,0").arg(kP));
    ASSERT_EQ(two.size(), 2);
    EXPECT_EQ(two.at(0)->userName(), QStringLiteral("甲"));
    EXPECT_FALSE(two.at(1)->isValidate());
    EXPECT_EQ(NSEmergencyUser::listStringFromUsers(two), QStringLiteral("甲,%1,1;乙,%1,0").arg(kP));
    // An empty list needs its own answer: splitting an empty text gives one empty part, which
    // would otherwise become a contact with no name.
    EXPECT_TRUE(NSEmergencyUser::usersFromListString(QString()).isEmpty());
    const auto trailing = NSEmergencyUser::usersFromListString(QStringLiteral("甲,%1,1;").arg(kP));
    ASSERT_EQ(trailing.size(), 2) << "a separator at the end leaves one empty contact";
    EXPECT_TRUE(trailing.at(1)->userName().isEmpty());
}

TEST(EmergencyContactForms, SeparatorsCannotBeWritten)
{
    // The comma and the semicolon would break the contact and list forms. The bar and the equals
    // sign are refused as well, as they are when a card is saved.
    for (const char *bad : {"张,三", "张;三", "张|三", "张=三"})
        EXPECT_FALSE(NSEmergencyUser(QString::fromUtf8(bad), kP).canBeWritten()) << bad;
    EXPECT_FALSE(NSEmergencyUser(QStringLiteral("张三"), QStringLiteral("138,1234567")).canBeWritten());
    EXPECT_TRUE(NSEmergencyUser(QStringLiteral("张三"), kP).canBeWritten());
}

TEST(EmergencyCard, CompletenessNeedsEveryField)
{
    EmergencyCardProfile full{QStringLiteral("王五"), kP, QDateTime::fromSecsSinceEpoch(631123392, QTimeZone::utc()),
                              QStringLiteral("A型"), QStringLiteral("甲,%1,1").arg(kP)};
    EXPECT_TRUE(full.isComplete());
    // Each pass blanks one text field in a fresh copy, so the result hangs on that field alone.
    // The birthday is no QString and cannot join this loop; it is reset separately below.
    for (QString EmergencyCardProfile::*field : {&EmergencyCardProfile::realName, &EmergencyCardProfile::phone,
                                                 &EmergencyCardProfile::bloodType, &EmergencyCardProfile::emergencyContactsNew}) {
        EmergencyCardProfile missing = full;
        missing.*field = QString();
        EXPECT_FALSE(missing.isComplete());
    }
    EmergencyCardProfile noBirthday = full;
    noBirthday.birthday.reset();
    EXPECT_FALSE(noBirthday.isComplete());
}

TEST(EmergencyCard, ContactsGetIdsThatAreNeverReused)
{
    EmergencyCardLogic card(EmergencyCardProfile{{}, {}, {}, {}, QStringLiteral("甲,13800000001,1;乙,13800000002,0")});
    ASSERT_EQ(card.contacts().size(), 2);
    EXPECT_EQ(card.contacts().at(0)->userId(), 100u);
    EXPECT_EQ(card.contacts().at(1)->userId(), 101u);
    EXPECT_TRUE(card.hasAddRow());

    // Kept past the removal so that the same contact can be handed in a second time at the end.
    const NSEmergencyUserPtr first = card.contacts().at(0);
    ASSERT_TRUE(card.removeEmergencyUser(first));
    // One contact, with id 101, is left at this point. An id made as 100 plus the count would be
    // 101 again and clash with it.
    card.addEmergencyUser(std::make_shared<NSEmergencyUser>(QStringLiteral("丙"), QStringLiteral("13800000003")));
    card.addEmergencyUser(std::make_shared<NSEmergencyUser>(QStringLiteral("丁"), QStringLiteral("13800000004")));
    ASSERT_EQ(card.contacts().size(), 3);
    EXPECT_FALSE(card.hasAddRow()) << "three contacts fill the card";
    QSet<quint64> ids;
    for (const NSEmergencyUserPtr &user : card.contacts())
        ids.insert(user->userId());
    EXPECT_EQ(ids.size(), 3) << "a deletion frees no id for the next contact";

    // An edited contact keeps its place.
    auto edited = std::make_shared<NSEmergencyUser>(QStringLiteral("乙二"), QStringLiteral("13800000009"));
    // The id, not the name or phone, marks this as an edit: both of those differ from the contact
    // at index 0, yet the new object takes its place.
    edited->setUserId(card.contacts().at(0)->userId());
    card.addEmergencyUser(edited);
    EXPECT_EQ(card.contacts().at(0)->userName(), QStringLiteral("乙二"));
    EXPECT_TRUE(card.isAddedPhoneNumber(QStringLiteral("13800000009")));
    EXPECT_FALSE(card.removeEmergencyUser(first)) << "a contact already gone is not found";
}

TEST(EmergencyCard, ChecksOfASaveInOrder)
{
    // An empty message means that the save may go ahead.
    struct SaveCase
    {
        EmergencyCardProfile profile;
        const char *message;
    };
    const QDateTime birthday = QDateTime::fromSecsSinceEpoch(631123392, QTimeZone::utc());
    const QString contact = QStringLiteral("甲,%1,1").arg(kP);
    // Each refused row spoils one field of an otherwise good profile, so its message must come
    // from that field. A name of blanks counts as missing, and so does a birthday at the epoch. A
    // separator inside a contact gets a different message from one in the card's own fields.
    const SaveCase cases[] = {
        {{QStringLiteral("   "), kP, birthday, QStringLiteral("A型"), contact}, "请填写姓名"},
        {{QStringLiteral("王五"), {}, birthday, QStringLiteral("A型"), contact}, "请填写手机号码"},
        {{QStringLiteral("王五"), kP, QDateTime::fromMSecsSinceEpoch(0, QTimeZone::utc()), QStringLiteral("A型"), contact},
         "请填写生日"},
        {{QStringLiteral("王五"), kP, birthday, {}, contact}, "请填写血型"},
        {{QStringLiteral("王五"), kP, birthday, QStringLiteral("A型"), {}}, "至少填写一个联系人的信息"},
        {{QStringLiteral("王=五"), kP, birthday, QStringLiteral("A型"), contact}, "信息中不能包含“|”或“=”"},
        {{QStringLiteral("王五"), kP, birthday, QStringLiteral("A||B"), contact}, "信息中不能包含“|”或“=”"},
        {{QStringLiteral("王五"), kP, birthday, QStringLiteral("A型"), QStringLiteral("甲|x,%1,1").arg(kP)},
         "紧急联系人的姓名和电话不能包含“,”“;”“|”或“=”"},
        {{QStringLiteral("王五"), kP, birthday, QStringLiteral("A型"), contact}, ""},
    };
    for (const SaveCase &c : cases)
        EXPECT_EQ(EmergencyCardLogic(c.profile).checkForSave(), QString::fromUtf8(c.message));
}

TEST(EmergencyCard, TheSaveSendsEveryFieldAndTheBirthdayInMilliseconds)
{
    EmergencyCardLogic card(EmergencyCardProfile{QStringLiteral("王五"), kP, {}, QStringLiteral("O型"),
                                                 QStringLiteral("甲,%1,1").arg(kP)});
    EXPECT_EQ(card.rowValue(EmergencyCardLogic::BirthdayRow), QStringLiteral("未填写"));
    card.setBirthday(QDateTime::fromSecsSinceEpoch(631123392, QTimeZone::utc()));
    const auto changes = card.propertyChanges();
    ASSERT_EQ(changes.size(), 5);
    EXPECT_EQ(changes.at(0), qMakePair(QStringLiteral("realName"), QStringLiteral("王五")));
    // The changes are read by position, so their order matters: name at 0, birthday at 2, contacts
    // at 4. 631123392 seconds become 631123392000 milliseconds.
    EXPECT_EQ(changes.at(2), qMakePair(QStringLiteral("birthday"), QStringLiteral("631123392000")));
    EXPECT_EQ(changes.at(4).second, QStringLiteral("甲,%1,1").arg(kP));
    card.setBirthday(QDateTime::fromMSecsSinceEpoch(-1000, QTimeZone::utc()));
    EXPECT_EQ(card.propertyChanges().at(2).second, QStringLiteral("-1000")) << "before 1970, cut toward zero";
}

TEST(SosHelpNumber, TheIdsDigitsFollowTheMillisecondsAndNothingOverflows)
{
    const qint64 ms = 1767225600123; // 2026-01-01
    // The 13 digits of the time and the 6 of the id make 19, which still fits in 64 signed bits.
    // An id of 0 adds the single digit 0.
    EXPECT_EQ(SosHelpNumber::helpNumber(ms, 123456), 1767225600123123456LL) << "six digits are appended";
    EXPECT_EQ(SosHelpNumber::helpNumber(ms, 0), 17672256001230LL);
    // From seven digits on, time and id together would need 20 or more, so the time has to give
    // way and the id stays whole at the end. The largest id leaves no room at all: the only
    // non-negative value ending in its digits is that id itself.
    for (const qint64 uid : {qint64(1234567), qint64(9876543210), qint64(123456789012345678), std::numeric_limits<qint64>::max()}) {
        const qint64 number = SosHelpNumber::helpNumber(ms, uid);
        EXPECT_GE(number, 0) << uid << ": no wrap-around to a negative number";
        EXPECT_TRUE(QString::number(number).endsWith(QString::number(uid))) << uid << ": the id stays whole";
    }
    EXPECT_NE(SosHelpNumber::helpNumber(ms, 1234567), SosHelpNumber::helpNumber(ms, 1234568)) << "users differ";
    // The two times differ only in their last digit, 3 against 4. Shortening the time from its low
    // end would make these numbers equal.
    EXPECT_NE(SosHelpNumber::helpNumber(ms, 1234567), SosHelpNumber::helpNumber(ms + 1, 1234567)) << "calls differ";
}

TEST(SendSOSTexts, RecipientsBodyAndCountdown)
{
    EXPECT_EQ(SendSOSLogic::recipients(QStringLiteral("甲,13800000001,1;乙,,0;丙;丁,13800000004,0")),
              (QStringList{QStringLiteral("13800000001"), QStringLiteral("13800000004")}))
        << "an empty phone and an entry without a comma give no recipient; unverified ones do";
    const platform::LocationCoordinate2D here{30.5, 120.25};
    // The place text goes into brackets and the base address already ends in a slash. The
    // longitude comes before the latitude, both with six decimals. Without a name the introduction
    // is left out.
    const QString body = SendSOSLogic::smsBody(QString(), QStringLiteral("C"), QStringLiteral("https://w/"), here);
    EXPECT_EQ(body, QStringLiteral("【维克萨途岚宝】我在 (C)遇到紧急情况，请赶快前来救援，地址链接为:"
                                   "https://w/share/share_station.htm?lng=120.250000&lat=30.500000"));
    EXPECT_TRUE(SendSOSLogic::smsBody(QStringLiteral("王五"), {}, {}, here).contains(QStringLiteral("我是王五，在")));
    // Without a position there is no link, even though a base address is given.
    const QString unplaced = SendSOSLogic::smsBody(QString(), {}, QStringLiteral("https://w/"), std::nullopt);
    EXPECT_EQ(unplaced, QStringLiteral("【维克萨途岚宝】我遇到紧急情况，请赶快前来救援，暂时无法获取我的位置"));

    // Only a real place is a help's position.
    EXPECT_FALSE(SendSOSLogic::helpPosition(std::nullopt));
    EXPECT_FALSE(SendSOSLogic::helpPosition(platform::Location(0, 0))) << "the empty 0,0";
    EXPECT_FALSE(SendSOSLogic::helpPosition(platform::Location(91, 10))) << "out of range";
    // One zero coordinate is still a place; only the pair 0,0 counts as no fix.
    EXPECT_TRUE(SendSOSLogic::helpPosition(platform::Location(0, 10.5))) << "on the equator";
    // 600 seconds are 10 minutes and 0 seconds. Both parts are padded to two digits.
    EXPECT_EQ(SendSOSLogic::coolDownText(600), QStringLiteral("呼救成功！ 10分00秒后可重新呼救"));
    EXPECT_EQ(SendSOSLogic::coolDownText(1), QStringLiteral("呼救成功！ 00分01秒后可重新呼救"));
}
