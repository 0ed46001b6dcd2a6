/*
 * Checks observers that are tied to a name and an optional poster, timers whose callbacks hold
 * their creator weakly, and the setting of object members by name. The observer tests compare
 * callback counts with the centre's own observer count, so they show both that callbacks stop and
 * that nothing stays registered. The clock is moved by hand, so timers fire without waiting.
 */
#include "Base/Extensions/NotificationExt.h"
#include "Base/Extensions/ObjectUtility.h"
#include "Base/Extensions/TimerWeak.h"

#include "support/PendariTest.h"

#include "Platform/Foundation/Clock.h"

#include <memory>

using platform::Clock;
using platform::NotificationCenter;

class NotificationExtTest : public PendariTest
{
};

namespace {
const QString kCountNote = QStringLiteral("n");
// Carries the name "n", so posts of this type and posts by plain string reach the same observers.
struct CountNote
{
    static const QString &name() { return kCountNote; }
    int k = 0;
};
} // namespace

TEST_F(NotificationExtTest, PosterAndAnyPosterCallbacksRunOnceEach)
{
    // The counters live outside the inner block because the callbacks hold references to them.
    int poster = 0, anyone = 0;
    // Only the addresses matter, as the identities of two posters.
    const int x = 0, y = 0;
    int seen = 0;
    {
        NotificationExt observer;
        observer.observe<CountNote>(&x, [&](const CountNote &note) {
            seen = note.k;
            ++poster;
        });
        observer.observeForNotification("n", nullptr, [&](const void *) { ++anyone; });

        NotificationCenter::defaultCenter().post(CountNote{1}, &x);
        EXPECT_EQ(poster, 1);
        EXPECT_EQ(anyone, 1) << "both run, once each";
        EXPECT_EQ(seen, 1);

        NotificationCenter::defaultCenter().post("n", &y);
        EXPECT_EQ(poster, 1) << "another poster";
        EXPECT_EQ(anyone, 2);

        // A second registration replaces the first.
        observer.observeForNotification("n", &x, [&](const void *) { poster += 10; });
        NotificationCenter::defaultCenter().post("n", &x);
        EXPECT_EQ(poster, 11);

        observer.unobserveForNotification("n", nullptr);
        EXPECT_TRUE(observer.blockMap().isEmpty()) << "all posters' callbacks of the name go";
        NotificationCenter::defaultCenter().post("n", &x);
        EXPECT_EQ(poster, 11);
        EXPECT_EQ(anyone, 3);
        EXPECT_EQ(NotificationCenter::defaultCenter().observerCount(), 0);

        // Registered anew so that the destructor has something to end; the count of 3 must survive
        // the post after the block.
        observer.observeForNotification("n", nullptr, [&](const void *) { ++anyone; });
    }
    // Destroying the observer ends its observations.
    EXPECT_EQ(NotificationCenter::defaultCenter().observerCount(), 0);
    NotificationCenter::defaultCenter().post("n");
    EXPECT_EQ(anyone, 3);
}

TEST_F(NotificationExtTest, UnobservingOneNameKeepsNamesThatExtendIt)
{
    NotificationExt observer;
    int ab = 0;
    const int x = 0;
    observer.observeForNotification("a", &x, [](const void *) {});
    observer.observeForNotification("a-b", nullptr, [&](const void *) { ++ab; });
    // The key of the other entry is "a-b-0x0", which also starts with "a-". Matching on that
    // prefix alone would remove it, too.
    observer.unobserveForNotification("a", nullptr);
    NotificationCenter::defaultCenter().post("a-b");
    EXPECT_EQ(ab, 1);
    EXPECT_EQ(observer.blockMap().keys(), QStringList{NotificationExt::mapKeyForNotification("a-b", nullptr)});
    EXPECT_EQ(NotificationExt::mapKeyForNotification("a-b", nullptr), QStringLiteral("a-b-0x0"));

    observer.unobserveForAllNotifications();
    EXPECT_TRUE(observer.blockMap().isEmpty());
    EXPECT_EQ(NotificationCenter::defaultCenter().observerCount(), 0);
}

TEST_F(NotificationExtTest, ScheduledTimerDoesNotKeepItsCreatorAlive)
{
    Clock::setNow(QDateTime(QDate(2026, 3, 1), QTime(8, 0), Qt::UTC));
    struct Creator { int ticks = 0; };
    auto creator = std::make_shared<Creator>();
    std::weak_ptr<Creator> weak = creator;
    // The callback captures the weak pointer; capturing creator itself would keep the object alive
    // as long as the timer.
    QPointer<platform::Timer> timer = korv_scheduledTimerWithTimeInterval(1.0, [weak] {
        if (auto strong = weak.lock())
            ++strong->ticks;
    }, true);
    // Three intervals of one second pass, so the repeating timer fires three times.
    Clock::advance(3.0);
    EXPECT_EQ(creator->ticks, 3);
    creator.reset();
    EXPECT_TRUE(weak.expired()) << "the timer holds its creator only weakly";
    Clock::advance(2.0); // fires with nobody there
    // Losing the creator does not stop a repeating timer, so it has to be invalidated by hand.
    ASSERT_TRUE(timer);
    EXPECT_TRUE(timer->isValid());
    timer->invalidate();

    int once = 0;
    korv_scheduledTimerWithTimeInterval(0.5, [&] { ++once; }, false);
    Clock::advance(5.0);
    EXPECT_EQ(once, 1);
    Clock::resume();
}

namespace {

// Offers setters with different argument types and two properties without setters, so both ways of
// setting a value and the conversions between types get used. The moc output is included at the
// end because a class with Q_OBJECT is declared in a source file.
class Screen : public QObject
{
    Q_OBJECT
    Q_PROPERTY(QString title MEMBER m_title)
    Q_PROPERTY(int team_id MEMBER m_teamId)
public:
    Q_INVOKABLE void setAuth(bool value) { auth = value; }
    Q_INVOKABLE void setLevel(char value) { level = value; }
    Q_INVOKABLE void setDistance(double value) { distance = value; }
    Q_INVOKABLE void setUid(qint64 value) { uid = value; }
    Q_INVOKABLE void setCount(short value) { count = value; }
    Q_INVOKABLE void setName(const QString &value) { name = value; }

    bool auth = false;
    char level = 0;
    double distance = 0;
    qint64 uid = 0;
    short count = 0;
    QString name;
    QString m_title;
    int m_teamId = 0;
};

} // namespace

TEST(ObjectUtilityTest, PropertiesSetByNameWithConvertedValues)
{
    Screen screen;
    // The values differ in type from their targets on purpose, and a key without a match is passed
    // over.
    setPropertyValuesFromDictionary(&screen, {
        {"auth", QStringLiteral("1")},
        {"level", 300},
        {"distance", QStringLiteral("12.5km")},
        {"uid", QStringLiteral("123456789012")},
        {"count", 70000},
        {"name", 42},
        {"title", QStringLiteral("山")},
        {"teamid", QStringLiteral("77")},
        {"unknown", 1},
    });
    EXPECT_TRUE(screen.auth);
    // 300 - 256 = 44.
    EXPECT_EQ(screen.level, 44) << "8 bits of the 32-bit value";
    // The leading number is read and the unit after it ignored.
    EXPECT_DOUBLE_EQ(screen.distance, 12.5);
    EXPECT_EQ(screen.uid, 123456789012LL);
    // Cut to 16 bits: 70000 - 65536 = 4464.
    EXPECT_EQ(screen.count, 4464);
    EXPECT_EQ(screen.name, QStringLiteral("42"));
    EXPECT_EQ(screen.m_title, QStringLiteral("山"));
    EXPECT_EQ(screen.m_teamId, 77) << "found without its underscore";

    setPropertyValuesFromDictionary(&screen, {{"auth", 256}});
    EXPECT_FALSE(screen.auth) << "256 has no bit in the low 8";

    EXPECT_TRUE(getVariableWithVarName(&Screen::staticMetaObject, "teamid"));
    // The lookup covers the class's own properties, so names inherited from QObject are not found.
    EXPECT_FALSE(getVariableWithVarName(&Screen::staticMetaObject, "objectName")) << "declared by the base class";
}

#include "NotificationExtTest.moc"
