#include "Platform/UI/DocumentInteraction.h"

#include "support/PendariTest.h"
#include "support/TestUtilities.h"

#include <QDir>
#include <QFile>
#include <QSignalSpy>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// A desktop of its own: XDG data and configuration folders in a temporary folder, with the
// environment pointing at them for the length of a test.
class TrackShareDocumentInteraction : public PendariTest
{
protected:
    void SetUp() override
    {
        PendariTest::SetUp();
        ASSERT_TRUE(m_root.isValid());
        for (const char *name : {"XDG_DATA_HOME", "XDG_DATA_DIRS", "XDG_CONFIG_HOME", "XDG_CONFIG_DIRS", "XDG_CURRENT_DESKTOP"})
            m_saved.append({name, qgetenv(name), qEnvironmentVariableIsSet(name)});
        qputenv("XDG_DATA_HOME", path("home-data").toUtf8());
        qputenv("XDG_DATA_DIRS", (path("system-data") + QLatin1Char(':') + path("vendor-data")).toUtf8());
        qputenv("XDG_CONFIG_HOME", path("home-config").toUtf8());
        qputenv("XDG_CONFIG_DIRS", path("system-config").toUtf8());
        qunsetenv("XDG_CURRENT_DESKTOP");
    }
    void TearDown() override
    {
        for (const Saved &s : m_saved) {
            if (s.set)
                qputenv(s.name, s.value);
            else
                qunsetenv(s.name);
        }
        PendariTest::TearDown();
    }

    QString path(const QString &relative) const { return QDir(m_root.path()).filePath(relative); }
    void write(const QString &relative, const QByteArray &text) const
    {
        const QString file = path(relative);
        QDir().mkpath(QFileInfo(file).absolutePath());
        QFile out(file);
        ASSERT_TRUE(out.open(QIODevice::WriteOnly));
        out.write(text);
    }
    void entry(const QString &folder, const QString &id, const QByteArray &name, const QByteArray &mimeTypes,
               const QByteArray &extra = {}) const
    {
        write(folder + QStringLiteral("/applications/") + id,
              "[Desktop Entry]\nType=Application\nName=" + name + "\nExec=" + name.toLower() + " %f\nMimeType="
                  + mimeTypes + "\n" + extra);
    }
    static QStringList ids(const QList<platform::DocumentApplication> &applications)
    {
        QStringList out;
        for (const platform::DocumentApplication &a : applications)
            out << a.desktopId;
        return out;
    }

    struct Saved
    {
        const char *name;
        QByteArray value;
        bool set;
    };
    QTemporaryDir m_root;
    QList<Saved> m_saved;
};

// The order of the freedesktop rules: the user's defaults, then added associations, then every
// entry naming the type, then those of its ancestors; removed associations, hidden entries and
// entries shadowed by the user's own are left out.
TEST_F(TrackShareDocumentInteraction, ApplicationsFollowTheDesktopsAssociations)
{
    const QByteArray gpx = "application/gpx+xml";
    entry(QStringLiteral("system-data"), QStringLiteral("atlas.desktop"), "Atlas", gpx + ";");
    entry(QStringLiteral("system-data"), QStringLiteral("bike.desktop"), "Bike", gpx + ";");
    entry(QStringLiteral("system-data"), QStringLiteral("tracker.desktop"), "Tracker", gpx + ";");
    entry(QStringLiteral("system-data"), QStringLiteral("gone.desktop"), "Gone", gpx + ";", "Hidden=true\n");
    entry(QStringLiteral("system-data"), QStringLiteral("editor.desktop"), "Editor", "text/plain;");
    entry(QStringLiteral("system-data"), QStringLiteral("picker.desktop"), "Picker", "image/png;");
    // An entry in a subfolder is named with a dash; the user's copy hides the vendor's.
    entry(QStringLiteral("vendor-data"), QStringLiteral("org/maps.desktop"), "VendorMaps", gpx + ";");
    entry(QStringLiteral("home-data"), QStringLiteral("org-maps.desktop"), "MyMaps", "");
    write(QStringLiteral("home-config/mimeapps.list"),
          "[Default Applications]\napplication/gpx+xml=org-maps.desktop;\n"
          "[Added Associations]\napplication/gpx+xml=picker.desktop;tracker.desktop;\n"
          "[Removed Associations]\napplication/gpx+xml=bike.desktop;\n");
    write(QStringLiteral("system-config/mimeapps.list"),
          "[Added Associations]\napplication/gpx+xml=bike.desktop;missing.desktop;\n");

    const QList<platform::DocumentApplication> found =
        platform::DesktopApplications::applicationsForMimeTypes({QString::fromLatin1(gpx), QStringLiteral("text/plain")});
    EXPECT_EQ(ids(found), (QStringList{QStringLiteral("org-maps.desktop"), QStringLiteral("picker.desktop"),
                                       QStringLiteral("tracker.desktop"), QStringLiteral("atlas.desktop"),
                                       QStringLiteral("editor.desktop")}));
    ASSERT_FALSE(found.isEmpty());
    EXPECT_EQ(found.first().name, QStringLiteral("MyMaps")) << "the user's entry, not the vendor's";
}

// The file's own type leads, its ancestors follow (in the system's MIME database).
TEST(TrackShareDocumentTypes, TheFilesTypeLeadsItsAncestorsFollow)
{
    const QStringList types = platform::DesktopApplications::mimeTypesForFile(QStringLiteral("ride.gpx"));
    ASSERT_FALSE(types.isEmpty());
    EXPECT_EQ(types.first(), QStringLiteral("application/gpx+xml"));
    EXPECT_TRUE(types.contains(QStringLiteral("application/xml"))) << qPrintable(types.join(u' '));
}

// The Exec line: quoting, the file put in for its field code (or appended), other codes
// replaced or dropped, and an unusable line refused.
TEST_F(TrackShareDocumentInteraction, TheCommandPutsTheFileWhereTheEntrySays)
{
    const QString file = QStringLiteral("/tmp/a b/ride.gpx");
    const QString url = QStringLiteral("file:///tmp/a%20b/ride.gpx");
    struct Case { const char *exec; QStringList command; };
    const Case cases[] = {
        {"viewer %f", {QStringLiteral("viewer"), file}},
        {"viewer --open %U", {QStringLiteral("viewer"), QStringLiteral("--open"), url}},
        {"viewer", {QStringLiteral("viewer"), file}},
        {"\"/opt/My Viewer/run\" --name=%c %F", {QStringLiteral("/opt/My Viewer/run"), QStringLiteral("--name=Viewer"), file}},
        {"viewer %i %d %f", {QStringLiteral("viewer"), QStringLiteral("--icon"), QStringLiteral("viewer-icon"), file}},
        {"sh -c \"echo \\\"100%%\\\"\" %f", {QStringLiteral("sh"), QStringLiteral("-c"), QStringLiteral("echo \"100%\""), file}},
        {"viewer \"unclosed %f", {}},
        {"", {}},
    };
    for (const Case &c : cases) {
        platform::DocumentApplication app{QStringLiteral("viewer.desktop"), QStringLiteral("Viewer"),
                                          QString::fromUtf8(c.exec), QStringLiteral("viewer-icon"), {}};
        EXPECT_EQ(platform::DesktopApplications::commandFor(app, file), c.command) << c.exec;
    }
}

// The default launcher starts the application on the file and reports once it has ended; the
// controller passes the file's path along, and the menu's own answers reach its signals.
TEST_F(TrackShareDocumentInteraction, TheFileGoesToTheChosenApplication)
{
    const QString marker = path("opened.txt");
    const QString document = path("ride.gpx");
    write(QStringLiteral("ride.gpx"), "<gpx/>");
    platform::DocumentApplication copier{QStringLiteral("copier.desktop"), QStringLiteral("Copier"),
                                         QStringLiteral("/bin/cp %f ") + marker, {}, {}};
    platform::DocumentInteractionController menu(QUrl::fromLocalFile(document));
    QSignalSpy began(&menu, &platform::DocumentInteractionController::willBeginSendingToApplication);
    QSignalSpy ended(&menu, &platform::DocumentInteractionController::didEndSendingToApplication);
    QSignalSpy dismissed(&menu, &platform::DocumentInteractionController::didDismissOpenInMenu);
    menu.sendToApplication(copier);
    ASSERT_EQ(began.size(), 1);
    EXPECT_EQ(began.first().value(1).toString(), document);
    ASSERT_TRUE(ended.wait(10000));
    EXPECT_EQ(ended.first().value(0).toString(), QStringLiteral("copier.desktop"));
    EXPECT_EQ(ended.first().value(1).toString(), document);
    EXPECT_TRUE(ended.first().value(2).toBool());
    QFile copied(marker);
    ASSERT_TRUE(copied.open(QIODevice::ReadOnly)) << "the application received the file";
    EXPECT_EQ(copied.readAll(), QByteArray("<gpx/>"));

    // A program that does not exist never gets the file, and says so.
    platform::DocumentApplication missing{QStringLiteral("missing.desktop"), QStringLiteral("Missing"),
                                          path("no-such-program") + QStringLiteral(" %f"), {}, {}};
    menu.sendToApplication(missing);
    ASSERT_TRUE(ended.size() == 2 || ended.wait(10000));
    EXPECT_FALSE(ended.last().value(2).toBool());

    menu.dismissMenu();
    EXPECT_EQ(dismissed.size(), 1);
}

} // namespace
