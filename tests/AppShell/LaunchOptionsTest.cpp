/*
 * Tests how the program chooses its home folder and starts, from single functions up to the built
 * executable. The parser and the path functions are called directly, while ApplicationRunTest
 * starts the real program as a child process and judges it by exit code, error output and written
 * files. Path tests change process-wide state, the environment and the current home, so the
 * variable they set is removed again.
 */
#include "support/PendariTest.h"

#include "AppShell/LaunchOptions.h"
#include "Platform/Foundation/Paths.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QProcess>

using platform::Paths;

TEST(LaunchOptionsTest, ParsesHomeDemoAndUrls)
{
    // The first argument is the program's name. An option's value may follow as its own argument
    // or after "=", and what is left over becomes a URL. Refused command lines list no values, as
    // they yield none.
    struct Case { QStringList args; bool ok; QString home, demo; QStringList urls; const char *why; };
    const Case cases[] = {
        {{"Pendari"}, true, {}, {}, {}, "no options"},
        {{"Pendari", "--home", "/tmp/h"}, true, "/tmp/h", {}, {}, "home"},
        {{"Pendari", "--offscreen-demo=out", "a.kml"}, true, {}, "out", {"a.kml"}, "demo and a file"},
        {{"Pendari", "--home"}, false, {}, {}, {}, "home without a folder"},
        {{"Pendari", "--bogus"}, false, {}, {}, {}, "unknown option"},
    };
    for (const Case &c : cases) {
        QString error;
        const auto options = LaunchOptions::parse(c.args, &error);
        ASSERT_EQ(options.has_value(), c.ok) << c.why;
        // A refused command line must explain itself. There are no options to read in that case,
        // so the loop moves on before they are dereferenced.
        if (!c.ok) {
            EXPECT_FALSE(error.isEmpty()) << c.why;
            continue;
        }
        EXPECT_EQ(options->home, c.home) << c.why;
        EXPECT_EQ(options->offscreenDemo, c.demo) << c.why;
        EXPECT_EQ(options->urls, c.urls) << c.why;
    }
}

class PathsTest : public PendariTest
{
};

TEST_F(PathsTest, HomeFoldersLieUnderTheChosenRoot)
{
    const QString root = QDir(home()).filePath("chosen");
    EXPECT_EQ(Paths::resolveHome(root), root);
    // An explicit root beats the variable, and the variable beats the default. The value is
    // encoded as a file name because the environment holds bytes.
    qputenv("PENDARI_HOME", QFile::encodeName(QDir(home()).filePath("env")));
    EXPECT_EQ(Paths::resolveHome(), QDir(home()).filePath("env"));
    EXPECT_EQ(Paths::resolveHome(root), root); // the command line wins
    qunsetenv("PENDARI_HOME");

    ASSERT_TRUE(Paths::setHome(root));
    EXPECT_EQ(Paths::documents(), root + "/Documents");
    EXPECT_EQ(Paths::library(), root + "/Library");
    EXPECT_EQ(Paths::caches(), root + "/Library/Caches");
    EXPECT_EQ(Paths::tmp(), root + "/tmp");
    // Choosing a home also creates its folders; the test makes none of them itself.
    for (const QString &folder : {Paths::documents(), Paths::caches(), Paths::tmp()})
        EXPECT_TRUE(QFileInfo(folder).isDir()) << folder.toStdString();
}

TEST_F(PathsTest, UnusableHomeIsRefusedAndTheOldOneStays)
{
    const QString before = Paths::home();
    // A plain file stands where the folder should be. Unlike missing permissions, that stops a
    // privileged user as well.
    const QString file = QDir(home()).filePath("plainfile");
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
    // Returns the exit code, or -1 when the program crashed. Error output is read after the end of
    // the process, so the text is complete.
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
    ASSERT_EQ(run({"--home", QDir(home()).filePath("apphome"), "--offscreen-demo", out}), 0);
    const QImage launch(QDir(out).filePath("launch.png"));
    // An image that failed to load has size 0 x 0, so this also catches a missing file.
    EXPECT_EQ(launch.size(), QSize(375, 667));
    QFile log(QDir(out).filePath("demo.log"));
    ASSERT_TRUE(log.open(QIODevice::ReadOnly));
    EXPECT_TRUE(log.readAll().contains("launch.png"));
    // The folder shows that the child process really used the home it was given.
    EXPECT_TRUE(QFileInfo(QDir(home()).filePath("apphome/Documents")).isDir());
}

TEST_F(ApplicationRunTest, MissingOrUnwritableHomeFailsWithOneClearError)
{
    const QString file = QDir(home()).filePath("notafolder");
    QFile f(file);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.close();
    QString err;
    EXPECT_NE(run({"--home", file, "--offscreen-demo", QDir(home()).filePath("out")}, &err), 0);
    // A crash would also give a nonzero result from run(), so the text is what proves an orderly
    // refusal.
    EXPECT_TRUE(err.contains("cannot use home folder")) << err.toStdString();
}
