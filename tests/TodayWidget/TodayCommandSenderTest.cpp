/*
 * Checks how commands travel from the widget to the application over a local socket, with one
 * process playing both ends. A TodayCommandSender, a direct send call or a raw socket writes
 * command URLs to a server name. The shared Application serves that name after
 * becomePrimaryInstance and passes the URLs to the recording delegate, whose list the assertions
 * read. Delivery is not immediate, so the tests wait for the expected number of URLs before they
 * look at one.
 */
#include "TodayWidgetFixture.h"

#include "support/TestUtilities.h"
#include "Platform/UI/Application.h"
#include "TodayWidget/TodayCommandSender.h"

#include <QLocalSocket>
#include <QUuid>

using platform::Application;
using namespace todaydata;

namespace {

struct Handed
{
    QUrl url;
    QString source;
};

class RecordingDelegate : public platform::ApplicationDelegate
{
public:
    bool openURL(Application &, const QUrl &url, const QVariantMap &options) override
    {
        // An absent source key gives an invalid QVariant, whose string is empty, so an empty
        // source in the tests means that no sender was named.
        handed.append({url, options.value(platform::HandOverSourceApplicationKey).toString()});
        return true;
    }
    QList<Handed> handed;
};

} // namespace

class TodayWidgetCommandTest : public TodayWidgetTest
{
protected:
    void SetUp() override
    {
        TodayWidgetTest::SetUp();
        // A fresh UUID for each test keeps the socket name apart from that of another test or a
        // parallel run.
        name = QStringLiteral("pendari-widget-test-") + QUuid::createUuid().toString(QUuid::Id128);
        Application::sharedApplication().setDelegate(&delegate);
    }
    void TearDown() override
    {
        // The shared application outlives this fixture, while the delegate is a member of it:
        // serving stops first, then the pointer is cleared before the delegate is destroyed.
        Application::sharedApplication().stopServingInstance();
        Application::sharedApplication().setDelegate(nullptr);
        TodayWidgetTest::TearDown();
    }

    static QUrl command(const QString &action) { return QUrl(commandUrlText(action)); }

    QString name;
    RecordingDelegate delegate;
};

// No application serves the socket: the widget starts one and hands its commands over, in
// order and under its own name, once the socket answers.
TEST_F(TodayWidgetCommandTest, AColdStartKeepsTheCommandsUntilTheApplicationAnswers)
{
    int launches = 0;
    TodayCommandSender sender(name, [&] {
        ++launches;
        return true; // the application starts in its own time
    });
    sender.send(command(kActionStartRecord));
    sender.send(command(kActionAddMark));
    EXPECT_EQ(launches, 1) << "one start for a burst of taps";
    EXPECT_EQ(sender.pendingCount(), 2);

    ASSERT_TRUE(Application::sharedApplication().becomePrimaryInstance(name));
    ASSERT_TRUE(testing_support::waitUntil([&] { return delegate.handed.size() == 2; }));
    EXPECT_EQ(delegate.handed.at(0).url, command(kActionStartRecord));
    EXPECT_EQ(delegate.handed.at(1).url, command(kActionAddMark));
    EXPECT_EQ(delegate.handed.at(0).source, kWidgetSource);
    EXPECT_EQ(sender.pendingCount(), 0);

    // Running now: the next command goes at once, with no start.
    sender.send(command(kActionPauseRecord));
    ASSERT_TRUE(testing_support::waitUntil([&] { return delegate.handed.size() == 3; }));
    EXPECT_EQ(launches, 1);
}

TEST_F(TodayWidgetCommandTest, AnApplicationThatCannotStartDropsTheCommand)
{
    TodayCommandSender sender(name, [] { return false; });
    int dropped = 0;
    // The count is checked straight after send with no wait, so gaveUp has to be emitted within
    // that call. Its argument is the number of commands dropped, here 1.
    QObject::connect(&sender, &TodayCommandSender::gaveUp, [&](int count) { dropped = count; });
    sender.send(command(kActionOpenApp));
    EXPECT_EQ(dropped, 1);
    EXPECT_EQ(sender.pendingCount(), 0);
}

// A second start passes on URLs of unknown origin and names no source; a sender names itself
// only in its first line, with a plain name.
TEST_F(TodayWidgetCommandTest, OnlyAFirstLineNamesTheSender)
{
    ASSERT_TRUE(Application::sharedApplication().becomePrimaryInstance(name));
    ASSERT_TRUE(Application::sendURLsToPrimaryInstance(name, {command(kActionStartRecord)}));
    ASSERT_TRUE(testing_support::waitUntil([&] { return delegate.handed.size() == 1; }));
    EXPECT_TRUE(delegate.handed.at(0).source.isEmpty());
    EXPECT_FALSE(Application::sendURLsToPrimaryInstance(name, {command(kActionStartRecord)}, 2000, QStringLiteral("a b")));

    QLocalSocket peer;
    peer.connectToServer(name);
    ASSERT_TRUE(peer.waitForConnected(2000));
    const QByteArray start = command(kActionStartRecord).toEncoded();
    // The name comes second of three lines here. The two URLs around it join the one handed over
    // earlier, hence the wait for 3.
    peer.write(start + "\n#source PendariTodayWidget\n" + start + "\n");
    peer.flush();
    ASSERT_TRUE(testing_support::waitUntil([&] { return delegate.handed.size() == 3; }));
    EXPECT_TRUE(delegate.handed.at(1).source.isEmpty());
    EXPECT_TRUE(delegate.handed.at(2).source.isEmpty()) << "a name after a URL does not count";
}
