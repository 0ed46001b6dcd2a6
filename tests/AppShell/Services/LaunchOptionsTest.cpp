/*
 * Checks how the application is started: how its command line is parsed, how its home folder is
 * chosen and switched, and how the built program behaves as a child process. The parser tests need
 * no fixture, while the others build their folders under the home that PendariTest provides. For
 * the process tests, loopbackHome() prepares a home with local addresses, run() starts the
 * program, and the test reads the pictures and demo.log left in the output folder.
 */
#include "support/PendariTest.h"

#include "AppShell/Services/LaunchOptions.h"
#include "Core/Network/ServerEnvironment.h"
#include "Platform/Foundation/Paths.h"
#include "Platform/Foundation/UserDefaults.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QProcess>

using platform::Paths;

TEST(LaunchOptionsTest, ParsesHomeDemoAndUrls)
{
    // home, demo and urls are compared only in rows where ok is true; a row that must fail leaves
    // them empty and is checked for an error text instead.
    struct Case { QStringList args; bool ok; QString home, demo; QStringList urls; const char *why; };
    const Case cases[] = {
        {{"Pendari"}, true, {}, {}, {}, "no options"},
        {{"Pendari", "--home", "/tmp/h"}, true, "/tmp/h", {}, {}, "home"},
        {{"Pendari", "--offscreen-demo=out", "a.kml"}, true, {}, "out", {"a.kml"}, "demo and a file"},
        {{"Pendari", "--home"}, false, {}, {}, {}, "home without a folder"},
        {{"Pendari", "--bogus"}, false, {}, {}, {}, "unknown option"},
        {{"Pendari", "--replay"}, false, {}, {}, {}, "replay without a file"},
        {{"Pendari", "--replay", "t.gpx", "--replay-speed", "0"}, false, {}, {}, {}, "a speed of 0"},
        {{"Pendari", "--replay", "t.gpx", "--replay-speed", "fast"}, false, {}, {}, {}, "a speed that is no number"},
    };
    for (const Case &c : cases) {
        QString error;
        const auto options = LaunchOptions::parse(c.args, &error);
        // This has to end the test on a mismatch: the lines below dereference options, which holds
        // nothing when parsing failed.
        ASSERT_EQ(options.has_value(), c.ok) << c.why;
        if (!c.ok) {
            EXPECT_FALSE(error.isEmpty()) << c.why;
            continue;
        }
        EXPECT_EQ(options->home, c.home) << c.why;
        EXPECT_EQ(options->offscreenDemo, c.demo) << c.why;
        EXPECT_EQ(options->urls, c.urls) << c.why;
    }
}

TEST(LaunchOptionsTest, ReplayPlaysFasterByDefault)
{
    const auto plain = LaunchOptions::parse({"Pendari", "--replay", "t.gpx"}, nullptr);
    ASSERT_TRUE(plain);
    EXPECT_EQ(plain->replay, "t.gpx");
    EXPECT_EQ(plain->replaySpeed, LaunchOptions::kDefaultReplaySpeed);
    const auto fast = LaunchOptions::parse({"Pendari", "--replay", "t.gpx", "--replay-speed", "60"}, nullptr);
    ASSERT_TRUE(fast);
    EXPECT_EQ(fast->replaySpeed, 60);
}

class PathsTest : public PendariTest
{
};

TEST_F(PathsTest, HomeFoldersLieUnderTheChosenRoot)
{
    const QString root = QDir(home()).filePath("chosen");
    EXPECT_EQ(Paths::resolveHome(root), root);
    // The variable belongs to the whole process, so it is removed before the test goes on. The
    // checks in between are EXPECT, which carry on after a failure, so the removal is reached
    // either way.
    qputenv("PENDARI_HOME", QFile::encodeName(QDir(home()).filePath("env")));
    EXPECT_EQ(Paths::resolveHome(), QDir(home()).filePath("env"));
    EXPECT_EQ(Paths::resolveHome(root), root); // the command line wins
    qunsetenv("PENDARI_HOME");

    // setHome() has to create the folders as well, since nothing else in this test makes them
    // before the loop below looks for them on disk.
    ASSERT_TRUE(Paths::setHome(root));
    EXPECT_EQ(Paths::documents(), root + "/Documents");
    EXPECT_EQ(Paths::library(), root + "/Library");
    EXPECT_EQ(Paths::caches(), root + "/Library/Caches");
    EXPECT_EQ(Paths::tmp(), root + "/tmp");
    for (const QString &folder : {Paths::documents(), Paths::caches(), Paths::tmp()})
        EXPECT_TRUE(QFileInfo(folder).isDir()) << folder.toStdString();
}

TEST_F(PathsTest, UnusableHomeIsRefusedAndTheOldOneStays)
{
    const QString before = Paths::home();
    const QString file = QDir(home()).filePath("plainfile");
    // Opening for writing and closing again leaves an empty regular file: the path exists but
    // cannot serve as a folder.
    QFile f(file);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.close();
    QString error;
    EXPECT_FALSE(Paths::setHome(file, &error));
    EXPECT_TRUE(error.contains(file));
    EXPECT_EQ(Paths::home(), before);
}

class ApplicationRunTest : public PendariTest
{
protected:
    // The application's requests go to a closed loopback port, never to the real servers.
    QString loopbackHome(const QString &name)
    {
        const QString appHome = QDir(home()).filePath(name);
        // The defaults are written while appHome is the current home, so that a child started with
        // --home on that folder finds them. Going back to home() at the end keeps the test process
        // itself out of the child's folder.
        EXPECT_TRUE(Paths::setHome(appHome));
        auto &defaults = platform::UserDefaults::standardUserDefaults();
        defaults.setObject(QStringLiteral("http://127.0.0.1:9/"), kBaseUrlSetting);
        defaults.setObject(QStringLiteral("http://127.0.0.1:9/f/"), kUploadBaseUrlSetting);
        defaults.setObject(QStringLiteral("http://127.0.0.1:9/f/dn1"), kDownloadBaseUrlSetting);
        defaults.setObject(QStringLiteral("http://127.0.0.1:9/"), kWebBaseUrlSetting);
        // The outside geocoding and map-search services too.
        defaults.setObject(QStringLiteral("http://127.0.0.1:9/"), QStringLiteral("kWebGeocoderBaseUrlSetting"));
        defaults.setObject(QStringLiteral("http://127.0.0.1:9/"), QStringLiteral("kMapSearchBaseUrlSetting"));
        defaults.setObject(QStringLiteral("127.0.0.1"), kSocketServerSetting);
        defaults.setObject(QStringLiteral("9"), kSocketPortSetting);
        EXPECT_TRUE(Paths::setHome(home()));
        return appHome;
    }

    // A picture that is missing or cannot be read loads as a null QImage of size 0x0 and so fails
    // the size check. Each pair is compared once: three names give 3 comparisons, four give 6.
    static void expectDistinctPictures(const QString &folder, const QStringList &names)
    {
        QList<QImage> pictures;
        for (const QString &name : names) {
            pictures.append(QImage(QDir(folder).filePath(name)));
            EXPECT_EQ(pictures.last().size(), QSize(375, 667)) << name.toStdString();
        }
        for (int i = 0; i < pictures.size(); ++i)
            for (int j = i + 1; j < pictures.size(); ++j)
                EXPECT_NE(pictures[i], pictures[j]) << names[i].toStdString() << " and " << names[j].toStdString();
    }

    // Waits up to 60 seconds for the program to end. A crash is reported as -1, which also
    // satisfies a check for a non-zero code, so the tests of failing starts look at the error text
    // too.
    int run(const QStringList &args, QString *stderrText = nullptr)
    {
        QProcess app;
        app.start(QStringLiteral(PENDARI_APP), args);
        EXPECT_TRUE(app.waitForFinished(60'000));
        if (stderrText)
            *stderrText = QString::fromUtf8(app.readAllStandardError());
        return app.exitStatus() == QProcess::NormalExit ? app.exitCode() : -1;
    }
};

TEST_F(ApplicationRunTest, OffscreenDemoWritesTheLaunchScreenAndLog)
{
    const QString out = QDir(home()).filePath("demo");
    ASSERT_EQ(run({"--home", loopbackHome("apphome"), "--offscreen-demo", out}), 0);
    // Each first screen in a picture of its own: the welcome page, the map tab, the tab bar on
    // another tab; none is covered by the one before.
    expectDistinctPictures(out, {"welcome.png", "launch.png", "tabbar.png"});
    QFile log(QDir(out).filePath("demo.log"));
    ASSERT_TRUE(log.open(QIODevice::ReadOnly));
    const QByteArray text = log.readAll();
    EXPECT_TRUE(text.contains("APP START TO LAUNCH"));
    EXPECT_TRUE(text.contains("heartbeat tick 2"));
    // The screen is written once the launch has finished.
    const qsizetype finished = text.indexOf("main views launch finished");
    ASSERT_GE(finished, 0);
    // The search starts at the finished message, so an earlier mention of launch.png does not
    // count. Without a later one indexOf() gives -1, which is not greater than finished.
    EXPECT_GT(text.indexOf("launch.png", finished), finished);
    EXPECT_TRUE(text.contains("Global.Exit"));
    EXPECT_TRUE(QFileInfo(QDir(home()).filePath("apphome/Documents")).isDir());
}

TEST_F(ApplicationRunTest, ReplayFileFeedsTheLaunchedApplication)
{
    const QString gpx = QDir(home()).filePath("walk.gpx");
    // Three points 5 seconds apart, 10 seconds of walking in all, each a little further north and
    // east.
    QFile file(gpx);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("<?xml version=\"1.0\"?><gpx version=\"1.1\" creator=\"test\"><trk><trkseg>"
               "<trkpt lat=\"30.0\" lon=\"120.0\"><ele>10</ele><time>2026-05-01T08:00:00Z</time></trkpt>"
               "<trkpt lat=\"30.0001\" lon=\"120.0001\"><ele>11</ele><time>2026-05-01T08:00:05Z</time></trkpt>"
               "<trkpt lat=\"30.0002\" lon=\"120.0002\"><ele>12</ele><time>2026-05-01T08:00:10Z</time></trkpt>"
               "</trkseg></trk></gpx>");
    // Closing flushes the points to disk before the child process opens the file.
    file.close();
    const QString out = QDir(home()).filePath("demo");
    const QString appHome = loopbackHome("apphome");
    ASSERT_EQ(run({"--home", appHome, "--offscreen-demo", out, "--replay", gpx,
                   "--replay-speed", "50"}), 0);
    QFile log(QDir(out).filePath("demo.log"));
    ASSERT_TRUE(log.open(QIODevice::ReadOnly));
    EXPECT_TRUE(log.readAll().contains("replaying"));
    // With a fix the idle map is centred on the user: a picture of its own after the first ones.
    expectDistinctPictures(out, {"welcome.png", "launch.png", "tabbar.png", "main.png"});

    // The same home worked in the run above, so the missing track is the one thing that can make
    // this start fail.
    QString err;
    EXPECT_NE(run({"--home", appHome, "--offscreen-demo", out, "--replay",
                   QDir(home()).filePath("missing.gpx")}, &err), 0);
    EXPECT_TRUE(err.contains("cannot replay")) << err.toStdString();
}

TEST_F(ApplicationRunTest, MissingOrUnwritableHomeFailsWithOneClearError)
{
    const QString file = QDir(home()).filePath("notafolder");
    QFile f(file);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.close();
    QString err;
    EXPECT_NE(run({"--home", file, "--offscreen-demo", QDir(home()).filePath("out")}, &err), 0);
    EXPECT_TRUE(err.contains("cannot use home folder")) << err.toStdString();
}
