/*
 * Checks the feedback feature in three layers: the rules of the form, the history and the card on
 * their own, then the screens against a loopback server. In the screen tests a submission is
 * stored as a local record, its pictures are uploaded, and then the feedback itself is posted; the
 * history shows what the store holds, including pages fetched from the server. The store is
 * therefore the meeting point, and tests fill it or poll it directly. The user's directory has to
 * be created before records are saved, and the server has to listen before its addresses go into
 * the defaults.
 */
#include "Platform/UI/UiTestSupport.h"
#include "Controls/Editors/Typing.h"
#include "Controls/Overlays/ShownMessages.h"

#include "Controls/Alerts/QXAlertView.h"
#include "Controls/Badges/ButtonBadge.h"
#include "Controls/Buttons/KRButton.h"
#include "Controls/Containers/UISegmentButtonView.h"
#include "Controls/Editors/CusTextView.h"
#include "Controls/Images/PictureGridView.h"
#include "Controls/Screens/GlobalConfig.h"
#include "Controls/Style/Palette.h"
#include "Controls/Views/KRImageView.h"
#include "Account/Services/AccountManager.h"
#include "Core/Network/DesUtility.h"
#include "Core/Network/ServerEnvironment.h"
#include "Messaging/Services/Store/ContactMananger.h"
#include "Messaging/Services/Users/KorvaIMPositionUserInfo.h"
#include "Messaging/Services/Users/KorvaIMUserInfo.h"
#include "Platform/Foundation/Clock.h"
#include "Platform/Foundation/Dispatch.h"
#include "Platform/Foundation/NotificationCenter.h"
#include "Platform/Foundation/UserDefaults.h"
#include "Platform/UI/Animation.h"
#include "Platform/UI/NavigationController.h"
#include "Platform/UI/ViewUtilities.h"
#include "Platform/UI/Window.h"
#include "Feed/FeedRoutes.h"
#include "Feedback/FeedbackRoutes.h"
#include "Media/MediaRoutes.h"
#include "Feedback/Services/Feedback/FeedBackInfoDataManager.h"
#include "Feedback/Services/Feedback/FeedbackBusinessHandle.h"
#include "Feedback/Services/Feedback/FeedbackNames.h"
#include "Feedback/Logic/Feedback/FeedBackFormLogic.h"
#include "Feedback/Screens/FeedbackViews/FeedBackViewController.h"
#include "Feedback/Screens/FeedbackViews/FeedbackHisCell.h"
#include "Feedback/Logic/Feedback/FeedbackHisCellLogic.h"
#include "Feedback/Logic/Feedback/FeedbackHistoryLogic.h"
#include "Feedback/Screens/FeedbackViews/FeedbackHistoryViewController.h"
#include "Feedback/Screens/FeedbackViews/FeedbackPullView.h"
#include "Feedback/Screens/FeedbackViews/ReplayViewController.h"
#include "Core/Files/LocalFileManager.h"
#include "support/LoopbackHttpServer.h"
#include "support/PendariTest.h"
#include "support/TestUtilities.h"

#include <QApplication>
#include <QScopeGuard>
#include <QBuffer>
#include <QClipboard>
#include <QImage>
#include <QLabel>
#include <QPainter>
#include <QPushButton>

#include <atomic>
#include <memory>

using testing_support::HttpRequestRecord;
using testing_support::HttpResponse;
using testing_support::lastShownMessage;
using testing_support::waitUntil;

namespace {

// The login, the user directory and the stored records all use this id, so that the records belong
// to the user whose store is open.
constexpr qint64 kFeedbackTestUser = 1001;

// A landscape of the index's hue, as a photo from the album.
QImage feedbackPhoto(int index)
{
    QImage image(320, 240, QImage::Format_RGB32);
    QPainter painter(&image);
    // The index changes the picture, so photos in one grid can be told apart. Index 6 gives hue
    // 420 mod 360 = 60 at the top and 460 mod 360 = 100 at the bottom, and it moves the peak to x
    // = 250.
    QLinearGradient sky(0, 0, 0, 240);
    sky.setColorAt(0, QColor::fromHsv((index * 70) % 360, 110, 250));
    sky.setColorAt(1, QColor::fromHsv((index * 70 + 40) % 360, 190, 170));
    painter.fillRect(image.rect(), sky);
    painter.setBrush(QColor(45, 75, 55));
    painter.setPen(Qt::NoPen);
    painter.drawPolygon(QPolygon({QPoint(0, 240), QPoint(0, 160), QPoint(100 + index * 25, 80), QPoint(210, 150),
                                  QPoint(270, 110), QPoint(320, 170), QPoint(320, 240)}));
    return image;
}

// The buffer writes straight into the byte array, so the result is a complete PNG file that the
// loopback server can hand out.
QByteArray feedbackPngBytes(const QImage &image)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

// The index fixes the id, the text and the time, so a test can predict each record. Index 2 gives
// id 502 and 08:20. Records lie ten minutes apart, so a higher index is always newer and the sort
// order has no ties.
FeedBackInfoPtr feedbackStoredRecord(int index, qint32 status = FeedBackUploadSubmitted)
{
    auto info = std::make_shared<FeedBackInfo>();
    info->userID = kFeedbackTestUser;
    // A record that has not been submitted has no number from the server yet and carries 0.
    info->feedBackID = status == FeedBackUploadSubmitted ? 500 + index : 0;
    info->bugType = FeedBackBugTypeSuggestion;
    info->content = QStringLiteral("第%1条反馈").arg(index);
    info->creatTime = QDateTime(QDate(2026, 12, 1), QTime(8, 0), Qt::UTC).addSecs(index * 600);
    info->uploadStatus = status;
    return info;
}

// Text measures with round numbers: 10 points a character at 14 points, 20 points a line.
FeedbackHisCellLogic::Metrics feedbackFixedMetrics()
{
    // The three functions measure a single line, a wrapped text and a picture grid. In the wrapped
    // one each piece between line breaks takes at least one line: 20 characters at width 100 are
    // 200 points, so two lines and 40 points. An empty text has no height. Up to three pictures
    // take one row a third of the width high, more take two rows.
    return {
        [](const QString &text, double) { return QSizeF(10.0 * text.size(), 20); },
        [](const QString &text, double, double width) {
            double lines = 0;
            for (const QString &line : text.split(QLatin1Char('\n')))
                lines += std::max(1.0, std::ceil(10.0 * line.size() / width));
            return text.isEmpty() ? 0.0 : 20 * lines;
        },
        [](int count, double, double width, double) { return count <= 3 ? width / 3 : 2 * width / 3; },
    };
}

} // namespace

// ---- the form's rules

TEST(FeedBackFormLogicTest, TextChecksCountUtf16UnitsAndRefuseBlanks)
{
    struct Case
    {
        QString text;
        FeedBackFormLogic::TextCheck want;
        const char *why;
    };
    // The limit counts UTF-16 units, blanks included, and more than five are needed: "  ab " has 2
    // + 2 + 1 = 5 and fails, while each emoji is a surrogate pair and three make 6. Blankness
    // outranks length, as six spaces are long enough and still refused as Blank.
    const Case cases[] = {
        {QString(), FeedBackFormLogic::TextCheck::Blank, "nothing typed"},
        {QStringLiteral("      "), FeedBackFormLogic::TextCheck::Blank, "blanks only"},
        {QStringLiteral(" \n\n "), FeedBackFormLogic::TextCheck::Blank, "empty lines say nothing either"},
        {QStringLiteral("五个字符啊"), FeedBackFormLogic::TextCheck::TooShort, "exactly five characters"},
        {QStringLiteral("  ab "), FeedBackFormLogic::TextCheck::TooShort, "five units with blanks"},
        {QStringLiteral("六个字符的话"), FeedBackFormLogic::TextCheck::Accepted, "six characters pass"},
        {QStringLiteral("😀😀😀"), FeedBackFormLogic::TextCheck::Accepted, "three emoji are six UTF-16 units"},
    };
    for (const Case &c : cases)
        EXPECT_EQ(FeedBackFormLogic::checkText(c.text), c.want) << c.why;
    EXPECT_EQ(FeedBackFormLogic::messageForCheck(FeedBackFormLogic::TextCheck::TooShort),
              QStringLiteral("请输入多于5个字符的内容！"));
    EXPECT_EQ(FeedBackFormLogic::messageForCheck(FeedBackFormLogic::TextCheck::Blank), QStringLiteral("不能发送空白内容"));
    // An accepted text has no message, so an empty string means there is nothing to show.
    EXPECT_TRUE(FeedBackFormLogic::messageForCheck(FeedBackFormLogic::TextCheck::Accepted).isEmpty());
}

// Hiding the time frame only removes its row. The chosen value lives on in the logic, goes into
// the record for every kind, and shows again when the kind returns to an error; only reset() puts
// it back to a day.
TEST(FeedBackFormLogicTest, KindHidesTheTimeFrameRowWhichKeepsItsValue)
{
    FeedBackFormLogic logic;
    EXPECT_EQ(logic.bugType(), FeedBackBugTypeError);
    EXPECT_EQ(logic.errorTime(), FeedBackErrorTimeDay);
    EXPECT_EQ(logic.numberOfRowsInSection(0), 2);

    // Chosen first, while its row is still there, so that the following change of kind has a value
    // to keep.
    logic.selectTimeFrameAtIndex(2); // "一周内"
    logic.selectKindAtIndex(1);      // "产品建议"
    EXPECT_EQ(logic.bugType(), FeedBackBugTypeSuggestion);
    EXPECT_TRUE(logic.hiddenErrorTime());
    // Section 0 loses the time frame row and keeps the kind row; section 1 is not affected.
    EXPECT_EQ(logic.numberOfRowsInSection(0), 1);
    EXPECT_EQ(logic.numberOfRowsInSection(1), 1);

    const FeedBackInfoPtr suggestion = logic.newFeedback(QStringLiteral("建议增加离线地图"));
    EXPECT_EQ(suggestion->bugType, FeedBackBugTypeSuggestion);
    EXPECT_EQ(suggestion->errorTime, FeedBackErrorTimeWeek) << "the time frame is sent with every kind";
    EXPECT_EQ(suggestion->msgType, FeedBackMsgTypeFeedback);
    EXPECT_EQ(suggestion->uploadStatus, FeedBackUploadWaiting);
    // Present even though no picture was given, so code that adds attachments finds an object
    // there.
    ASSERT_TRUE(suggestion->attachInfo);

    // The third kind hides the row just as a suggestion does; only the error kind at index 0 shows
    // it.
    logic.selectKindAtIndex(2);
    EXPECT_EQ(logic.bugType(), FeedBackBugTypeOther);
    EXPECT_TRUE(logic.hiddenErrorTime());
    logic.selectKindAtIndex(0);
    EXPECT_FALSE(logic.hiddenErrorTime());
    EXPECT_EQ(logic.errorTime(), FeedBackErrorTimeWeek);

    logic.reset();
    EXPECT_EQ(logic.bugType(), FeedBackBugTypeError);
    EXPECT_EQ(logic.errorTime(), FeedBackErrorTimeDay);
    EXPECT_FALSE(logic.hiddenErrorTime());
}

// ---- the history's rules

class FeedbackHistoryLogicTest : public PendariTest
{
protected:
    // The user's directory has to exist before a test saves its first record.
    void SetUp() override
    {
        PendariTest::SetUp();
        LocalFileManager::initFileDirectories();
        LocalFileManager::createUserDirectoryForUser(kFeedbackTestUser);
    }
    // Saves indices 0 to count - 1, the oldest first. A failed ASSERT leaves only this helper, and
    // the row counts in the test then fail.
    void storeRecords(int count)
    {
        auto store = FeedBackInfoDataManager::manager();
        for (int i = 0; i < count; ++i)
            ASSERT_TRUE(store->saveFeedBackInfo(feedbackStoredRecord(i)));
    }
};

TEST_F(FeedbackHistoryLogicTest, PagesShowTheNewestRecordsOldestFirst)
{
    // Twenty-three records make two full pages of ten and a remainder of three, so the last page
    // is a short one.
    storeRecords(23);
    FeedbackHistoryLogic logic;
    logic.reload();
    // Page 1 takes the ten newest, indices 13 to 22, and turns them so that the newest stands at
    // the bottom as in a chat.
    ASSERT_EQ(logic.numberOfRows(), 10);
    EXPECT_EQ(logic.recordAtRow(0)->content, QStringLiteral("第13条反馈")) << "the oldest of the ten newest on top";
    EXPECT_EQ(logic.recordAtRow(9)->content, QStringLiteral("第22条反馈")) << "the newest at the bottom";

    // The pull only counts the page up and says what to ask for; the rows change with the reload()
    // that follows. Two pages are indices 3 to 22, with the older ones added on top.
    EXPECT_EQ(logic.topPull(true).page, 2);
    logic.reload();
    ASSERT_EQ(logic.numberOfRows(), 20);
    EXPECT_EQ(logic.recordAtRow(0)->content, QStringLiteral("第3条反馈"));
    EXPECT_EQ(logic.topPull(true).page, 3);
    logic.reload();
    // Three pages would be 30 rows, but only the 23 stored ones exist.
    ASSERT_EQ(logic.numberOfRows(), 23);
    EXPECT_EQ(logic.recordAtRow(0)->content, QStringLiteral("第0条反馈"));

    const FeedbackHistoryLogic::PullRequest bottom = logic.bottomPull(true);
    EXPECT_FALSE(bottom.offline);
    EXPECT_EQ(bottom.page, 1) << "the bottom pull asks for the newest page";
    EXPECT_EQ(logic.pageIndex(), 3) << "and leaves the page count alone";
    // Offline pulls must not count, or the next one with a network would skip a page.
    EXPECT_TRUE(logic.topPull(false).offline);
    EXPECT_EQ(logic.pageIndex(), 3) << "no page is counted without network";

    // Row r of n is the store's range (n - r - 1, 1), as reading one row at a time would.
    auto store = FeedBackInfoDataManager::manager();
    // The store counts from the newest while rows count from the oldest, so the range is mirrored:
    // row 0 of 23 is the range (22, 1) and row 22 is (0, 1). Both ends and the middle are checked,
    // where a slip by one would show.
    for (int row : {0, 11, 22}) {
        const QList<FeedBackInfoPtr> one = store->feedbackInfosSortByCreatTimeInRange(FeedbackHistoryLogic::rangeForRow(row, 23));
        ASSERT_EQ(one.size(), 1);
        EXPECT_EQ(one.first()->content, logic.recordAtRow(row)->content) << row;
    }
}

TEST_F(FeedbackHistoryLogicTest, ShortPagesHideLoadOlderOnlyOnceEverythingShows)
{
    struct Case
    {
        qint64 pageRecords, pageIndex, stored;
        bool hide;
        const char *why;
    };
    // Two conditions have to meet: the page came back with fewer than ten records, and the pages
    // so far cover the store. With 23 stored, page 1 covers 10 and the pull stays, while page 3
    // covers 30 and it goes. A full page keeps the pull even when 10 of 10 are shown, as the
    // server may have more.
    const Case cases[] = {
        {10, 1, 10, false, "a full page may have older ones behind it"},
        {9, 1, 9, true, "a short page and every record shown"},
        {9, 1, 23, false, "a short page, but older records are stored than the list shows"},
        {0, 3, 23, true, "an empty third page with 23 stored"},
        {0, 1, 0, true, "nothing anywhere"},
    };
    for (const Case &c : cases)
        EXPECT_EQ(FeedbackHistoryLogic::shouldHideTopPull(c.pageRecords, c.pageIndex, c.stored), c.hide) << c.why;

    storeRecords(5);
    FeedbackHistoryLogic logic;
    // An empty page that failed must not be read as the end of the history. The failure is
    // reported and the pull stays, although an empty page that succeeded would hide it with these
    // five records.
    const FeedbackHistoryLogic::PageOutcome failed = logic.pageLoaded({}, false);
    EXPECT_TRUE(failed.showFailure);
    EXPECT_FALSE(failed.hideTopPull) << "a failed page keeps \"load older\" offered";
    EXPECT_FALSE(logic.isTopPullHidden());

    // A page from the server is stored: one record new, one replacing a stored row by its id.
    auto fresh = feedbackStoredRecord(40);
    // The same index gives the same id 502 as a stored record, so saving it replaces that row: 5
    // stored + 2 received make 6 and not 7.
    auto replaced = feedbackStoredRecord(2);
    replaced->content = QStringLiteral("客服已处理");
    replaced->reportType = 1;
    const FeedbackHistoryLogic::PageOutcome shown = logic.pageLoaded({fresh, replaced}, true);
    EXPECT_FALSE(shown.showFailure);
    // Two records are a short page, and page 1 covers all six stored ones.
    EXPECT_TRUE(shown.hideTopPull);
    EXPECT_EQ(logic.storedCount(), 6);
    ASSERT_EQ(logic.numberOfRows(), 6);
    // Index 40 has the latest time and goes to the bottom row. The replaced record kept its
    // creation time, so it also keeps its place at row 2.
    EXPECT_EQ(logic.recordAtRow(5)->feedBackID, fresh->feedBackID);
    EXPECT_EQ(logic.recordAtRow(2)->content, QStringLiteral("客服已处理"));
}

// ---- the card's rules

TEST(FeedbackHisCellLogicTest, LinesFollowTheKindOfMessage)
{
    const FeedbackHisCellLogic::Metrics metrics = feedbackFixedMetrics();
    // Builds a record from the two values that decide which lines appear; the rest stays fixed, so
    // differences in height come from those lines alone.
    auto make = [](qint32 msgType, qint32 bugType) {
        FeedBackInfo info;
        info.reportType = 1; // customer service: no contact lookup
        info.msgType = msgType;
        info.bugType = bugType;
        info.errorTime = FeedBackErrorTimeThreeDays;
        info.content = QStringLiteral("内容");
        info.creatTime = QDateTime(QDate(2026, 12, 1), QTime(8, 0), Qt::UTC);
        return info;
    };
    struct Case
    {
        qint32 msgType, bugType;
        bool kind, errorTime;
        int lines;
        const char *why;
    };
    // The message type outranks the kind: a reply shows neither line, and among feedbacks only an
    // error has a time frame to show.
    const Case cases[] = {
        {0, FeedBackBugTypeError, true, true, 2, "an error shows its kind and its time"},
        {0, FeedBackBugTypeSuggestion, true, false, 1, "a suggestion shows its kind only"},
        {1, FeedBackBugTypeNone, false, false, 0, "a reply shows neither"},
    };
    for (const Case &c : cases) {
        const FeedBackInfo info = make(c.msgType, c.bugType);
        const FeedbackHisCellLogic::Texts texts = FeedbackHisCellLogic::textsFor(info, metrics);
        EXPECT_EQ(texts.showsKind, c.kind) << c.why;
        EXPECT_EQ(texts.showsErrorTime, c.errorTime) << c.why;
        // name 20 + lines × 20 + content 20 + gaps (30 feedback, 15 reply) + 20
        const double gaps = c.msgType == 0 ? 30 : 15;
        // With the fixed measures an error is 20 + 40 + 20 + 30 + 20 = 130 points high, a
        // suggestion 110, and a reply 20 + 0 + 20 + 15 + 20 = 75.
        EXPECT_DOUBLE_EQ(FeedbackHisCellLogic::cellHeightWithFeedinfo(info, metrics), 20 + c.lines * 20 + 20 + gaps + 20)
            << c.why;
        const FeedbackHisCellLogic::Layout layout = FeedbackHisCellLogic::layoutFor(info, metrics);
        // The content hangs ten points below the last line that is shown, so lines that are left
        // out leave no hole.
        const double anchor = c.msgType != 0 ? layout.name.bottom() : c.errorTime ? layout.errorTime.bottom() : layout.kind.bottom();
        EXPECT_DOUBLE_EQ(layout.content.top(), anchor + 10) << c.why;
    }
    const FeedbackHisCellLogic::Texts error = FeedbackHisCellLogic::textsFor(make(0, FeedBackBugTypeError), metrics);
    EXPECT_EQ(error.kindLine, QStringLiteral("反馈类型：错误异常"));
    EXPECT_EQ(error.errorTimeLine, QStringLiteral("错误发生时间：三天内"));
    // The report type alone marks a record as coming from the service; no user id was set here.
    EXPECT_TRUE(error.fromService);
    EXPECT_EQ(error.sender, QStringLiteral("维克萨途岚宝客服  "));
}

TEST(FeedbackHisCellLogicTest, ALongNamePutsTheTimeOnItsOwnLineAndPicturesAddTheirGrid)
{
    const FeedbackHisCellLogic::Metrics metrics = feedbackFixedMetrics();
    FeedBackInfo info;
    info.reportType = 1;
    info.msgType = 1;
    info.content = QStringLiteral("好的");
    info.creatTime = QDateTime(QDate(2026, 12, 1), QTime(8, 0), Qt::UTC);
    // "维克萨途岚宝客服  " (10) and "yyyy-MM-dd HH:mm" (16) are 260 points: under 375 - 60.
    const double shortRow = FeedbackHisCellLogic::cellHeightWithFeedinfo(info, metrics);
    EXPECT_FALSE(FeedbackHisCellLogic::textsFor(info, metrics).timeOnNewLine);

    FeedbackHisCellLogic::Metrics wide = metrics;
    // Only the single-line measure grows: 26 characters at 13 points are 338, more than the 315
    // available. The wrapped measure still takes 10 points a character, so name and time fill one
    // line each, 40 points together, and the card grows by 20.
    wide.singleLine = [](const QString &text, double) { return QSizeF(13.0 * text.size(), 20); }; // 338 ≥ 315
    const FeedbackHisCellLogic::Texts texts = FeedbackHisCellLogic::textsFor(info, wide);
    EXPECT_TRUE(texts.timeOnNewLine);
    EXPECT_DOUBLE_EQ(FeedbackHisCellLogic::nameHeight(texts, wide), 40) << "two wrapped lines";
    EXPECT_DOUBLE_EQ(FeedbackHisCellLogic::cellHeightWithFeedinfo(info, wide), shortRow + 20);

    info.picIDs = {QStringLiteral("12"), QStringLiteral("15")};
    // The grid is 375 - 2 × 15 = 345 points wide, and two pictures take one row of 345 / 3 = 115.
    // The card comes to 75 + 115 + 20 + 10 = 220.
    const double gridH = (375 - 30) / 3.0;
    EXPECT_DOUBLE_EQ(FeedbackHisCellLogic::cellHeightWithFeedinfo(info, metrics), shortRow + gridH + 20 + 10);
    const FeedbackHisCellLogic::Layout layout = FeedbackHisCellLogic::layoutFor(info, metrics);
    EXPECT_EQ(layout.pictureLabel, QRectF(15, layout.content.bottom() + 10, 200, 25));
    EXPECT_EQ(layout.grid, QRectF(15, layout.pictureLabel.bottom(), 345, gridH));
    // The height can also be read off a finished layout; with pictures it ends ten points below
    // the grid.
    EXPECT_DOUBLE_EQ(FeedbackHisCellLogic::cellHeightOfLayout(layout, true), layout.grid.bottom() + 10);
    // The status icon keeps a fixed place at the top right: 340 + 20 = 360 leaves the usual margin
    // of 15 in a width of 375.
    EXPECT_EQ(layout.status, QRectF(340, 5, 20, 20));
}

TEST(FeedbackHisCellLogicTest, TextRunsFindLinksAndLongDigitRuns)
{
    using Run = FeedbackHisCellLogic::ContentRun;
    // The text splits into plain, link, plain, digits, plain. The runs keep the order of the text,
    // and a run's index is what a tap on the card refers to later. The link is taken as a whole,
    // so the five digits in its query do not become a run of their own.
    const QList<Run> runs = FeedbackHisCellLogic::contentRuns(
        QStringLiteral("请看 https://m.example.cn/help?id=12345 或加群 4008123456，编号 1234 不算"));
    ASSERT_EQ(runs.size(), 5);
    EXPECT_EQ(runs.at(0).kind, Run::Plain);
    EXPECT_EQ(runs.at(1).kind, Run::Link);
    EXPECT_EQ(runs.at(1).text, QStringLiteral("https://m.example.cn/help?id=12345")) << "digits inside a link stay the link's";
    EXPECT_EQ(runs.at(3).kind, Run::Digits);
    EXPECT_EQ(runs.at(3).text, QStringLiteral("4008123456"));
    EXPECT_EQ(runs.at(4).text, QStringLiteral("，编号 1234 不算")) << "four digits are plain text";
    // An empty text yields no runs, not one empty run.
    EXPECT_TRUE(FeedbackHisCellLogic::contentRuns(QString()).isEmpty());
}

// ---- the screens against the loopback server

// The form opened through its route on a plain screen in a phone-sized window, user 1001
// ("山野行者") logged in, the API, upload and download servers on the loopback address.
class FeedbackScreensTest : public PendariTest
{
protected:
    // The server must be listening before http.url() can give an address with its port. The
    // default settings are registered first and then overridden with those addresses, before any
    // screen exists that could send a request.
    void SetUp() override
    {
        PendariTest::SetUp();
        LocalFileManager::initFileDirectories();
        ServerEnvironment::registerDefaultNetworkSetting();
        platform::Animation::setEnabled(false);
        ASSERT_TRUE(http.listen());
        // The handlers hold copies of the shared pointers and so work on the same counters as the
        // test: failUploadNumber() still reaches a handler registered here. The counters are
        // atomic, so the test and the server may touch them from different threads.
        auto failUpload = m_failUpload;
        auto uploads = m_uploads;
        // Takes the uploaded part, keeps it as a new file on the server and answers with the
        // file's id as bare text. A request without that part is stored as an empty file.
        http.route("POST", QStringLiteral("/f/upfile"), [this, failUpload, uploads](const HttpRequestRecord &request) {
            const int n = ++*uploads;
            // An exact match, so just one upload fails and the next goes through. Counting starts
            // at 1, which is why 0 fails none.
            if (n == *failUpload)
                return HttpResponse::text("", "text/plain", 503);
            const HttpRequestRecord::Part *part = request.part(QStringLiteral("Filedata"));
            return HttpResponse::text(QByteArray::number(http.addFile(part ? part->data : QByteArray(), "image/jpeg")));
        });
        // The file id is the part before the first underscore in the decrypted parameter, so
        // "12_x" gives 12. A missing or undecipherable parameter ends as an empty text and
        // therefore as id 0.
        http.serveDownloads(QStringLiteral("/f/dn1"), [](const HttpRequestRecord &request) -> qint64 {
            const auto params = request.queryValue(QStringLiteral("downParams"));
            const QString plain = params ? DesUtility::decryptStr(*params).value_or(QString()) : QString();
            return plain.section(u'_', 0, 0).toLongLong();
        });
        auto nextId = m_nextFeedbackId;
        // The counter is raised after its value is used: the first feedback gets 880, the next
        // 881.
        http.route("POST", QStringLiteral("/feedbackNew"), [nextId](const HttpRequestRecord &) {
            return HttpResponse::json(QVariantMap{{QStringLiteral("errCode"), 0}, {QStringLiteral("feedbackId"), qint64((*nextId)++)}});
        });
        auto page = m_page;
        // The map is read anew for each request, so setHistoryPage() changes the answer while a
        // history is already open.
        http.route("*", QStringLiteral("/hisFeedback"), [page](const HttpRequestRecord &) { return HttpResponse::json(*page); });
        auto &defaults = platform::UserDefaults::standardUserDefaults();
        // All three addresses point at the loopback server, so API calls, uploads and downloads
        // land in one request log.
        defaults.setObject(http.url(QStringLiteral("/")), kBaseUrlSetting);
        defaults.setObject(http.url(QStringLiteral("/f/")), kUploadBaseUrlSetting);
        defaults.setObject(http.url(QStringLiteral("/f/dn1")), kDownloadBaseUrlSetting);
        logIn();

        FeedRoutes::install();
        FeedbackRoutes::install();
        window = std::make_unique<platform::Window>();
        window->resize(platform::kDefaultWindowSize);
        root = new platform::ViewController;
        root->setTitle(QStringLiteral("我"));
        navigation = new platform::NavigationController(root);
        window->setRootViewController(navigation);
        window->makeKeyAndVisible();
        typing::activate(window.get());
        QApplication::processEvents();
    }
    // The window and its screens go first, then the background queues are waited for and their
    // last events processed. The clock is resumed in every case, since some tests freeze it and
    // the setting is global.
    void TearDown() override
    {
        window.reset();
        platform::Dispatch::waitForGlobalQueues(5000);
        QApplication::processEvents();
        platform::Animation::setEnabled(true);
        platform::Clock::resume();
        PendariTest::TearDown();
    }

    // Sets the flag, saves the user and creates the user's directory, so that the record store can
    // be used straight afterwards.
    static void logIn()
    {
        auto user = std::make_shared<KorvaIMPositionUserInfo>();
        user->uid = kFeedbackTestUser;
        user->nickName = QStringLiteral("山野行者");
        user->userName = QStringLiteral("hiker1001");
        AccountManager::setHasLoggedIn(true);
        AccountManager::saveLoggedUserInfo(user);
        LocalFileManager::createUserDirectoryForUser(kFeedbackTestUser);
    }

    // The server's history page from now on: its entries, or an error code.
    void setHistoryPage(const QVariantList &entries, int errCode = 0)
    {
        *m_page = QVariantMap{{QStringLiteral("errCode"), errCode}, {QStringLiteral("feedbacks"), entries}};
    }
    // Fails the nth upload from now on (counted from 1); 0 fails none.
    void failUploadNumber(int n)
    {
        *m_failUpload = n + *m_uploads;
    }
    // Counts requests and not successes, so a failed upload is included.
    int uploadCount() const { return int(http.requestsTo(QStringLiteral("/f/upfile")).size()); }

    // Null if the route did not bring the form to the top. The view is loaded here because tests
    // reach for its controls at once.
    FeedBackViewController *openForm()
    {
        FeedbackRoutes::shared().openFeedbackForm(root);
        QApplication::processEvents();
        auto *form = dynamic_cast<FeedBackViewController *>(navigation->topViewController());
        if (form)
            form->loadViewIfNeeded();
        return form;
    }
    FeedbackHistoryViewController *topHistory() const
    {
        return dynamic_cast<FeedbackHistoryViewController *>(navigation->topViewController());
    }
    // Reads the store afresh on each call, so it can be polled while a submission is running. The
    // newest record comes last.
    static QList<FeedBackInfoPtr> allRecords()
    {
        return FeedBackInfoDataManager::manager()->feedbackInfosSortByCreatTimeInRange(FeedBackInfoDataManager::kAll);
    }
    // Waits for the screen to have handled `answers` pages.
    static bool historyAnswered(FeedbackHistoryViewController *history, int answers)
    {
        // The count runs over the whole life of the screen, so callers pass 1, 2, 3 and so on. "At
        // least" keeps the wait from hanging when an answer more has already come in.
        return waitUntil([history, answers] { return history->answeredCount() >= answers; });
    }
    int pageRequests() const { return int(http.requestsTo(QStringLiteral("/hisFeedback")).size()); }
    static bool badgeShown(QPushButton *button)
    {
        QWidget *dot = button ? ButtonBadge::badge(*button) : nullptr;
        // Asks whether the dot is visible within its parent and not on the display, so the answer
        // also holds while another screen covers the button. No button or no badge counts as not
        // shown.
        return dot && dot->isVisibleTo(dot->parentWidget());
    }

    // Declared before the window, and members are destroyed in reverse order, so the server
    // outlives the screens that talk to it.
    testing_support::LoopbackHttpServer http;
    std::unique_ptr<platform::Window> window;
    platform::ViewController *root = nullptr;
    platform::NavigationController *navigation = nullptr;

private:
    // Holds an absolute upload number. After two uploads failUploadNumber(1) stores 3, so the very
    // next one fails.
    std::shared_ptr<std::atomic<int>> m_failUpload = std::make_shared<std::atomic<int>>(0);
    std::shared_ptr<std::atomic<int>> m_uploads = std::make_shared<std::atomic<int>>(0);
    // Starts well away from the 500s that feedbackStoredRecord() gives out. The store replaces
    // records with the same id, so an overlap would swallow a row.
    std::shared_ptr<std::atomic<qint64>> m_nextFeedbackId = std::make_shared<std::atomic<qint64>>(880);
    // By default the server reports success with no entries, so a history then shows only what the
    // store holds.
    std::shared_ptr<QVariantMap> m_page = std::make_shared<QVariantMap>(
        QVariantMap{{QStringLiteral("errCode"), 0}, {QStringLiteral("feedbacks"), QVariantList()}});
};

TEST_F(FeedbackScreensTest, FormRefusesBlankAndShortTextsAndCutsAtFiveHundred)
{
    FeedBackViewController *form = openForm();
    ASSERT_NE(form, nullptr);
    EXPECT_EQ(form->title(), QStringLiteral("意见反馈"));
    EXPECT_EQ(form->tableView()->numberOfRowsInSection(0), 2);
    EXPECT_EQ(form->textView()->placeholder().left(8), QStringLiteral("请对反馈内容进行"));

    form->textView()->setFocus();
    // Four spaces are both blank and short; the message for blank text is expected, as that check
    // comes first.
    typing::type(form->textView(), QStringLiteral("    "));
    form->submitButton()->click();
    EXPECT_EQ(lastShownMessage(form->view()), FeedBackFormLogic::messageForCheck(FeedBackFormLogic::TextCheck::Blank));

    // A refused text stays in the field, so it has to be cleared before the next attempt or both
    // would be joined.
    form->textView()->resetText();
    // Exactly five characters, one below what is accepted.
    typing::type(form->textView(), QStringLiteral("地图打不开"));
    form->submitButton()->click();
    EXPECT_EQ(lastShownMessage(form->view()), QStringLiteral("请输入多于5个字符的内容！"));
    EXPECT_EQ(form->textView()->text(), QStringLiteral("地图打不开")) << "a refused text stays";
    EXPECT_EQ(navigation->topViewController(), form);
    EXPECT_EQ(FeedBackInfoDataManager::manager()->countOfeedBackInfo(), 0) << "nothing stored for a refused text";

    form->textView()->resetText();
    // The limit also has to hold for pasted text, which arrives in one piece: of 510 characters
    // 500 remain.
    typing::paste(form->textView(), QString(510, QChar(u'路')));
    EXPECT_EQ(form->textView()->text().size(), 500) << "typing beyond 500 keeps the first 500";
}

TEST_F(FeedbackScreensTest, KindButtonsSwitchTheTimeFrameRowAndSubmittingEmptiesTheForm)
{
    FeedBackViewController *form = openForm();
    ASSERT_NE(form, nullptr);
    // The time frame is chosen before the kind hides its row, so the value has to survive while it
    // is out of sight.
    form->segViewSec()->buttonAtIndex(2)->click(); // "一周内"
    form->segViewFir()->buttonAtIndex(1)->click(); // "产品建议"
    EXPECT_TRUE(form->hiddenErrorTime());
    EXPECT_EQ(form->tableView()->numberOfRowsInSection(0), 1);
    form->segViewFir()->buttonAtIndex(0)->click();
    EXPECT_EQ(form->tableView()->numberOfRowsInSection(0), 2);
    EXPECT_EQ(form->errorTime(), FeedBackErrorTimeWeek) << "the time frame chosen before still holds";

    form->textView()->setFocus();
    typing::type(form->textView(), QStringLiteral("导出的轨迹在电脑上打开时少了最后一段，希望能导出为完整的GPX文件。"));
    form->footerView()->setPictures({feedbackPhoto(0), feedbackPhoto(1)});
    QApplication::processEvents();
    EXPECT_GT(form->footerView()->height(), 30);
    testing_support::renderToPng(*window, QStringLiteral("Support/FeedBackViewController"));
    // Switched to a suggestion again just before submitting, so the record must carry that kind
    // together with the hidden time frame.
    form->segViewFir()->buttonAtIndex(1)->click();

    form->submitButton()->click();
    QApplication::processEvents();
    ASSERT_NE(topHistory(), nullptr) << "the history opens after a submission";
    EXPECT_EQ(topHistory()->title(), QStringLiteral("历史反馈"));

    // Polls the store, since the upload runs on after the history has opened. The size is checked
    // first, because first() may not be called on an empty list.
    ASSERT_TRUE(waitUntil([] {
        const QList<FeedBackInfoPtr> records = allRecords();
        return records.size() == 1 && records.first()->uploadStatus == FeedBackUploadSubmitted;
    }, 15000));
    const FeedBackInfoPtr sent = allRecords().first();
    EXPECT_EQ(sent->bugType, FeedBackBugTypeSuggestion);
    EXPECT_EQ(sent->errorTime, FeedBackErrorTimeWeek);
    EXPECT_EQ(sent->userID, kFeedbackTestUser);
    // Each of the two uploads returned a file id, and both were kept in the record.
    EXPECT_EQ(sent->picIDs.size(), 2);
    EXPECT_EQ(uploadCount(), 2);
    const QList<HttpRequestRecord> posts = http.requestsTo(QStringLiteral("/feedbackNew"));
    ASSERT_EQ(posts.size(), 1);
    // On the wire the kind and the time frame travel as numbers: 1 for a suggestion and 3 for a
    // week. The time frame goes along even though it means nothing to the reader of a suggestion.
    EXPECT_EQ(posts.first().queryValue(QStringLiteral("bugType")), QStringLiteral("1"));
    EXPECT_EQ(posts.first().queryValue(QStringLiteral("errorTime")), QStringLiteral("3"));

    // Behind the history the form is empty again.
    EXPECT_TRUE(form->textView()->text().isEmpty());
    EXPECT_TRUE(form->footerView()->pictures().isEmpty());
    EXPECT_EQ(form->bugType(), FeedBackBugTypeError);
    EXPECT_EQ(form->errorTime(), FeedBackErrorTimeDay);
    EXPECT_FALSE(form->hiddenErrorTime());
    EXPECT_EQ(form->tableView()->numberOfRowsInSection(0), 2);
    // Resetting the logic is not enough: the segment buttons hold their own selection and have to
    // be set back too, or the form would show one choice and send another.
    EXPECT_TRUE(form->segViewFir()->buttonAtIndex(0)->isSelected());
    EXPECT_FALSE(form->segViewFir()->buttonAtIndex(1)->isSelected());
    EXPECT_TRUE(form->segViewSec()->buttonAtIndex(0)->isSelected());
    EXPECT_FALSE(form->segViewSec()->buttonAtIndex(2)->isSelected());
}

TEST_F(FeedbackScreensTest, HistoryPagesTenAtATimeAndKeepsLoadOlderWhenAPageFails)
{
    auto store = FeedBackInfoDataManager::manager();
    // More than two pages, so "load older" has something to do twice before the store runs out.
    for (int i = 0; i < 23; ++i)
        ASSERT_TRUE(store->saveFeedBackInfo(feedbackStoredRecord(i)));
    auto *history = new FeedbackHistoryViewController;
    navigation->pushViewController(history, false);
    QApplication::processEvents();
    // Checked before any answer is awaited: the first page comes from the store and does not
    // depend on the server.
    EXPECT_EQ(history->tableView()->numberOfRowsInSection(0), 10) << "the stored records show at once";
    ASSERT_TRUE(historyAnswered(history, 1));
    EXPECT_EQ(pageRequests(), 1);
    EXPECT_EQ(http.requestsTo(QStringLiteral("/hisFeedback")).first().queryValue(QStringLiteral("currPageIndex")),
              QStringLiteral("1"));
    // Page 1 covers ten of 23 records, so the empty answer must not remove the pull.
    EXPECT_FALSE(history->topPullView()->isPullHidden()) << "an empty page with 23 stored: older ones remain";

    // Sets off the pull as if the user had dragged it. The waiting text must be there at once,
    // before the answer arrives.
    history->topPullView()->trigger();
    EXPECT_EQ(history->topPullView()->stateText(), QStringLiteral("正在加载..."));
    ASSERT_TRUE(historyAnswered(history, 2));
    EXPECT_EQ(pageRequests(), 2);
    EXPECT_EQ(http.requestsTo(QStringLiteral("/hisFeedback")).last().queryValue(QStringLiteral("currPageIndex")),
              QStringLiteral("2"));
    EXPECT_EQ(history->tableView()->numberOfRowsInSection(0), 20);

    // Pulling at the bottom asks for page 1 again to fetch what is new, while the list keeps its
    // two pages.
    history->bottomPullView()->trigger();
    ASSERT_TRUE(historyAnswered(history, 3));
    EXPECT_EQ(pageRequests(), 3);
    EXPECT_EQ(http.requestsTo(QStringLiteral("/hisFeedback")).last().queryValue(QStringLiteral("currPageIndex")),
              QStringLiteral("1"));
    EXPECT_EQ(history->pageIndex(), 2) << "the bottom pull leaves the page count";

    // An error code with no entries: the answer arrives and counts as answered, but not as an
    // empty last page.
    setHistoryPage({}, 17);
    history->topPullView()->trigger();
    ASSERT_TRUE(historyAnswered(history, 4));
    EXPECT_EQ(pageRequests(), 4);
    ASSERT_TRUE(waitUntil([&] { return lastShownMessage(history->view()) == QStringLiteral("请求数据失败"); }));
    EXPECT_FALSE(history->topPullView()->isPullHidden()) << "a failed page keeps \"load older\"";
    // The pull had already moved on to page 3, so the three oldest stored records appear although
    // the server gave nothing: 20 + 3 = 23.
    EXPECT_EQ(history->tableView()->numberOfRowsInSection(0), 23) << "the stored older records show for the page asked for";

    // The server answers again with its last page: short, and every record is shown.
    setHistoryPage({QVariantMap{{QStringLiteral("id"), 700}, {QStringLiteral("content"), QStringLiteral("您好，问题已记录")},
                                {QStringLiteral("msgType"), 1}, {QStringLiteral("reportType"), 1},
                                {QStringLiteral("createTime"), qint64(1796112000000)}}});
    // Asks for one page more. Its single record is new to the store, which makes 24 rows, and four
    // pages cover them all, so the pull can go.
    history->topPullView()->trigger();
    ASSERT_TRUE(historyAnswered(history, 5));
    EXPECT_EQ(pageRequests(), 5);
    ASSERT_TRUE(waitUntil([&] { return history->topPullView()->isPullHidden(); }));
    EXPECT_EQ(history->tableView()->numberOfRowsInSection(0), 24);
}

TEST_F(FeedbackScreensTest, AFailedUploadIsSubmittedAgainFromItsIcon)
{
    FeedBackViewController *form = openForm();
    ASSERT_NE(form, nullptr);
    form->textView()->setFocus();
    typing::type(form->textView(), QStringLiteral("记录轨迹时应用退出了"));
    form->footerView()->setPictures({feedbackPhoto(2), feedbackPhoto(3), feedbackPhoto(4)});
    // The first picture goes through and the second meets the 503, which leaves one done, one
    // failed and one not yet tried.
    failUploadNumber(2);
    form->submitButton()->click();
    QApplication::processEvents();
    FeedbackHistoryViewController *history = topHistory();
    ASSERT_NE(history, nullptr);
    // Checks for an empty list before first(), as the record may not be readable yet on the first
    // poll.
    ASSERT_TRUE(waitUntil([] { return !allRecords().isEmpty() && allRecords().first()->uploadStatus == FeedBackUploadFailed; },
                          15000));
    ASSERT_TRUE(waitUntil([&] { return lastShownMessage(history->view()) == QStringLiteral("提交失败"); }));
    // Pictures go up one after another and the first failure ends the attempt.
    EXPECT_EQ(uploadCount(), 2) << "the third picture waits after the second failed";
    // The feedback is posted only once all its pictures have ids, so the server never hears of
    // this attempt.
    EXPECT_TRUE(http.requestsTo(QStringLiteral("/feedbackNew")).isEmpty());

    ASSERT_TRUE(waitUntil([&] {
        QApplication::processEvents();
        return history->tableView()->numberOfRowsInSection(0) == 1;
    }));
    auto *cell = dynamic_cast<FeedbackHisCell *>(history->tableView()->cellForRowAtIndexPath({0, 0}));
    ASSERT_NE(cell, nullptr);
    ASSERT_TRUE(waitUntil([&] {
        // The cell is looked up anew on each poll, because a table that reloads may show the row
        // in a different cell and the old pointer would then be stale.
        cell = dynamic_cast<FeedbackHisCell *>(history->tableView()->cellForRowAtIndexPath({0, 0}));
        return cell && cell->feedInfo() && cell->feedInfo()->uploadStatus == FeedBackUploadFailed;
    }));
    EXPECT_TRUE(cell->statusButton()->isVisibleTo(cell));
    cell->statusButton()->click();
    // The icon does not submit by itself; it asks first, and the other button confirms.
    QXAlertView *alert = QXAlertView::currentAlert();
    ASSERT_NE(alert, nullptr);
    EXPECT_EQ(alert->messageLabel()->text(), QStringLiteral("是否重新提交"));
    alert->tapOtherButton();

    ASSERT_TRUE(waitUntil([] { return allRecords().first()->uploadStatus == FeedBackUploadSubmitted; }, 15000));
    // Two uploads from the first attempt and two now. The first picture kept the id it had been
    // given and is not sent again.
    EXPECT_EQ(uploadCount(), 4) << "the second and third pictures only";
    const QList<HttpRequestRecord> posts = http.requestsTo(QStringLiteral("/feedbackNew"));
    ASSERT_EQ(posts.size(), 1);
    // The ids travel as one text joined by commas. A missing parameter becomes an empty text,
    // which split() turns into one element, so it cannot pass for three.
    EXPECT_EQ(posts.first().queryValue(QStringLiteral("attachIds")).value_or(QString()).split(u',').size(), 3);
    ASSERT_TRUE(waitUntil([&] {
        cell = dynamic_cast<FeedbackHisCell *>(history->tableView()->cellForRowAtIndexPath({0, 0}));
        return cell && cell->feedInfo() && cell->feedInfo()->uploadStatus == FeedBackUploadSubmitted;
    }));
    EXPECT_FALSE(cell->statusButton()->isVisibleTo(cell)) << "a submitted record has no icon";
}

TEST_F(FeedbackScreensTest, StatusIconOfAnUploadingRecordDoesNothing)
{
    auto store = FeedBackInfoDataManager::manager();
    // Stored directly in the uploading state, so no transfer is running that could change it
    // during the test.
    ASSERT_TRUE(store->saveFeedBackInfo(feedbackStoredRecord(0, FeedBackUploadUploading)));
    auto *history = new FeedbackHistoryViewController;
    navigation->pushViewController(history, false);
    QApplication::processEvents();
    auto *cell = dynamic_cast<FeedbackHisCell *>(history->tableView()->cellForRowAtIndexPath({0, 0}));
    ASSERT_NE(cell, nullptr);
    EXPECT_TRUE(cell->statusButton()->isVisibleTo(cell));
    int failTaps = 0;
    // Puts a counter in place of the cell's handler for taps on a failed record. The icon is
    // visible while uploading, but its tap must not get this far.
    cell->setFailTapedBlock([&failTaps](FeedbackHisCell *, const FeedBackInfoPtr &) { ++failTaps; });
    cell->statusButton()->click();
    EXPECT_EQ(failTaps, 0);
    EXPECT_EQ(QXAlertView::currentAlert(), nullptr);
}

TEST_F(FeedbackScreensTest, ReplyIsStoredAsAFollowUpAndShownAtTheBottom)
{
    auto store = FeedBackInfoDataManager::manager();
    // Three records of 1 December, the last at 08:20, against which the reply has to sort as the
    // newest.
    for (int i = 0; i < 3; ++i)
        ASSERT_TRUE(store->saveFeedBackInfo(feedbackStoredRecord(i)));
    auto *history = new FeedbackHistoryViewController;
    navigation->pushViewController(history, false);
    QApplication::processEvents();
    ASSERT_TRUE(historyAnswered(history, 1));

    history->replayBtn()->click();
    QApplication::processEvents();
    auto *reply = dynamic_cast<ReplayViewController *>(navigation->topViewController());
    ASSERT_NE(reply, nullptr);
    EXPECT_EQ(reply->title(), QStringLiteral("回复"));
    reply->textView()->setFocus();
    // Typed twice in this test, once for the picture of the screen and again after the refused
    // text.
    const QString answer = QStringLiteral("已经更新到最新版本了，离线包也重新下载过，截图如下。");
    typing::type(reply->textView(), answer);
    reply->footerView()->setPictures({feedbackPhoto(5)});
    QApplication::processEvents();
    testing_support::renderToPng(*window, QStringLiteral("Support/ReplayViewController"));

    reply->textView()->resetText();
    // Only four characters despite what they say, so the same limit applies to a reply as to the
    // form.
    typing::type(reply->textView(), QStringLiteral("五个字符"));
    reply->submitButton()->click();
    EXPECT_EQ(lastShownMessage(reply->view()), QStringLiteral("请输入多于5个字符的内容！"));
    EXPECT_EQ(navigation->topViewController(), reply);
    reply->textView()->resetText();
    typing::type(reply->textView(), answer);

    // The reply takes its time from this clock. A day after the stored records puts it at the
    // bottom, in row 3; without this line its place would depend on the day the test runs.
    platform::Clock::setNow(QDateTime(QDate(2026, 12, 2), QTime(9, 30), Qt::UTC));
    reply->submitButton()->click();
    QApplication::processEvents();
    EXPECT_EQ(navigation->topViewController(), history) << "the reply screen closes itself";
    // The list is checked straight after the pop, so the record must have been stored before the
    // upload ended.
    ASSERT_EQ(history->tableView()->numberOfRowsInSection(0), 4) << "the new reply shows at once";
    const FeedBackInfoPtr newest = history->logic().recordAtRow(3);
    EXPECT_EQ(newest->msgType, FeedBackMsgTypeFollowUp);
    EXPECT_EQ(newest->userID, kFeedbackTestUser);
    EXPECT_EQ(newest->reportType, 0);
    // The picture is listed as a file that still has to be sent.
    EXPECT_EQ(newest->unSubmitFiles.size(), 1);
    // last() is the reply, as the store returns the newest record at the end.
    ASSERT_TRUE(waitUntil([] { return allRecords().last()->uploadStatus == FeedBackUploadSubmitted; }, 15000));
    ASSERT_EQ(http.requestsTo(QStringLiteral("/feedbackNew")).size(), 1);
    EXPECT_EQ(http.requestsTo(QStringLiteral("/feedbackNew")).first().queryValue(QStringLiteral("msgType")), QStringLiteral("1"));

    // Logged out at the end, since the earlier steps need the user. A reply can still be built
    // then, and it belongs to user 0.
    AccountManager::setHasLoggedIn(false);
    EXPECT_EQ(FeedBackFormLogic::newReply(QStringLiteral("没有登录时的回复"))->userID, 0) << "nobody logged in: user 0";
}

TEST_F(FeedbackScreensTest, ReplyMarkShowsOnTheHistoryButtonUntilTheHistoryIsLeft)
{
    FeedBackViewController *form = openForm();
    ASSERT_NE(form, nullptr);
    QApplication::processEvents();
    EXPECT_FALSE(badgeShown(form->historyButton()));

    // What the reply push does, on the socket's queue.
    platform::UserDefaults::standardUserDefaults().setInteger(1, kReceiveFeedBackInfoKey);
    // Written on a background queue and read here, hence atomic.
    std::atomic<bool> posted = false;
    platform::Dispatch::async(platform::QueuePriority::Default, [&posted] {
        platform::NotificationCenter::defaultCenter().post(kDidReceiveFeedBackInfoMsgNotition);
        posted = true;
    });
    // Waiting for posted as well keeps this function from going on before the lambda, which refers
    // to the local variable, has done with it. The badge is polled because the notification
    // arrives off the main thread.
    ASSERT_TRUE(waitUntil([&] { return posted.load() && badgeShown(form->historyButton()); }));

    form->historyButton()->click();
    QApplication::processEvents();
    FeedbackHistoryViewController *history = topHistory();
    ASSERT_NE(history, nullptr);
    GlobalConfig::customerPopBack(*history); // the back button
    QApplication::processEvents();
    EXPECT_EQ(navigation->topViewController(), form);
    // The stored mark is cleared by leaving the history, and the badge on the form follows it.
    EXPECT_EQ(platform::UserDefaults::standardUserDefaults().integerForKey(kReceiveFeedBackInfoKey), 0);
    ASSERT_TRUE(waitUntil([&] { return !badgeShown(form->historyButton()); }));
}

// A back swipe the user lets spring back leaves the history open and its reply mark set; a
// finished one leaves the history and clears the mark.
TEST_F(FeedbackScreensTest, OnlyAFinishedBackSwipeClearsTheReplyMark)
{
    // The fixture does not install the global hooks, so this test does it before the first screen
    // opens.
    GlobalConfig::installGlobalHooks();
    platform::Clock::setNow(QDateTime::currentDateTimeUtc());
    // The guard resumes the clock even when an ASSERT leaves the test early.
    const auto thaw = qScopeGuard([] { platform::Clock::resume(); });
    FeedBackViewController *form = openForm();
    ASSERT_NE(form, nullptr);
    platform::UserDefaults::standardUserDefaults().setInteger(1, kReceiveFeedBackInfoKey);
    form->historyButton()->click();
    QApplication::processEvents();
    FeedbackHistoryViewController *history = topHistory();
    ASSERT_NE(history, nullptr);

    // Covers 95 points at a slow pace, which is too little to finish the pop. The mark must stay,
    // since the user has not left the history.
    ui_testing::drag(window.get(), {5, 300}, {100, 300}, 8, 0.2); // short and slow
    QApplication::processEvents();
    EXPECT_EQ(navigation->topViewController(), history) << "the swipe sprang back";
    EXPECT_EQ(platform::UserDefaults::standardUserDefaults().integerForKey(kReceiveFeedBackInfoKey), 1);

    // Covers 325 points, so the pop completes; only then does the mark go back to 0.
    ui_testing::drag(window.get(), {5, 300}, {330, 300});
    ASSERT_TRUE(waitUntil([&] { return navigation->topViewController() == form; }));
    EXPECT_EQ(platform::UserDefaults::standardUserDefaults().integerForKey(kReceiveFeedBackInfoKey), 0);
}

TEST_F(FeedbackScreensTest, HistoryCardsShowWritersStatesAndPictures)
{
    // This contact is stored on purpose with the id that the service record carries, to show that
    // the card still names the service and not the contact.
    auto contact = std::make_shared<KorvaIMUserInfo>();
    contact->uid = 2002;
    contact->nickName = QStringLiteral("溪谷");
    contact->userName = QStringLiteral("xigu");
    ContactMananger::manager()->saveUserInfo(contact);
    auto store = FeedBackInfoDataManager::manager();
    const QDateTime start(QDate(2026, 12, 3), QTime(9, 0), Qt::UTC);
    // The ids given out by the loopback server become the record's picture ids, so the card really
    // has to fetch the pictures from it.
    const qint64 p1 = http.addFile(feedbackPngBytes(feedbackPhoto(6)), "image/png");
    const qint64 p2 = http.addFile(feedbackPngBytes(feedbackPhoto(7)), "image/png");
    const qint64 p3 = http.addFile(feedbackPngBytes(feedbackPhoto(8)), "image/png");

    auto error = std::make_shared<FeedBackInfo>();
    error->userID = kFeedbackTestUser;
    error->feedBackID = 901;
    error->bugType = FeedBackBugTypeError;
    error->errorTime = FeedBackErrorTimeThreeDays;
    error->content = QStringLiteral("山里没有信号时，离线地图放大后一片空白。");
    error->picIDs = {QString::number(p1), QString::number(p2), QString::number(p3)};
    // The times 09:00, 10:00, 11:00 and 11:30 fix the rows: the error in row 0, the service's
    // answer in row 1, the failed reply in row 2 and the uploading suggestion in row 3.
    error->creatTime = start;
    error->uploadStatus = FeedBackUploadSubmitted;
    auto answer = std::make_shared<FeedBackInfo>();
    answer->userID = 2002; // a service record names no writer but the service
    answer->feedBackID = 902;
    answer->reportType = 1;
    answer->msgType = FeedBackMsgTypeFollowUp;
    answer->content = QStringLiteral("您好，请更新离线包后再试，详情见 https://m.example.cn/help 或致电 4008123456");
    answer->creatTime = start.addSecs(3600);
    answer->uploadStatus = FeedBackUploadSubmitted;
    auto failed = std::make_shared<FeedBackInfo>();
    failed->userID = kFeedbackTestUser;
    failed->msgType = FeedBackMsgTypeFollowUp;
    failed->content = QStringLiteral("更新后还是不行");
    failed->creatTime = start.addSecs(7200);
    failed->uploadStatus = FeedBackUploadFailed;
    auto uploading = std::make_shared<FeedBackInfo>();
    uploading->userID = 3003; // nobody the contact store knows
    uploading->bugType = FeedBackBugTypeSuggestion;
    uploading->content = QStringLiteral("希望支持导出GPX");
    uploading->creatTime = start.addSecs(9000);
    uploading->uploadStatus = FeedBackUploadUploading;
    for (const FeedBackInfoPtr &info : {error, answer, failed, uploading})
        ASSERT_TRUE(store->saveFeedBackInfo(info));

    QList<MediaRoutes::PhotoBrowserPicture> browsed;
    int browsedIndex = -1;
    MediaRoutes::shared().openPhotoBrowser.install(
        [&](platform::ViewController *, const QList<MediaRoutes::PhotoBrowserPicture> &pictures, int index) {
            browsed = pictures;
            browsedIndex = index;
        });

    auto *history = new FeedbackHistoryViewController;
    history->setTitle(QStringLiteral("历史反馈"));
    navigation->pushViewController(history, false);
    QApplication::processEvents();
    ASSERT_TRUE(historyAnswered(history, 1));
    ASSERT_EQ(history->tableView()->numberOfRowsInSection(0), 4);
    history->tableView()->scrollToTop(false);
    QApplication::processEvents();

    // Scrolls the row to the middle first, because a table need not have a cell for a row that is
    // out of view. A pointer from an earlier call may no longer belong to its row after the next
    // scroll.
    auto cellAt = [&](int row) {
        history->tableView()->scrollToRowAtIndexPath({0, row}, platform::TableView::ScrollPosition::Middle, false);
        QApplication::processEvents();
        return dynamic_cast<FeedbackHisCell *>(history->tableView()->cellForRowAtIndexPath({0, row}));
    };
    EXPECT_TRUE(waitUntil([&] {
        FeedbackHisCell *top = cellAt(0);
        const QList<KRImageView *> thumbs = top ? top->picturesView()->gridCells() : QList<KRImageView *>();
        // A thumbnail has loaded once its image is no longer the placeholder, which the cache keys
        // tell. The size is compared first, as all_of is true for an empty list.
        return thumbs.size() == 3 && std::all_of(thumbs.begin(), thumbs.end(), [](KRImageView *thumb) {
                   return thumb->image().cacheKey() != thumb->placeholderImage().cacheKey();
               });
    })) << "the pictures come from the file server";
    history->tableView()->scrollToTop(false);
    QApplication::processEvents();
    testing_support::renderToPng(*window, QStringLiteral("Support/FeedbackHistoryViewController"));

    FeedbackHisCell *first = cellAt(0);
    ASSERT_NE(first, nullptr);
    EXPECT_TRUE(first->nameLabel()->text().contains(QStringLiteral("山野行者（hiker1001）")))
        << "the user's own name, from the login";
    EXPECT_TRUE(first->kindLabel()->isVisibleTo(first));
    EXPECT_TRUE(first->errorTimeLabel()->isVisibleTo(first));
    EXPECT_TRUE(first->picturesView()->isVisibleTo(first));
    // Uses the card's real text measures and not the fixed ones, so the frame on the screen is
    // checked against the same rule that computes the row height.
    EXPECT_EQ(first->picsViewFrame().height(), FeedbackHisCellLogic::gridHeightFor(3, FeedbackHisCell::metrics()));
    // Tapping one picture hands over all three with the index of the tapped one, so the browser
    // can page through the rest. The thumbnail goes along with its file id.
    first->didTapPictureIndex(1);
    ASSERT_EQ(browsed.size(), 3);
    EXPECT_EQ(browsedIndex, 1);
    EXPECT_EQ(browsed.at(1).fileId, p2);
    EXPECT_EQ(browsed.at(1).thumbView, first->picturesView()->gridCells().value(1));

    FeedbackHisCell *service = cellAt(1);
    ASSERT_NE(service, nullptr);
    EXPECT_TRUE(service->nameLabel()->text().contains(QStringLiteral("维克萨途岚宝客服")));
    // The name label holds rich text, so the colour can be found as a CSS value within the string.
    EXPECT_TRUE(service->nameLabel()->text().contains(Palette::css(PaletteRole::Brand))) << "the service's name in green";
    EXPECT_FALSE(service->kindLabel()->isVisibleTo(service));
    EXPECT_FALSE(service->statusButton()->isVisibleTo(service));
    QString link;
    service->setUrlOfContentBlock([&link](FeedbackHisCell *, const QString &text) { link = text; });
    // The answer splits into plain, link, plain and digits, so run 1 is the link and run 3 the
    // number. A link goes to the block set above, while a number is copied to the clipboard and
    // confirmed with a message.
    service->didTapContentRun(FeedbackHisCell::contentRunHref(1));
    EXPECT_EQ(link, QStringLiteral("https://m.example.cn/help"));
    service->didTapContentRun(FeedbackHisCell::contentRunHref(3));
    EXPECT_EQ(QGuiApplication::clipboard()->text(), QStringLiteral("4008123456"));
    EXPECT_EQ(lastShownMessage(history->view()), QStringLiteral("4008123456已复制到粘贴板"));

    FeedbackHisCell *failedCell = cellAt(2);
    ASSERT_NE(failedCell, nullptr);
    EXPECT_TRUE(failedCell->statusButton()->isVisibleTo(failedCell));
    FeedbackHisCell *uploadingCell = cellAt(3);
    ASSERT_NE(uploadingCell, nullptr);
    // User 3003 is neither logged in nor a known contact, so the id itself stands in for the name.
    EXPECT_TRUE(uploadingCell->nameLabel()->text().contains(QStringLiteral("3003"))) << "an unknown writer by id";
    // Both the failed and the uploading record show an icon; the service's submitted one above
    // does not.
    EXPECT_TRUE(uploadingCell->statusButton()->isVisibleTo(uploadingCell));
}

