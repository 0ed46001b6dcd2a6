/*
 * Checks the two popups for choosing where to share, a paged card of platforms and a bottom sheet
 * with rows of items, together with the routes that open them. The test kit's installed list
 * decides which platforms are offered, so it is set before a list is built or a route is called.
 * Choices are made by calling the buttons' click handlers directly. What happens next is read from
 * captured logs, from the kit's record of shares and from QPointers that turn null when a popup is
 * destroyed.
 */
#include "Share/Screens/Popups/ShareTestFixture.h"

#include "Controls/Buttons/KRButton.h"
#include "Controls/Icons/Icons.h"
#include "Controls/Menus/MenuButton.h"
#include "Controls/Popups/QXPopupView.h"
#include "Platform/UI/PageControl.h"
#include "Share/ShareRoutes.h"
#include "Share/Screens/Popups/SVShareItemCell.h"
#include "Share/Screens/Popups/SVShareSheetCell.h"
#include "Share/Screens/Popups/SVShareView.h"
#include "Share/Screens/Popups/SharePopupContentView.h"
#include "Share/Kit/Wrapper/UMShareAssistObejct.h"

#include <QLabel>
#include <QPointer>

namespace {

// Keeps the order of the entries. An entry without a platform becomes an empty string and does not
// disappear, so it still spoils a comparison.
QStringList popupPlatformsOf(const QVariantList &items)
{
    QStringList names;
    for (const QVariant &item : items)
        names << item.toMap().value(QStringLiteral("platform")).toString();
    return names;
}

// Numbers the entries from 0, so a reported name tells which one was hit: P8 is the ninth.
QVariantList popupEntries(int count)
{
    QVariantList items;
    for (int i = 0; i < count; ++i)
        items.append(QVariantMap{{QStringLiteral("platform"), QStringLiteral("P%1").arg(i)},
                                 {QStringLiteral("icon"), QStringLiteral("share_sina")},
                                 {QStringLiteral("name"), QStringLiteral("平台%1").arg(i)}});
    return items;
}

} // namespace

// Fixture that installs the share routes and can put a card into a popup over the root screen.
class SharePopupsTest : public ShareTest
{
protected:
    void SetUp() override
    {
        ShareTest::SetUp();
        ShareRoutes::install();
    }
    // The card in its popup over the root screen, as the callers show it.
    SharePopupContentView *showCard(SharePopupContentView *card)
    {
        card->setTitle(QStringLiteral("分享到"));
        // The same size the popup route gives its card, which is checked in the test of that
        // route.
        card->resize(root->view()->width() - 40, 250);
        auto *popup = new QXPopupView;
        // The popup becomes the card's parent, and the tests reach it through parentWidget().
        popup->setContentView(card);
        popup->showWithInView(root->view(), false, QXPopupView::Fade);
        QApplication::processEvents();
        return card;
    }
};

TEST_F(SharePopupsTest, TheCardOffersOnlyThePlatformsWhoseApplicationsAreInstalled)
{
    const QString sina = QString::fromLatin1(kUMShareToSina);
    const QString moments = QString::fromLatin1(kUMShareToWechatTimeline);
    const QString wechat = QString::fromLatin1(kUMShareToWechatSession);
    const QString qq = QString::fromLatin1(kUMShareToQQ);
    const QString qzone = QString::fromLatin1(kUMShareToQzone);
    // The closed Tencent micro-blog is never offered.
    const QList<std::pair<QList<qint64>, QStringList>> cases{
        {{}, {sina}},
        {{1}, {moments, wechat, sina}},
        {{4}, {qq, qzone, sina}},
        {{1, 4}, {moments, wechat, qq, qzone, sina}},
    };
    for (const auto &[installed, expected] : cases) {
        // The list is built at the moment of the call, so the installed applications must be set
        // first. In the cases above 1 brings the WeChat pair and 4 the QQ pair, while Weibo is
        // there even with nothing installed and comes last.
        kit->installed = installed;
        EXPECT_EQ(popupPlatformsOf(SharePopupContentView::initDatas()), expected);
    }
    // Every name of the list is one the wrapper knows.
    kit->installed = {1, 4};
    // -2 is the wrapper's answer for a name it does not know, whereas indexForPlatform answers -1
    // for a name that is not in the list.
    for (const QString &name : popupPlatformsOf(SharePopupContentView::initDatas()))
        EXPECT_NE(UMShareAssistObejct::platformTypeFromPlatform(name), -2) << name.toStdString();
    EXPECT_EQ(SharePopupContentView::indexForPlatform(QStringLiteral("none"), SharePopupContentView::initDatas()), -1);
}

TEST_F(SharePopupsTest, EightEntriesFillOnePageAndANinthOpensASecondWithAPageControl)
{
    SharePopupContentView eight(popupEntries(8));
    eight.resize(335, 250);
    EXPECT_EQ(eight.pages(), 1u);
    EXPECT_EQ(eight.pageControl(), nullptr);

    SharePopupContentView nine(popupEntries(9));
    nine.resize(335, 250);
    // A page holds 8 entries, two rows of four, so 9 entries make 8 + 1. Only now is there a page
    // control.
    EXPECT_EQ(nine.pages(), 2u);
    ASSERT_NE(nine.pageControl(), nullptr);
    EXPECT_EQ(nine.itemsAtPage(0).size(), 8);
    EXPECT_EQ(nine.itemsAtPage(1).size(), 1);
    SharePageView *first = nine.pageViewAtPage(0);
    ASSERT_TRUE(first);
    // Page views are named 1000 plus their page number.
    EXPECT_EQ(first->objectName(), QStringLiteral("1000"));
    EXPECT_EQ(nine.pageViewAtPage(1)->objectName(), QStringLiteral("1001"));
    MenuButton *one = first->menuButtonAtIndex(0);
    MenuButton *five = first->menuButtonAtIndex(4);
    ASSERT_TRUE(one && five);
    EXPECT_EQ(five->y() - one->y(), 80) << "the fifth button starts the second row";
    EXPECT_EQ(five->x(), one->x());
}

TEST_F(SharePopupsTest, AChoiceClosesThePopupThenReportsTheNameAndNothingOutsideAPopup)
{
    // This card has no popup around it, so a click finds nothing to close and the report is left
    // out.
    SharePopupContentView loose(popupEntries(3));
    QStringList reported;
    loose.setActionBlock([&](const QString &name) { reported << name; });
    loose.pageViewAtPage(0)->buttonClick(1);
    EXPECT_TRUE(reported.isEmpty()) << "a card outside a popup reports nothing";

    QPointer<SharePopupContentView> card = showCard(new SharePopupContentView(popupEntries(9)));
    QPointer<QXPopupView> popup = qobject_cast<QXPopupView *>(card->parentWidget());
    ASSERT_TRUE(popup);
    // Starts as true, so the check below also fails if the block is never called.
    bool shownWhenReported = true;
    card->setActionBlock([&](const QString &name) {
        reported << name;
        // A popup counts as shown while it exists and has a parent. The QPointer covers the case
        // that it has already been destroyed.
        shownWhenReported = popup && popup->parentWidget();
    });
    card->pageViewAtPage(1)->buttonClick(0);
    // The entry index is page times 8 plus the index on the page: 1 * 8 + 0 = 8.
    EXPECT_EQ(reported, QStringList{QStringLiteral("P8")}) << "page 1, index 0 is entry 8";
    EXPECT_FALSE(shownWhenReported) << "the popup is gone before the report";

    reported.clear();
    card = showCard(new SharePopupContentView(popupEntries(2)));
    popup = qobject_cast<QXPopupView *>(card->parentWidget());
    card->setActionBlock([&](const QString &name) { reported << name; });
    // Closing is not a choice, so the action block must stay silent.
    card->closeButton()->click();
    EXPECT_TRUE(reported.isEmpty());
    EXPECT_TRUE(!popup || !popup->parentWidget()) << "the close button hides the popup";
}

TEST_F(SharePopupsTest, ThePopupRouteSharesThroughTheNameTheCardReports)
{
    kit->installed = {1};
    QString chosen;
    ShareRoutes::shared().showSharePopup(root, QStringLiteral("分享到"), [&](const QString &name) { chosen = name; });
    QApplication::processEvents();
    auto *card = root->view()->findChild<SharePopupContentView *>();
    ASSERT_TRUE(card);
    EXPECT_EQ(card->width(), root->view()->width() - 40);
    EXPECT_EQ(card->height(), 250);
    EXPECT_EQ(popupPlatformsOf(card->items()).first(), QString::fromLatin1(kUMShareToWechatTimeline));
    EXPECT_FALSE(testing_support::renderToPng(*window, QStringLiteral("Share/SharePopupContentView")).isEmpty());
    // With only 1 installed the list is moments, WeChat, Weibo, so index 1 is the WeChat session.
    card->pageViewAtPage(0)->buttonClick(1);
    EXPECT_EQ(chosen, QString::fromLatin1(kUMShareToWechatSession));

    bool done = false;
    bool succeeded = false;
    ShareRoutes::PlatformShareRequest request{chosen, 2, QStringLiteral("https://web.example/page"), QStringLiteral("开放的户外社区"),
                                            QStringLiteral("网页")};
    ShareRoutes::shared().shareToPlatform(root, request, [&](bool success) {
        done = true;
        succeeded = success;
    });
    // No events are processed between the call and this check, so the completion has to arrive
    // before shareToPlatform returns.
    EXPECT_TRUE(done && succeeded);
    ASSERT_EQ(kit->shares.size(), 1);
    EXPECT_EQ(kit->shares.first().platform, 1);
    EXPECT_EQ(kit->shares.first().message.object->url, QStringLiteral("https://web.example/page"));
    EXPECT_FALSE(kit->shares.first().message.object->thumbnail.isNull()) << "the logo as thumbnail";
    EXPECT_EQ(overlayText(root->view()), QStringLiteral("分享成功"));
}

TEST_F(SharePopupsTest, TheSheetIsAsHighAsItsRowsAndTitle)
{
    auto item = SVShareItem::itemWithTitle(QStringLiteral("刷新"), QStringLiteral("web_refresh"), [] {});
    QPointer<SVShareView> titled = SVShareView::shareViewWithShareItems({item}, {});
    // A title of 30, a fixed 49 and 123 for each row, less 1. An empty row list adds nothing: only
    // the one filled list counts here.
    EXPECT_DOUBLE_EQ(titled->shareSheetView()->shareSheetHeight(), 201) << "30 + 49 + 123 - 1";
    QPointer<SVShareView> untitled = SVShareView::shareViewWithShareItems({}, {item});
    untitled->titleLabel()->setText(QString());
    // Clearing the title takes its 30 away: 201 - 30 = 171. The height is worked out when asked
    // for, so changing the label afterwards is enough.
    EXPECT_DOUBLE_EQ(untitled->shareSheetView()->shareSheetHeight(), 171);
    QPointer<SVShareView> two = SVShareView::shareViewWithShareItems({item}, {item, item});
    EXPECT_EQ(two->shareSheetView()->dataArray().size(), 2);
    EXPECT_DOUBLE_EQ(two->shareSheetView()->shareSheetHeight(), 30 + 49 + 246 - 1);
    // These sheets were never shown and so have no window to own them; the test deletes them
    // itself.
    delete titled;
    delete untitled;
    delete two;
}

TEST_F(SharePopupsTest, ATappedItemHidesEverySheetThenRunsItsAction)
{
    QStringList log;
    QPointer<SVShareView> other = SVShareView::shareViewWithShareItems(
        {SVShareItem::itemWithTitle(QStringLiteral("B"), QString(), [&] { log << QStringLiteral("B"); })}, {});
    // The action captures the QPointers by reference and reads them only when it runs, after both
    // sheets have been assigned. It counts the sheets that still have a parent at that moment.
    QPointer<SVShareView> sheet = SVShareView::shareViewWithShareItems(
        {SVShareItem::itemWithTitle(QStringLiteral("A"), QStringLiteral("share_wechat"),
                                    [&] { log << QStringLiteral("A with sheets shown: %1").arg(int(other && other->parentWidget()) + int(sheet && sheet->parentWidget())); }),
         SVShareItem::itemWithTitle(QStringLiteral("none"), QString(), {})},
        {});
    other->show(window.get());
    sheet->show(window.get());
    sheet->show(window.get());
    EXPECT_EQ(window->findChildren<SVShareView *>(Qt::FindDirectChildrenOnly).size(), 2) << "show twice adds it once";
    EXPECT_DOUBLE_EQ(sheet->shareSheetView()->y(), window->height() - sheet->shareSheetView()->shareSheetHeight());

    SVShareSheetCell *row = sheet->shareSheetView()->rowCells().first();
    // The second item has an empty action: the tap must neither crash nor close the sheet.
    row->itemCells().at(1)->iconClick();
    EXPECT_TRUE(sheet && sheet->parentWidget()) << "an item without action does nothing";
    row->itemCells().at(0)->iconClick();
    EXPECT_EQ(log, QStringList{QStringLiteral("A with sheets shown: 0")}) << "every sheet hides before the action";
    // Hidden sheets are destroyed through deferred deletion, so it has to be carried out before
    // the pointers can be expected to be null.
    flushDeletes();
    EXPECT_TRUE(other.isNull());
    EXPECT_TRUE(sheet.isNull());
}

// The web page's sheet: WeChat's and QQ's pairs by what is installed, Weibo always, then the
// functions.
TEST_F(SharePopupsTest, TheSheetOffersWeiboAlwaysAndWechatAndQqWhenInstalledBesideTheFunctions)
{
    QStringList log;
    ShareRoutes::ShareSheetRequest request;
    request.title = QStringLiteral("更多操作");
    request.sharePlatform = [&](const QString &name) { log << name; };
    request.functionItems = {{QStringLiteral("刷新"), QStringLiteral("web_refresh"), [&] { log << QStringLiteral("refresh"); }},
                             {QStringLiteral("复制链接"), QStringLiteral("web_copy_link"), [&] { log << QStringLiteral("copy"); }},
                             {QStringLiteral("在Safari中打开"), QStringLiteral("web_open_browser"), {}}};
    // Turns each row into "title icon" strings, so one comparison covers texts, icons and order.
    const auto rowsOf = [](SVShareView *sheet) {
        QList<QStringList> rows;
        for (const QList<SVShareItemPtr> &row : sheet->shareSheetView()->dataArray()) {
            QStringList entries;
            for (const SVShareItemPtr &item : row)
                entries << item->title + u' ' + item->icon;
            rows << entries;
        }
        return rows;
    };
    const QStringList functions{QStringLiteral("刷新 web_refresh"), QStringLiteral("复制链接 web_copy_link"),
                                QStringLiteral("在Safari中打开 web_open_browser")};
    const QString wechat = QStringLiteral("分享到微信 bind_wechat");
    const QString moments = QStringLiteral("朋友圈 wechatTimeline");
    const QString qq = QStringLiteral("分享到QQ bind_qq");
    const QString qzone = QStringLiteral("QQ空间 qqzone");
    const QString weibo = QStringLiteral("新浪微博 bind_sina");
    const struct
    {
        QList<qint64> installed;
        QStringList share;
    } cases[] = {
        {{}, {weibo}},
        {{0}, {weibo}},
        {{1}, {wechat, moments, weibo}},
        {{4}, {qq, qzone, weibo}},
        {{0, 1, 4}, {wechat, moments, qq, qzone, weibo}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(QString::number(c.installed.size()).toStdString());
        kit->installed = c.installed;
        ShareRoutes::shared().showShareSheet(root, request);
        QPointer<SVShareView> sheet = window->findChild<SVShareView *>();
        ASSERT_TRUE(sheet);
        EXPECT_EQ(rowsOf(sheet), (QList<QStringList>{c.share, functions}));
        EXPECT_EQ(sheet->titleLabel()->text(), QStringLiteral("更多操作"));
        for (const QString &name : {QStringLiteral("bind_wechat"), QStringLiteral("wechatTimeline"),
                                    QStringLiteral("bind_qq"), QStringLiteral("qqzone"), QStringLiteral("bind_sina")})
            EXPECT_FALSE(Icons::imageForName(name, 30).isNull()) << name.toStdString();
        // Only the last case has three applications installed. It offers all five platforms, so
        // the fullest sheet is the one rendered.
        if (c.installed.size() == 3) {
            EXPECT_FALSE(testing_support::renderToPng(*window, QStringLiteral("Share/SVShareView")).isEmpty());
        }
        // The sheet must be gone before the next round, or findChild could return the old one.
        delete sheet;
        flushDeletes();
    }

    // Each item calls its own action.
    const struct
    {
        QList<qint64> installed;
        int row;
        int item;
        QString heard;
    } taps[] = {
        {{}, 0, 0, QString::fromLatin1(kUMShareToSina)},
        {{1}, 0, 1, QString::fromLatin1(kUMShareToWechatTimeline)},
        {{1, 4}, 0, 3, QString::fromLatin1(kUMShareToQzone)},
        {{}, 1, 1, QStringLiteral("copy")},
    };
    // Rows and items are positions in the sheet for the given applications. With 1 and 4
    // installed, item 3 of row 0 is Qzone, after WeChat, moments and QQ; row 1 holds the
    // functions, so its item 1 is the copy entry.
    for (const auto &tap : taps) {
        kit->installed = tap.installed;
        ShareRoutes::shared().showShareSheet(root, request);
        QPointer<SVShareView> sheet = window->findChild<SVShareView *>();
        ASSERT_TRUE(sheet);
        sheet->shareSheetView()->rowCells().at(tap.row)->itemCells().at(tap.item)->iconClick();
        // With an empty log the index is -1, for which value() returns an empty string, so a tap
        // that calls nothing fails the check without crashing.
        EXPECT_EQ(log.value(log.size() - 1), tap.heard);
        // The tap itself hides the sheet, so flushing the deferred deletion is enough here and no
        // explicit delete is needed.
        flushDeletes();
        EXPECT_TRUE(sheet.isNull());
    }
}
