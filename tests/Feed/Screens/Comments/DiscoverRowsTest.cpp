/*
 * Checks the discover page's article row and its grid of featured posts, from server-style maps
 * through to placed widgets. Helpers wrap an article in a list item, have it parsed, add likers
 * and comments to the payload and recompute its frames; the tests then fill a row and compare its
 * views with those frames. The order is the same wherever lists change: edit the payload, update
 * the frames, refill the row. The fixture turns animations off, freezes the clock and starts a
 * loopback server for the pictures, and the two rendering tests let the clock run again before
 * they wait for downloads.
 */
#include "Core/Network/NetworkTestFixture.h"
#include "support/LoopbackHttpServer.h"
#include "support/PendariTest.h"
#include "support/TestUtilities.h"

#include "Base/Dates/DateUtility.h"
#include "Controls/Buttons/KRButton.h"
#include "Controls/Images/PictureGridView.h"
#include "Controls/RichText/EmoticonLabel.h"
#include "Controls/Style/Palette.h"
#include "Controls/Views/KRImageView.h"
#include "Core/Files/KorvaFileDto.h"
#include "Core/Network/ServerEnvironment.h"
#include "Feed/Screens/Comments/DynamicCommentsView.h"
#include "Feed/Screens/DiscoverRows/DiscoverArticleTableViewCell.h"
#include "Feed/Screens/DiscoverRows/WonderfulDynamicCollectionViewCell.h"
#include "Feed/Logic/Discover/WonderfulDynamicLogic.h"
#include "Feed/Screens/DiscoverRows/WonderfulDynamicTableViewCell.h"
#include "Feed/Services/Layouts/ArticleFrameModel.h"
#include "Feed/Screens/Layouts/DynamicPraiseUsersIconView.h"
#include "Feed/Services/Model/FeedCommentInfo.h"
#include "Feed/Services/Model/FoundInfo.h"
#include "Feed/Screens/PostRows/DynamicRowActionButton.h"
#include "Messaging/Kit/Chat/Cells/KorvaIMProfileButton.h"
#include "Platform/Foundation/Clock.h"
#include "Platform/Foundation/UserDefaults.h"
#include "Platform/UI/Animation.h"
#include "Platform/UI/CollectionView.h"
#include "Platform/UI/ViewUtilities.h"
#include "Core/Files/LocalFileManager.h"

#include <QApplication>
#include <QBuffer>
#include <QDir>
#include <QJsonDocument>
#include <QLabel>
#include <QLinearGradient>
#include <QPainter>
#include <QTest>

#include <cmath>
#include <functional>

using testing_support::HttpRequestRecord;

namespace {

// Parsing, frame updates and the article widget share this width. If one of them used another, the
// frames computed by the model would no longer match the placed views.
constexpr double kDiscoverRowsWidth = 375;
constexpr qint64 kDiscoverRowsAuthor = 3003;

KorvaIMBaseUserInfoPtr discoverRowsUser(qint64 uid, const QString &name)
{
    auto user = std::make_shared<KorvaIMBaseUserInfo>();
    user->uid = uid;
    user->nickName = name;
    user->setGender(2);
    return user;
}

// The comment id is derived from the user, so 601 gives 691 and 602 gives 692, which keeps the ids
// distinct. The comment is fifteen minutes old by the test clock.
FeedCommentInfoPtr discoverRowsComment(const KorvaIMBaseUserInfoPtr &user, const QString &content)
{
    auto comment = std::make_shared<FeedCommentInfo>();
    comment->commentId = 90 + user->uid;
    comment->businessType = 1;
    comment->commentUser = user;
    comment->commentContent = content;
    comment->commentTime = platform::Clock::now().addSecs(-900);
    return comment;
}

// A community article as the discover list sends it, with pictures at these addresses;
// change(item, article) adjusts the server fields before the reply is read.
FoundInfoPtr discoverRowsArticle(const QStringList &pictures,
                                 const std::function<void(QVariantMap &item, QVariantMap &article)> &change = {})
{
    // The counts are larger than the lists attached later: 36 praises against four likers, five
    // comments against two. That lets the tests tell a view's total apart from the number of
    // entries it was given.
    QVariantMap article{
        {"id", 7101},
        {"userId", kDiscoverRowsAuthor},
        {"content", QStringLiteral("十月的稻城亚丁，牛奶海边的风很冷，但一路的秋色值得 [微笑] 攻略见 www.example.com")},
        {"praiseNum", 36},
        {"commentNum", 5},
        {"browseNum", 1200},
        {"isWonderful", 1},
        {"picUrls", pictures},
    };
    // The row takes the author's display data from the item, not from the article: title becomes
    // the name, and titlePicUrl, a number in text form, becomes the avatar id. The time is in
    // milliseconds, two hours before the test clock, so noon gives 10:00.
    QVariantMap item{
        {"type", 9},
        {"title", QStringLiteral("雪山下的风")},
        {"titlePicUrl", QStringLiteral("5501")},
        {"gender", 2},
        {"level", 6},
        {"isPraised", 2},
        {"time", platform::Clock::now().addSecs(-2 * 3600).toMSecsSinceEpoch()},
    };
    // Runs before the article is turned into JSON, so edits to either map reach the parser.
    // Changing the article map after the insert below would have no effect.
    if (change)
        change(item, article);
    // The article travels as JSON text inside the item's typeInfo, so reading it takes a second
    // decoding step after the item itself.
    item.insert(QStringLiteral("typeInfo"), QString::fromUtf8(QJsonDocument::fromVariant(
                                                 QVariantMap{{"articleFoundInfo", article}}).toJson(QJsonDocument::Compact)));
    const FoundInfoPtr found = FoundInfo::initWithDict(item, kDiscoverRowsWidth);
    const auto payload = found->payload<FoundArticleInfo>();
    if (payload) {
        // Likers and comments are not part of the maps above; they are attached to the parsed
        // payload as objects, with user ids 500 to 503 for the likers and 601 and 602 for the
        // commenters.
        for (int i = 0; i < 4; ++i)
            payload->zanUsers.append(discoverRowsUser(500 + i, QStringLiteral("山友%1").arg(i)));
        payload->comments = {discoverRowsComment(discoverRowsUser(601, QStringLiteral("阿杰")), QStringLiteral("太美了，收藏！")),
                             discoverRowsComment(discoverRowsUser(602, QStringLiteral("Lily")), QStringLiteral("几月去最好？"))};
        // Frames worked out during parsing know nothing of the lists just attached. Without this
        // update the likers' line and the comments would have no room in the row.
        payload->ArticleFrame->updateFrameWithFoundArticleInfo(*payload, kDiscoverRowsWidth);
    }
    return found;
}

// Records every callback of the article row in order, as "kind:detail".
class DiscoverRowsDelegate : public DiscoverArticleTableViewCellDelegate
{
public:
    void didTapUser(DiscoverArticleTableViewCell *, const KorvaIMBaseUserInfoPtr &user) override
    {
        // Reads the user without a check, so the row must hold the call back when it has no user.
        // The test with an avatar that carries no user depends on that.
        calls.append(QStringLiteral("user:%1").arg(user->uid));
    }
    void didTapPictureIndex(DiscoverArticleTableViewCell *, qint64 index, const QList<KorvaFileDtoPtr> &pictures) override
    {
        // The index counts from zero and is followed by the number of pictures, so the second of
        // three reads "picture:1/3".
        calls.append(QStringLiteral("picture:%1/%2").arg(index).arg(pictures.size()));
    }
    void operateArticleInfo(DiscoverArticleTableViewCell *, const std::shared_ptr<FoundArticleInfo> &article,
                            qint64 type) override
    {
        // The taps test expects type 1 from the praise button and type 2 from the comment button
        // and the entry.
        calls.append(QStringLiteral("operate:%1:%2").arg(article->articleId).arg(type));
    }
    void didTapComment(DiscoverArticleTableViewCell *, const FeedCommentInfoPtr &comment) override
    {
        // A null comment is a valid call here and is recorded as "none", which keeps it distinct
        // from no call at all.
        calls.append(QStringLiteral("comment:%1").arg(comment ? comment->commentContent : QStringLiteral("none")));
    }

    QStringList calls;
};

// A landscape picture as PNG bytes: a sky over a ridge.
QByteArray discoverRowsLandscape(const QColor &sky, const QColor &ridge)
{
    // The rendering tests and the local picture test recognise a loaded image by this size, 400 by
    // 300. Changing it here means changing those comparisons as well.
    QImage image(400, 300, QImage::Format_RGB32);
    QPainter painter(&image);
    QLinearGradient gradient(0, 0, 0, 300);
    gradient.setColorAt(0, sky.lighter(140));
    gradient.setColorAt(1, sky);
    painter.fillRect(image.rect(), gradient);
    painter.setBrush(ridge);
    painter.setPen(Qt::NoPen);
    painter.drawPolygon(QPolygon({{0, 300}, {0, 190}, {90, 120}, {170, 180}, {260, 90}, {400, 200}, {400, 300}}));
    // The painter has to let go of the image before it is saved, so that the drawing is finished
    // and the image is no longer in use as a paint device.
    painter.end();
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return png;
}

// Owns the server, the picture addresses and the current window. Rows are children of that window,
// so the tests hold plain pointers to them and do not delete them.
class DiscoverRows : public PendariTest
{
protected:
    void SetUp() override
    {
        PendariTest::SetUp();
        LocalFileManager::initFileDirectories();
        // With animations off, visibility and geometry can be read right after a call instead of
        // after a transition.
        platform::Animation::setEnabled(false);
        // Noon is taken in local time and then converted, so the row's "10:00 today" text holds in
        // whatever time zone the machine runs.
        platform::Clock::setNow(QDateTime(QDate(2026, 3, 5), QTime(12, 0), Qt::LocalTime).toUTC());
        serveFiles();
    }

    // An article whose three pictures the loopback server serves.
    FoundInfoPtr articleItem(const std::function<void(QVariantMap &, QVariantMap &)> &change = {})
    {
        return discoverRowsArticle(m_pictureUrls, change);
    }

    // File downloads answered by the loopback server, so no picture load leaves the machine.
    void serveFiles()
    {
        // The default settings are registered before the download handling is installed on the
        // server, which needs to be listening first so that its addresses can be formed.
        ServerEnvironment::registerDefaultNetworkSetting();
        ASSERT_TRUE(m_server.listen());
        network_testing::serveDownloadsById(m_server);
        const QList<QByteArray> pictures{discoverRowsLandscape(QColor(90, 150, 220), QColor(60, 90, 60)),
                                         discoverRowsLandscape(QColor(240, 170, 90), QColor(90, 60, 50)),
                                         discoverRowsLandscape(QColor(150, 190, 210), QColor(230, 235, 240))};
        for (int i = 0; i < pictures.size(); ++i) {
            const QString path = QStringLiteral("/pic/%1.png").arg(i);
            // The handler captures its own copy of the bytes, since this loop's variables are gone
            // by the time a request arrives. The copy is cheap because QByteArray shares its data.
            const QByteArray png = pictures.at(i);
            m_server.route("GET", path, [png](const HttpRequestRecord &) {
                return testing_support::HttpResponse::text(png, "image/png");
            });
            // Appended in loop order, so picture i of an article is the one served as /pic/i.png.
            m_pictureUrls.append(m_server.url(path));
        }
    }

    // A window of the phone's width on the discover page's cream.
    QWidget *window()
    {
        // Assigning a new window destroys the earlier one together with its rows. A row pointer
        // from a previous shownArticle() or shownGrid() call is invalid after this.
        m_window = std::make_unique<QWidget>();
        m_window->resize(int(kDiscoverRowsWidth), 667);
        platform::setBackgroundColor(m_window.get(), Palette::color(PaletteRole::Paper));
        return m_window.get();
    }

    DiscoverArticleTableViewCell *shownArticle(const FoundInfoPtr &item)
    {
        auto *row = new DiscoverArticleTableViewCell(DiscoverArticleTableViewCell::kReuseIdentifier, window());
        // The height of 10 is a placeholder: setFoundInfo() sets the real one from the model,
        // which the height checks rely on.
        row->resize(int(kDiscoverRowsWidth), 10);
        row->setFoundInfo(item);
        // A child widget reports isVisible() as true only once its window is shown, so the window
        // must be up before the tests ask about badges and buttons.
        m_window->show();
        QApplication::processEvents();
        return row;
    }

    WonderfulDynamicTableViewCell *shownGrid(const QList<DynamicBaseInfoPtr> &posts, double width = kDiscoverRowsWidth)
    {
        // The width is given to the row on its own, apart from the window's 375, so a test can lay
        // out a grid for a narrower phone. The row derives its height from the posts.
        auto *row = new WonderfulDynamicTableViewCell(WonderfulDynamicTableViewCell::kReuseIdentifier, width, window());
        row->setDynamics(posts);
        m_window->show();
        QApplication::processEvents();
        return row;
    }

    testing_support::LoopbackHttpServer m_server;
    QStringList m_pictureUrls;
    // Declared last and therefore destroyed first: the rows and their picture views are gone
    // before the server that feeds them.
    std::unique_ptr<QWidget> m_window;
};

// Widens the integer geometry so that it can stand beside the model's fractional frames; the
// callers round both sides with toRect().
QRectF discoverRowsGeometry(const QWidget *view) { return QRectF(view->geometry()); }

DynamicBaseInfoPtr discoverRowsPost(const QString &text, const QList<KorvaFileInfoPtr> &files)
{
    auto post = std::make_shared<DynamicBaseInfo>();
    post->text = text;
    post->files = files;
    return post;
}

KorvaFileInfoPtr discoverRowsFile(const QVariantMap &dict) { return KorvaFileDto::initWithDict(dict); }

} // namespace

// ---- the article row

TEST_F(DiscoverRows, AnArticleFillsEveryPartOfItsRow)
{
    // The standard article has no userSettingInfo, so the certified mark needs this addition;
    // status 3 is the value that shows it.
    const FoundInfoPtr item = articleItem([](QVariantMap &item, QVariantMap &) {
        item.insert(QStringLiteral("userSettingInfo"), QVariantMap{{"authentication", QVariantMap{{"status", 3}}}});
    });
    const auto article = item->payload<FoundArticleInfo>();
    DiscoverArticleTableViewCell *row = shownArticle(item);

    EXPECT_EQ(row->foundInfo(), item);
    EXPECT_EQ(row->headView()->profileInfo(), article->creater);
    EXPECT_EQ(row->headView()->gender(), 2);
    EXPECT_EQ(row->headView()->imageID(), 5501) << "the avatar is the item's picture id";
    EXPECT_TRUE(row->nameLb()->text().contains(QStringLiteral("雪山下的风")));
    EXPECT_TRUE(row->nameLb()->text().contains(QStringLiteral(" Lv6 "))) << "the article's level";
    EXPECT_TRUE(row->certifiedMark()->isVisible()) << "a certified leader";
    EXPECT_EQ(row->timeLb()->text(), QStringLiteral("今天 10:00"));
    EXPECT_EQ(row->textLb()->text(), article->content);
    EXPECT_TRUE(row->textLb()->testAttribute(Qt::WA_TransparentForMouseEvents)) << "the text takes no taps";
    EXPECT_EQ(row->typeTagBtn()->titleForState(KRButton::Normal), QStringLiteral("社区"));
    EXPECT_TRUE(row->typeTagBtn()->isVisible());
    EXPECT_TRUE(row->wonderfulLb()->isVisible());
    EXPECT_EQ(row->wonderfulLb()->text(), QStringLiteral("精华"));
    EXPECT_EQ(row->picturesView()->pictures().size(), 3);
    EXPECT_TRUE(row->praiseBtn()->isSelected()) << "the server said 2: praised";
    EXPECT_FALSE(row->praiseBtn()->inProgress());
    // Four users are listed while the total comes from praiseNum, so a view that counted its own
    // list would fail on the next line.
    EXPECT_EQ(row->praiseUsersView()->userArray().size(), 4);
    EXPECT_EQ(row->praiseUsersView()->totalCount(), 36);
    EXPECT_TRUE(row->praiseUsersView()->isVisible());
    EXPECT_EQ(row->commentsView()->userArray().size(), 2);
    EXPECT_EQ(row->commentsView()->totalCount(), 5);
    EXPECT_TRUE(row->commentInputBtn()->isVisible());
    EXPECT_EQ(row->commentInputBtn()->titleForState(KRButton::Normal), QStringLiteral("我要说一句..."));

    // Every view sits at the frame the model computed; the row is the model's height.
    const ArticleFrameModel &frame = *article->ArticleFrame;
    // Pairs a view with the frame the model gives it. A part added to the row needs a pair here,
    // or its placement goes unchecked.
    const QList<std::pair<QWidget *, QRectF>> placed{
        {row->cellView(), frame.contentFrame()},         {row->typeTagBtn(), frame.typeTagBtnFrame()},
        {row->wonderfulLb(), frame.wonderfulLbFrame()},  {row->headView(), frame.headFrame()},
        {row->nameLb(), frame.nameFrame()},              {row->timeLb(), frame.timeFrame()},
        {row->textLb(), frame.textFrame()},              {row->picturesView(), frame.picturesFrame()},
        {row->praiseBtn(), frame.praiseBtnFrame()},      {row->commentBtn(), frame.commentBtnFrame()},
        {row->praiseUsersView(), frame.praiseUsersViewFrame()},
        {row->commentsView(), frame.commentsViewFrame()}, {row->commentInputBtn(), frame.commentInputFrame()},
    };
    for (const auto &[view, expected] : placed) {
        SCOPED_TRACE(view->metaObject()->className());
        EXPECT_EQ(discoverRowsGeometry(view).toRect(), expected.toRect());
    }
    // Widgets have whole-pixel heights, so the model's height is rounded up to keep the bottom
    // edge inside the row.
    EXPECT_EQ(row->height(), int(std::ceil(frame.cellHeight())));
    // The grid's tiles keep inside the frame the model sized.
    for (KRImageView *tile : row->picturesView()->gridCells()) {
        if (tile->isVisible()) {
            // bottom() is inclusive, so + 1 gives the true lower edge. The half point allows for
            // tiles snapped to whole pixels inside a fractional frame.
            EXPECT_LE(tile->geometry().bottom() + 1, frame.picturesFrame().height() + 0.5);
        }
    }
}

TEST_F(DiscoverRows, WhatAnArticleRowShowsInEachSituation)
{
    struct Case
    {
        const char *why;
        // Edits the maps before parsing; an empty function leaves the standard article as it is.
        std::function<void(QVariantMap &, QVariantMap &)> change;
        std::function<void(FoundArticleInfo &)> lists; // after the reply was read
        bool wonderful;
        bool likers;
        bool praised;
        // The avatar's picture id, where 0 means the row falls back to the default picture.
        qint64 imageId;
        bool certified;
    };
    // The first case is the standard article; the others change one input and repeat the
    // expectations that should not move, so a side effect on another part of the row also shows
    // up.
    const QList<Case> cases{
        {"a featured article, praised", {}, {}, true, true, true, 5501, false},
        {"isWonderful 0 hides the badge", [](QVariantMap &, QVariantMap &a) { a.insert("isWonderful", 0); }, {},
         false, true, true, 5501, false},
        {"any other non-zero value shows it", [](QVariantMap &, QVariantMap &a) { a.insert("isWonderful", 7); }, {},
         true, true, true, 5501, false},
        {"praises counted but no likers listed: no likers row", {},
         [](FoundArticleInfo &a) { a.zanUsers.clear(); }, true, false, true, 5501, false},
        {"not praised (isPraised 1)", [](QVariantMap &i, QVariantMap &) { i.insert("isPraised", 1); }, {}, true, true,
         false, 5501, false},
        {"no avatar id: the default picture", [](QVariantMap &i, QVariantMap &) { i.remove("titlePicUrl"); }, {}, true,
         true, true, 0, false},
        {"an avatar that is an address, not a number",
         [](QVariantMap &i, QVariantMap &) { i.insert("titlePicUrl", QStringLiteral("https://img.example/head.jpg")); },
         {}, true, true, true, 0, false},
        {"digits followed by letters are no number",
         [](QVariantMap &i, QVariantMap &) { i.insert("titlePicUrl", QStringLiteral("12ab")); }, {}, true, true, true,
         0, false},
        {"a certified author",
         [](QVariantMap &i, QVariantMap &) {
             i.insert("userSettingInfo", QVariantMap{{"authentication", QVariantMap{{"status", 3}}}});
         },
         {}, true, true, true, 5501, true},
        {"under review is not certified",
         [](QVariantMap &i, QVariantMap &) {
             i.insert("userSettingInfo", QVariantMap{{"authentication", QVariantMap{{"status", 2}}}});
         },
         {}, true, true, true, 5501, false},
    };
    // One row takes the cases in turn, so their order matters too. The certified author is
    // followed by one under review, and the mark would stay visible if a refill did not clear it.
    DiscoverArticleTableViewCell *row = shownArticle(articleItem());
    for (const Case &c : cases) {
        SCOPED_TRACE(c.why);
        const FoundInfoPtr item = articleItem(c.change);
        const auto article = item->payload<FoundArticleInfo>();
        // The helper has already computed frames for the standard lists, so a second update is
        // needed only when a case changes them after parsing.
        if (c.lists) {
            c.lists(*article);
            article->ArticleFrame->updateFrameWithFoundArticleInfo(*article, kDiscoverRowsWidth);
        }
        // The same row, reused for every item.
        row->setFoundInfo(item);
        QApplication::processEvents();
        EXPECT_EQ(row->wonderfulLb()->isVisible(), c.wonderful);
        EXPECT_EQ(row->praiseUsersView()->isVisible(), c.likers);
        // Holds even for the case with no likers listed, because clearing the list does not touch
        // praiseNum. The total alone therefore cannot decide whether the line is shown.
        EXPECT_EQ(row->praiseUsersView()->totalCount(), 36);
        EXPECT_EQ(row->praiseBtn()->isSelected(), c.praised);
        EXPECT_EQ(row->headView()->imageID(), c.imageId);
        EXPECT_EQ(row->certifiedMark()->isVisible(), c.certified);
        EXPECT_EQ(discoverRowsGeometry(row->typeTagBtn()).toRect(), article->ArticleFrame->typeTagBtnFrame().toRect())
            << "the tag moves left for the badge";
        EXPECT_EQ(row->height(), int(std::ceil(article->ArticleFrame->cellHeight())));
    }
}

// Two kinds of item are refused: one of another type, and one typed as an article but without a
// payload. The first article stays on screen, yet taps must report nothing, so what the row
// displays and what its taps refer to are separate states.
TEST_F(DiscoverRows, AnItemOfAnotherTypeLeavesTheRowAsItWas)
{
    const FoundInfoPtr article = articleItem();
    DiscoverArticleTableViewCell *row = shownArticle(article);
    DiscoverRowsDelegate delegate;
    row->setDelegate(&delegate);
    // Remembered before the refused items arrive, so the later comparisons are with what the row
    // really showed and not with a recomputed value.
    const QString name = row->nameLb()->text();
    const int height = row->height();

    auto post = std::make_shared<FoundInfo>();
    post->type = FoundTypeDynamic;
    post->typeInfo = std::make_shared<FoundDynamicInfo>();
    auto empty = std::make_shared<FoundInfo>();
    empty->type = FoundTypeArticle; // an article item whose payload could not be read
    for (const FoundInfoPtr &other : {post, empty}) {
        row->setFoundInfo(other);
        QApplication::processEvents();
        EXPECT_EQ(row->nameLb()->text(), name);
        EXPECT_EQ(row->textLb()->text(), article->payload<FoundArticleInfo>()->content);
        EXPECT_EQ(row->height(), height);
        EXPECT_TRUE(row->wonderfulLb()->isVisible());
        // Its taps have no article to report.
        row->praiseBtnClick();
        row->commentBtnClick();
        row->didTapPictureIndex(0);
    }
    EXPECT_TRUE(delegate.calls.isEmpty()) << delegate.calls.join(u',').toStdString();
}

TEST_F(DiscoverRows, TheArticleRowsTapsReachItsDelegate)
{
    const FoundInfoPtr item = articleItem();
    const auto article = item->payload<FoundArticleInfo>();
    DiscoverArticleTableViewCell *row = shownArticle(item);
    DiscoverRowsDelegate delegate;
    row->setDelegate(&delegate);

    // A real mouse event goes through the avatar's own click handling, unlike the direct handler
    // calls elsewhere. Taking the first record also empties the list for the next step.
    QTest::mouseClick(row->headView(), Qt::LeftButton);
    EXPECT_EQ(delegate.calls.takeFirst(), QStringLiteral("user:%1").arg(kDiscoverRowsAuthor));

    // The tap position is in the grid's coordinates, which are those of a tile's geometry. Tile 1
    // is the second picture, hence "picture:1/3".
    row->picturesView()->handleTapGesture(row->picturesView()->gridCells().at(1)->geometry().center());
    EXPECT_EQ(delegate.calls.takeFirst(), QStringLiteral("picture:1/3"));

    // A praise: in progress before the host hears of it; a second tap asks again.
    QTest::mouseClick(row->praiseBtn(), Qt::LeftButton);
    EXPECT_TRUE(row->praiseBtn()->inProgress());
    QTest::mouseClick(row->praiseBtn(), Qt::LeftButton);
    EXPECT_EQ(delegate.calls, (QStringList{QStringLiteral("operate:7101:1"), QStringLiteral("operate:7101:1")}));
    delegate.calls.clear();
    // The row does not end the progress state by itself after a tap; the host has to report that
    // the operation finished.
    row->praiseOperateFinish();
    EXPECT_FALSE(row->praiseBtn()->inProgress());

    // The comment button and the entry both ask for a comment and change nothing.
    QTest::mouseClick(row->commentBtn(), Qt::LeftButton);
    QTest::mouseClick(row->commentInputBtn(), Qt::LeftButton);
    EXPECT_EQ(delegate.calls, (QStringList{QStringLiteral("operate:7101:2"), QStringLiteral("operate:7101:2")}));
    delegate.calls.clear();
    EXPECT_FALSE(row->praiseBtn()->inProgress());
    EXPECT_TRUE(row->commentInputBtn()->isVisible());

    // The inline comments: a user only when one is given, a comment also when absent.
    DynamicCommentsViewDelegate *comments = row->commentsView()->delegate();
    // The row sets itself up as receiver of the inline comments' taps. Calling that receiver
    // directly lets the test pass null values that a mouse click could not produce.
    ASSERT_NE(comments, nullptr);
    comments->didClickedUser(row->commentsView(), article->comments.at(1)->commentUser);
    comments->didClickedUser(row->commentsView(), nullptr);
    comments->didClickedComment(row->commentsView(), article->comments.at(0));
    comments->didClickedComment(row->commentsView(), nullptr);
    // Four calls leave three records: the null user is dropped, while the null comment is passed
    // on.
    EXPECT_EQ(delegate.calls, (QStringList{QStringLiteral("user:602"), QStringLiteral("comment:太美了，收藏！"),
                                           QStringLiteral("comment:none")}));
    delegate.calls.clear();

    // An avatar that carries no user sends nothing.
    const FoundInfoPtr anonymous = articleItem();
    // The author is removed after parsing but before the fill, so the avatar button gets no user
    // to hand over.
    anonymous->payload<FoundArticleInfo>()->creater.reset();
    row->setFoundInfo(anonymous);
    QTest::mouseClick(row->headView(), Qt::LeftButton);
    EXPECT_TRUE(delegate.calls.isEmpty());

    // Without a delegate nothing is sent and nothing breaks.
    row->setDelegate(nullptr);
    // The row holds an item at this point, so these calls get as far as the delegate check and
    // have to stop there.
    row->praiseBtnClick();
    row->headButtonClick();
}

// Follows a praise from tap to refill, starting from an article that is not praised and has no
// likers listed, so that the refill has a line to add.
TEST_F(DiscoverRows, ARefillAfterThePraiseShowsItAndTheEntryAgain)
{
    const FoundInfoPtr item = articleItem([](QVariantMap &i, QVariantMap &) { i.insert("isPraised", 0); });
    const auto article = item->payload<FoundArticleInfo>();
    article->zanUsers.clear();
    article->ArticleFrame->updateFrameWithFoundArticleInfo(*article, kDiscoverRowsWidth);
    DiscoverArticleTableViewCell *row = shownArticle(item);
    // The height without a likers' line, kept as the base for the growth checked at the end.
    const int before = row->height();
    EXPECT_FALSE(row->praiseUsersView()->isVisible());

    // Leaves the row in two temporary states, a praise in progress and a hidden entry. The refill
    // below has to undo both.
    row->praiseBtnClick();
    row->commentInputBtnShow(false);
    EXPECT_FALSE(row->commentInputBtn()->isVisible());

    // The host's praise went through: it updates the article and its frames, then refills.
    item->isPraised = true;
    // Only the model changes here, and the count goes from 36 to 37. The row still shows the old
    // state until the frames are updated and setFoundInfo() runs again.
    article->praiseNum += 1;
    article->zanUsers.prepend(discoverRowsUser(1001, QStringLiteral("Me")));
    article->ArticleFrame->updateFrameWithFoundArticleInfo(*article, kDiscoverRowsWidth);
    row->setFoundInfo(item);
    QApplication::processEvents();
    EXPECT_TRUE(row->praiseBtn()->isSelected());
    EXPECT_FALSE(row->praiseBtn()->inProgress());
    EXPECT_TRUE(row->commentInputBtn()->isVisible()) << "a refill shows the entry again";
    EXPECT_TRUE(row->praiseUsersView()->isVisible());
    EXPECT_EQ(row->praiseUsersView()->totalCount(), 37);
    // One line of 22 plus a gap of 5 makes the row 27 taller than before the praise.
    EXPECT_EQ(row->height(), before + 22 + 5) << "the likers' line the model added, and its gap to the comments";
    EXPECT_EQ(discoverRowsGeometry(row->commentInputBtn()).toRect(), article->ArticleFrame->commentInputFrame().toRect());
}

TEST_F(DiscoverRows, TheArticleRowPNG)
{
    platform::Clock::resume(); // the picture loader's time-outs run on the real clock
    const FoundInfoPtr item = articleItem();
    DiscoverArticleTableViewCell *row = shownArticle(item);
    const QList<KRImageView *> tiles = row->picturesView()->gridCells();
    // A tile counts as loaded when its image has the size the landscape helper draws. The wait
    // ends when three tiles do, one for each served picture.
    ASSERT_TRUE(testing_support::waitUntil([&] {
        return std::count_if(tiles.begin(), tiles.end(), [](KRImageView *t) { return t->image().size() == QSize(400, 300); })
               == 3;
    }));
    QApplication::processEvents();
    testing_support::renderToPng(*m_window, QStringLiteral("Feed/DiscoverRows/DiscoverArticleTableViewCell"));

    // A plain article: text only, not featured, not praised, nobody has liked or commented.
    const FoundInfoPtr plain = discoverRowsArticle({}, [](QVariantMap &i, QVariantMap &a) {
        i.insert("isPraised", 0);
        a.insert("isWonderful", 0);
        a.insert("content", QStringLiteral("周六早上七点，奥森北门集合，环湖徒步十公里，欢迎新朋友一起来！"));
    });
    const auto payload = plain->payload<FoundArticleInfo>();
    payload->zanUsers.clear();
    payload->comments.clear();
    // The standard article counts five comments, so emptying the list is not enough; the count
    // must be cleared too, before the frames are updated.
    payload->commentNum = 0;
    payload->ArticleFrame->updateFrameWithFoundArticleInfo(*payload, kDiscoverRowsWidth);
    row->setFoundInfo(plain);
    QApplication::processEvents();
    // The same row held three pictures a moment ago, so this checks that an empty picture list
    // hides the grid on reuse.
    EXPECT_FALSE(row->picturesView()->isVisible());
    EXPECT_FALSE(row->wonderfulLb()->isVisible());
    testing_support::renderToPng(*m_window, QStringLiteral("Feed/DiscoverRows/DiscoverArticleTableViewCell-plain"));
}

// ---- the featured posts rows

TEST_F(DiscoverRows, TheFeaturedGridsGeometryFollowsTheRowWidth)
{
    // The layout vector: item size and row height for a width and a number of posts.
    struct Case
    {
        double width;
        qsizetype posts;
        QSizeF item;
        double height;
        const char *why;
    };
    // Two columns share the width less three gaps of 8: (320 - 24) / 2 = 148, and the item height
    // is 0.72 of that, 106.56. A line adds 8 below, giving 114.56, and three posts need two lines,
    // 229.12. At 375 the item is 175.5 by 126.36 and two lines make 268.72.
    const QList<Case> cases{
        {320, 0, {148, 106.56}, 0, "no featured posts: no row"},
        {320, 1, {148, 106.56}, 114.56, "one post is one line"},
        {320, 2, {148, 106.56}, 114.56, "two posts share it"},
        {320, 3, {148, 106.56}, 229.12, "three posts take two lines"},
        {375, 4, {175.5, 126.36}, 268.72, "the phone's width"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.why);
        const QSizeF item = WonderfulDynamicTableViewCell::itemSizeWithCellWidth(c.width);
        EXPECT_NEAR(item.width(), c.item.width(), 1e-9);
        EXPECT_NEAR(item.height(), c.item.height(), 1e-9);
        // The list repeats one shared post, which is enough because the height depends on the
        // number of posts and not on their content.
        const QList<DynamicBaseInfoPtr> posts(c.posts, discoverRowsPost(QStringLiteral("x"), {}));
        EXPECT_NEAR(WonderfulDynamicTableViewCell::cellHeightWithDynamics(posts, c.width), c.height, 1e-9);
    }
    // The title takes the lowest 30 of the item and the picture the rest, 106.56 - 30 = 76.56. The
    // picture spans the full width, while the title is inset by 5 on both sides, 148 - 10 = 138.
    const QRectF picture = WonderfulDynamicLogic::pictureFrame({148, 106.56});
    EXPECT_NEAR(picture.height(), 76.56, 1e-9);
    EXPECT_EQ(picture.width(), 148);
    const QRectF title = WonderfulDynamicLogic::titleFrame({148, 106.56});
    EXPECT_NEAR(title.top(), 76.56, 1e-9);
    EXPECT_EQ(title.left(), 5);
    EXPECT_EQ(title.width(), 138);
    EXPECT_EQ(title.height(), 30);

    // The row at 320 with three posts: two columns 8 apart inside 8-point insets.
    WonderfulDynamicTableViewCell *row = shownGrid({discoverRowsPost(QStringLiteral("一"), {}),
                                                    discoverRowsPost(QStringLiteral("二"), {}),
                                                    discoverRowsPost(QStringLiteral("三"), {})},
                                                   320);
    // The computed 229.12 rounded up to whole pixels.
    EXPECT_EQ(row->height(), 230);
    EXPECT_EQ(row->collectionView()->geometry(), QRect(0, 8, 320, 229));
    EXPECT_EQ(row->collectionView()->numberOfItemsInSection(0), 3);
    // The second column starts at 8 + 148 + 8 = 164 and the second line at 106.56 + 8 = 114.56.
    // The odd third post goes to the left column.
    const QList<QRectF> frames{QRectF(8, 0, 148, 106.56), QRectF(164, 0, 148, 106.56), QRectF(8, 114.56, 148, 106.56)};
    for (int i = 0; i < frames.size(); ++i) {
        SCOPED_TRACE(i);
        const QRectF frame = row->collectionView()->frameForItemAtIndexPath({0, i});
        EXPECT_NEAR(frame.x(), frames[i].x(), 1e-9);
        EXPECT_NEAR(frame.y(), frames[i].y(), 1e-9);
        EXPECT_NEAR(frame.width(), frames[i].width(), 1e-9);
        EXPECT_NEAR(frame.height(), frames[i].height(), 1e-9);
    }
    EXPECT_FALSE(row->collectionView()->isScrollEnabled()) << "the page's table scrolls, not the grid";
    EXPECT_FALSE(row->collectionView()->showsVerticalScrollIndicator());

    // Fewer posts shrink the row; none leave it empty.
    row->setDynamics({discoverRowsPost(QStringLiteral("一"), {})});
    // One line of 114.56, rounded up.
    EXPECT_EQ(row->height(), 115);
    row->setDynamics({});
    EXPECT_EQ(row->height(), 0);
    EXPECT_EQ(row->collectionView()->numberOfItemsInSection(0), 0);
}

TEST_F(DiscoverRows, AnItemShowsTheFirstFileOfItsPost)
{
    const QString localPicture = QDir(home()).filePath(QStringLiteral("ridge.png"));
    {
        // The braces close the file, and so flush it, before a cell reads the picture from disk.
        QFile file(localPicture);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(discoverRowsLandscape(QColor(90, 150, 220), QColor(60, 90, 60)));
    }
    struct Case
    {
        const char *why;
        KorvaFileInfoPtr file;
        bool video;
        QString length;
        // The id of the picture to load: the file's own id for a picture, but the first frame's id
        // for a video. 0 means there is nothing to download.
        qint64 fileId;
        int spec;
        bool localPicture;
    };
    // Durations are in seconds and are shown as minutes and two-digit seconds, so 75 reads 1:15
    // and 9 reads 0:09. Without a duration the text stays empty, though the file still counts as a
    // video.
    const QList<Case> cases{
        {"a server picture at spec 34", discoverRowsFile({{"fileId", 8801}, {"fileType", 0}}), false, {}, 8801, 34, false},
        {"a video: its first frame and its length",
         discoverRowsFile({{"fileId", 8802}, {"fileType", 2}, {"duration", 75}, {"firstPicId", 8803}}), true,
         QStringLiteral("1:15"), 8803, 0, false},
        {"a video without length or local copy: no length text",
         discoverRowsFile({{"fileId", 8804}, {"fileType", 2}, {"firstPicId", 8805}}), true, {}, 8805, 0, false},
        {"a video without first frame or local copy keeps the placeholder",
         discoverRowsFile({{"fileId", 8806}, {"fileType", 2}, {"duration", 9}}), true, QStringLiteral("0:09"), 0, 0,
         false},
        {"a picture without id or path keeps the placeholder", discoverRowsFile({{"fileType", 0}}), false, {}, 0, 0,
         false},
        {"a picture only on the phone", KorvaFileInfo::initWithFileAtPath(localPicture, 0), false, {}, 0, 0, true},
        {"no file at all", nullptr, false, {}, 0, 0, false},
    };
    // This item is not put in a shown window, which is why the label check in the loop asks
    // isHidden(): isVisible() would be false whatever the cell did.
    WonderfulDynamicCollectionViewCell item;
    item.resize(148, 107);
    for (const Case &c : cases) {
        SCOPED_TRACE(c.why);
        // The cover decision is checked on its own before the cell uses it, so a failure tells a
        // wrong choice from a wrong display.
        const WonderfulDynamicLogic::Cover cover = WonderfulDynamicLogic::coverForFile(c.file);
        EXPECT_EQ(cover.video, c.video);
        EXPECT_EQ(cover.lengthText, c.length);
        EXPECT_EQ(cover.fileId, c.fileId);
        // The size spec matters only for a download, so it is not compared when there is no id.
        if (c.fileId > 0) {
            EXPECT_EQ(cover.fileSpec, c.spec);
        }
        EXPECT_EQ(cover.localPicture.isEmpty(), !c.localPicture);

        // The same item reused for every post keeps nothing of the last one.
        const QList<KorvaFileInfoPtr> files = c.file ? QList<KorvaFileInfoPtr>{c.file} : QList<KorvaFileInfoPtr>{};
        // A null file turns into an empty list. That case comes right after the local picture, so
        // it also shows that the picture is dropped in favour of the placeholder.
        item.setDynamic(discoverRowsPost(QStringLiteral("雨后的梅里雪山"), files));
        KRImageView *picture = item.contentImageView();
        EXPECT_EQ(picture->hiddenVideoStartImage(), !c.video);
        EXPECT_EQ(picture->videoTimeLabel()->text(), c.length);
        EXPECT_EQ(!picture->videoTimeLabel()->isHidden(), c.video);
        EXPECT_EQ(picture->fileId(), c.fileId);
        if (c.localPicture) {
            EXPECT_EQ(picture->image().size(), QSize(400, 300));
        } else if (c.fileId == 0) {
            // Equal cache keys mean that both images share the same data, a stronger check than
            // comparing their sizes.
            EXPECT_EQ(picture->image().cacheKey(), picture->placeholderImage().cacheKey()) << "the placeholder";
        }
        EXPECT_EQ(item.titleLb()->text(), QStringLiteral("雨后的梅里雪山"));
    }
}

TEST_F(DiscoverRows, TheTextSelectsAPostAndThePictureOpensItsFiles)
{
    // The files carry neither id nor path, so the tiles keep their placeholder and nothing is
    // downloaded; only the number of files matters here.
    const QList<DynamicBaseInfoPtr> posts{
        discoverRowsPost(QStringLiteral("冰湖"), {discoverRowsFile({{"fileType", 0}})}),
        discoverRowsPost(QStringLiteral("林海"), {discoverRowsFile({{"fileType", 0}}), discoverRowsFile({{"fileType", 0}})}),
        discoverRowsPost(QStringLiteral("只有文字"), {}),
    };
    WonderfulDynamicTableViewCell *row = shownGrid(posts);
    QStringList calls;
    row->setDidSelectDynamic([&](WonderfulDynamicTableViewCell *tapped, const DynamicBaseInfoPtr &post) {
        EXPECT_EQ(tapped, row);
        calls.append(QStringLiteral("select:") + post->text);
    });
    row->setDidClickFileBlock([&](WonderfulDynamicCollectionViewCell *item, const QList<KorvaFileInfoPtr> &files) {
        calls.append(QStringLiteral("files:%1:%2").arg(item->dynamic()->text).arg(files.size()));
    });
    QApplication::processEvents();
    // Looks up the cell for a post in the grid's single section. The index must belong to a cell
    // that is currently laid out, which is why events are processed first.
    const auto itemAt = [&](int index) {
        auto *item = static_cast<WonderfulDynamicCollectionViewCell *>(row->collectionView()->cellForItemAtIndexPath({0, index}));
        EXPECT_NE(item, nullptr);
        return item;
    };

    // The text selects the post; the grid keeps no selection.
    WonderfulDynamicCollectionViewCell *second = itemAt(1);
    // The label's geometry is in the item's coordinates, so its centre can serve as the click
    // position on the item itself.
    QTest::mouseClick(second, Qt::LeftButton, {}, second->titleLb()->geometry().center());
    EXPECT_EQ(calls, QStringList{QStringLiteral("select:林海")});
    EXPECT_TRUE(row->collectionView()->indexPathsForSelectedItems().isEmpty());
    calls.clear();

    // The picture hands over the post's files and never selects the item.
    QTest::mouseClick(second->contentImageView(), Qt::LeftButton);
    // One tap yields one record: the two files are passed on, and no "select" entry appears beside
    // them.
    EXPECT_EQ(calls, QStringList{QStringLiteral("files:林海:2")});
    calls.clear();

    // Highlighted while the finger rests; dragged off and lifted: cancelled, nothing called.
    WonderfulDynamicCollectionViewCell *first = itemAt(0);
    KRImageView *picture = first->contentImageView();
    QTest::mousePress(picture, Qt::LeftButton);
    EXPECT_TRUE(picture->highlight());
    // Released 20 beyond the right edge, at half the height. Only the end position makes this a
    // cancelled touch, since the press began on the picture like a normal tap.
    QTest::mouseRelease(picture, Qt::LeftButton, {}, QPoint(picture->width() + 20, picture->height() / 2));
    EXPECT_FALSE(picture->highlight());
    EXPECT_TRUE(calls.isEmpty()) << calls.join(u',').toStdString();

    // A post without files: its picture calls nothing, and does not select either.
    QTest::mouseClick(itemAt(2)->contentImageView(), Qt::LeftButton);
    EXPECT_TRUE(calls.isEmpty()) << calls.join(u',').toStdString();

    // Touches on other views are not the picture's.
    EXPECT_FALSE(first->handleTouch(first->titleLb(), WonderfulDynamicCollectionViewCell::TouchPhase::Ended));
    EXPECT_TRUE(calls.isEmpty());
}

TEST_F(DiscoverRows, TheFeaturedRowPNG)
{
    // The picture loads below depend on time-outs, which need a running clock.
    platform::Clock::resume();
    const qint64 lake = m_server.addFile(discoverRowsLandscape(QColor(90, 150, 220), QColor(60, 90, 60)), "image/png");
    const qint64 dusk = m_server.addFile(discoverRowsLandscape(QColor(240, 170, 90), QColor(90, 60, 50)), "image/png");
    const qint64 snow = m_server.addFile(discoverRowsLandscape(QColor(150, 190, 210), QColor(230, 235, 240)), "image/png");
    // The video's own id is not one the server handed out; its tile needs just the first frame,
    // the dusk picture. Its 138 seconds read as 2:18.
    const QList<DynamicBaseInfoPtr> posts{
        discoverRowsPost(QStringLiteral("纳木错的清晨，湖面像镜子一样"), {discoverRowsFile({{"fileId", lake}, {"fileType", 0}})}),
        discoverRowsPost(QStringLiteral("贡嘎日落 [微笑]"),
                         {discoverRowsFile({{"fileId", 9001}, {"fileType", 2}, {"duration", 138}, {"firstPicId", dusk}})}),
        discoverRowsPost(QStringLiteral("雪线之上，三天两夜的穿越"), {discoverRowsFile({{"fileId", snow}, {"fileType", 0}})}),
        discoverRowsPost(QStringLiteral("还没有图片的帖子"), {}),
    };
    WonderfulDynamicTableViewCell *row = shownGrid(posts);
    // False while the cell does not exist yet or still shows its placeholder, so the wait can poll
    // it from the start.
    const auto shown = [&](int index) {
        auto *item = static_cast<WonderfulDynamicCollectionViewCell *>(row->collectionView()->cellForItemAtIndexPath({0, index}));
        return item && item->contentImageView()->image().size() == QSize(400, 300);
    };
    // The fourth post has no file and keeps its placeholder, so waiting for it would run into the
    // time-out.
    ASSERT_TRUE(testing_support::waitUntil([&] { return shown(0) && shown(1) && shown(2); }));
    QApplication::processEvents();
    testing_support::renderToPng(*m_window, QStringLiteral("Feed/DiscoverRows/WonderfulDynamicTableViewCell"));
}
