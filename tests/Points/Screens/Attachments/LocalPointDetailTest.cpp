// The local interest point detail: its rows, the folding description, the share link and the
// links that may carry credentials, loading a point onto the maps, deleting, and importing a
// point someone sent without ever touching a file the sender named.

#include "Points/Services/Upload/PointDetailFixture.h"

#include "Controls/Alerts/QXAlertView.h"
#include "Controls/Overlays/ViewProgress.h"
#include "Account/Services/AccountManager.h"
#include "Core/Network/DesUtility.h"
#include "Core/Setting/SettingManager.h"
#include "Messaging/Services/Users/KorvaIMPositionUserInfo.h"
#include "Platform/Foundation/NotificationCenter.h"
#include "Platform/UI/AlertController.h"
#include "Points/Screens/Attachments/InterestAttachmentBrowserViewController.h"
#include "Points/Screens/Detail/LocalPointDetailViewController.h"
#include "Points/Logic/Detail/PointDetailTexts.h"
#include "Points/Screens/List/MainInterestPointViewController.h"
#include "Share/ShareRoutes.h"
#include "Share/Services/ShareData/ShareData.h"
#include "support/TestUtilities.h"

#include <QFile>
#include <QLabel>
#include <QUrl>
#include <QUrlQuery>

using testing_support::HttpRequestRecord;
using testing_support::renderToPng;
using testing_support::waitUntil;

namespace {

// The last field is streamed into the failure message, so a row that breaks names its own rule
// instead of leaving only a pair of strings to compare.
struct DurationCase { double seconds; const char *want; const char *why; };
const DurationCase kDurations[] = {
    {65, "01:05", "minutes and seconds, both two digits"},
    {9, "00:09", "seconds under ten keep their zero"},
    {10, "00:10", "ten seconds is not written 00:010"},
    {605, "10:05", "ten minutes is not written 010:5"},
    {3725, "1:02:05", "hours are shown, not dropped"},
    {59.9, "00:59", "parts of a second are cut"},
    {-4, "00:00", "a negative length counts as nothing"},
};

struct LinkCase { const char *link; bool credentials; const char *why; };
// Each refused row rules out a looser test of the host. A check that the host ends with the name
// would pass the sub-domain row, and a check that the link starts with it would pass the longer
// host. The second row asks for a comparison without regard to case, and the row with "user@"
// shows that a right host and scheme are still not enough.
const LinkCase kLinks[] = {
    {"https://web.pendari.test/page.htm", true, "the application's own https page"},
    {"https://WEB.pendari.test/a", true, "host names ignore case"},
    {"http://web.pendari.test/page.htm", false, "plain http never carries credentials"},
    {"https://evil.web.pendari.test/", false, "a sub-domain is another host"},
    {"https://web.pendari.test.evil.example/", false, "a longer host that starts the same"},
    {"https://user@web.pendari.test/", false, "a link that brings its own user"},
    {"https://example.org/", false, "any other host"},
};

} // namespace

TEST(PointDetailTexts, DurationsShowMinutesSecondsAndHours)
{
    // EXPECT and not ASSERT inside the loop lets the rows after a failing one still run, so one
    // run shows how far a change in the format reaches.
    for (const DurationCase &c : kDurations)
        EXPECT_EQ(PointDetailTexts::durationText(c.seconds), QString::fromLatin1(c.want)) << c.why;
}

// Adds the steps the tests below share: opening a detail the way a user reaches it, and reading
// its table by section and row. The store, the loopback server, the window and the point maker
// come from the base fixture.
class LocalPointDetail : public PointDetailTest
{
protected:
    // Puts the detail on top of a bare root screen, so the stack holds two controllers. Tests that
    // watch the screen leave depend on that: one controller is left after a deletion, and still
    // two when the list replaces the detail. The pointer handed back is for looking only; the
    // tests never delete it.
    LocalPointDetailViewController *open(const InterestPointDataPtr &point, bool needInput = false)
    {
        auto *detail = new LocalPointDetailViewController;
        // The point and the import flag are given before the push, so both are known by the time
        // the screen is shown. Setting the flag afterwards would come after the bars and rows the
        // import test looks at.
        detail->setPointData(point);
        detail->setNeedInput(needInput);
        auto *root = new platform::ViewController;
        platform::NavigationController *navigation = show(root);
        navigation->pushViewController(detail, false);
        // Lets events posted by the push run, layout among them, before a test reads positions or
        // visibility.
        QApplication::processEvents();
        return detail;
    }

    // A row without a cell and a cell without a label both give an empty string, so a missing row
    // fails the caller's text comparison instead of crashing on a null pointer.
    static QString rowText(LocalPointDetailViewController *detail, int section, int row)
    {
        platform::TableViewCell *cell = detail->tableView()->cellForRowAtIndexPath({section, row});
        return cell && cell->textLabel() ? cell->textLabel()->text() : QString();
    }
    // Asks the screen's own height method and not the laid-out cell. That makes a hidden row
    // measurable: it keeps its index and reports height 0.
    static double rowHeight(LocalPointDetailViewController *detail, int section, int row)
    {
        return detail->heightForRowAtIndexPath(detail->tableView(), {section, row});
    }
};

TEST_F(LocalPointDetail, LinksCarryCredentialsOnlyToTheApplicationsOwnHttpsHost)
{
    for (const LinkCase &c : kLinks)
        EXPECT_EQ(PointDetailTexts::opensWithCredentials(QString::fromLatin1(c.link)), c.credentials) << c.why;
}

TEST_F(LocalPointDetail, ShareLinkCarriesTheTypeAndThePercentEncodedEncipheredServerId)
{
    // The base address ends in a slash and the expected link has just one before "share", so the
    // two parts must join without doubling it. Type 3 stays readable in the link, while server id
    // 12 goes in enciphered.
    const QString link = PointDetailTexts::shareUrl(QStringLiteral("https://web.pendari.test/"), 3, 12);
    ASSERT_TRUE(link.startsWith(QStringLiteral("https://web.pendari.test/share/share_interest.htm?type=3&id=")));
    // The id is the last parameter, so everything after "&id=", which is four characters long,
    // belongs to it. The next check looks at this raw, still escaped text; decoding first would
    // bring back the very characters it forbids.
    const QString id = link.mid(link.indexOf(QStringLiteral("&id=")) + 4);
    EXPECT_FALSE(id.contains(u'+') || id.contains(u'/') || id.contains(u'='))
        << "the Base64 text is escaped so the query reads back unchanged: " << id.toStdString();
    // Goes the way back a reader of the link would: parse the query, undo the percent escapes,
    // then decipher. A failed deciphering becomes an empty string, which differs from "12" and so
    // fails the comparison like a wrong id would.
    const QString read = QUrlQuery(QUrl(link)).queryItemValue(QStringLiteral("id"), QUrl::FullyDecoded);
    EXPECT_EQ(DesUtility::decryptStr(read).value_or(QString()), QStringLiteral("12"));
}

TEST_F(LocalPointDetail, APointWithoutAddressDescriptionOrTelephoneShowsTitleTimeAndUnknownAddress)
{
    auto p = point(QStringLiteral("Spring"), 2);
    EXPECT_TRUE(store().addInterestPoint(p));
    LocalPointDetailViewController *detail = open(p);

    // In section 0 the time is row 1, the address row 2, the description row 3 and the telephone
    // row 4; section 1 holds the load-on-map row. Empty rows shrink to nothing instead of being
    // left out, so these indexes hold for every stored point opened in these tests.
    EXPECT_EQ(detail->numberOfSectionsInTableView(detail->tableView()), 2);
    EXPECT_EQ(detail->numberOfRowsInSection(detail->tableView(), 1), 1) << "the load-on-map row";
    EXPECT_TRUE(rowText(detail, 0, 1).contains(QStringLiteral("2023年11月14日")));
    const QString address = rowText(detail, 0, 2);
    // Beginning and end are compared apart, which leaves the digits after 120.125 open while the
    // latitude is held to six decimals and its leading blank.
    EXPECT_TRUE(address.startsWith(QStringLiteral("未知(120.125"))) << address.toStdString();
    EXPECT_TRUE(address.endsWith(QStringLiteral(", 30.250000°N)"))) << "longitude first, the latitude keeps its blank";
    EXPECT_GT(rowHeight(detail, 0, 2), 0) << "the address row is measured from its filled text";
    EXPECT_EQ(rowHeight(detail, 0, 3), 0) << "empty description hidden";
    EXPECT_EQ(rowHeight(detail, 0, 4), 0) << "empty telephone hidden";
    EXPECT_EQ(detail->tableView()->tableHeaderView(), nullptr) << "no attachment, no header";
    // The table's top depends on the header: without attachments it starts at 27, and with them at
    // 0 so that the header runs beneath the bar. The last test of this file crosses from one to
    // the other.
    EXPECT_EQ(detail->tableView()->y(), 27) << "below the solid bar";
    EXPECT_EQ(detail->toolBar()->currentTitle(LocalPointDetailViewController::BackupItem), QStringLiteral("云备份"));
    EXPECT_TRUE(detail->deleteButton()->isVisible());
    renderToPng(*m_window, QStringLiteral("Points/LocalPointDetailViewController"));
}

TEST_F(LocalPointDetail, ALongDescriptionFoldsAndUnfoldsWithItsButton)
{
    auto p = point(QStringLiteral("Ridge"));
    // The sentence has 40 characters, so twelve of them make 480, far more than the folded row of
    // at most 80 can show.
    p->setDescriptionStr(QString(QStringLiteral("A long path along the ridge with views. ")).repeated(12));
    p->setPhoneNum(QStringLiteral("0571-1234"));
    p->setLocationInfo(QStringLiteral("Hangzhou"));
    EXPECT_TRUE(store().addInterestPoint(p));
    LocalPointDetailViewController *detail = open(p);

    ASSERT_NE(detail->openBtn(), nullptr);
    EXPECT_TRUE(detail->openBtn()->isVisible());
    EXPECT_LE(rowHeight(detail, 0, 3), 80);
    EXPECT_EQ(rowHeight(detail, 0, 4), 50);
    // One button does both: the first click opens the text and the second folds it. The height is
    // read again after each click because it is worked out from the open state and not stored in
    // the row.
    detail->openBtn()->click();
    EXPECT_TRUE(detail->desIsOpen());
    EXPECT_GT(rowHeight(detail, 0, 3), 80) << "the whole text";
    renderToPng(*m_window, QStringLiteral("Points/LocalPointDetailViewController-description-open"));
    detail->openBtn()->click();
    EXPECT_FALSE(detail->desIsOpen());
    EXPECT_LE(rowHeight(detail, 0, 3), 80);

    // The screen holds the same point object as the test, so changing it and reloading the table
    // is enough; nothing has to go through the store.
    p->setDescriptionStr(QStringLiteral("Short."));
    detail->tableView()->reloadData();
    QApplication::processEvents();
    // The returned cell is dropped. Asking for row 3 makes sure it has been requested since the
    // reload, before the visibility of its button is read.
    detail->tableView()->cellForRowAtIndexPath({0, 3});
    EXPECT_FALSE(detail->openBtn()->isVisible()) << "a short text has nothing to unfold";
}

TEST_F(LocalPointDetail, LoadingOntoTheMapsTurnsTheSettingOnAndUnloadingAsksNothing)
{
    // Starting from off is what gives the later check its meaning: the setting can then be true
    // only because loading the point turned it on.
    SettingManager::defaultManager().setShouldDisplayCommonInterestPoints(false);
    auto p = point(QStringLiteral("Peak"));
    EXPECT_TRUE(store().addInterestPoint(p));
    LocalPointDetailViewController *detail = open(p);

    detail->didSelectRowAtIndexPath(detail->tableView(), {1, 0});
    EXPECT_EQ(p->showType(), 1);
    // Reads the point by its id from the store as well, because the check before it looks only at
    // the object the screen was given.
    EXPECT_EQ(store().getPointWithId(p->interestPointID())->showType(), 1) << "written to the store";
    EXPECT_TRUE(SettingManager::defaultManager().shouldDisplayCommonInterestPoints());
    ASSERT_NE(QXAlertView::currentAlert(), nullptr);
    EXPECT_TRUE(QXAlertView::currentAlert()->isVisibleAlert());
    // The message of the first tap has to be gone before the second one. Left open, it would be
    // taken for a question asked by unloading, which the last line of this test forbids.
    QXAlertView::currentAlert()->tapCancelButton();
    QApplication::processEvents();

    // The same row works as a switch: a point with show type 1 goes back to 0. Either no alert or
    // one that is no longer visible counts as asking nothing.
    detail->didSelectRowAtIndexPath(detail->tableView(), {1, 0});
    EXPECT_EQ(p->showType(), 0);
    EXPECT_TRUE(QXAlertView::currentAlert() == nullptr || !QXAlertView::currentAlert()->isVisibleAlert());
}

TEST_F(LocalPointDetail, EditingWaitsForAttachmentFilesThatAreOnlyOnTheServer)
{
    auto p = point(QStringLiteral("Cave"));
    // An info made from an id names a file on the server without a local copy, which is what keeps
    // the point from being ready to edit.
    p->setPictureFileInfoArray(QList<KorvaFileInfoPtr>{KorvaFileInfo::initWithFileId(777, 0)});
    EXPECT_TRUE(store().addInterestPoint(p));
    LocalPointDetailViewController *detail = open(p);
    EXPECT_FALSE(detail->isDataReadyToEdit());
    detail->editItemTapped();
    EXPECT_EQ(detail->navigationController()->topViewController(), detail) << "no editor";

    auto plain = point(QStringLiteral("Meadow"));
    EXPECT_TRUE(store().addInterestPoint(plain));
    // A second screen is opened for a point without attachments, and from here on only that one is
    // used. It shows that the wait depends on files being absent and is no general delay.
    LocalPointDetailViewController *other = open(plain);
    EXPECT_TRUE(other->isDataReadyToEdit()) << "nothing to wait for";
    other->editItemTapped();
    EXPECT_NE(other->navigationController()->topViewController(), other);
}

TEST_F(LocalPointDetail, DeletingAsksThenRemovesThePointAndTellsTheList)
{
    // Keeps the shared pointer it is told about, so the test can check that the very object it
    // opened was reported, even after its record has left the store.
    struct Listener : LocalPointDetailViewControllerDelegate
    {
        InterestPointDataPtr deleted;
        void didDeleteInterestPointData(LocalPointDetailViewController *, const InterestPointDataPtr &p) override { deleted = p; }
    } listener;
    auto p = point(QStringLiteral("Old hut"));
    EXPECT_TRUE(store().addInterestPoint(p));
    LocalPointDetailViewController *detail = open(p);
    detail->setDelegate(&listener);
    // Taken while the detail is still on the stack. Once the deletion has made the screen leave,
    // the stack can no longer be reached through it.
    platform::NavigationController *navigation = detail->navigationController();

    detail->deleteButton()->click();
    // The refusal is tried first on the same screen, which proves both that cancelling keeps the
    // record and that the button asks again the next time.
    QXAlertView::currentAlert()->tapCancelButton();
    EXPECT_NE(store().getPointWithId(p->interestPointID()), nullptr) << "cancel keeps it";
    detail->deleteButton()->click();
    QXAlertView::currentAlert()->tapOtherButton();
    QApplication::processEvents();
    EXPECT_EQ(listener.deleted, p);
    EXPECT_EQ(store().getPointWithId(p->interestPointID()), nullptr);
    EXPECT_EQ(navigation->viewControllers().size(), 1) << "the screen leaves";
}

TEST_F(LocalPointDetail, AReceivedPointIsImportedAndDeletedWithoutTouchingOtherFiles)
{
    // A file of the user's own point that a received point names by its path.
    auto own = point(QStringLiteral("Mine"));
    const KorvaFileInfoPtr ownPhoto = localFile(0, QByteArray("own-photo"));
    own->setPictureFileInfoArray(QList<KorvaFileInfoPtr>{ownPhoto});
    EXPECT_TRUE(store().addInterestPoint(own));
    // The path is kept because it is the bait: the received point below names this same file as
    // its own picture.
    const QString victim = ownPhoto->filePath();
    ASSERT_TRUE(QFile::exists(victim));

    auto received = point(QStringLiteral("From a friend"), 4);
    received->setUpLoadId(5005);
    // This picture has a path but no server id, and the voice note below has an id but no path.
    // The import must treat them in opposite ways, dropping the first and keeping the second by
    // its id.
    received->setPictureFileInfoArray(QList<KorvaFileInfoPtr>{KorvaFileInfo::initWithFileAtPath(victim, 0)});
    const KorvaFileInfoPtr serverVoice = KorvaFileInfo::initWithFileId(8080, 1);
    received->setVoiceFileInfo(serverVoice);
    // Import mode swaps the controls: a bottom bar appears, while the tool bar, the delete button
    // and the load-on-map row are gone.
    LocalPointDetailViewController *detail = open(received, true);

    ASSERT_NE(detail->importBottomView(), nullptr);
    EXPECT_EQ(detail->toolBar(), nullptr);
    EXPECT_EQ(detail->numberOfRowsInSection(detail->tableView(), 1), 0) << "no load-on-map row";
    EXPECT_EQ(detail->deleteButton(), nullptr);
    EXPECT_EQ(detail->tableView()->tableFooterView()->height(), 100);
    renderToPng(*m_window, QStringLiteral("Points/LocalPointDetailViewController-import"));

    const qint64 before = store().countOfAllPoints();
    // Entry 0 of the bottom bar imports. The received point keeps id 0, the mark of a point not in
    // the store, so the import has to store a new object and not the one it was shown.
    detail->bottomClickView(detail->importBottomView(), 0);
    ASSERT_EQ(store().countOfAllPoints(), before + 1);
    EXPECT_EQ(received->interestPointID(), 0) << "the received point itself is unchanged";
    // Taking value(0) of an empty result gives a null pointer, which the next line turns into a
    // plain failure instead of a read past the end.
    const InterestPointDataPtr imported = store().searchPointsWithKeyword(QStringLiteral("From a friend"), -1).value(0);
    ASSERT_NE(imported, nullptr);
    EXPECT_TRUE(imported->pictures().isEmpty()) << "a file without server id stays with the sender";
    ASSERT_NE(imported->voiceFileInfo(), nullptr);
    EXPECT_EQ(imported->voiceFileInfo()->fileID(), 8080);
    EXPECT_TRUE(imported->voiceFileInfo()->storedPath().isEmpty()) << "found by its id only";

    // Deletion is the real probe. Had the imported point kept the path the sender named, that path
    // would count as one of its own files when it is removed, and the user's photo would be at
    // stake.
    EXPECT_TRUE(store().deletePointByInterestPointID(imported->interestPointID()));
    EXPECT_TRUE(QFile::exists(victim)) << "the user's own photo survives";
    EXPECT_NE(store().getPointWithId(own->interestPointID()), nullptr);

    platform::NavigationController *navigation = detail->navigationController();
    // Moves the platform clock past the pause between the import and the change of screens, so the
    // test does not sit through it in real time.
    platform::Clock::advance(0.6);
    ASSERT_TRUE(waitUntil([&] { return qobject_cast<MainInterestPointViewController *>(navigation->topViewController()); }))
        << "the list takes the detail's place";
    // Root and list make two; three would mean that the list had been pushed on top of the detail
    // instead of replacing it.
    EXPECT_EQ(navigation->viewControllers().size(), 2);
}

TEST_F(LocalPointDetail, AMissingAddressIsFilledFromTheGeocoder)
{
    // The route must exist before the detail opens, because opening a point without an address is
    // what sends the request. The reply names a city and a district but no street, the case in
    // which the full formatted address is used.
    server().routeJson("GET", "/geocoder/v2/",
                       QVariantMap{{"status", 0},
                                   {"result", QVariantMap{{"formatted_address", QStringLiteral("Zhejiang Hangzhou West Lake")},
                                                          {"addressComponent", QVariantMap{{"city", QStringLiteral("Hangzhou")},
                                                                                           {"district", QStringLiteral("Xihu")}}}}}});
    auto p = point(QStringLiteral("Bridge"));
    EXPECT_TRUE(store().addInterestPoint(p));
    LocalPointDetailViewController *detail = open(p);
    // Waits on the point object itself, since the answer is written there; the row's text is read
    // only afterwards.
    ASSERT_TRUE(waitUntil([&] { return !p->locationInfo().isEmpty(); }));
    EXPECT_EQ(p->locationInfo(), QStringLiteral("Zhejiang Hangzhou West Lake")) << "no street: the whole address";
    EXPECT_TRUE(rowText(detail, 0, 2).startsWith(QStringLiteral("Zhejiang Hangzhou West Lake(")));
}

TEST_F(LocalPointDetail, SharingAPointNotBackedUpAsksThenBacksUpAndShares)
{
    auto user = std::make_shared<KorvaIMPositionUserInfo>();
    user->uid = 42;
    AccountManager::saveLoggedUserInfo(user);
    AccountManager::setHasLoggedIn(true);
    logIn(42);
    // The upload answer brings the server id 9001 that the point must take over.
    server().routeJson("POST", "/upipoint", QVariantMap{{"errCode", 0}, {"id", 9001}});
    server().routeJson("GET", "/addipointattch", QVariantMap{{"errCode", 0}, {"errMsg", ""}});
    auto p = point(QStringLiteral("Temple"), 3);
    EXPECT_TRUE(store().addInterestPoint(p));
    LocalPointDetailViewController *detail = open(p);
    std::optional<ShareRoutes::ShareScreenRequest> shared;
    // Catches the request in place of a real share screen. The request is copied into the
    // optional, so it stays readable after the call, and an empty optional means that sharing has
    // not begun yet.
    ShareRoutes::shared().openShareScreen.install(
        [&](platform::ViewController *, const ShareRoutes::ShareScreenRequest &request) { shared = request; });

    detail->cusNavigationBarRightBtnClick();
    auto *question = dynamic_cast<platform::AlertController *>(detail->navigationController()->presentedViewController());
    ASSERT_NE(question, nullptr) << "a point not backed up asks first";
    question->actionButtons().at(1)->click(); // "是"
    QApplication::processEvents();
    // Backup and share are awaited one after the other, because the link needs the server id: only
    // once the upload has brought 9001 is there something to encipher into it.
    ASSERT_TRUE(waitUntil([&] { return p->isSynced(); }));
    EXPECT_EQ(p->upLoadId(), 9001);
    EXPECT_FALSE(detail->toolBar()->isItemEnabled(LocalPointDetailViewController::BackupItem));
    EXPECT_EQ(detail->toolBar()->currentTitle(LocalPointDetailViewController::BackupItem), QStringLiteral("已备份"));
    ASSERT_TRUE(waitUntil([&] { return shared.has_value(); })) << "the share screen follows the backup";
    EXPECT_EQ(shared->title, QStringLiteral("分享兴趣点"));
    EXPECT_TRUE(shared->supportSms) << "a point share offers SMS";
    EXPECT_EQ(shared->shareType, 2u);
    ASSERT_TRUE(shared->data);
    EXPECT_EQ(shared->data->shareTitle, QStringLiteral("Temple"));
    EXPECT_EQ(shared->data->shareText, QStringLiteral("我通过【%1】给你分享了一个兴趣点\"Temple\",快来看看吧")
                                           .arg(QCoreApplication::applicationName()))
        << "the application's name, then the point's";
    EXPECT_EQ(shared->data->shareUrl, detail->shareUrl());
    EXPECT_EQ(shared->data->dynamicType, ShareData::InterestPoint);
    EXPECT_EQ(shared->data->shareType, 0) << "a web page with the point's picture as thumbnail";
    EXPECT_FALSE(shared->data->shareImage.isNull());
    // The wish to share is used up by this backup. If it stayed set, the screen would still be
    // holding a share for the next one.
    EXPECT_FALSE(detail->willShareAfterBackup());
    EXPECT_TRUE(detail->shareUrl().contains(QStringLiteral("type=3&id=")));
}

TEST_F(LocalPointDetail, APictureOnlyOnTheServerIsFetchedReducedUnderItsSpecAndAsTheOriginal)
{
    const qint64 photo = server().addFile(QByteArray("picture-bytes"), "image/jpeg");
    const qint64 voice = server().addFile(QByteArray("#!AMR\n"), "audio/amr");
    auto p = point(QStringLiteral("Gallery"));
    p->setPictureFileInfoArray(QList<KorvaFileInfoPtr>{KorvaFileInfo::initWithFileId(photo, 0)});
    p->setVoiceFileInfo(KorvaFileInfo::initWithFileId(voice, 1));
    EXPECT_TRUE(store().addInterestPoint(p));
    LocalPointDetailViewController *detail = open(p);

    // The reduced picture is kept under a name that includes its spec, 91, apart from the
    // original. Sharing one path would let whichever download ended last replace the other.
    const QString reduced = LocalFileManager::pathForFile(photo, 0, 91);
    const QString original = LocalFileManager::pathForFileId(photo, 0);
    ASSERT_NE(reduced, original);
    ASSERT_TRUE(waitUntil([&] { return QFile::exists(reduced) && QFile::exists(original) && detail->isDataReadyToEdit(); }));
    QList<int> specs;
    // The second half of the pair is the spec the request asked for: 91 for the reduced form and 0
    // for the file as it is.
    for (const HttpRequestRecord &request : server().requestsTo("/f/dn1"))
        specs.append(fileOfDownload(request).second);
    EXPECT_TRUE(specs.contains(91)) << "the reduced picture the screens show";
    EXPECT_TRUE(specs.contains(0)) << "the original editing needs";
    EXPECT_EQ(readAll(LocalFileManager::pathForFileId(voice, 1)), QByteArray("#!AMR\n"));
}

TEST_F(LocalPointDetail, DeletingTheLastAttachmentRemovesTheHeader)
{
    auto p = point(QStringLiteral("Pond"));
    p->setVoiceFileInfo(localFile(1, QByteArray("#!AMR\n")));
    EXPECT_TRUE(store().addInterestPoint(p));
    LocalPointDetailViewController *detail = open(p);
    EXPECT_EQ(detail->numberOfFileInfo(), 1u) << "a voice alone counts one";
    ASSERT_NE(detail->tableView()->tableHeaderView(), nullptr);
    EXPECT_EQ(detail->tableView()->y(), 0) << "under the see-through bar";

    // The point is changed behind the screen's back, and the note that follows carries the point
    // and names it as sender; that is how the screen learns to drop its header and move the table
    // down.
    p->setVoiceFileInfo(nullptr);
    platform::NotificationCenter::defaultCenter().post(AttachmentDidChangeNote{p}, p.get());
    EXPECT_EQ(detail->tableView()->tableHeaderView(), nullptr);
    EXPECT_EQ(detail->tableView()->y(), 27) << "below the solid bar";
}
