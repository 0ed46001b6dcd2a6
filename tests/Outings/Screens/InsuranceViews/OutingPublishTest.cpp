/*
 * Drives the outing publish form from an imported template, a draft or an existing outing through
 * to the requests it sends and the screens that follow. The fixture logs a user in, shows a
 * navigation stack and answers HTTP calls from a loopback server, while the form's socket messages
 * go into a list that tests read. Helpers build outings and open the form for creating or editing;
 * tests then mark rows as finished, tap publish and wait for the result. Screens, routes, clock
 * and stores are shared state, so tests put back what they replace. Two tests without the fixture
 * check the row rules and the payloads directly.
 */
#include "Account/Services/LoggedInTestFixture.h"
#include "Platform/UI/UiTestSupport.h"

#include "Controls/Overlays/TaskProgressView.h"
#include "Controls/Overlays/ShownMessages.h"
#include "Controls/Icons/Icons.h"
#include "Controls/Overlays/ViewProgress.h"
#include "Controls/Screens/NavigationBarConfit.h"
#include "Core/Network/NSParameterHelper.h"
#include "Platform/Foundation/Clock.h"
#include "Platform/Foundation/NotificationCenter.h"
#include "Platform/Foundation/UserDefaults.h"
#include "Platform/UI/AlertController.h"
#include "Platform/UI/Animation.h"
#include "Platform/UI/ImageView.h"
#include "Platform/UI/NavigationController.h"
#include "Platform/UI/TableView.h"
#include "Platform/UI/TableViewCell.h"
#include "Outings/OutingsRoutes.h"
#include "Tracks/TracksRoutes.h"
#include "Tracks/Screens/CloudViews/CloudTrackChoiceView.h"
#include "Tracks/Screens/List/AllTrackChoiceViewController.h"
#include "Outings/Services/Business/KRActivityDataBaseManager.h"
#include "Outings/Screens/InsuranceViews/QXOutingApplyInsuranceSuccessViewController.h"
#include "Outings/Screens/InsuranceViews/QXOutingInsuranceViewController.h"
#include "Outings/Screens/MyOutings/MyActivityListViewController.h"
#include "Outings/Logic/Publish/PublishActivityLogic.h"
#include "Outings/Screens/Publish/PublishActivitySettingActivityInfoTableViewController.h"
#include "Outings/Logic/PublishEditors/OutingEditorsLogic.h"
#include "Outings/Screens/PublishTexts/ActivityModelSelectViewController.h"
#include "Outings/Screens/PublishTexts/SelectActivityView.h"
#include "Outings/Services/Records/KRActivityInfo.h"
#include "Outings/Screens/RichText/AttributedStringHtml.h"
#include "Outings/Screens/Share/ActivityShareViewController.h"
#include "Outings/Services/Business/KRActivityBusinessHandle.h"
#include "Map/Services/Location/KRLocationService.h"
#include "Map/Services/Location/KRUserLocation.h"
#include "support/TestUtilities.h"

#include <QApplication>
#include <QBuffer>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QJsonDocument>
#include <QLabel>
#include <QPushButton>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextImageFormat>
#include <QUrl>
#include <QtEndian>

using Logic = PublishActivityLogic;
using Form = PublishActivitySettingActivityInfoTableViewController;
using testing_support::HttpRequestRecord;
using testing_support::renderToPng;
using testing_support::waitUntil;

namespace {

// A trip day as a UTC+8 phone carries it: that day's UTC midnight.
QDateTime tripDay(int month, int day) { return QDateTime(QDate(2026, month, day), QTime(0, 0), QTimeZone::utc()); }

// Builds a gather site at a fixed position, so sites differ just by id, name and time. The time is
// in milliseconds.
KRActivityGatherSitePtr site(qint64 id, const QString &name, qint64 time)
{
    auto s = std::make_shared<KRActivityGatherSite>();
    s->siteId = id;
    s->name = name;
    s->lat = 39.9;
    s->lon = 116.4;
    s->time = time;
    return s;
}

// A template as the chooser hands it over: no id, everything but the dates filled.
KRActivityInfoPtr templateOuting()
{
    auto item = std::make_shared<KRActivityInfo>();
    item->activityName = QStringLiteral("五一穿越鳌太");
    item->startAddress = QStringLiteral("陕西-西安");
    item->startAddressId = QStringLiteral("27-2701");
    item->destination = QStringLiteral("鳌山,太白");
    // Sent as a list in this order, so the publish test expects 2 first and 3 second.
    item->activityTypes = QList<int>{2, 3};
    item->activtyFee = QStringLiteral("AA");
    item->memberLimit = 12;
    // The hours are written out in milliseconds. Together they move the base value back by one
    // hour, to 978303600000.
    item->gatherSites = {site(1, QStringLiteral("钟楼"), 978307200000 - 8 * 3600000 + 7 * 3600000)};
    // Not a date to publish with: the tests that publish a template set both start and end after
    // the import.
    item->startTime = tripDay(4, 1);
    return item;
}

// A text long enough for a complete description plus one picture. The picture's size, 40 by 30, is
// what the draft tests look for to know that it came back, and its presence is what makes a
// publish upload a file first.
QTextDocumentFragment descriptionWithPicture()
{
    QTextDocument document;
    QTextCursor cursor(&document);
    cursor.insertText(QStringLiteral("第一天从塘口上山，夜宿2900营地；第二天穿越导航架，第三天下撤到汤峪，注意保暖。"));
    QImage picture(40, 30, QImage::Format_RGB32);
    picture.fill(Qt::darkGreen);
    // The resource lets this document show the picture under its name. It belongs to the document,
    // which ends with this function.
    document.addResource(QTextDocument::ImageResource, QUrl(QStringLiteral("pic://1")), picture);
    QTextImageFormat format;
    format.setName(QStringLiteral("pic://1"));
    // Carried in the format, as the description editor does, so it survives the fragment.
    format.setProperty(AttributedStringHtml::kAttachmentImageProperty, picture);
    cursor.insertImage(format);
    return QTextDocumentFragment(&document);
}

KRActivityTrackInfoPtr outingTrack(qint64 id, const QString &name)
{
    auto track = std::make_shared<KRActivityTrackInfo>();
    track->trackID = id;
    track->trackName = name;
    return track;
}

// Reduces the tracks to their ids in list order, so one comparison covers which tracks there are,
// how many and in what sequence.
QList<qint64> trackIdsOf(const KRActivityInfo &outing)
{
    QList<qint64> ids;
    for (const auto &track : outing.trackInfos)
        ids.append(track->trackID);
    return ids;
}

// A published outing with every row filled in.
KRActivityInfoPtr publishedOuting(qint64 id)
{
    // Starts from the template and adds what makes an outing complete. With id 0 it serves as the
    // filled content of a new form; with a real id it is an outing to edit.
    KRActivityInfoPtr outing = templateOuting();
    outing->activityID = id;
    outing->startTime = tripDay(5, 5);
    outing->endTime = tripDay(5, 7);
    outing->myRole = 5;
    // Plain HTML without a picture, so publishing this outing needs no upload route.
    outing->detailsDescription = QStringLiteral("<p>三天两夜的穿越，新手勿报，装备要求见群公告，谢谢大家配合。</p>");
    return outing;
}

// The first picture of a description, as it would be uploaded; null when it has none.
QImage firstPicture(const QTextDocumentFragment &fragment)
{
    // The fragment is put into a fresh document because blocks and their formats can be walked
    // there. The search goes in text order and stops at the first image.
    QTextDocument document;
    QTextCursor(&document).insertFragment(fragment);
    for (QTextBlock block = document.begin(); block.isValid(); block = block.next())
        for (auto it = block.begin(); !it.atEnd(); ++it)
            if (it.fragment().charFormat().isImageFormat())
                return AttributedStringHtml::attachmentImage(&document, it.fragment().charFormat().toImageFormat());
    return {};
}

// The outing travels as JSON text in one body field. If that field is missing the map is empty, so
// the checks in a test fail on values instead of on a null access.
QVariantMap outingOf(const HttpRequestRecord &request)
{
    const std::optional<QString> text = request.bodyValue(QStringLiteral("outing"));
    return text ? QJsonDocument::fromJson(text->toUtf8()).toVariant().toMap() : QVariantMap();
}

} // namespace

// The publish form on the phone window, user 42 logged in, the loopback server as API and
// file server; the insurance offer is not installed and the socket is captured.
class OutingPublishTest : public LoggedInTest, protected ui_testing::ScreenStack
{
protected:
    void SetUp() override
    {
        LoggedInTest::SetUp();
        // Pushes and dismissals then take effect at once, and processEvents() is enough to reach
        // the next screen.
        platform::Animation::setEnabled(false);
        // The second argument is the login code that the publish requests must carry in their
        // authCode header.
        account_testing::markLoggedIn(kMe, QStringLiteral("0a0b"), QStringLiteral("行者"));
        // Points the local stores at this user. The draft test switches the login and the stores
        // together, since it is the pair that decides whose draft is read.
        account_testing::useStoresOf(kMe);
        // The template guide was seen twice already.
        platform::UserDefaults::standardUserDefaults().setInteger(2, QStringLiteral("ActivityModelSelectGuide"));
        server().routeJson("*", QStringLiteral("/outing/checkCreateOutingQualification"), QVariantMap{{"errCode", 0}});
        showScreenStack();
    }

    void TearDown() override
    {
        // Screens go first, while the clock and the servers they may still use are in place. The
        // clock is resumed here because several tests freeze it and leave it frozen.
        closeScreenStack();
        platform::Clock::resume();
        platform::Animation::setEnabled(true);
        LoggedInTest::TearDown();
    }

    // The style and the outing are set before the push, so the form has them when its view is
    // built. The navigation stack holds the form; the returned pointer is for access.
    Form *openForm(int style, const KRActivityInfoPtr &outing = nullptr)
    {
        auto *form = new Form;
        form->setActivitySettingStyle(style);
        if (outing)
            form->setActivityInfo(outing);
        // Replaces the real socket. The command and the bytes are stored in sending order, and the
        // third argument, which the tests have no use for, is dropped.
        form->setSocketSender([this](const QByteArray &payload, quint16 command, auto) { sent.append({command, payload}); });
        navigation->pushViewController(form, false);
        QApplication::processEvents();
        return form;
    }

    // The rows the template leaves to the leader: dates and the description.
    static void completeFromTemplate(Form *form)
    {
        // The import comes first, because the dates are then written into the form's own copy. Set
        // before it, they would be on an object the form does not use.
        form->importActivity(templateOuting());
        KRActivityInfoPtr outing = form->copyedActivityInfo();
        outing->startTime = tripDay(5, 5);
        outing->endTime = tripDay(5, 7);
        // Tells the form what the base info screen would report on closing: the row is complete,
        // and there is no change to tell members about.
        form->baseInfoViewControllerIsFinished(nullptr, true, std::nullopt);
        // Hands over the rich text with its picture as the description editor would. This is the
        // last row the template leaves open, and canPublish() holds after it in the first test.
        form->trackDetaildidEndEditContent(descriptionWithPicture());
    }

    QList<HttpRequestRecord> requestsTo(const QString &path) { return server().requestsTo(path); }

    // The edit form of an outing as handed over, without reloading it.
    Form *openEdit(const KRActivityInfoPtr &outing)
    {
        // Uses setCopyedActivityInfo() where openForm() uses setActivityInfo(), so the given
        // outing is taken as the working copy and no detail request has to be answered.
        auto *form = new Form;
        form->setActivitySettingStyle(Form::EditStyle);
        form->setCopyedActivityInfo(outing);
        form->setSocketSender([this](const QByteArray &payload, quint16 command, auto) { sent.append({command, payload}); });
        navigation->pushViewController(form, false);
        QApplication::processEvents();
        return form;
    }

    // Walks from the window's root to the controller presented last. Without any presentation it
    // is the root itself, so topAlert() then gives null.
    platform::ViewController *topPresented() const
    {
        platform::ViewController *top = window->rootViewController();
        while (top && top->presentedViewController())
            top = top->presentedViewController();
        return top;
    }
    platform::AlertController *topAlert() const { return dynamic_cast<platform::AlertController *>(topPresented()); }

    // Pairs of command and payload, in the order the forms sent them.
    QList<QPair<quint16, QByteArray>> sent;
};

TEST_F(OutingPublishTest, templateOutingIsPublishedThenAnInPlaceGatherSiteEditSendsTheNotice)
{
    // Counted by the route itself, so the test can tell that one picture leads to exactly one
    // upload.
    int uploads = 0;
    server().route("POST", QStringLiteral("/f/upfile"), [&](const HttpRequestRecord &) {
        ++uploads;
        return testing_support::HttpResponse::text("7001");
    });
    // With insuranceMode true no insurance question is expected after publishing. The test of the
    // offer answers false here and gets the alert.
    server().routeJson("POST", QStringLiteral("/outing/createOuting"),
                       QVariantMap{{"errCode", 0}, {"outingId", 90031}, {"insuranceMode", true}});
    Form *form = openForm(Form::CreateStyle);
    completeFromTemplate(form);
    EXPECT_TRUE(form->isDraft());
    // Zero means not published yet; the id from the server's reply takes its place further down.
    EXPECT_EQ(form->copyedActivityInfo()->activityID, 0);
    ASSERT_TRUE(form->canPublish());
    ASSERT_TRUE(waitUntil([&] { return !ViewProgress::isLoading(form->view()); }, 5000));
    renderToPng(*navigation->view(), "Outing/PublishActivityForm");

    form->tapPublishButton();
    // Checked directly after the tap, before any event runs. The button has to be locked by the
    // tap itself and not by the reply.
    EXPECT_FALSE(form->publishButton()->isEnabled()) << "a second publish must not start";
    ASSERT_TRUE(waitUntil([&] { return form->hasPubilshed(); }, 5000));
    EXPECT_EQ(uploads, 1);
    const QList<HttpRequestRecord> creates = requestsTo(QStringLiteral("/outing/createOuting"));
    ASSERT_EQ(creates.size(), 1);
    const HttpRequestRecord &create = creates.first();
    EXPECT_EQ(create.method, "POST");
    EXPECT_EQ(create.header("authCode"), QByteArray("0a0b"));
    // The login code travels as a header and must not show up in the address as well.
    EXPECT_FALSE(create.queryValue(QStringLiteral("authCode")).has_value());
    EXPECT_EQ(create.queryValue(QStringLiteral("p_terminalType")).value_or(QString()), QStringLiteral("3"));
    EXPECT_EQ(create.bodyValue(QStringLiteral("ver")).value_or(QString()), QStringLiteral("1"));
    const QVariantMap sentOuting = outingOf(create);
    EXPECT_EQ(sentOuting.value("outingName").toString(), QStringLiteral("五一穿越鳌太"));
    EXPECT_EQ(sentOuting.value("startTime").toLongLong(), tripDay(5, 5).toMSecsSinceEpoch());
    EXPECT_EQ(sentOuting.value("endTime").toLongLong(), tripDay(5, 7).toMSecsSinceEpoch());
    // Both ends count as trip days: from 5 to 7 May is a difference of 2, plus 1 gives 3 days.
    EXPECT_EQ(tripDay(5, 5).daysTo(tripDay(5, 7)) + 1, 3);
    const QVariantList types = sentOuting.value("type").toList();
    ASSERT_EQ(types.size(), 2);
    EXPECT_EQ(types.at(0).toInt(), 2);
    EXPECT_EQ(types.at(1).toInt(), 3);
    EXPECT_EQ(sentOuting.value("cost").toString(), QStringLiteral("AA"));
    EXPECT_EQ(sentOuting.value("myRole").toInt(), 5);
    EXPECT_EQ(sentOuting.value("sites").toList().size(), 1);
    EXPECT_TRUE(sentOuting.value("outingLines").toString().contains(QStringLiteral("塘口")));
    EXPECT_EQ(form->copyedActivityInfo()->activityID, 90031);

    // Editing: the published outing, its gather site moved in place; only the editor's notice goes.
    server().routeJson("POST", QStringLiteral("/outing/updateOuting"), QVariantMap{{"errCode", 0}});
    // Editing goes on with a copy, so the new dates do not change the outing still held by the
    // first form.
    auto published = std::static_pointer_cast<KRActivityInfo>(form->copyedActivityInfo()->copyWithZone());
    published->startTime = tripDay(4, 28);
    published->endTime = tripDay(5, 3);
    // The same rule across a month end: 28 April to 3 May is a difference of 5, so 6 days.
    EXPECT_EQ(published->startTime.daysTo(published->endTime) + 1, 6);
    Form *edit = new Form;
    edit->setActivitySettingStyle(Form::EditStyle);
    edit->setSocketSender([this](const QByteArray &payload, quint16 command, auto) { sent.append({command, payload}); });
    edit->setCopyedActivityInfo(published);
    navigation->pushViewController(edit, false);
    QApplication::processEvents();
    renderToPng(*navigation->view(), "Outing/PublishActivityFormEdit");
    // The snapshot has to be taken before the site is renamed. It is what changeNotice() compares
    // with, and a later one would already contain the new name and give no notice.
    const ActivityBaseInfoOriginalInfos original = ActivityBaseInfoOriginalInfos::fromActivity(*published);
    edit->copyedActivityInfo()->gatherSites.first()->name = QStringLiteral("大雁塔北广场");
    const std::optional<QString> notice = ActivityBaseInfoLogic::changeNotice(original, *edit->copyedActivityInfo());
    ASSERT_TRUE(notice.has_value()) << "an in-place change of a site must be noticed";
    edit->baseInfoViewControllerIsFinished(nullptr, true, notice);
    edit->tapPublishButton();
    ASSERT_TRUE(waitUntil([&] { return !sent.isEmpty(); }, 5000));
    // value(0) gives an empty record when there is no request, so a missing update fails in the
    // checks below instead of crashing the test.
    const HttpRequestRecord update = requestsTo(QStringLiteral("/outing/updateOuting")).value(0);
    EXPECT_EQ(update.queryValue(QStringLiteral("outingId")).value_or(QString()), QStringLiteral("90031"));
    EXPECT_EQ(update.header("authCode"), QByteArray("0a0b"));
    EXPECT_EQ(sent.first().first, Logic::kChangeNoticeCommand);
    EXPECT_EQ(sent.first().second, Logic::changeNoticePayload(90031, *notice));
}

TEST_F(OutingPublishTest, yesToTheLeaveQuestionPublishesAnEditWithAnIncompleteRow)
{
    server().routeJson("POST", QStringLiteral("/outing/updateOuting"), QVariantMap{{"errCode", 0}});
    Form *form = openEdit(publishedOuting(90062));
    // Reporting the row as unfinished does two things at once: the form counts as edited, so
    // leaving it asks a question, and it no longer passes its own completeness check.
    form->baseInfoViewControllerIsFinished(nullptr, false, std::nullopt); // the basic row left unfinished
    ASSERT_TRUE(form->hasEdited());
    ASSERT_FALSE(form->makeSureCanPublish());

    // False keeps the form on the stack while the question is open.
    EXPECT_FALSE(form->navigationControllerShouldPopBack());
    QApplication::processEvents();
    ASSERT_NE(topAlert(), nullptr);
    EXPECT_EQ(topAlert()->title(), QStringLiteral("编辑后的活动内容发布后才能生效，是否立即发布？"));
    // Button 1 is the yes. The request must go out although makeSureCanPublish() is false, which
    // leaves the decision to the server.
    topAlert()->actionButtons().at(1)->click();
    ASSERT_TRUE(waitUntil([&] { return !requestsTo(QStringLiteral("/outing/updateOuting")).isEmpty(); }, 5000))
        << "the server answers for what it accepts";
    EXPECT_EQ(requestsTo(QStringLiteral("/outing/updateOuting")).first().queryValue(QStringLiteral("outingId")),
              std::optional<QString>(QStringLiteral("90062")));
}

// The server made the outing but its reply names no id: the outing counts as published, is
// stored and announced, and nothing invites the leader to create it a second time.
TEST_F(OutingPublishTest, createReplyWithoutIdPublishesStoresAndAnnouncesTheOuting)
{
    server().routeJson("POST", QStringLiteral("/outing/createOuting"), QVariantMap{{"errCode", 0}});
    // Addresses are enough, because the check is about identity: the announced object must be the
    // form's own outing and not a copy.
    QList<const void *> announced;
    const quint64 token = platform::NotificationCenter::defaultCenter().addObserver(
        kCreatNewKRActivityInfoMessage, nullptr,
        [&](const platform::Notification &note) { announced.append(note.object); });
    Form *form = openForm(Form::CreateStyle);
    // The fields are written straight into the form's copy here, with the description as HTML and
    // no picture, so this publish needs no upload.
    form->importActivity(templateOuting());
    form->copyedActivityInfo()->startTime = tripDay(5, 5);
    form->copyedActivityInfo()->endTime = tripDay(5, 7);
    form->copyedActivityInfo()->detailsDescription = QStringLiteral("<p>三天两夜的穿越，新手勿报，装备要求见群公告，谢谢大家配合。</p>");
    form->baseInfoViewControllerIsFinished(nullptr, true, std::nullopt);
    // Hands the form its own outing again after the fields were changed behind its back, before
    // canPublish() is asked.
    form->setCopyedActivityInfo(form->copyedActivityInfo());
    ASSERT_TRUE(form->canPublish());
    form->tapPublishButton();
    ASSERT_TRUE(waitUntil([&] { return form->hasPubilshed(); }, 5000));
    // The observer writes into a local list, so it has to be gone before the test returns.
    platform::NotificationCenter::defaultCenter().removeObserver(token);
    EXPECT_FALSE(form->publishButton()->isEnabled()) << "no second create is offered";
    EXPECT_EQ(form->copyedActivityInfo()->activityID, 0) << "the id stays as it was";
    EXPECT_FALSE(testing_support::shownMessages(form->view()).contains(QStringLiteral("发布失败，请稍后重试")));
    ASSERT_EQ(announced.size(), 1);
    EXPECT_EQ(announced.first(), form->copyedActivityInfo().get());
    // The reply had no id, so the outing is looked up in the list of created ones. The name then
    // shows that it is the right record.
    const auto stored = KRActivityDataBaseManager::manager()->getCreatedActivitysInRange({0, 10}, false);
    ASSERT_TRUE(stored.has_value());
    ASSERT_EQ(stored->size(), 1);
    EXPECT_EQ(stored->first()->activityName, form->copyedActivityInfo()->activityName);
    EXPECT_EQ(requestsTo(QStringLiteral("/outing/createOuting")).size(), 1);
}

TEST_F(OutingPublishTest, failingPictureUploadFailsThePublishWithoutSending)
{
    // Upload errors come before the create call. The description holds a picture that has no file
    // id yet, so the form must stop there and send no outing with a missing picture.
    server().route("POST", QStringLiteral("/f/upfile"),
                   [](const HttpRequestRecord &) { return testing_support::HttpResponse::text("", "text/plain", 500); });
    Form *form = openForm(Form::CreateStyle);
    completeFromTemplate(form);
    form->tapPublishButton();
    // The button was locked by the tap, so its coming back marks the end of the failed attempt.
    ASSERT_TRUE(waitUntil([&] { return form->publishButton()->isEnabled(); }, 5000));
    EXPECT_TRUE(requestsTo(QStringLiteral("/outing/createOuting")).isEmpty());
    EXPECT_FALSE(form->trackDeatilcontent().isEmpty()) << "the description stays for a retry";
}

TEST_F(OutingPublishTest, draftIsTheSignedInUsersOwn)
{
    Form *form = openForm(Form::CreateStyle);
    form->importActivity(templateOuting());
    form->setTrackDeatilcontent(QTextDocumentFragment::fromPlainText(QStringLiteral("集合后统一乘车")));
    EXPECT_TRUE(form->makeSureActivityNotEmpty());
    ASSERT_TRUE(form->archiveDraft());
    QTextDocumentFragment savedDescription;
    // Reads the draft back the way the template screen does: the outing is the return value and
    // the rich description comes through the pointer.
    const KRActivityInfoPtr mine = ActivityModelSelectViewController::readDraft(&savedDescription);
    ASSERT_TRUE(mine);
    EXPECT_EQ(mine->activityName, QStringLiteral("五一穿越鳌太"));
    EXPECT_TRUE(savedDescription.toPlainText().contains(QStringLiteral("集合后统一乘车")));

    // Another user on this machine sees no draft of the first.
    account_testing::markLoggedIn(43, QStringLiteral("0c0d"));
    account_testing::useStoresOf(43);
    EXPECT_FALSE(ActivityModelSelectViewController::readDraft());
    account_testing::markLoggedIn(kMe, QStringLiteral("0a0b"));
    account_testing::useStoresOf(kMe);
    EXPECT_TRUE(ActivityModelSelectViewController::readDraft());

    // Importing it restores the rich text and sets the draft mark.
    Form *again = openForm(Form::CreateStyle);
    again->importActivity(ActivityModelSelectViewController::readDraft());
    EXPECT_TRUE(again->isDraft());
    EXPECT_TRUE(again->trackDeatilcontent().toPlainText().contains(QStringLiteral("集合后统一乘车")));
    // The rich text is the description from now on. The HTML field stays empty until publishing,
    // so there are no two versions to disagree.
    EXPECT_TRUE(again->copyedActivityInfo()->detailsDescription.isEmpty());
}

// Leaving a new form as a draft keeps the description with its pictures (not uploaded yet); a
// new form then offers the draft in its compact choice, and the template screen offers it too.
TEST_F(OutingPublishTest, draftKeepsItsDescriptionWithItsPictures)
{
    Form *form = openForm(Form::CreateStyle);
    ASSERT_TRUE(waitUntil([&] { return !ViewProgress::isLoading(form->view()); }, 5000));
    // Checked after loading has ended, when the form had its chance to offer something. The same
    // form then supplies the draft for the rest of the test.
    EXPECT_FALSE(form->selectActivityView()) << "without a draft nothing is offered";
    completeFromTemplate(form);
    // Makes sure the picture is there before the draft is written. Without this, a lost picture
    // further down could also mean that it never was in the form.
    ASSERT_FALSE(firstPicture(form->trackDeatilcontent()).isNull());
    ASSERT_TRUE(form->archiveDraft());

    // A new form: the choice lies over it with the draft marked; "导入" takes the draft.
    Form *again = openForm(Form::CreateStyle);
    // The offer appears some time after the push, so the test waits for the view to exist before
    // it touches its buttons.
    ASSERT_TRUE(waitUntil([&] { return again->selectActivityView() != nullptr; }, 5000));
    SelectActivityView *choice = again->selectActivityView();
    EXPECT_TRUE(choice->isVisible());
    EXPECT_TRUE(choice->hasDraft());
    ASSERT_TRUE(choice->selectedActivity());
    EXPECT_EQ(choice->selectedActivity()->activityName, QStringLiteral("五一穿越鳌太"));
    renderToPng(*navigation->view(), "Outing/SelectActivityView-onNewForm");
    choice->importButton()->click();
    QApplication::processEvents();
    EXPECT_FALSE(again->selectActivityView());
    EXPECT_TRUE(again->isDraft());
    EXPECT_EQ(again->copyedActivityInfo()->activityName, QStringLiteral("五一穿越鳌太"));
    EXPECT_TRUE(again->copyedActivityInfo()->detailsDescription.isEmpty()) << "the rich text stands in for it";
    EXPECT_TRUE(again->trackDeatilcontent().toPlainText().contains(QStringLiteral("塘口")));
    EXPECT_EQ(firstPicture(again->trackDeatilcontent()).size(), QSize(40, 30)) << "the picture came back";

    // "取消" leaves the new form empty; the template screen offers the same draft.
    Form *third = openForm(Form::CreateStyle);
    ASSERT_TRUE(waitUntil([&] { return third->selectActivityView() != nullptr; }, 5000));
    // Declining discards the offer but not the draft, which is why the template screen can still
    // list it below.
    third->selectActivityView()->cancelButton()->click();
    QApplication::processEvents();
    EXPECT_FALSE(third->selectActivityView());
    EXPECT_FALSE(third->isDraft());
    EXPECT_FALSE(third->makeSureActivityNotEmpty());
    third->tapRightButton();
    auto *chooser = qobject_cast<ActivityModelSelectViewController *>(navigation->topViewController());
    ASSERT_TRUE(chooser);
    // value(1) gives an empty string if there is no second section, so a missing draft shows as a
    // wrong title and selectRow() is not reached.
    ASSERT_EQ(chooser->sectionTitles().value(1), QStringLiteral("已保存的活动信息"));
    chooser->selectRow(1, 0);
    QApplication::processEvents();
    // Choosing the draft also closes the template screen, and the form that opened it receives the
    // import.
    EXPECT_EQ(navigation->topViewController(), third);
    EXPECT_TRUE(third->isDraft());
    EXPECT_EQ(firstPicture(third->trackDeatilcontent()).size(), QSize(40, 30));
}

TEST(OutingPublishLogicTest, rowsTypesFeesAndLimits)
{
    // Type 0 has no name and is left out rather than leaving an empty part between commas: {0, 3,
    // 5} gives two names. A list of nothing but 0 gives no text at all.
    EXPECT_EQ(Logic::setupActivityType(QList<int>{0, 3, 5}).value_or(QString()), QStringLiteral("旅行,潜水"));
    EXPECT_FALSE(Logic::setupActivityType(QList<int>{0}).has_value());
    EXPECT_EQ(Logic::feeSheetButtons(3).size(), 2) << "a certified leader gets no 商业";
    EXPECT_EQ(Logic::feeSheetButtons(2).size(), 3);

    // One table for two rules. Each flag says whether the text is accepted, and the number next to
    // it is compared just in that case.
    struct Case { const char *typed; bool feeOk; qint64 fee; bool limitOk; qint64 limit; };
    // The fee may be empty or zero, but not negative, and text that is not a number counts as 0.
    // The member limit needs at least 2: "1" passes as a fee and is refused as a limit, while "2"
    // passes as both.
    const Case cases[] = {{"", true, 0, false, 0}, {"-5", false, 0, false, 0}, {"1", true, 1, false, 0},
                          {"2", true, 2, true, 2}, {"500", true, 500, true, 500}, {"abc", true, 0, false, 0}};
    for (const Case &c : cases) {
        // Starting from -1 shows that an accepted value was really written. With 0 as the start,
        // the empty fee would pass even if nothing had been stored.
        qint64 fee = -1, limit = -1;
        EXPECT_EQ(Logic::feeAmountRefusal(QString::fromUtf8(c.typed), &fee).isEmpty(), c.feeOk) << c.typed;
        if (c.feeOk) {
            EXPECT_EQ(fee, c.fee) << c.typed;
        }
        EXPECT_EQ(Logic::memberLimitRefusal(QString::fromUtf8(c.typed), &limit).isEmpty(), c.limitOk) << c.typed;
        if (c.limitOk) {
            EXPECT_EQ(limit, c.limit) << c.typed;
        }
    }

    // Chosen tracks alone are no input; a chosen fee is.
    QList<Logic::Row> rows = Logic::buildRows(nullptr, false);
    EXPECT_FALSE(Logic::makeSureActivityNotEmpty(rows));
    EXPECT_FALSE(Logic::makeSureCanPublish(rows));
    rows[Logic::FeeRow].hasWriteFinished = true;
    EXPECT_TRUE(Logic::makeSureActivityNotEmpty(rows));
}

TEST(OutingPublishLogicTest, socketPayloadsAndReplies)
{
    // Little-endian id, then the 16-bit length and the UTF-8 bytes.
    const QByteArray notice = Logic::changeNoticePayload(0x0102030405060708, QStringLiteral("改"));
    EXPECT_EQ(notice.toHex(), QByteArray("0807060504030201") + QByteArray("0300") + QStringLiteral("改").toUtf8().toHex());
    // The same little-endian id, here 01 and seven zero bytes, followed by a single byte 01.
    EXPECT_EQ(Logic::cancelPayload(1).toHex(), QByteArray("010000000000000001"));

    // Success depends on errCode and not on the id: a reply without one is a success with id 0. A
    // refusal keeps the server's own text, and a call that got no reply has a fixed text.
    const auto withoutId = Logic::publishResult(true, QVariantMap{{"errCode", 0}}, true);
    EXPECT_TRUE(withoutId.success) << "the server made it, with or without an id in the reply";
    EXPECT_EQ(withoutId.outingId, 0);
    EXPECT_TRUE(Logic::publishResult(true, QVariantMap{{"errCode", 0}}, false).success);
    const auto refused = Logic::publishResult(true, QVariantMap{{"errCode", 3}, {"errMsg", "名称重复"}}, true);
    EXPECT_FALSE(refused.success);
    EXPECT_EQ(refused.message, QStringLiteral("名称重复"));
    EXPECT_EQ(Logic::publishResult(false, {}, true).message, QStringLiteral("网络错误"));
    // The id comes as the string "77" and has to be read as the number 77.
    const auto created = Logic::publishResult(true, QVariantMap{{"errCode", 0}, {"outingId", "77"}, {"insuranceMode", true}}, true);
    EXPECT_TRUE(created.success);
    EXPECT_EQ(created.outingId, 77);
    EXPECT_TRUE(created.insuranceMode);
}

TEST_F(OutingPublishTest, coverUploadSetsTheCoverOrRestoresTheAreaWithoutMarkingAnEdit)
{
    // The process id in the name keeps test runs in the same temp folder from overwriting each
    // other's file.
    const QString file = QDir(QDir::tempPath()).filePath(QStringLiteral("pendari-cover-%1.jpg").arg(QCoreApplication::applicationPid()));
    QImage cover(64, 48, QImage::Format_RGB32);
    cover.fill(Qt::darkCyan);
    ASSERT_TRUE(cover.save(file, "JPG"));
    Form *form = openForm(Form::CreateStyle);
    QList<std::function<void(qint64)>> uploads;
    // Answers at once with the file, so tapping the camera leads straight to the upload without a
    // picker on the screen.
    form->setCoverPicker([&](Form *, std::function<void(const QStringList &)> picked) { picked({file}); });
    // Keeps the completion instead of calling it, so the upload stays open as long as the test
    // wants. That is what makes the progress view observable.
    form->setCoverUploader([&](const QByteArray &bytes, std::function<void(qint64)> done) {
        EXPECT_FALSE(bytes.isEmpty());
        uploads.append(std::move(done));
    });
    form->tapTheCameraButton();
    ASSERT_EQ(uploads.size(), 1);
    QPointer<TaskProgressView> progress = TaskProgressView::viewInView(form->view());
    ASSERT_TRUE(progress) << "the upload shows in the progress view";
    // Zero stands for a failed upload. takeFirst() also empties the list, so the second tap below
    // can expect exactly one waiting upload again. The progress view must go and no cover may be
    // set.
    uploads.takeFirst()(0);
    EXPECT_TRUE(testing_support::waitUntil([&] { return !progress; }));
    EXPECT_TRUE(form->copyedActivityInfo()->coverPicUrl().isEmpty());
    form->tapTheCameraButton();
    ASSERT_EQ(uploads.size(), 1);
    uploads.takeFirst()(7002);
    EXPECT_FALSE(form->copyedActivityInfo()->coverPicUrl().isEmpty());
    EXPECT_EQ(form->copyedActivityInfo()->coverPicID(), 7002);
    // The cover has changed by now, yet the form must not count as edited because of it.
    EXPECT_FALSE(form->hasEdited());
    QFile::remove(file);
}

TEST_F(OutingPublishTest, editShowsItsCoverTrackTagsAndMarksAndTheTrackRowChoosesLocalOrCloudTracks)
{
    QImage stored(80, 40, QImage::Format_RGB32);
    stored.fill(Qt::darkRed);
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    ASSERT_TRUE(stored.save(&buffer, "PNG"));
    // Serves the stored picture for the file request the cover address leads to. The variable is
    // captured by reference and lives until the end of the test.
    server().route("GET", QStringLiteral("/f/dn1"), [&](const HttpRequestRecord &) { return testing_support::HttpResponse::text(png, "image/png"); });
    server().routeJson("GET", QStringLiteral("/trackList"),
                       QVariantMap{{"errCode", 0},
                                   {"TrackSimpleInfo", QVariantList{QVariantMap{{"trackid", 12}, {"name", QStringLiteral("西线")}, {"userid", kMe}, {"type", 1}},
                                                                    QVariantMap{{"trackid", 13}, {"name", QStringLiteral("南线")}, {"userid", kMe}, {"type", 1}}}}});
    // The real routes are needed because tapping the track row goes through them to the chooser.
    TracksRoutes::install();
    OutingsRoutes::install();

    KRActivityInfoPtr outing = publishedOuting(90040);
    outing->setCoverPicUrl(NSParameterHelper::urlForFileID(7003, 0));
    // Track 11 has a long name to test the width limit of its tag. Track 12 is also in the cloud
    // list above, which makes it the one that can start out chosen.
    outing->trackInfos = {outingTrack(11, QStringLiteral("东线穿越鳌太全程")), outingTrack(12, QStringLiteral("西线"))};
    Form *form = openEdit(outing);

    // The stored cover takes the camera's place.
    ASSERT_TRUE(waitUntil([&] { return !form->headerImageView()->pixmap().isNull(); }, 5000)) << "the cover is loaded";
    EXPECT_FALSE(requestsTo(QStringLiteral("/f/dn1")).isEmpty());
    EXPECT_TRUE(form->cameraButton()->isHidden());

    // Row marks are the registry's pictures, not glyphs in the title.
    platform::TableViewCell *basic = form->tableView()->cellForRowAtIndexPath({0, 0});
    ASSERT_NE(basic, nullptr);
    EXPECT_EQ(basic->textLabel()->text(), QStringLiteral(" *基本信息"));
    // Compares with the picture the registry gives for the same size, role and scale, so the check
    // follows the registry if the drawing changes.
    EXPECT_EQ(basic->imageView()->image(), Icons::image(IconId::RadioOn, 18, Icons::defaultRole(IconId::RadioOn), 1));
    EXPECT_EQ(Icons::idForName(QStringLiteral("icon_My_activity_Selected")), IconId::RadioOn);
    EXPECT_EQ(Icons::idForName(QStringLiteral("My_Activity_Camera_btn")), IconId::OutingCoverCamera);

    // One tag per track, at most 66 wide; a tag's delete mark takes its track away.
    QList<QPushButton *> tags = form->trackTagButtons();
    ASSERT_EQ(tags.size(), 2);
    EXPECT_EQ(tags.at(0)->property("tag").toLongLong(), 11);
    EXPECT_EQ(tags.at(1)->property("tag").toLongLong(), 12);
    EXPECT_LE(tags.at(0)->width(), 66);
    renderToPng(*navigation->view(), "Outing/PublishActivityFormEditCover");
    // The click removes track 11 and the tags change with it. The old button pointers are not used
    // after this; the form is asked for its tags again.
    tags.at(0)->click();
    QApplication::processEvents();
    EXPECT_EQ(trackIdsOf(*form->copyedActivityInfo()), (QList<qint64>{12}));
    EXPECT_EQ(form->trackTagButtons().size(), 1);
    // One track is left, so the row still counts as filled.
    EXPECT_TRUE(form->rows().at(Logic::TrackRow).hasWriteFinished);

    // The chooser starts from the outing's tracks, takes any number and wants them uploaded.
    form->tapRow(Logic::TrackRow);
    QApplication::processEvents();
    // The chooser is presented inside a navigation controller of its own, so it has to be taken
    // from that stack and not from the form's.
    auto *stack = qobject_cast<platform::NavigationController *>(topPresented());
    ASSERT_NE(stack, nullptr);
    auto *choice = qobject_cast<AllTrackChoiceViewController *>(stack->topViewController());
    ASSERT_NE(choice, nullptr) << "the local-or-cloud chooser";
    EXPECT_EQ(choice->VCTitle(), QStringLiteral("选择活动轨迹"));
    // A limit of 0 means that there is none.
    EXPECT_EQ(choice->selectionLimitCount(), 0);
    EXPECT_TRUE(choice->trackMustUpdate());
    EXPECT_EQ(choice->defaultSelectedTrackIds(), (QList<qint64>{12}));
    choice->switchViewControllers();
    CloudTrackChoiceView *cloud = choice->cloudView();
    ASSERT_NE(cloud, nullptr);
    ASSERT_TRUE(waitUntil([&] { return cloud->allCloudTracks().size() == 2; }, 5000));
    // The cloud list has 12 and 13, and the outing holds 12, so one entry is chosen before any
    // tap.
    ASSERT_EQ(cloud->cloudSelectedArray().size(), 1) << "the outing's track starts chosen";
    // Index 1 is track 13. Confirming then returns 12 and 13 together, as the chooser started with
    // the outing's own track.
    cloud->tapRowAtIndex(1);
    choice->rightBarButtonItemClick();
    QApplication::processEvents();
    EXPECT_EQ(trackIdsOf(*form->copyedActivityInfo()), (QList<qint64>{12, 13})) << "the choice replaces the tracks";
    EXPECT_EQ(form->copyedActivityInfo()->trackInfos.at(1)->trackName, QStringLiteral("南线"));
    EXPECT_EQ(navigation->presentedViewController(), nullptr) << "the chooser closes itself";
    // This route belongs to a shared object and would otherwise still be installed for the next
    // test.
    TracksRoutes::shared().chooseOutingTracks.install({});
}

TEST_F(OutingPublishTest, anUpdateReturnsToMyPublishedOutingsWhoseBackSkipsTheForm)
{
    server().routeJson("POST", QStringLiteral("/outing/updateOuting"), QVariantMap{{"errCode", 0}});
    // Freezes the time two weeks before the outing starts, so the result does not depend on the
    // day of the run. The delayed step after publishing then waits for advance() below.
    platform::Clock::setNow(QDateTime(QDate(2026, 4, 20), QTime(8, 0), QTimeZone::utc()));
    // An empty page is enough in place of the events page, whose content plays no part here.
    OutingsRoutes::shared().makeMyEventsPage.install([]() -> platform::ViewController * { return new platform::ViewController; });
    // Notices and requests pile up over both rounds, so the round number is also the expected
    // total: 1 after the first, 2 after the second.
    int round = 0;
    for (bool listBelow : {false, true}) {
        SCOPED_TRACE(listBelow ? "my outings below the form" : "no my outings on the stack");
        ++round;
        // Clears the stack left by the previous round, since the test is about what lies below the
        // form.
        navigation->popToRootViewController(false);
        QApplication::processEvents();
        // The stack holds the controllers, and some are popped during the test. QPointer turns
        // null if one is destroyed, so a later check cannot touch a dead object.
        QPointer<MyActivityListViewController> below;
        if (listBelow) {
            below = new MyActivityListViewController;
            navigation->pushViewController(below, false);
            QApplication::processEvents();
        }
        QPointer<Form> form = openEdit(publishedOuting(90060));
        // Passing a notice marks the form as edited and gives the update something to send, which
        // the wait below relies on.
        form->baseInfoViewControllerIsFinished(nullptr, true, QStringLiteral("您参加的活动(五一穿越鳌太)名称改为了(五一鳌太)"));
        ASSERT_TRUE(form->hasEdited());
        form->tapPublishButton();
        ASSERT_TRUE(waitUntil([&] { return sent.size() == round; }, 5000)) << "the update went out with its notice";
        EXPECT_FALSE(form->hasEdited()) << "nothing is left to ask about";
        // The change of screen comes a moment after the reply. On the frozen clock it happens just
        // when time is moved on.
        platform::Clock::advance(1.0);
        QApplication::processEvents();

        auto *mine = qobject_cast<MyActivityListViewController *>(navigation->topViewController());
        ASSERT_NE(mine, nullptr) << "my outings, not a list of its own";
        EXPECT_EQ(mine->seletedIndex(), MyActivityListViewController::kPublishedPage);
        if (listBelow) {
            // With the list already on the stack, the form goes back to that same object and
            // removes itself on the way. No second list is pushed.
            EXPECT_EQ(mine, below.data());
            EXPECT_FALSE(navigation->viewControllers().contains(form.data())) << "popped back past the form";
        } else {
            ASSERT_TRUE(form);
            // Without one, a new list lies on top of the form, which stays at index 1. Back
            // therefore cannot be a plain pop: the list refuses it with false and goes to the root
            // itself, passing the form.
            EXPECT_EQ(navigation->viewControllers().value(1), form.data());
            EXPECT_TRUE(mine->navigationControllerShouldPopBack() == false);
            QApplication::processEvents();
            EXPECT_EQ(navigation->topViewController(), root) << "back skips the form";
        }
        EXPECT_EQ(topAlert(), nullptr) << "no question about publishing again";
        EXPECT_EQ(requestsTo(QStringLiteral("/outing/updateOuting")).size(), round);
        EXPECT_EQ(sent.size(), round);
    }
    OutingsRoutes::shared().makeMyEventsPage.install({});
}

TEST_F(OutingPublishTest, anAcceptedInsuranceOfferPutsTheOutingUnderReviewAndAnnouncesItAgain)
{
    OutingsRoutes::install();
    // insuranceMode false is what brings up the offer after publishing.
    server().routeJson("POST", QStringLiteral("/outing/createOuting"),
                       QVariantMap{{"errCode", 0}, {"outingId", 90050}, {"insuranceMode", false}});
    int announced = 0;
    const platform::ObserverToken observer = platform::NotificationCenter::defaultCenter().addObserver(
        kCreatNewKRActivityInfoMessage, nullptr, [&](const platform::Notification &) { ++announced; });
    Form *form = openForm(Form::CreateStyle);
    // Id 0 marks a new outing. All rows are filled, so the dates and the description written after
    // the import are the last things needed.
    KRActivityInfoPtr filled = publishedOuting(0);
    form->importActivity(filled);
    form->copyedActivityInfo()->startTime = tripDay(5, 5);
    form->copyedActivityInfo()->endTime = tripDay(5, 7);
    form->copyedActivityInfo()->detailsDescription = filled->detailsDescription;
    form->tapPublishButton();
    ASSERT_TRUE(waitUntil([&] { return form->hasPubilshed(); }, 5000));
    ASSERT_NE(topAlert(), nullptr);
    EXPECT_EQ(topAlert()->title(), QStringLiteral("免费保险大放送"));
    // Button 1 accepts the offer, which has to present the insurance screens over the form.
    topAlert()->actionButtons().at(1)->click();
    QApplication::processEvents();
    auto *container = qobject_cast<QXOutingInsuranceViewController *>(topPresented());
    ASSERT_NE(container, nullptr);
    // One announcement so far, from publishing itself. The second one below can then be put down
    // to the insurance.
    EXPECT_EQ(announced, 1);

    // The success screen is pushed by hand, so the application forms before it need no filling.
    // Dismissing it is the step that reports back to the publish form.
    auto *success = new QXOutingApplyInsuranceSuccessViewController;
    container->pushViewController(success, false);
    QApplication::processEvents();
    success->dismiss();
    QApplication::processEvents();
    EXPECT_EQ(form->copyedActivityInfo()->insuranceStatue, KRActivityInsuranceReviewing);
    // Looked up by the id from the server's reply, so this checks the stored record and not the
    // object in the form.
    const KRActivityBaseInfoPtr kept = KRActivityDataBaseManager::manager()->baseActivityInfoWithActivityID(90050);
    ASSERT_NE(kept, nullptr);
    EXPECT_EQ(kept->insuranceStatue, KRActivityInsuranceReviewing) << "stored as under review";
    EXPECT_EQ(announced, 2) << "the published list hears of it again";
    ASSERT_TRUE(waitUntil([&] { return qobject_cast<ActivityShareViewController *>(navigation->topViewController()); }, 5000))
        << "the share screen follows";

    // The member limit is locked from now on.
    form->tapRow(Logic::MemberLimitRow);
    EXPECT_EQ(testing_support::lastShownMessage(form->view()), QStringLiteral("您申请了免费保险，暂时无法修改人数哦~"));
    platform::NotificationCenter::defaultCenter().removeObserver(observer);
    OutingsRoutes::shared().openLeaderInsurance.install({});
}

// With "同步分享到动态" on, the new outing goes to the feed in its own words, at the user's place
// when there is one and without a place when there is none.
TEST_F(OutingPublishTest, aPublishedOutingIsPostedToTheFeedInItsOwnWordsAtTheUsersPlace)
{
    const QString feedCreate = QStringLiteral("/dynamic/createDynamic");
    server().routeJson("*", feedCreate, QVariantMap{{"errCode", 0}, {"dynamicId", 9100}});
    // The location service is shared, so its position is cleared again at the end of the test.
    KRUserLocation *user = KRLocationService::sharedService().userLocation();
    ASSERT_NE(user, nullptr);
    const struct
    {
        qint64 outingId;
        bool located;
        const char *why;
    } cases[] = {{90081, true, "at the user's place"}, {90082, false, "no position: no place"}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.why);
        if (c.located) {
            user->setLocation(platform::Location(39.9925, 116.1882));
            user->setAddress(QStringLiteral("香山公园"));
        } else {
            // Just the position is removed; the address from the first round is still set. The
            // post must have no place name either, so an address without a position does not count
            // as a place.
            user->setLocation(std::nullopt);
        }
        // Set anew in each round, because the reply carries that round's id and the feed post has
        // to name it as its target.
        server().routeJson("POST", QStringLiteral("/outing/createOuting"),
                           QVariantMap{{"errCode", 0}, {"outingId", c.outingId}, {"insuranceMode", true}});
        // The earlier round's post is still on record. Comparing with this count makes the test
        // wait for a new post.
        const qsizetype postsBefore = requestsTo(feedCreate).size();
        Form *form = openForm(Form::CreateStyle);
        ASSERT_NE(form->isSharedButton(), nullptr);
        // Switched on before publishing, since the form posts to the feed as part of that.
        form->isSharedButton()->setChecked(true);
        KRActivityInfoPtr filled = publishedOuting(0);
        form->importActivity(filled);
        form->copyedActivityInfo()->startTime = tripDay(5, 5);
        form->copyedActivityInfo()->endTime = tripDay(5, 7);
        form->copyedActivityInfo()->detailsDescription = filled->detailsDescription;
        form->tapPublishButton();
        ASSERT_TRUE(waitUntil([&] { return form->hasPubilshed(); }, 5000));
        // The post follows the publish as a request of its own, so hasPubilshed() alone does not
        // mean that it has arrived.
        ASSERT_TRUE(waitUntil([&] { return requestsTo(feedCreate).size() == postsBefore + 1; }, 5000));
        const QVariantMap post = QJsonDocument::fromJson(
                                     requestsTo(feedCreate).last().parameter(QStringLiteral("dynamic")).value_or(QString()).toUtf8())
                                     .toVariant()
                                     .toMap();
        EXPECT_EQ(post.value("text").toString(), QStringLiteral("快来参加我发布的“五一穿越鳌太”"));
        EXPECT_EQ(post.value("type").toInt(), 3);
        EXPECT_EQ(post.value("targetId").toLongLong(), c.outingId) << "the id the outing got";
        const QVariantMap site = post.value("site").toMap();
        if (c.located) {
            EXPECT_EQ(site.value("siteName").toString(), QStringLiteral("香山公园"));
            EXPECT_FALSE(site.value("pos").toMap().isEmpty());
        } else {
            EXPECT_TRUE(site.value("siteName").toString().isEmpty());
            EXPECT_TRUE(site.value("pos").toMap().isEmpty());
        }
        // The next round opens a new form, so the stack goes back to its root first.
        navigation->popToRootViewController(false);
        QApplication::processEvents();
    }
    user->setLocation(std::nullopt);
}

TEST_F(OutingPublishTest, theLinksFormIsPresentedAloneAndSkippingTheShareScreenClosesIt)
{
    // The form is made by the installed route, as for a link, so its special settings come from
    // there and not from the test.
    TracksRoutes::install();
    OutingsRoutes::install();
    server().routeJson("POST", QStringLiteral("/outing/createOuting"),
                       QVariantMap{{"errCode", 0}, {"outingId", 90070}, {"insuranceMode", true}});
    platform::Clock::setNow(QDateTime(QDate(2026, 4, 20), QTime(8, 0), QTimeZone::utc()));
    auto *form = qobject_cast<Form *>(OutingsRoutes::shared().makeLinkOutingPublishing());
    ASSERT_NE(form, nullptr);
    EXPECT_TRUE(form->notGoActivityList());
    EXPECT_EQ(form->activitySettingStyle(), int(Form::CreateStyle));
    // Presented in a navigation controller of its own and not pushed. The share screen can then
    // join the form's stack, and both can close in one step.
    navigation->presentViewController(NavigationBarConfit::initWithRootViewController(form, true), false);
    QApplication::processEvents();
    KRActivityInfoPtr filled = publishedOuting(0);
    form->importActivity(filled);
    form->copyedActivityInfo()->startTime = tripDay(5, 5);
    form->copyedActivityInfo()->endTime = tripDay(5, 7);
    form->copyedActivityInfo()->detailsDescription = filled->detailsDescription;
    form->tapPublishButton();
    ASSERT_TRUE(waitUntil([&] { return form->hasPubilshed(); }, 5000));
    // The share screen comes after a short delay, which the frozen clock passes just through this
    // call.
    platform::Clock::advance(1.0);
    QApplication::processEvents();
    auto *share = qobject_cast<ActivityShareViewController *>(form->navigationController()->topViewController());
    ASSERT_NE(share, nullptr);
    // Skipping the share screen must take down the whole presentation. Popping it alone would
    // leave the user on a form that is already published.
    share->overleapBtnClick();
    QApplication::processEvents();
    EXPECT_EQ(navigation->presentedViewController(), nullptr) << "the form and its share screen close together";
    OutingsRoutes::shared().makeLinkOutingPublishing.install({});
    TracksRoutes::shared().chooseOutingTracks.install({});
}
