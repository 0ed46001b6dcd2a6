/*
 * Checks the rows and small views that show outings: card shapes, picture and text rows, links in
 * descriptions, list rows, the hot strip, leader names and ratings. Helpers build publishers,
 * outings and text pieces in memory; the tests hand them to real widgets under the fixture's
 * window and read back labels, geometry and delegate calls. Several tests run a table of cases
 * whose last field says what a failure means. Some change state of the whole process, such as the
 * time zone, the clipboard or the link opener, so the order of setting and resetting matters
 * there. Many also render their widgets to a picture.
 */
#include "Outings/Screens/Rows/OutingRowsFixture.h"

#include "Controls/Buttons/KRButton.h"
#include "Controls/Icons/Icons.h"
#include "Controls/Overlays/ShownMessages.h"
#include "Controls/Views/KRImageView.h"
#include "Controls/WebPage/QWebViewController.h"
#include "Messaging/Kit/Chat/Cells/KorvaIMProfileButton.h"
#include "Platform/UI/AlertController.h"
#include "Platform/UI/Application.h"
#include "Platform/UI/NavigationController.h"
#include "Platform/UI/ViewController.h"
#include "Outings/Services/Business/KRActivityMemberInfo.h"
#include "Outings/Screens/RichText/AttributedStringHtml.h"
#include "Outings/Screens/Rows/DescriptionLinks.h"
#include "Outings/Screens/Rows/DiscoverActivityTableCell.h"
#include "Outings/Screens/Rows/HotActivityCardCells.h"
#include "Outings/Screens/Rows/HotActivityRows.h"
#include "Outings/Logic/OutingList/OutingListRowLogic.h"
#include "Outings/Screens/Rows/OutingRichTextView.h"
#include "Outings/Screens/Rows/OutingStarsView.h"
#include "Outings/Screens/Rows/QXOutingCardView.h"
#include "Outings/Screens/Rows/QXRichContentRows.h"
#include "Outings/Kit/Rows/StarRateAndCommentNumView.h"
#include "Outings/Screens/DetailViews/QXOutingActiveDetailHeaderView.h"
#include "Outings/Screens/Members/MMMemberCells.h"
#include "Outings/Screens/Resume/OutingResumeHeaderView.h"
#include "Outings/Screens/SignUpList/ActivitySignupListCell.h"
#include "Outings/Services/Leader/GuideRecords.h"
#include "Outings/Services/Leader/LeaderNameStrings.h"
#include "support/FakeDesktop.h"
#include "support/TestUtilities.h"

#include <QAbstractButton>
#include <QClipboard>
#include <QGuiApplication>
#include <QCoreApplication>
#include <QGraphicsEffect>
#include <QLabel>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocumentFragment>
#include <QRegularExpression>
#include <QTimeZone>

#include <ctime>
#include <functional>

using testing_support::renderToPng;
using testing_support::waitUntil;

namespace {

// Trip days travel as the UTC midnights of the days picked.
QDateTime rowsTripDay(int month, int day)
{
    // The same moment falls on another day further west: midnight UTC of May 18 is 17:00 on May 17
    // in Los Angeles. Code that formats it in local time would show the wrong day.
    return QDateTime(QDate(2024, month, day), QTime(0, 0), QTimeZone::utc());
}

// The process's zone for the life of the guard.
class RowsZone
{
public:
    // The old value is taken in the initialisers, before the body overwrites it.
    explicit RowsZone(const char *zone)
        : m_had(qEnvironmentVariableIsSet("TZ"))
        , m_saved(qgetenv("TZ"))
    {
        qputenv("TZ", zone);
        // The C library keeps the zone it has read; tzset makes it look at the variable again. The
        // destructor needs the same call after restoring.
        tzset();
    }
    ~RowsZone()
    {
        // An unset variable and an empty one are different settings, so an unset one is removed
        // again rather than written back as an empty string.
        if (m_had)
            qputenv("TZ", m_saved);
        else
            qunsetenv("TZ");
        tzset();
    }

private:
    // Needed beside m_saved because qgetenv gives an empty array both for an unset and for an
    // empty variable.
    bool m_had;
    QByteArray m_saved;
};

// How wide the drawn part of a label is, in pixels: a name line ending in the certified
// picture is that much wider than the same line without it.
int inkWidth(QLabel *label)
{
    // A colour that differs from plain black and white, so pixels drawn in those colours still
    // count as drawn.
    const QColor fill(1, 2, 3);
    QImage image(label->size(), QImage::Format_ARGB32);
    image.fill(fill);
    // A shadow effect draws nothing into an image here; the text and picture are what count.
    QGraphicsEffect *effect = label->graphicsEffect();
    if (effect)
        effect->setEnabled(false);
    // DrawChildren alone leaves out the window background, which would otherwise cover the fill
    // and make the whole width look drawn.
    label->render(&image, QPoint(), QRegion(), QWidget::DrawChildren);
    if (effect)
        effect->setEnabled(true);
    // The start values lie outside the image, so the first drawn pixel replaces both. Ink from
    // column 10 to column 49 gives 49 - 10 + 1 = 40, and right still at -1 means nothing was
    // drawn.
    int left = image.width(), right = -1;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (image.pixelColor(x, y) != fill) {
                left = std::min(left, x);
                right = std::max(right, x);
            }
    return right < 0 ? 0 : right - left + 1;
}

// A guideStatus of 3 makes a certified leader; other values do not. The user name is the same for
// everyone made here, so a test can look for it in the shown name.
KRActivityMemberBriefInfoPtr rowsPublisher(const QString &nick, int guideStatus, qint8 source = 0)
{
    auto user = std::make_shared<KRActivityMemberBriefInfo>();
    user->nickName = nick;
    user->userName = QStringLiteral("walker88");
    user->memberSource = source;
    user->setGender(2);
    user->userSettingInfo = std::make_shared<UserSettingInfo>();
    user->userSettingInfo->guideAuthentication = QVariantMap{{QStringLiteral("status"), guideStatus}};
    return user;
}

// The fixed fields give known texts: two destinations split by a comma, a trip from May 18 to May
// 19, 12 sign-ups and a certified publisher. Tests replace single fields where they need something
// else.
KRActivityBaseInfoPtr rowsOuting(const QString &name, qint8 state, qint64 joined, qint64 limit, const QString &fee)
{
    auto a = std::make_shared<KRActivityBaseInfo>();
    a->activityID = 42;
    a->activityName = name;
    a->activityState = state;
    a->memberJoinedCount = joined;
    a->memberLimit = limit;
    // Kept apart from the joined count: the info line of a row shows this number, while joined
    // against limit decides whether the outing is full.
    a->signUpNum = 12;
    a->activtyFee = fee;
    a->destination = QStringLiteral("香山,八大处");
    a->startTime = rowsTripDay(5, 18);
    a->endTime = rowsTripDay(5, 19);
    a->createrInfo = rowsPublisher(QStringLiteral("山野老张"), 3);
    return a;
}

// A text piece as the cutting makes it from a one-paragraph text.
QXRichModelPtr rowsTextPiece(const QString &text, double width)
{
    // The fragment takes a copy of the content, so the piece does not depend on this local
    // document after the return.
    QTextDocument document;
    QTextCursor(&document).insertText(text);
    auto piece = std::make_shared<QXRichModel>();
    piece->setRichString(QTextDocumentFragment(&document));
    // The height holds for this width only. A caller has to pass the width the row gives its text,
    // 345 in a row of 375.
    piece->setHeight(AttributedStringHtml::heightOfFragment(piece->richString(), width));
    return piece;
}

// One entry for each fragment that is a link, in reading order; text outside links adds nothing.
QStringList rowsAnchorsOf(const QTextDocument *document)
{
    QStringList out;
    for (QTextBlock block = document->begin(); block.isValid(); block = block.next())
        for (auto it = block.begin(); !it.atEnd(); ++it)
            if (it.fragment().charFormat().isAnchor())
                out << it.fragment().charFormat().anchorHref();
    return out;
}

// Records for both kinds of row. Taps on a publisher's head land in the same list whether they
// come from a list row or from the hot strip, so a test that uses both has to keep the order in
// mind.
class RowsRecordingDelegate : public DiscoverActivityTableCellDelegate, public HotActivityTableViewCellDelegate
{
public:
    void userHeadClick(DiscoverActivityTableCell *, const KRActivityMemberBriefInfoPtr &user) override { heads << user; }
    void didTapActivity(HotActivityTableViewCell *, const KRActivityBaseInfoPtr &activity) override { taps << activity; }
    void didClickUserHead(HotActivityTableViewCell *, const KRActivityMemberBriefInfoPtr &user) override { heads << user; }
    QList<KRActivityMemberBriefInfoPtr> heads;
    QList<KRActivityBaseInfoPtr> taps;
};

} // namespace

TEST_F(OutingRowsTest, CardShapeFollowsThePlaceInTheSection)
{
    struct Case { quint32 style; QRectF card; bool roundTop; bool roundBottom; const char *why; };
    // The inset is 5 points at the left and right, and at the top or bottom only where the card
    // ends: Only leaves 60 - 5 - 5 = 50 in height, First and Last leave 55.
    const QRectF bounds(0, 0, 375, 60);
    const Case cases[] = {
        {QXOutingBaseCell::Middle, {5, 0, 365, 60}, false, false, "middle: square, inset left and right"},
        {QXOutingBaseCell::First, {5, 5, 365, 55}, true, false, "first: top moved down, top corners round"},
        {QXOutingBaseCell::Last, {5, 0, 365, 55}, false, true, "last: shorter, bottom corners round"},
        {QXOutingBaseCell::Only, {5, 5, 365, 50}, true, true, "only: inset all round, four round corners"},
        {9, {5, 0, 365, 60}, false, false, "an unknown style is drawn as the middle"},
    };
    for (const Case &c : cases) {
        const QPainterPath path = QXOutingBaseCell::cardPath(c.style, bounds);
        EXPECT_EQ(path.boundingRect(), c.card) << c.why;
        // A point 0.3 inside the corner lies within a square corner but outside a rounded one,
        // which is how the shape is told apart without knowing the radius.
        const QPointF topCorner = c.card.topLeft() + QPointF(0.3, 0.3);
        const QPointF bottomCorner = c.card.bottomRight() - QPointF(0.3, 0.3);
        EXPECT_EQ(path.contains(topCorner), !c.roundTop) << c.why;
        EXPECT_EQ(path.contains(bottomCorner), !c.roundBottom) << c.why;
    }

    // Rows use the shape on their card and cut it again when they are resized.
    QXOutingNormalTextCell row(platform::TableViewCell::Style::Default, QXOutingNormalTextCell::kReuseIdentifier, window.get());
    row.show();
    row.resize(375, 60);
    row.setBackgroundStyle(QXOutingBaseCell::Only);
    auto *card = qobject_cast<QXOutingCardView *>(row.backgroundImageView());
    ASSERT_NE(card, nullptr);
    EXPECT_EQ(card->cardPath().boundingRect(), QRectF(5, 5, 365, 50));
    // The style is not set again: the resize alone has to cut the card anew, and 100 - 10 gives
    // the height of 90.
    row.resize(375, 100);
    EXPECT_EQ(card->cardPath().boundingRect(), QRectF(5, 5, 365, 90));
    EXPECT_EQ(row.backgroundColor(), QColor(251, 247, 236));
    EXPECT_EQ(row.selectionStyle(), platform::TableViewCell::SelectionStyle::None);
    EXPECT_EQ(row.contentLabel()->geometry(), QRect(15, 0, 345, 90)) << "inset 15 and 10 points less high";

    // A background view of the row's own is cut by a mask of the same shape.
    auto *given = new platform::ImageView;
    row.setBackgroundImageView(given);
    // The row is still 375 x 100, so the shape of Last runs from x 5 to 370 and from y 0 to 95.
    // The three points below lie left of it, inside it at the top, and under it.
    row.setBackgroundStyle(QXOutingBaseCell::Last);
    EXPECT_EQ(row.backgroundImageView(), given);
    EXPECT_FALSE(given->mask().contains(QPoint(2, 50))) << "outside the left inset";
    EXPECT_TRUE(given->mask().contains(QPoint(187, 2))) << "square at the top";
    EXPECT_FALSE(given->mask().contains(QPoint(187, 97))) << "5 points short at the bottom";
}

TEST_F(OutingRowsTest, PicturePieceShowsItsCacheFileFirst)
{
    // The file and the attachment differ in size, 40 x 30 against 80 x 50, so the size of the
    // shown image proves which source was used.
    const QString cached = home() + QStringLiteral("/pic_cached.png");
    ASSERT_TRUE(picture(40, 30, Qt::red).save(cached));
    QTextDocument document;
    document.addResource(QTextDocument::ImageResource, QUrl(QStringLiteral("pic:0")), picture(80, 50, Qt::blue));
    QTextImageFormat format;
    format.setName(QStringLiteral("pic:0"));
    // The shown size is independent of the 80 x 50 pixels. At 400 points the picture is wider than
    // 345, so the cut below gives it a piece of its own.
    format.setWidth(400);
    format.setHeight(250);
    QTextCursor(&document).insertImage(format);
    const QList<QXRichModelPtr> cut = AttributedStringHtml::separateByImageWidth(&document, 345, {});
    ASSERT_EQ(cut.size(), 1);
    const auto withAttachment = std::static_pointer_cast<QXRichModelImage>(cut.first());

    struct Case { QString path; bool attachment; QXRichImageCell::ShownPicture want; QSize size; const char *why; };
    const Case cases[] = {
        {cached, true, QXRichImageCell::ShownPicture::CacheFile, {40, 30}, "the cache file wins over the attachment"},
        {home() + QStringLiteral("/missing.png"), true, QXRichImageCell::ShownPicture::Attachment, {80, 50}, "no file: the attachment"},
        {QString(), false, QXRichImageCell::ShownPicture::Placeholder, {}, "neither: the placeholder"},
    };
    for (const Case &c : cases) {
        // A new piece for each case, so a path or an attachment of one case cannot carry over to
        // the next.
        auto piece = std::make_shared<QXRichModelImage>();
        piece->setPath(c.path);
        if (c.attachment)
            piece->setRichString(withAttachment->richString());
        QXRichImageCell row(platform::TableViewCell::Style::Default, QXRichImageCell::kReuseIdentifier, window.get());
        row.show();
        row.resize(375, 250);
        row.setImageAttach(piece);
        EXPECT_EQ(row.shownPicture(), c.want) << c.why;
        // A default QSize is invalid, which is how the placeholder case says that its size is not
        // checked.
        if (c.size.isValid()) {
            EXPECT_EQ(row.contentImageView()->image().size(), c.size) << c.why;
        }
        // The picture is inset 15 points on each side, 375 - 30 = 345, and takes the full height
        // of the row.
        EXPECT_EQ(row.contentImageView()->geometry(), QRect(15, 0, 345, 250));
    }
}

TEST_F(OutingRowsTest, DescriptionLinksAskBeforeOpeningAndCarryIdentityOnlyToOwnPages)
{
    // This address decides which host counts as the maker's own when a link is opened.
    platform::UserDefaults::standardUserDefaults().setObject(QStringLiteral("https://www.pendari.app/"), kWebBaseUrlSetting);
    auto *root = new platform::ViewController;
    auto *navigation = new platform::NavigationController(root);
    window->setRootViewController(navigation);
    QList<QUrl> opened;
    // What the opener below answers. It is captured by reference, so a later case can make the
    // opener refuse without installing another one.
    bool callerTakesIt = true;
    platform::Application::sharedApplication().setExternalURLOpener([&](const QUrl &url) {
        opened << url;
        return callerTakesIt;
    });

    QXRichStringCell row(platform::TableViewCell::Style::Default, QXRichStringCell::kReuseIdentifier, window.get());
    row.show();
    row.resize(375, 120);
    // Holds a phone number, an address without a scheme and a full address. Chinese punctuation
    // follows the first and the last, and it must not become part of the link.
    row.setRichObj(rowsTextPiece(QStringLiteral("集合电话13812345678，报名见 www.pendari.app/outing/7 或 https://evil.example/x。"), 345));
    OutingRichTextView *text = row.contentLabel();
    EXPECT_TRUE(text->isReadOnly());
    EXPECT_EQ(text->verticalScrollBarPolicy(), Qt::ScrollBarAlwaysOff);
    // The number becomes a tel: link, and the address without a scheme is completed with https,
    // not http.
    EXPECT_EQ(rowsAnchorsOf(text->document()),
              (QStringList{QStringLiteral("tel:13812345678"), QStringLiteral("https://www.pendari.app/outing/7"),
                           QStringLiteral("https://evil.example/x")}));
    row.setBackgroundStyle(QXOutingBaseCell::Only);
    row.resize(375, int(QXRichStringCell::rowHeight(*row.richObj())) + 10);
    EXPECT_FALSE(renderToPng(row, QStringLiteral("Outing/Rows/QXRichStringCell-links")).isEmpty());

    // button is the position in the question: 0 declines and 1 agrees. pushes tells whether a page
    // opens, and auth whether that page carries the user's identity.
    struct Case { QString href; int button; bool pushes; bool auth; const char *why; };
    const Case cases[] = {
        {QStringLiteral("https://evil.example/x"), 0, false, false, "否 opens nothing"},
        {QStringLiteral("https://evil.example/x"), 1, true, false, "another host gets no identity"},
        {QStringLiteral("https://www.pendari.app/outing/7"), 1, true, true, "the maker's own page does"},
        {QStringLiteral("http://www.pendari.app/outing/7"), 1, true, false, "never over plain http"},
        {QStringLiteral("https://www.pendari.app.evil.example/"), 1, true, false, "a look-alike host is another host"},
    };
    for (const Case &c : cases) {
        // The signal is emitted directly, so the case can use an address that does not occur in
        // the row's text.
        emit text->anchorClicked(QUrl(c.href));
        // A guarded pointer, since the question is dismissed during the case and may be deleted
        // with that.
        QPointer<platform::AlertController> alert = text->linkQuestion();
        ASSERT_NE(alert, nullptr) << c.why;
        alert->loadViewIfNeeded();
        alert->actionButtons().at(c.button)->click();
        // The question may have been presented by either controller, so both have to be clear
        // before the page is looked for.
        ASSERT_TRUE(waitUntil([&] { return !navigation->presentedViewController() && !root->presentedViewController(); }));
        // After a refusal the top controller is still the plain root, and the cast gives null.
        auto *page = qobject_cast<QWebViewController *>(navigation->topViewController());
        EXPECT_EQ(page != nullptr, c.pushes) << c.why;
        if (page) {
            EXPECT_EQ(page->auth(), c.auth) << c.why;
            // Popped without animation, so the next case starts with the root on top again.
            navigation->popViewController(false);
        }
    }

    // A number is offered for a call only where a program of the desktop takes "tel:" links;
    // elsewhere, or when that program refuses it, the number is copied and the screen says so.
    struct CallCase { bool handler; bool takes; bool asks; bool called; const char *why; };
    const CallCase calls[] = {
        {false, true, false, false, "no program for calls: copied at once, no question"},
        {true, true, true, true, "a program for calls: asked, then handed to it"},
        {true, false, true, false, "the program refuses the number: copied after all"},
    };
    for (const CallCase &c : calls) {
        // Each case sets up its own desktop, and a handler for tel: exists only where the case
        // asks for one.
        testing_support::FakeDesktop desktop;
        if (c.handler)
            ASSERT_TRUE(desktop.installHandlerFor(QStringLiteral("tel")));
        // The lists, the opener's answer and the clipboard are set anew, so nothing left by the
        // case before can satisfy the checks.
        opened.clear();
        callerTakesIt = c.takes;
        QGuiApplication::clipboard()->clear();
        for (ProgressHUD *hud : root->view()->findChildren<ProgressHUD *>())
            hud->deleteLater(); // the last case's message
        // Objects given to deleteLater go only when their deferred delete event is handled.
        // Sending it here removes the old messages before the next link is tapped.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        emit text->anchorClicked(QUrl(QStringLiteral("tel:13812345678")));
        EXPECT_EQ(text->linkQuestion() != nullptr, c.asks) << c.why;
        if (text->linkQuestion()) {
            text->linkQuestion()->loadViewIfNeeded();
            text->linkQuestion()->actionButtons().at(1)->click();
            // The opener notes the address before it answers, so this holds for the refusing
            // program too.
            ASSERT_TRUE(waitUntil([&] { return !opened.isEmpty(); })) << c.why;
            EXPECT_EQ(opened, QList<QUrl>{QUrl(QStringLiteral("tel:13812345678"))}) << c.why;
        } else {
            EXPECT_TRUE(opened.isEmpty()) << c.why;
        }
        // A number that was handed over leaves the clipboard empty. In the two other cases the
        // copy and the message come together, so the reader learns where the number went.
        EXPECT_EQ(QGuiApplication::clipboard()->text(), c.called ? QString() : QStringLiteral("13812345678")) << c.why;
        EXPECT_EQ(testing_support::shownMessages(root->view()),
                  c.called ? QStringList() : QStringList{QStringLiteral("13812345678已复制到粘贴板")})
            << c.why;
    }

    // No question is built for a script, a local file, a tel: link without digits, or an address
    // with a name and password in it, even on the maker's own host.
    for (const char *refused : {"javascript:alert(1)", "file:///etc/passwd", "tel:;rm", "https://user:pw@www.pendari.app/"})
        EXPECT_EQ(DescriptionLinks::linkTapped(QString::fromUtf8(refused)), nullptr) << refused;
    // The opener holds references to locals of this test, so it has to be taken out before they
    // go.
    platform::Application::sharedApplication().setExternalURLOpener({});
}

TEST_F(OutingRowsTest, HeadRowArrowAndPlainTextRow)
{
    QWidget section(window.get());
    section.setGeometry(0, 0, 375, 200);
    // A reference only for shorter writing: the row lives on the heap with the section as its
    // parent and is deleted with it.
    auto &head = *new QXOutingSampleCell(platform::TableViewCell::Style::Default, QXOutingSampleCell::kReuseIdentifier, &section);
    head.resize(375, QXOutingSampleCell::kRowHeight);
    // Pressed before a callback is set, because the row has to bear an arrow that nobody listens
    // to.
    head.arrowButton()->click(); // no callback: nothing happens
    QList<QAbstractButton *> pressed;
    head.setArrowButtonAction([&](QAbstractButton *button) { pressed << button; });
    head.arrowButton()->click();
    EXPECT_EQ(pressed, QList<QAbstractButton *>{static_cast<QAbstractButton *>(head.arrowButton())});

    const QString fee = QStringLiteral("车费每人80元，午餐自理；门票10元。\n多退少补，活动结束后公示明细。");
    EXPECT_GT(QXOutingNormalTextCell::rowHeight(fee, 375), QXOutingNormalTextCell::rowHeight(QStringLiteral("AA"), 375));
    // An empty text still gets a row of 26 points, not one of no height.
    EXPECT_EQ(QXOutingNormalTextCell::rowHeight(QString(), 375), 26);

    // A section as the detail shows it: the head row, then the fee details.
    head.iconImageView()->setImage(Icons::image(IconId::Time, 20));
    head.titleLabel()->setText(QStringLiteral("费用说明"));
    head.detailLabel()->setText(QStringLiteral("查看明细"));
    // First on the head and Last on the text below join the two rows into one card, with the
    // rounding only at the outer corners.
    head.setBackgroundStyle(QXOutingBaseCell::First);
    head.setGeometry(0, 0, 375, int(QXOutingSampleCell::kRowHeight));
    head.layoutConstraints();
    auto *text = new QXOutingNormalTextCell(platform::TableViewCell::Style::Default, QXOutingNormalTextCell::kReuseIdentifier, &section);
    text->setText(fee);
    text->setBackgroundStyle(QXOutingBaseCell::Last);
    text->setGeometry(0, int(QXOutingSampleCell::kRowHeight), 375, int(QXOutingNormalTextCell::rowHeight(fee, 375)));
    section.show();
    EXPECT_EQ(text->contentLabel()->text(), fee);
    EXPECT_FALSE(renderToPng(section, QStringLiteral("Outing/Rows/HeadAndTextRows")).isEmpty());
}

TEST_F(OutingRowsTest, OutingRowTexts)
{
    struct Case { qint8 state; qint64 joined; qint64 limit; QString text; OutingListRowLogic::Badge badge; const char *why; };
    using B = OutingListRowLogic::Badge;
    // Joined against limit matters only while recruiting: 10 of 10 turns that text into the full
    // one, but a started outing with the same numbers still reads as started.
    const Case cases[] = {
        {KRActivityStateRecruiting, 3, 10, QStringLiteral("召集中"), B::Green, "recruiting with room"},
        {KRActivityStateRecruiting, 10, 10, QStringLiteral("已满员"), B::Yellow, "recruiting and full"},
        {KRActivityStateStarted, 10, 10, QStringLiteral("已开始"), B::Red, "started"},
        {KRActivityStateFiling, 1, 10, QStringLiteral("报备中"), B::Yellow, "reported"},
        {KRActivityStateEnded, 1, 10, QStringLiteral("已结束"), B::Gray, "ended"},
        {KRActivityStateClosed, 1, 10, QStringLiteral("已关闭"), B::Gray, "closed"},
        {9, 1, 10, QString(), B::None, "unknown state: no text, no badge"},
    };
    for (const Case &c : cases) {
        const auto a = rowsOuting(QStringLiteral("x"), c.state, c.joined, c.limit, QString());
        // An unknown state gives no value at all; it is turned into an empty string here to fit
        // the table.
        EXPECT_EQ(OutingListRowLogic::stateText(*a).value_or(QString()), c.text) << c.why;
        EXPECT_EQ(OutingListRowLogic::badge(*a), c.badge) << c.why;
    }

    struct Fee { QString fee; std::optional<QString> want; };
    // Of these only 150 is dressed up as a price per head. A plain 0 and words pass through
    // unchanged, and an empty fee gives no value, which is how a row knows to show no tag.
    const Fee fees[] = {
        {QStringLiteral("0"), QStringLiteral("0")},
        {QStringLiteral("AA"), QStringLiteral("AA")},
        {QStringLiteral("免费"), QStringLiteral("免费")},
        {QStringLiteral("150"), QStringLiteral("¥150/人")},
        {QString(), std::nullopt},
    };
    for (const Fee &f : fees)
        EXPECT_EQ(OutingListRowLogic::feeText(f.fee), f.want) << f.fee.toStdString();

    // Trip days read as the days picked in every zone, west of UTC too.
    for (const char *zone : {"UTC", "America/Los_Angeles", "Asia/Shanghai"}) {
        // The guard needs a name: an unnamed one would be destroyed at once, and the lines below
        // would run in the old zone.
        const RowsZone shown(zone);
        auto a = rowsOuting(QStringLiteral("x"), 0, 0, 10, QString());
        // Both ends count, so May 18 to May 19 is two days. The 12 is the sign-up number, not the
        // joined count, which is 0 here.
        EXPECT_EQ(OutingListRowLogic::firstInfoLine(*a), QStringLiteral("2024-05-18 2天  12人已报名")) << zone;
        a->endTime = a->startTime;
        EXPECT_EQ(OutingListRowLogic::dateAndDuration(*a), QStringLiteral("2024-05-18 1天")) << zone << ": a one-day outing";
    }
    // The part before the first comma; without a comma the whole text, and for an empty text an
    // empty one.
    EXPECT_EQ(OutingListRowLogic::firstDestination(QStringLiteral("香山,八大处")), QStringLiteral("香山"));
    EXPECT_EQ(OutingListRowLogic::firstDestination(QStringLiteral("灵山")), QStringLiteral("灵山"));
    EXPECT_EQ(OutingListRowLogic::firstDestination(QString()), QString());

    const auto layout = OutingListRowLogic::layoutForScreenWidth(375);
    // The card is 375 - 16 = 359 wide and 375 * 9 / 16 = 210.9375 high; the row adds 16, which
    // makes 226.9375.
    EXPECT_EQ(layout.card, QRectF(8, 8, 359, 375 * 9.0 / 16));
    EXPECT_DOUBLE_EQ(layout.rowHeight, 375 * 9.0 / 16 + 16);
    // The badge is measured from the card's edge, so the card's 8 points are added first. On a
    // screen of 375 its right edge lies at 350.
    EXPECT_DOUBLE_EQ(layout.badge.right() + layout.card.left(), 375 - 25) << "25 points from the screen's edge";
    // The tag is 16 points wider than its text, until the avatar limits it as in the next check.
    EXPECT_DOUBLE_EQ(OutingListRowLogic::feeTagFrame(layout, 40).width(), 56);
    EXPECT_DOUBLE_EQ(OutingListRowLogic::feeTagFrame(layout, 1000).right(), layout.avatar.left() - 8)
        << "a long fee ends 8 points before the avatar";
}

TEST_F(OutingRowsTest, OutingListRowsShowTheOuting)
{
    // The table is only used to obtain cells, which then move to the list. Table and delegate are
    // declared before the list, so both outlive the rows when the locals are destroyed in reverse
    // order.
    platform::TableView table;
    RowsRecordingDelegate delegate;
    const QList<KRActivityBaseInfoPtr> outings = {
        rowsOuting(QStringLiteral("周末香山红叶徒步，轻松休闲线路"), KRActivityStateRecruiting, 3, 20, QStringLiteral("150")),
        rowsOuting(QStringLiteral("灵山穿越两日，技术型路线"), KRActivityStateRecruiting, 20, 20, QStringLiteral("AA")),
        rowsOuting(QStringLiteral("雁栖湖骑行"), KRActivityStateEnded, 8, 20, QString()),
    };
    // The three outings differ on purpose: the first has room and a price, the second is full and
    // insured, the third has ended, has no fee and comes from another community.
    outings[1]->insuranceStatue = KRActivityInsuranceGranted;
    outings[2]->createrInfo = rowsPublisher(QStringLiteral("骑行社"), 0, 1);

    QWidget list(window.get());
    list.setGeometry(0, 0, 375, 667);
    platform::setBackgroundColor(&list, Palette::color(PaletteRole::Paper));
    list.setAutoFillBackground(true);
    int y = 0;
    QList<DiscoverActivityTableCell *> rows;
    for (const auto &a : outings) {
        DiscoverActivityTableCell *row = DiscoverActivityTableCell::cellWithTableView(&table);
        row->setParent(&list);
        row->setActivity(a);
        row->setDelegate(&delegate);
        row->setGeometry(0, y, 375, int(DiscoverActivityTableCell::rowHeight(375)));
        row->show();
        y += row->height();
        rows << row;
    }
    EXPECT_EQ(rows[0]->badge(), OutingListRowLogic::Badge::Green);
    EXPECT_EQ(rows[0]->costLb()->text(), QStringLiteral("¥150/人"));
    // The list is not shown until later, so plain visibility would say nothing. isVisibleTo asks
    // whether the label would show once the row does.
    EXPECT_TRUE(rows[0]->costLb()->isVisibleTo(rows[0]));
    EXPECT_EQ(rows[0]->infoLb2()->text(), QStringLiteral("香山"));
    EXPECT_FALSE(rows[0]->showsInsuranceMark());
    EXPECT_EQ(rows[1]->statusIconLb()->text(), QStringLiteral("已满员"));
    EXPECT_EQ(rows[1]->badge(), OutingListRowLogic::Badge::Yellow);
    EXPECT_TRUE(rows[1]->showsInsuranceMark());
    EXPECT_TRUE(rows[1]->titleLb()->text().contains(QStringLiteral("<img")));
    EXPECT_FALSE(rows[2]->costLb()->isVisibleTo(rows[2])) << "no fee, no tag";
    EXPECT_EQ(rows[2]->headView()->profileType(), 1) << "a partner-community publisher";
    EXPECT_TRUE(rows[0]->nameLb()->text().contains(QStringLiteral("山野老张")));
    // QRect's right() is the last column inside, so one is added for the real edge; the name then
    // starts 4 points further.
    EXPECT_EQ(rows[0]->headView()->geometry().right() + 1 + 4, rows[0]->nameLb()->geometry().left());

    // The head reports the publisher of its own row, and the delegate receives the very object the
    // outing holds.
    rows[2]->headView()->click();
    ASSERT_EQ(delegate.heads.size(), 1);
    EXPECT_EQ(delegate.heads.first(), outings[2]->createrInfo);
    list.show();
    EXPECT_FALSE(renderToPng(list, QStringLiteral("Outing/Rows/DiscoverActivityTableCell")).isEmpty());
}

TEST_F(OutingRowsTest, CertifiedLeadersEndTheirNameWithThePictureInEveryOutingPlace)
{
    const QString nick = QStringLiteral("山野");
    // A member entry as a dictionary. Its status sits under authentication, while rowsPublisher
    // puts it under guideAuthentication, so the places below read the certification from two forms
    // of record.
    const auto memberEntry = [&](int status) {
        return QVariantMap{{"memberInfo", QVariantMap{{"userId", 7}, {"nickName", nick}, {"role", 2},
                                                      {"userSettingInfo", QVariantMap{{"authentication", QVariantMap{{"status", status}}}}}}}};
    };
    platform::TableView table;
    // Each place shows a leader of the given certification status; it answers the label of the name.
    struct Place { const char *name; std::function<QLabel *(int status, QWidget *parent)> show; };
    // Each entry builds its widget under the parent it is given and answers the name label, so one
    // set of checks can run on all of them.
    const Place places[] = {
        {"list row", [&](int status, QWidget *parent) {
             DiscoverActivityTableCell *row = DiscoverActivityTableCell::cellWithTableView(&table);
             row->setParent(parent);
             row->setGeometry(0, 0, 375, int(DiscoverActivityTableCell::rowHeight(375)));
             auto a = rowsOuting(QStringLiteral("x"), 0, 0, 10, QString());
             a->createrInfo = rowsPublisher(nick, status);
             row->setActivity(a);
             return row->nameLb();
         }},
        {"hot card", [&](int status, QWidget *parent) {
             auto *card = new HotActivityCollectionViewCell(HotActivityCollectionViewCell::kReuseIdentifier, parent);
             card->resize(270, 230);
             auto a = rowsOuting(QStringLiteral("x"), 0, 0, 10, QString());
             a->createrInfo = rowsPublisher(nick, status);
             card->setActivity(a);
             return card->nameLb();
         }},
        {"detail header", [&](int status, QWidget *parent) {
             auto *header = new QXOutingActiveDetailHeaderView(parent);
             header->resize(375, 300);
             auto a = std::make_shared<KRActivityInfo>();
             a->activityName = QStringLiteral("x");
             a->createrInfo = rowsPublisher(nick, status);
             header->setActivityInfo(a);
             return header->userNameLabel();
         }},
        {"sign-up row", [&](int status, QWidget *parent) {
             auto *row = new ActivitySignupListCell(ActivitySignupListCell::Style::Subtitle,
                                                    ActivitySignupListCell::kReuseIdentifier, parent);
             row->resize(375, 80);
             row->refreshActivitySignListWithMemberDict(memberEntry(status));
             return row->nameLabel();
         }},
        {"member row", [&](int status, QWidget *parent) {
             auto *row = new MMConfirmTableViewCell(MMConfirmTableViewCell::Style::Default,
                                                    MMConfirmTableViewCell::kMemberIdentifier, parent);
             row->resize(375, 80);
             row->refreshCellWith(memberEntry(status), false);
             return row->nameLabel();
         }},
        {"résumé header", [&](int status, QWidget *parent) {
             auto *header = new OutingResumeHeaderView(QRect(0, 0, 375, OutingResumeHeaderView::kHeight), parent);
             // Even an empty dictionary gives a record with its authentication and guideSimpleInfo
             // parts present, and only the two fields used here are filled in.
             auto space = GuideAuthenticationSpaceDto::initWithDictionary({});
             space->authentication->status = status;
             space->guideSimpleInfo->nickname = nick;
             header->setAuthenticationSpaceDto(space);
             return header->nameLabel();
         }},
    };
    for (const Place &place : places) {
        // Separate hosts keep the two widgets apart, and being local they delete what was built in
        // them at the end of each pass.
        QWidget certifiedHost(window.get()), reviewedHost(window.get());
        QLabel *certified = place.show(GuideAuthentication::StatusCertified, &certifiedHost);
        // The same name with status 2, so the status is the only difference between the two
        // labels.
        QLabel *underReview = place.show(2, &reviewedHost);
        ASSERT_TRUE(certified && underReview) << place.name;
        certifiedHost.setGeometry(0, 0, 375, 400);
        reviewedHost.setGeometry(0, 0, 375, 400);
        certifiedHost.show();
        reviewedHost.show();
        // Lets the layout settle after showing; the measuring below depends on the label's final
        // size.
        QApplication::processEvents();
        // The picture follows the name 2 points after it, in the same label: the label draws
        // that much more than with its text alone.
        const int drawn = inkWidth(certified);
        const QString shown = certified->text();
        // The width is taken with the picture, then again in the same label without it, so font
        // and name are equal in both. remove edits in place, hence the copy; the full text is put
        // back for the checks below.
        certified->setText(QString(shown).remove(QRegularExpression(QStringLiteral("<img[^>]*>"))));
        const int extra = drawn - inkWidth(certified);
        certified->setText(shown);
        // At least the picture's side and at most the side plus the offset before it, with one
        // pixel of tolerance at each end for the edge of the drawing.
        EXPECT_GE(extra, LeaderNameLine::kInlinePictureSide - 1) << place.name;
        EXPECT_LE(extra, LeaderNameLine::kInlinePictureSide + int(LeaderNameLine::kPictureOffsetX) + 1) << place.name;
        EXPECT_EQ(certified->text().count(QStringLiteral("<img")), 1) << place.name;
        EXPECT_FALSE(underReview->text().contains(QStringLiteral("<img"))) << place.name << ": only status 3 shows it";
    }
}

TEST_F(OutingRowsTest, HotStripShowsTheEndCardOnlyAfterASingleOuting)
{
    struct Case { int outings; int items; const char *why; };
    // One outing and two outings both give 2 items, so the number alone cannot show whether the
    // end card is there. The tests below look at the type of the second item as well.
    const Case cases[] = {{0, 0, "nothing"}, {1, 2, "the outing and the end card"}, {2, 2, "two outings, no end card"}};
    for (const Case &c : cases)
        EXPECT_EQ(HotActivityTableViewCell::itemCount(c.outings), c.items) << c.why;

    RowsRecordingDelegate delegate;
    auto *strip = new HotActivityTableViewCell(HotActivityTableViewCell::kReuseIdentifier, 375, window.get());
    strip->setGeometry(0, 0, 375, int(HotActivityTableViewCell::kRowHeight));
    strip->setDelegate(&delegate);
    const auto single = rowsOuting(QStringLiteral("十渡漂流，清凉一夏"), KRActivityStateRecruiting, 2, 30, QStringLiteral("免费"));
    single->createrInfo = rowsPublisher(QStringLiteral("水上运动队"), 0);
    strip->setActivityList({single});
    strip->show();
    // The strip lays out its items in the event loop; before that there may be no cell to ask for.
    QCoreApplication::processEvents();
    platform::CollectionView *items = strip->collectionView();
    ASSERT_EQ(items->numberOfItemsInSection(0), 2);
    auto *card = qobject_cast<HotActivityCollectionViewCell *>(items->cellForItemAtIndexPath({0, 0}));
    ASSERT_NE(card, nullptr);
    EXPECT_NE(qobject_cast<TheEndCollectionViewCell *>(items->cellForItemAtIndexPath({0, 1})), nullptr);
    EXPECT_EQ(items->frameForItemAtIndexPath({0, 0}), QRectF(8, 0, 270, 230));
    // Date, length and only the first of the two destinations.
    EXPECT_EQ(card->infoLb()->text(), QStringLiteral("2024-05-18 2天 香山"));
    EXPECT_EQ(card->costLb()->text(), QStringLiteral("免费"));
    // A publisher who is not certified is shown with the user name in brackets after the nickname;
    // the last check of this test has the certified form without it.
    EXPECT_TRUE(card->nameLb()->text().contains(QStringLiteral("水上运动队(walker88)")));
    EXPECT_FALSE(renderToPng(*strip, QStringLiteral("Outing/Rows/HotActivityTableViewCell-single")).isEmpty());

    // The end card emits the same signal as an outing's card, but there is no outing behind it, so
    // the delegate must not hear of it.
    emit items->cellForItemAtIndexPath({0, 1})->tapped(); // the end card: nothing
    EXPECT_TRUE(delegate.taps.isEmpty());
    emit card->tapped();
    ASSERT_EQ(delegate.taps.size(), 1);
    EXPECT_EQ(delegate.taps.first(), single);
    card->headView()->click();
    ASSERT_EQ(delegate.heads.size(), 1);
    EXPECT_EQ(delegate.heads.first(), single->createrInfo);

    // The same strip takes a new list, and the item that was the end card has to give way to the
    // second outing although the count stays at 2.
    strip->setActivityList({single, rowsOuting(QStringLiteral("百花山看日出"), KRActivityStateStarted, 9, 9, QStringLiteral("88"))});
    QCoreApplication::processEvents();
    EXPECT_EQ(items->numberOfItemsInSection(0), 2);
    EXPECT_EQ(qobject_cast<TheEndCollectionViewCell *>(items->cellForItemAtIndexPath({0, 1})), nullptr);
    EXPECT_EQ(HotActivityCollectionViewCell::publisherName(*rowsPublisher(QStringLiteral("山野老张"), 3)), QStringLiteral("山野老张"))
        << "a certified leader by nickname alone";
}

TEST_F(OutingRowsTest, RatingViewShowsHalfStarsAndItsTexts)
{
    // share is the filled part of five stars after rounding: 3.1 goes up to 3.5, and 3.5 / 5 =
    // 0.7; 4.2 goes up to 4.5, which gives 0.9. A whole 3.0 stays at 0.6.
    struct Case { double score; qint64 count; double share; bool scoreShown; QString scoreText; QString countText; const char *why; };
    const Case cases[] = {
        {0, 0, 0, false, QString(), QStringLiteral("暂无评价"), "no rating yet"},
        {3.0, 5, 0.6, true, QStringLiteral("3.0"), QStringLiteral("5个人已评价"), "whole stars"},
        {3.1, 8, 0.7, true, QStringLiteral("3.1"), QStringLiteral("8个人已评价"), "any fraction is half a star"},
        {4.2, 17, 0.9, true, QStringLiteral("4.2"), QStringLiteral("17个人已评价"), "4.2 fills four and a half"},
    };
    QWidget sheet(window.get());
    // 40 points for each of the four ratings and 40 more for the centred one at the end, 200 in
    // all.
    sheet.setGeometry(0, 0, 375, 40 * int(std::size(cases)) + 40);
    sheet.setAutoFillBackground(true);
    sheet.show();
    int y = 10;
    for (const Case &c : cases) {
        auto *view = new StarRateAndCommentNumView(c.score, c.count, &sheet);
        EXPECT_TRUE(view->starView()->isHidden()) << "hidden until its first layout";
        view->setGeometry(15, y, 300, 20);
        view->show();
        y += 40;
        EXPECT_FALSE(view->starView()->isHidden());
        EXPECT_DOUBLE_EQ(view->starView()->filledShare(), c.share) << c.why;
        EXPECT_EQ(view->scoreLabel()->isVisibleTo(view), c.scoreShown) << c.why;
        if (c.scoreShown) {
            EXPECT_EQ(view->scoreLabel()->text(), c.scoreText) << c.why;
        }
        EXPECT_EQ(view->countLabel()->text(), c.countText) << c.why;
        // With a score the count starts 10 points after the score's edge. Without one it moves up
        // to the stars, at 60 + 6 = 66, so no gap is left for the hidden label.
        const int countLeft = c.scoreShown ? view->scoreLabel()->geometry().right() + 1 + 10 : 60 + 6;
        EXPECT_EQ(view->countLabel()->x(), countLeft) << c.why;
    }
    auto *centred = new StarRateAndCommentNumView(4.5, 120, &sheet);
    centred->setIsAlignmentCenter(true);
    centred->setGeometry(15, y, 300, 20);
    centred->show();
    // Compares the free space before the stars with the space after the count, within the view's
    // width of 300. One point of difference is allowed, since an odd remainder cannot be split
    // evenly.
    const int left = centred->starView()->x();
    const int right = 300 - (centred->countLabel()->geometry().right() + 1);
    EXPECT_NEAR(left, right, 1) << "the group stands in the middle";
    EXPECT_FALSE(renderToPng(sheet, QStringLiteral("Outing/Rows/StarRateAndCommentNumView")).isEmpty());
}
