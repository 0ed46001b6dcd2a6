#include "Share/Screens/Popups/ShareTestFixture.h"

#include "Controls/Overlays/TaskProgressView.h"
#include "Account/Services/AccountManager.h"
#include "Core/DataBase/DataBaseManager.h"
#include "Core/Network/DesKeys.h"
#include "Core/Network/DesUtil.h"
#include "Core/Network/ServerEnvironment.h"
#include "Messaging/Services/Users/KorvaIMPositionUserInfo.h"
#include "Platform/Foundation/Zip.h"
#include "Platform/UI/AlertController.h"
#include "Platform/UI/DocumentInteraction.h"
#include "Platform/UI/ImageView.h"
#include "Profile/Services/Experience/ExperiInfo.h"
#include "Profile/Services/Experience/ExperiInfoDataManager.h"
#include "Share/ShareRoutes.h"
#include "Share/Screens/Screen/ShareViewController.h"
#include "Share/Screens/TrackShare/TrackShareHelper.h"
#include "Core/Files/LocalFileManager.h"
#include "Tracks/Services/FileFormats/MarkAttachment.h"
#include "Tracks/Services/Model/KorvaTrackData.h"
#include "support/TestUtilities.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QAbstractButton>
#include <QRegularExpression>

namespace {

// Altitude and accuracy are the same for every fix, so the points of a test track differ in
// position and time alone.
TrackPointRecord fix(double lat, double lon, double time)
{
    TrackPointRecord r;
    r.latitude = lat;
    r.longitude = lon;
    r.altitude = 100;
    r.horizontalAccuracy = 5;
    r.time = time;
    return r;
}

// Builds a track of one segment with three fixes, ten apart in time. With trackId left at 0 the
// track counts as never backed up, so it has no link. With serverOnlyVoice it gets one mark whose
// voice attachment has an id and a stored name, but no file is written for it here; that is what
// makes a package export ask first.
KorvaTrackDataPtr makeTrack(const QString &name, qint64 trackId = 0, bool serverOnlyVoice = false)
{
    KorvaTrackInfoPtr info = KorvaTrackInfo::create();
    info->setTrackName(name);
    info->setTrackId(trackId);
    const QList<TrackPointRecord> points{fix(30.0, 120.0, 1462091400), fix(30.001, 120.001, 1462091410),
                                         fix(30.002, 120.002, 1462091420)};
    TrackPointDataList marks;
    if (serverOnlyVoice) {
        auto mark = std::make_shared<TrackPointData>();
        mark->setName(QStringLiteral("voice"));
        // The same coordinates as the second fix, so the mark lies on the track.
        mark->setCoordinate(30.001, 120.001);
        mark->setPointNum(1);
        mark->setPointType(5);
        MarkAttachment file;
        file.fileType = 1;
        file.fileId = 77;
        file.fileSize = 10;
        file.storedName = QStringLiteral("voice_77.amr");
        mark->setFileInfo(file.toFileInfo());
        marks.append(mark);
    }
    // The segment is given a raw pointer and a count, so the list of points has to outlive this
    // call.
    return KorvaTrackData::create({TrackSegment(points.constData(), quint64(points.size()))}, marks, info);
}

// The "open in" menu and the hand-over to an application, recorded instead of shown.
struct RecordingMenu
{
    // One appearance of the menu. The path and annotation are copied at that moment because the
    // one controller is reused for later exports and will then describe another file. The QPointer
    // turns null if the controller is deleted, so a test can check it before use.
    struct Shown
    {
        QString path;
        QString annotation;
        QPointer<platform::DocumentInteractionController> menu;
    };
    // Both hooks capture this, so the object must stay at its address while installed. The old
    // hooks are saved first, since the assignments below overwrite them in place.
    RecordingMenu()
    {
        savedPresenter = platform::DocumentInteractionController::presenter();
        savedLauncher = platform::DocumentInteractionController::launcher();
        platform::DocumentInteractionController::presenter() = [this](platform::DocumentInteractionController *menu,
                                                                      platform::ViewController *) {
            shown.append({menu->URL().toLocalFile(), menu->annotation(), menu});
        };
        platform::DocumentInteractionController::launcher() =
            [this](const platform::DocumentApplication &, const QString &path, std::function<void(bool)> finished) {
                handedOver.append(path);
                // The completion callback is kept instead of called, so the application seems to
                // be still running until the test invokes it. This lets a test look at the file in
                // between.
                running.append(std::move(finished));
            };
    }
    // Without this the next test would call lambdas that point to a destroyed object. The tests
    // declare the menu before a helper on the stack, so that helper is destroyed first, while the
    // recording hooks are still in place.
    ~RecordingMenu()
    {
        platform::DocumentInteractionController::presenter() = savedPresenter;
        platform::DocumentInteractionController::launcher() = savedLauncher;
    }
    QList<Shown> shown;
    QStringList handedOver;
    QList<std::function<void(bool)>> running;
    platform::DocumentInteractionController::Presenter savedPresenter;
    platform::DocumentInteractionController::Launcher savedLauncher;
};

// Adds the file folders, the share routes and a login helper to the share fixture, which supplies
// the root and navigation controllers, the window and the recording social kit.
class TrackShareTest : public ShareTest
{
protected:
    void SetUp() override
    {
        ShareTest::SetUp();
        LocalFileManager::initFileDirectories();
        LocalFileManager::createUserDirectoryForUser(0);
        ShareRoutes::install();
    }

    // Makes uid the current user and gives it a directory of its own. The cached user data is
    // dropped last, when the new login is already stored, so that later reads do not see data of
    // the previous user.
    static void logIn(qint64 uid)
    {
        auto user = std::make_shared<KorvaIMPositionUserInfo>();
        user->uid = uid;
        AccountManager::saveLoggedUserInfo(user);
        AccountManager::saveAuthCode(QStringLiteral("code-%1").arg(uid));
        AccountManager::setHasLoggedIn(true);
        LocalFileManager::createUserDirectoryForUser(uid);
        DataBaseManager::clearUserDataCache();
    }
    // Counts the track share awards from the epoch to a year from now, which takes in everything
    // the test has earned. The result is a running total, not the gain since the last call.
    static qint64 shareExperience(qint64 uid)
    {
        return ExperiInfoDataManager::manager<ExperiInfoDataManager>()->countOfExpForType(
            ExperienceType::kTrackShare, QDateTime::fromSecsSinceEpoch(0), platform::Clock::now().addYears(1), uid);
    }
};

// The link: the web base, then the id enciphered with the link key, its Base64 escaped in
// upper-case hexadecimal, and the content of the share around it.
TEST_F(TrackShareTest, TheLinkShareCarriesTheEncipheredTrackPage)
{
    const QString prefix = ServerEnvironment::webBaseUrl() + QStringLiteral("track/track_detail.htm?trackId=");
    // The last id is 2^53 + 1, the first whole number a double cannot hold; a detour through
    // floating point would turn it into 9007199254740992 and fail the comparison below.
    for (qint64 id : {qint64(1), qint64(42), qint64(987654321), qint64(9007199254740993)}) {
        const QString link = TrackShareHelper::trackLink(id);
        ASSERT_TRUE(link.startsWith(prefix)) << link.toStdString();
        const QString escaped = link.mid(prefix.size());
        // Only unreserved characters may stand unescaped. Base64 can also contain plus, slash and
        // equals signs, which have to appear as %2B, %2F and %3D; lower-case digits such as %2b
        // are refused.
        EXPECT_TRUE(QRegularExpression(QStringLiteral("^([A-Za-z0-9._~-]|%[0-9A-F]{2})+$")).match(escaped).hasMatch())
            << escaped.toStdString();
        const QString cipher = QUrl::fromPercentEncoding(escaped.toLatin1());
        // A failed decryption yields an empty string, which equals none of the ids, so it shows up
        // as a failed check and not as a crash.
        EXPECT_EQ(DesUtil::decryptUseDES(cipher, DesKeys::linkKey()).value_or(QString()), QString::number(id));
    }

    const KorvaTrackDataPtr track = makeTrack(QStringLiteral("ridge"), 42);
    QImage picture(8, 8, QImage::Format_RGB32);
    picture.fill(Qt::red);
    const ShareDataPtr data = TrackShareHelper::linkShareData(track->trackInfo(), picture);
    ASSERT_TRUE(data);
    EXPECT_EQ(data->shareUrl, TrackShareHelper::trackLink(42));
    EXPECT_EQ(data->shareTitle, QStringLiteral("ridge"));
    EXPECT_EQ(data->shareText, QStringLiteral("300万+精华路线，强大的等高线、路网数据叠加功能"));
    EXPECT_EQ(data->shareType, 1) << "a web page with the picture as thumbnail";
    EXPECT_EQ(data->shareImage, picture);
    EXPECT_EQ(data->dynamicType, ShareData::Track);
    ASSERT_TRUE(std::holds_alternative<KorvaTrackInfoPtr>(data->shareContent));
    EXPECT_EQ(std::get<KorvaTrackInfoPtr>(data->shareContent), track->trackInfo()) << "the feed row posts the track";

    EXPECT_FALSE(TrackShareHelper::linkShareData(makeTrack(QStringLiteral("local"))->trackInfo(), picture))
        << "a track never backed up has no page";
}

// Through the route: the share screen pushed with the link, and experience as QQ or Qzone is
// chosen and for each share that went through; a cancelled or failed share adds none of its own.
TEST_F(TrackShareTest, ALinkShareAwardsExperienceAtAQqChoiceAndOnSuccess)
{
    logIn(7);
    kit->installed = {0, 1, 2, 4, 5};
    const KorvaTrackDataPtr track = makeTrack(QStringLiteral("ridge"), 42);
    ShareRoutes::shared().shareTrack(root, track, ShareRoutes::TrackShareKind::Link);
    QApplication::processEvents();
    // The cast gives null when another kind of screen is on top, which the next check reports.
    auto *screen = dynamic_cast<ShareViewController *>(navigation->topViewController());
    ASSERT_TRUE(screen) << "the share screen is pushed";
    ASSERT_TRUE(screen->shareData());
    EXPECT_EQ(screen->shareData()->shareUrl, TrackShareHelper::trackLink(42));
    EXPECT_FALSE(screen->shareData()->shareImage.isNull()) << "the presenting screen's picture";
    testing_support::renderToPng(*window, QStringLiteral("Share/TrackShareHelper-link"));

    // The field awarded is the total expected after the case, not its own gain, so the order of
    // the rows matters.
    struct Case { platform::RecordingSocialShare::Outcome outcome; quint64 row; qint64 awarded; const char *name; };
    const Case cases[] = {
        {platform::RecordingSocialShare::Outcome::Cancel, ShareRowKey_QQ, 1, "a cancelled QQ share: its tap"},
        {platform::RecordingSocialShare::Outcome::Failure, ShareRowKey_Qzone, 2, "a failed Qzone share: its tap"},
        {platform::RecordingSocialShare::Outcome::Success, ShareRowKey_QQ, 4, "a QQ share that went through"},
        {platform::RecordingSocialShare::Outcome::Failure, ShareRowKey_Sina, 4, "a failed micro-blog share"},
        {platform::RecordingSocialShare::Outcome::Success, ShareRowKey_Sina, 5, "a micro-blog share"},
    };
    // Traced: the cancelled QQ share earns 1 for the choice, the failed Qzone share brings the
    // total to 2, and the successful QQ share adds one for the choice and one for the success,
    // giving 4. A failed micro-blog share leaves it at 4, and a successful one makes it 5, as
    // choosing that row earns nothing by itself.
    for (const Case &c : cases) {
        kit->outcome = c.outcome;
        screen->shareCustomContentByTitle(c.row);
        QApplication::processEvents();
        EXPECT_EQ(shareExperience(7), c.awarded) << c.name;
    }
    // Cancelled and failed attempts reach the kit as well, so all five cases are recorded.
    EXPECT_EQ(kit->shares.size(), 5);
}

// Each file goes to the "open in" menu with its annotation, from a folder of its own, and is
// gone once answered: handed over (when the application is done) or the menu closed.
TEST_F(TrackShareTest, EachExportIsItsOwnFileGoneAfterTheHandOver)
{
    RecordingMenu menu;
    // The name holds characters that must not reach a file name: "Ridge/loop? a&b" becomes
    // "Ridgeloop ab", with its space kept.
    const KorvaTrackDataPtr track = makeTrack(QStringLiteral("Ridge/loop? a&b"));
    TrackShareHelper helper(root, track);
    struct Case { TrackShareHelper::Format format; const char *annotation; const char *suffix; const char *content; };
    const Case cases[] = {
        {TrackShareHelper::Format::Kml, "shareKMLAnnotation", ".kml", "<kml"},
        {TrackShareHelper::Format::PathKml, "sharePathKMLAnnotation", ".kml", "<kml"},
        {TrackShareHelper::Format::Gpx, "shareGPXAnnotation", ".gpx", "<gpx"},
        {TrackShareHelper::Format::Kmz, "sharePathKMZAnnotation", ".kmz", "PK"},
    };
    QSet<QString> paths;
    for (const Case &c : cases) {
        // The list of shown menus grows over the loop, so each export is recognised by the list
        // becoming longer than it was before the call.
        const qsizetype before = menu.shown.size();
        switch (c.format) {
        case TrackShareHelper::Format::Kml: helper.shareTrackKML(); break;
        case TrackShareHelper::Format::PathKml: helper.shareTrackPathKML(); break;
        case TrackShareHelper::Format::Gpx: helper.shareTrackGPX(); break;
        case TrackShareHelper::Format::Kmz: helper.shareTrackKMZ(); break;
        }
        ASSERT_TRUE(testing_support::waitUntil([&] { return menu.shown.size() > before; }, 20000)) << c.annotation;
        const RecordingMenu::Shown &shown = menu.shown.last();
        EXPECT_EQ(shown.annotation, QString::fromLatin1(c.annotation));
        EXPECT_EQ(QFileInfo(shown.path).fileName(), QStringLiteral("Ridgeloop ab") + QString::fromLatin1(c.suffix))
            << "no slash, question mark or ampersand in the name";
        QFile file(shown.path);
        ASSERT_TRUE(file.open(QIODevice::ReadOnly)) << qPrintable(shown.path);
        // The start of the file tells the format: the root element for KML and GPX, the zip
        // signature "PK" for KMZ. Searching 64 bytes leaves room for an XML declaration ahead of
        // the root element.
        EXPECT_TRUE(file.read(64).contains(c.content)) << c.annotation;
        paths.insert(shown.path);
    }
    // Both KML exports are called "Ridgeloop ab.kml", so four distinct paths are possible only if
    // their folders differ.
    EXPECT_EQ(paths.size(), 4) << "the two KML exports do not share a file";
    struct Name { const char *track; const char *extension; const char *file; };
    // A package drops a known track extension before adding its own, so "ride.gpx" gives
    // "ride.kmz", while a KML export keeps it and gives "ride.gpx.kml". The dot in "v1.5 loop"
    // does not start an extension and stays. An empty name falls back to "track".
    const Name names[] = {{"a/b?c&d", "gpx", "abcd.gpx"}, {"ride.gpx", "kmz", "ride.kmz"},
                          {"ride.gpx", "kml", "ride.gpx.kml"}, {"v1.5 loop", "kmz", "v1.5 loop.kmz"},
                          {"", "kml", "track.kml"}};
    for (const Name &n : names)
        EXPECT_EQ(TrackShareHelper::fileNameForTrack(QString::fromUtf8(n.track), QString::fromLatin1(n.extension)),
                  QString::fromUtf8(n.file)) << n.track;
    EXPECT_EQ(helper.findChildren<platform::DocumentInteractionController *>().size(), 1) << "one menu, reused";

    // Handed over: the file stays while the application has it, then goes with its folder.
    const RecordingMenu::Shown current = menu.shown.last();
    ASSERT_TRUE(current.menu);
    current.menu->sendToApplication({QStringLiteral("viewer.desktop"), QStringLiteral("Viewer"), {}, {}, {}});
    ASSERT_EQ(menu.handedOver, QStringList{current.path});
    EXPECT_TRUE(QFile::exists(current.path));
    // Plays the application reporting that it is done; until this call the file had to stay.
    menu.running.takeFirst()(true);
    EXPECT_FALSE(QFile::exists(current.path));
    EXPECT_FALSE(QFileInfo::exists(QFileInfo(current.path).absolutePath()));

    // The menu closed without a choice: the file goes at once.
    helper.shareTrackGPX();
    // Four menus came from the loop, so this export is the fifth.
    ASSERT_TRUE(testing_support::waitUntil([&] { return menu.shown.size() == 5; }, 20000));
    const QString closed = menu.shown.last().path;
    EXPECT_TRUE(QFile::exists(closed));
    menu.shown.last().menu->dismissMenu();
    EXPECT_FALSE(QFile::exists(closed));
}

// A writer that fails shows its message and no menu; a file still waiting for the menu goes
// with the helper.
TEST_F(TrackShareTest, AFailedWriteShowsItsMessageAndNoMenu)
{
    RecordingMenu menu;
    // A name longer than any file system takes.
    const KorvaTrackDataPtr refused = makeTrack(QString(300, QLatin1Char('n')));
    // On the heap because the test deletes it midway. Having root as its parent also covers an
    // assertion that leaves the test early.
    auto *helper = new TrackShareHelper(root, refused, root);
    QStringList messages;
    const QMetaObject::Connection finished = QObject::connect(
        helper, &TrackShareHelper::shareFinished, helper, [&](const QString &path, const QString &message) {
            EXPECT_TRUE(path.isEmpty()) << qPrintable(path);
            messages << message;
        });
    helper->shareTrackGPX();
    ASSERT_TRUE(testing_support::waitUntil([&] { return !messages.isEmpty(); }, 20000));
    EXPECT_EQ(messages, QStringList{QStringLiteral("创建 GPX 文件失败")});
    EXPECT_TRUE(menu.shown.isEmpty());
    TaskProgressView *progress = TaskProgressView::viewInView(root->view());
    ASSERT_TRUE(progress) << "the failure shows on the presenting screen";
    EXPECT_EQ(progress->textLabel()->text(), QStringLiteral("创建 GPX 文件失败"));
    EXPECT_FALSE(progress->failureMark()->isHidden()) << "with the error look";

    // The handler expects an empty path, which fits only a failed write, so it must be gone before
    // the export that succeeds.
    QObject::disconnect(finished);
    const KorvaTrackDataPtr kept = makeTrack(QStringLiteral("kept"));
    helper->setTrackData(kept);
    helper->shareTrackKML();
    ASSERT_TRUE(testing_support::waitUntil([&] { return !menu.shown.isEmpty(); }, 20000));
    // Nobody has answered this menu, so deleting the helper is the only thing left that can remove
    // the file.
    const QString waiting = menu.shown.first().path;
    EXPECT_TRUE(QFile::exists(waiting));
    delete helper;
    EXPECT_FALSE(QFile::exists(waiting));
}

// The package asks first when attachments are only on the server; "取消" exports nothing.
TEST_F(TrackShareTest, APackageWithServerOnlyAttachmentsAsksFirst)
{
    RecordingMenu menu;
    const KorvaTrackDataPtr withVoice = makeTrack(QStringLiteral("voice"), 0, true);
    TrackShareHelper helper(root, withVoice);
    // Presented by the screen's stack.
    const auto presented = [&] {
        platform::ViewController *shown = navigation->presentedViewController();
        return dynamic_cast<platform::AlertController *>(shown ? shown : root->presentedViewController());
    };
    helper.shareTrackKMZ();
    QApplication::processEvents();
    auto *alert = presented();
    ASSERT_TRUE(alert);
    EXPECT_EQ(alert->message(), QStringLiteral("该轨迹存在未下载到本地的云端附件，这些附件将不能导出，是否继续导出？"));
    ASSERT_EQ(alert->actions().size(), 2);
    EXPECT_EQ(alert->actions()[0].title, QStringLiteral("取消"));
    EXPECT_EQ(alert->actions()[1].title, QStringLiteral("导出"));
    alert->actionButtons().value(0)->click();
    QApplication::processEvents();
    EXPECT_TRUE(menu.shown.isEmpty()) << "cancelled: nothing written";

    helper.shareTrackKMZ();
    QApplication::processEvents();
    ASSERT_TRUE(testing_support::waitUntil([&] { return presented() != nullptr; })) << "asked again";
    // The second request puts up a question of its own, so the pointer from the cancelled one must
    // not be used again.
    alert = presented();
    ASSERT_TRUE(alert);
    alert->actionButtons().value(1)->click();
    ASSERT_TRUE(testing_support::waitUntil([&] { return menu.shown.size() == 1; }, 20000));
    EXPECT_TRUE(menu.shown.first().path.endsWith(QStringLiteral("voice.kmz")));

    // Without such attachments the package goes at once.
    const KorvaTrackDataPtr plainTrack = makeTrack(QStringLiteral("plain"));
    TrackShareHelper plain(root, plainTrack);
    plain.shareTrackKMZ();
    // The confirmed package was the first menu and this is the second. Nothing clicks a button
    // here, so a question would leave the wait to run out.
    ASSERT_TRUE(testing_support::waitUntil([&] { return menu.shown.size() == 2; }, 20000));
}

// A track downloaded from the cloud keeps its attachments under their server ids: a photo,
// voice and video at their full-size managed paths, and a photo only in a reduced size. The
// package asks nothing and carries all four.
TEST_F(TrackShareTest, ADownloadedTracksPackageCarriesTheAttachmentsKeptUnderTheirIds)
{
    RecordingMenu menu;
    const KorvaTrackDataPtr track = makeTrack(QStringLiteral("downloaded"));
    struct Kept
    {
        qint32 type;
        qint64 id;
        QString path; // where the download put it
    };
    const QList<Kept> kept{
        {0, 51, LocalFileManager::pathForFileId(51, 0)},
        {1, 52, LocalFileManager::pathForFileId(52, 1)},
        {2, 53, LocalFileManager::pathForFileId(53, 2)},
        {0, 54, LocalFileManager::pathForFile(54, 0, 92)},
    };
    TrackPointDataList marks;
    for (const Kept &k : kept) {
        ASSERT_FALSE(k.path.isEmpty());
        // Opening a file for writing does not create missing folders, so the folder has to be made
        // first.
        QDir().mkpath(QFileInfo(k.path).absolutePath());
        QFile file(k.path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        // Each file holds its own id, for example "bytes of 51", so a package that mixed up two
        // attachments would fail the content check.
        file.write(QByteArray("bytes of ") + QByteArray::number(k.id));
        file.close();
        auto mark = std::make_shared<TrackPointData>();
        mark->setName(QStringLiteral("mark %1").arg(k.id));
        mark->setCoordinate(30.001, 120.001);
        mark->setPointNum(1);
        mark->setPointType(5);
        // Only type and id are set, with no stored name or size, so the export has to find the
        // local file from these two.
        MarkAttachment attachment;
        attachment.fileType = k.type;
        attachment.fileId = k.id;
        mark->setFileInfo(attachment.toFileInfo());
        marks.append(mark);
    }
    track->setPlaceMarks(marks);
    TrackShareHelper helper(root, track);
    helper.shareTrackKMZ();
    ASSERT_TRUE(testing_support::waitUntil([&] { return !menu.shown.isEmpty(); }, 20000)) << "nothing to ask about";
    // The same two places where an alert could be presented; both must be empty.
    EXPECT_EQ(navigation->presentedViewController(), nullptr);
    EXPECT_EQ(root->presentedViewController(), nullptr);
    const auto entries = platform::Zip::list(menu.shown.first().path);
    ASSERT_TRUE(entries.has_value());
    QStringList names;
    for (const platform::ZipEntry &entry : *entries)
        names.append(entry.name);
    for (const Kept &k : kept) {
        // Entries are named after the full-size path even when only a reduced copy exists.
        // Attachment 54 was written to its reduced path, yet it is looked up under the file name
        // that pathForFileId gives for it.
        const QString entry = QStringLiteral("files/") + QFileInfo(LocalFileManager::pathForFileId(k.id, k.type)).fileName();
        ASSERT_TRUE(names.contains(entry)) << qPrintable(entry) << " in " << qPrintable(names.join(u' '));
        EXPECT_EQ(platform::Zip::readEntry(menu.shown.first().path, entry).value_or(QByteArray()),
                  QByteArray("bytes of ") + QByteArray::number(k.id));
    }
}

} // namespace

