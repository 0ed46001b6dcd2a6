/*
 * Follows a share from the request model through the wrapper to the social kit, and the answer
 * back to the caller's completion and the outcome overlay. The first tests use the fixture's
 * recording kit, which keeps the messages and can hold an answer back. Later tests set a null
 * backend to reach the default kit, which sends SMS through the message composer and micro-blog
 * shares through the external URL opener. That opener belongs to the shared application object, so
 * the tests that replace it put an empty one back at their end.
 */
#include "Share/Screens/Popups/ShareTestFixture.h"

#include "Platform/UI/Application.h"
#include "Share/Kit/Wrapper/UMShareAssistObejct.h"

#include <QCoreApplication>
#include <QPointer>
#include <QUrlQuery>

#include <optional>

using platform::RecordingSocialShare;
using platform::SocialShareError;
using platform::SocialShareObject;

namespace {

// The fill is needed because a QImage built from a size starts with uninitialised pixels, which
// would make comparisons meaningless.
QImage wrapperPicture(const QColor &color, int size)
{
    QImage image(size, size, QImage::Format_ARGB32);
    image.fill(color);
    return image;
}

// The two pictures differ in colour and size, so an equality check shows which one the wrapper
// picked. QImage, unlike QPixmap, can be created before the application object exists, which is
// why constants at file level work.
const QImage kWrapperThumb = wrapperPicture(Qt::red, 10);
const QImage kWrapperFull = wrapperPicture(Qt::blue, 40);

// Fills text, title and link whatever the kind, so a test can see what the wrapper leaves out.
// Kinds run from 0 for text through 1 for an image and 2 for a page to 3 for a video. A picture
// that is switched off stays a null QImage.
UMShareModel wrapperModel(qint64 platformType, qint64 kind, bool withThumb = true, bool withFull = true)
{
    UMShareModel m;
    m.platformType = platformType;
    m.shareType = kind;
    m.url = QStringLiteral("https://web.example/track/track_detail.htm?trackId=abc");
    m.content = QStringLiteral("这条轨迹太赞了");
    m.title = QStringLiteral("西湖环线");
    if (withThumb)
        m.thumImage = kWrapperThumb;
    if (withFull)
        m.shareImage = kWrapperFull;
    return m;
}

// The thumbnail a message should carry: no picture, the request's thumImage, or its shareImage.
enum class WrapperThumb { None, Small, Full };

} // namespace

using ShareWrapperTest = ShareTest;

// The value for an unknown name is -2 and not 0, because 0 is a real platform, the micro-blog. The
// rejected names cover an empty one, a different case and a trailing blank, so the lookup must
// neither trim nor fold case.
TEST_F(ShareWrapperTest, PlatformNamesMapExactlyAndEverythingElseIsUnknown)
{
    const QList<std::pair<QString, qint64>> cases{
        {QString::fromLatin1(kUMShareToWechatTimeline), 2},
        {QString::fromLatin1(kUMShareToWechatSession), 1},
        {QString::fromLatin1(kUMShareToQzone), 5},
        {QString::fromLatin1(kUMShareToSina), 0},
        {QString::fromLatin1(kUMShareToTencent), 6},
        {QString::fromLatin1(kUMShareToQQ), 4},
        {QString(), -2},
        {QStringLiteral("朋友圈"), -2},                 // a display title, not a name
        {QStringLiteral("umsharetosina"), -2},          // compared exactly
        {QStringLiteral("UMShareToSina "), -2},
        {QStringLiteral("UMShareToSms"), -2},
    };
    for (const auto &[name, expected] : cases)
        EXPECT_EQ(UMShareAssistObejct::platformTypeFromPlatform(name), expected) << name.toStdString();
}

// What the kit is handed for each platform and kind.
TEST_F(ShareWrapperTest, EachPlatformAndKindBuildsTheKitMessageByItsRules)
{
    struct Case
    {
        // Printed with a failing check, since the loop would otherwise not tell which row failed.
        const char *what;
        UMShareModel request;
        SocialShareObject::Kind kind;
        // Covers title and description together: both are taken from the request or both are
        // empty.
        bool titled;
        WrapperThumb thumb;
        bool fullImage;
        // An empty value means that the message must carry no link, although the request has one.
        QString url;
    };
    // The arguments do not matter here, because wrapperModel gives the same link for every
    // platform and kind.
    const QString link = wrapperModel(0, 2).url;
    // For SMS the text and the link travel together in the url field, so the expected value is the
    // content, one blank, then the link.
    const QString smsText = QStringLiteral("这条轨迹太赞了 ") + link;
    // The pictures can stand in for each other. Platform 2 with kind 1 and no thumbnail uses the
    // full picture as its thumbnail. Platform 5 with kind 1 turns into a web page whose thumbnail
    // is the full picture and whose image stays empty. The same platform with kind 2 and no full
    // picture falls back to the small one.
    const QList<Case> cases{
        {"text to the micro-blog", wrapperModel(0, 0), SocialShareObject::Kind::Text, true, WrapperThumb::Small, false, {}},
        {"image to the micro-blog, with its link", wrapperModel(0, 1), SocialShareObject::Kind::Image, true, WrapperThumb::Small, true, link},
        {"image to WeChat", wrapperModel(1, 1), SocialShareObject::Kind::Image, true, WrapperThumb::Small, true, {}},
        {"image without thumbnail", wrapperModel(2, 1, false), SocialShareObject::Kind::Image, true, WrapperThumb::Full, true, {}},
        {"image to QQ: the picture alone", wrapperModel(4, 1), SocialShareObject::Kind::Image, false, WrapperThumb::None, true, {}},
        {"image to Qzone: a page showing it", wrapperModel(5, 1), SocialShareObject::Kind::WebPage, true, WrapperThumb::Full, false, link},
        {"page to Qzone without picture", wrapperModel(5, 2, true, false), SocialShareObject::Kind::WebPage, true, WrapperThumb::Small, false, link},
        {"text to Qzone", wrapperModel(5, 0), SocialShareObject::Kind::Text, true, WrapperThumb::Small, false, {}},
        {"page to WeChat moments", wrapperModel(2, 2), SocialShareObject::Kind::WebPage, true, WrapperThumb::Small, false, link},
        {"page by SMS: text, blank, link", wrapperModel(13, 2), SocialShareObject::Kind::WebPage, true, WrapperThumb::Small, false, smsText},
        {"video to QQ", wrapperModel(4, 3), SocialShareObject::Kind::Video, true, WrapperThumb::Small, false, link},
    };
    UMShareAssistObejct assist(root);
    for (const Case &c : cases) {
        // Emptied for each case, so a size of 1 means exactly one share and first() belongs to the
        // current row.
        kit->shares.clear();
        assist.shareWithUMShareModel(c.request);
        ASSERT_EQ(kit->shares.size(), 1) << c.what;
        const RecordingSocialShare::Shared &shared = kit->shares.first();
        EXPECT_EQ(shared.platform, c.request.platformType) << c.what;
        EXPECT_EQ(shared.from, root) << c.what;
        // Checked before the dereference below, since a message can arrive without an object, as
        // it does for an unknown kind.
        ASSERT_TRUE(shared.message.object) << c.what;
        const SocialShareObject &object = *shared.message.object;
        EXPECT_EQ(object.kind, c.kind) << c.what;
        EXPECT_EQ(object.title, c.titled ? c.request.title : QString()) << c.what;
        EXPECT_EQ(object.description, c.titled ? c.request.content : QString()) << c.what;
        // A null QImage equals another null QImage, so None really checks that the thumbnail is
        // absent. The image check below relies on the same rule.
        const QImage expectedThumb = c.thumb == WrapperThumb::Small ? kWrapperThumb : c.thumb == WrapperThumb::Full ? kWrapperFull : QImage();
        EXPECT_EQ(object.thumbnail, expectedThumb) << c.what;
        EXPECT_EQ(object.image, c.fullImage ? kWrapperFull : QImage()) << c.what;
        EXPECT_EQ(object.url, c.url) << c.what;
    }
}

// The wrapper does not filter. Kind 7 still causes a call, only with an empty message, and a
// platform name that maps to -2 is passed on with that number.
TEST_F(ShareWrapperTest, AnUnknownKindOrPlatformStillReachesTheKit)
{
    UMShareAssistObejct assist(root);
    assist.shareWithUMShareModel(wrapperModel(1, 7));
    assist.shareWithUMShareModel(wrapperModel(UMShareAssistObejct::platformTypeFromPlatform(QStringLiteral("动态")), 2));
    ASSERT_EQ(kit->shares.size(), 2);
    EXPECT_FALSE(kit->shares.at(0).message.object) << "an empty message for a kind outside 0 to 3";
    EXPECT_EQ(kit->shares.at(1).platform, -2) << "the kit decides about an unknown platform";
}

// The recording kit answers during the call here, so the results are read straight after the share
// without waiting. A cancelled share counts as an error and shows the same text as a failed one.
TEST_F(ShareWrapperTest, TheCompletionRunsBeforeTheOutcomeOverlayForEveryOutcome)
{
    const QList<std::tuple<RecordingSocialShare::Outcome, bool, const char *>> outcomes{
        {RecordingSocialShare::Outcome::Success, false, "分享成功"},
        {RecordingSocialShare::Outcome::Cancel, true, "分享失败"},
        {RecordingSocialShare::Outcome::Failure, true, "分享失败"},
    };
    UMShareAssistObejct assist(root);
    for (const auto &[outcome, failed, text] : outcomes) {
        kit->outcome = outcome;
        // Overlays from earlier rounds may still be on the view, so the count is compared with
        // this one and not with zero.
        const int before = overlayCount(root->view());
        // Both optionals stay empty if the completion does not run, which keeps a missing call
        // apart from a call that saw no overlay or no error.
        std::optional<int> overlaysAtCompletion;
        std::optional<bool> hadError;
        assist.shareWithUMShareModel(wrapperModel(0, 2), [&](const QVariant &, const std::optional<SocialShareError> &error) {
            overlaysAtCompletion = overlayCount(root->view());
            hadError = error.has_value();
        });
        ASSERT_TRUE(hadError.has_value());
        EXPECT_EQ(*hadError, failed) << "the caller gets the kit's error unchanged";
        EXPECT_EQ(overlaysAtCompletion, before) << "the overlay comes after the completion";
        EXPECT_EQ(overlayText(root->view()), QString::fromUtf8(text));
    }

    // The last round ended with the failure text, so reading the success text below proves that a
    // new overlay appeared for the share without a completion.
    kit->outcome = RecordingSocialShare::Outcome::Success;
    assist.shareWithUMShareModel(wrapperModel(0, 2));
    EXPECT_EQ(overlayText(root->view()), QStringLiteral("分享成功")) << "without a completion the overlay still shows";
}

TEST_F(ShareWrapperTest, ALateAnswerStillReachesTheCallerWhenTheWrapperOrItsScreenIsGone)
{
    // From here the kit parks its answers in pending, which lets the test delete an object between
    // the request and its answer.
    kit->deferCompletion = true;
    auto *assist = new UMShareAssistObejct(root);
    int completions = 0;
    assist->shareWithUMShareModel(wrapperModel(1, 2), [&](const QVariant &, const std::optional<SocialShareError> &) { ++completions; });
    delete assist;
    ASSERT_EQ(kit->pending.size(), 1);
    // Takes the answer out of the queue and runs it. The queue is then empty, so the second half
    // of the test gets its own answer from the same call.
    kit->pending.takeFirst()();
    EXPECT_EQ(completions, 1);
    EXPECT_EQ(overlayCount(root->view()), 0) << "no overlay from a wrapper that is gone";

    auto *screen = new KorvaViewController;
    screen->loadViewIfNeeded();
    // The reverse of the first half: this wrapper lives on the stack and outlasts the screen it
    // was given.
    UMShareAssistObejct bound(screen);
    bound.shareWithUMShareModel(wrapperModel(1, 2), [&](const QVariant &, const std::optional<SocialShareError> &) { ++completions; });
    delete screen;
    kit->pending.takeFirst()();
    EXPECT_EQ(completions, 2) << "the caller hears even after its screen closed";
    // The wrapper must notice that its screen was deleted; a kept raw pointer would dangle here.
    EXPECT_EQ(bound.viewController(), nullptr);
}

// Without a platform application: nothing is installed, a share fails with a clear error, and
// SMS works through the message composer while it can send.
TEST_F(ShareWrapperTest, TheDefaultKitHasNoPlatformApplicationButSendsSmsThroughTheComposer)
{
    // A null backend brings in the default kit. This has to come before kit() is called below, or
    // the reference would name the recording kit.
    platform::SocialShare::setBackend(nullptr);
    auto composer = std::make_shared<RecordingComposer>();
    platform::MessageComposer::setBackend(composer);
    platform::SocialShareBackend &defaultKit = platform::SocialShare::kit();
    for (qint64 type : {0, 1, 2, 4, 5, 6})
        EXPECT_FALSE(defaultKit.isInstalled(type)) << type;
    EXPECT_TRUE(defaultKit.isInstalled(13));
    EXPECT_FALSE(defaultKit.hasEditScreen());

    UMShareAssistObejct assist(root);
    std::optional<SocialShareError> error;
    bool answered = false;
    assist.shareWithUMShareModel(wrapperModel(1, 2), [&](const QVariant &, const std::optional<SocialShareError> &e) {
        answered = true;
        error = e;
    });
    // The default kit may answer later than the call, so the test waits for the flag. The wait
    // also keeps the captured locals alive until the completion has written to them.
    ASSERT_TRUE(testing_support::waitUntil([&] { return answered; }));
    ASSERT_TRUE(error);
    EXPECT_EQ(error->code, SocialShareError::Code::NotInstalled);
    EXPECT_FALSE(error->message.isEmpty());
    EXPECT_EQ(overlayText(root->view()), QStringLiteral("分享失败"));

    // Sent and handed over both count as no error, while cancelled and failed each keep a code of
    // their own.
    const QList<std::pair<platform::MessageComposer::Result, std::optional<SocialShareError::Code>>> results{
        {platform::MessageComposer::Result::Sent, std::nullopt},
        {platform::MessageComposer::Result::HandedOver, std::nullopt},
        {platform::MessageComposer::Result::Cancelled, SocialShareError::Code::Cancelled},
        {platform::MessageComposer::Result::Failed, SocialShareError::Code::Failed},
    };
    for (const auto &[result, code] : results) {
        composer->result = result;
        // Without this reset the wait would end at once on the previous round's flag, and the
        // check would read the previous error.
        answered = false;
        assist.shareWithUMShareModel(wrapperModel(13, 2), [&](const QVariant &, const std::optional<SocialShareError> &e) {
            answered = true;
            error = e;
        });
        ASSERT_TRUE(testing_support::waitUntil([&] { return answered; }));
        // Reduces the error to an optional code, so that one comparison covers both the rounds
        // with an error and those without.
        EXPECT_EQ(error ? std::optional(error->code) : std::nullopt, code);
    }
    // A message program that took the text has not necessarily sent it.
    QVariant handed;
    // A hand-over gives no error, just as a sent message does, so only the mark in the result
    // tells the two apart.
    composer->result = platform::MessageComposer::Result::HandedOver;
    answered = false;
    assist.shareWithUMShareModel(wrapperModel(13, 2), [&](const QVariant &result, const auto &) {
        answered = true;
        handed = result;
    });
    ASSERT_TRUE(testing_support::waitUntil([&] { return answered; }));
    EXPECT_TRUE(platform::SocialShare::isHandedOver(handed));
    EXPECT_EQ(composer->bodies.last(), QStringLiteral("这条轨迹太赞了 ") + wrapperModel(13, 2).url);
    // The same kit object said yes to platform 13 above, so it has to ask the composer again at
    // each call and not remember its first answer.
    composer->available = false;
    EXPECT_FALSE(defaultKit.isInstalled(13)) << "no SMS without a program to send it";
}

// The micro-blog takes a share without its application: its web share page opens in the
// browser, which is a hand-over: no error, and no word of a finished share.
TEST_F(ShareWrapperTest, TheMicroBlogIsSharedThroughItsWebPageInTheBrowser)
{
    platform::SocialShare::setBackend(nullptr);
    QList<QUrl> opened;
    // Captured by reference, so changing it later alters what the installed opener returns without
    // installing another one.
    bool opens = true;
    platform::Application::sharedApplication().setExternalURLOpener([&](const QUrl &url) {
        opened.append(url);
        return opens;
    });
    EXPECT_FALSE(platform::SocialShare::kit().isInstalled(UMSocialPlatformType_Sina)) << "no application here";
    UMShareAssistObejct assist(root);
    UMShareModel page = wrapperModel(UMSocialPlatformType_Sina, UMShareKind_WebPage);
    // The plus sign and the ampersand test the encoding. If the link were put into the share
    // address unencoded, its value would end before "&type=1" and type would become a parameter of
    // the share page, which the count of 3 items would also reveal.
    page.url = QStringLiteral("https://web.example/track/track_detail.htm?trackId=a+b&type=1");
    page.imageUrl = QStringLiteral("https://web.example/pic/42.jpg");
    // The outer optional tells whether the completion ran, the inner one whether it brought an
    // error. Assigning an empty error still fills the outer one, which is what ends the wait.
    std::optional<std::optional<SocialShareError>> answer;
    QVariant result;
    assist.shareWithUMShareModel(page, [&](const QVariant &r, const std::optional<SocialShareError> &e) {
        answer = e;
        result = r;
    });
    ASSERT_TRUE(testing_support::waitUntil([&] { return answer.has_value(); }));
    EXPECT_FALSE(answer->has_value()) << "no error once the page is open";
    EXPECT_TRUE(platform::SocialShare::isHandedOver(result));
    // Gives a posted overlay the chance to appear before the check that no success text is shown.
    QCoreApplication::processEvents();
    EXPECT_NE(overlayText(root->view()), QStringLiteral("分享成功")) << "the user has not shared anything yet";
    ASSERT_EQ(opened.size(), 1);
    const QUrl url = opened.first();
    EXPECT_EQ(url.scheme(), QStringLiteral("https"));
    EXPECT_EQ(url.host(), QStringLiteral("service.weibo.com"));
    EXPECT_EQ(url.path(), QStringLiteral("/share/share.php"));
    const QUrlQuery query(url);
    EXPECT_EQ(query.queryItemValue(QStringLiteral("url"), QUrl::FullyDecoded), page.url)
        << "the link's own query stays inside its parameter";
    // The page's title parameter joins the request's title and content with one blank.
    EXPECT_EQ(query.queryItemValue(QStringLiteral("title"), QUrl::FullyDecoded), QStringLiteral("西湖环线 这条轨迹太赞了"));
    EXPECT_EQ(query.queryItemValue(QStringLiteral("pic"), QUrl::FullyDecoded), page.imageUrl);
    EXPECT_EQ(query.queryItems().size(), 3);

    // A picture without a web address leaves pic out; a page that does not open is a failure.
    UMShareModel picture = wrapperModel(UMSocialPlatformType_Sina, UMShareKind_Image);
    // A local path would mean nothing to a web page, so it must not be sent as the picture.
    picture.imageUrl = QStringLiteral("/home/someone/picture.jpg");
    opens = false;
    // Cleared so that the second wait cannot end on the first share's answer.
    answer.reset();
    assist.shareWithUMShareModel(picture, [&](const QVariant &, const std::optional<SocialShareError> &e) { answer = e; });
    ASSERT_TRUE(testing_support::waitUntil([&] { return answer.has_value(); }));
    ASSERT_TRUE(answer->has_value());
    EXPECT_EQ((*answer)->code, SocialShareError::Code::Failed);
    // The opener records the address before it refuses, so the failed attempt is counted too and
    // its query can be examined.
    ASSERT_EQ(opened.size(), 2);
    EXPECT_FALSE(QUrlQuery(opened.last()).hasQueryItem(QStringLiteral("pic")));
    EXPECT_EQ(QUrlQuery(opened.last()).queryItemValue(QStringLiteral("url"), QUrl::FullyDecoded), picture.url)
        << "the text and the link still go";
    EXPECT_EQ(overlayText(root->view()), QStringLiteral("分享失败"));
    // The opener refers to locals of this test and has to be removed before they go out of scope.
    platform::Application::sharedApplication().setExternalURLOpener({});
}

// The composer's result follows the opener's return value: true becomes HandedOver and false
// becomes Failed. Neither claims that a message was sent.
TEST_F(ShareWrapperTest, TheDesktopComposerHandsAnSmsLinkWithTheBody)
{
    QList<QUrl> opened;
    platform::Application::sharedApplication().setExternalURLOpener([&](const QUrl &url) {
        opened.append(url);
        return true;
    });
    std::optional<platform::MessageComposer::Result> result;
    platform::MessageComposer::compose({}, QStringLiteral("看看 https://web.example/a?b=1&c=2"), root,
                                       [&](platform::MessageComposer::Result r) { result = r; });
    ASSERT_TRUE(testing_support::waitUntil([&] { return result.has_value(); }));
    EXPECT_EQ(*result, platform::MessageComposer::Result::HandedOver) << "handed to a program, not known as sent";
    ASSERT_EQ(opened.size(), 1);
    EXPECT_EQ(opened.first().scheme(), QStringLiteral("sms"));
    // With an unencoded ampersand the body would stop after "b=1", and "c=2" would turn into a
    // parameter of its own.
    EXPECT_EQ(QUrlQuery(opened.first()).queryItemValue(QStringLiteral("body"), QUrl::FullyDecoded),
              QStringLiteral("看看 https://web.example/a?b=1&c=2")) << "the '&' of the link stays inside the body";

    platform::Application::sharedApplication().setExternalURLOpener([](const QUrl &) { return false; });
    // Emptied so that the wait below needs a new result and does not pass on the earlier
    // HandedOver.
    result.reset();
    platform::MessageComposer::compose({}, QStringLiteral("x"), root, [&](platform::MessageComposer::Result r) { result = r; });
    ASSERT_TRUE(testing_support::waitUntil([&] { return result.has_value(); }));
    EXPECT_EQ(*result, platform::MessageComposer::Result::Failed);
    platform::Application::sharedApplication().setExternalURLOpener({});
}

// The wrapper passes links on without judging them and returns the kit's answer. Both links are
// recorded, although only the first is accepted.
TEST_F(ShareWrapperTest, PlatformAnswersComingBackAsLinksGoToTheKit)
{
    EXPECT_TRUE(UMShareAssistObejct::handleOpenURL(QUrl(QStringLiteral("wx123://platformId=wechat"))));
    EXPECT_FALSE(UMShareAssistObejct::handleOpenURL(QUrl(QStringLiteral("https://web.example/"))));
    EXPECT_EQ(kit->openedUrls.size(), 2);
    platform::SocialShare::setBackend(nullptr);
    EXPECT_FALSE(UMShareAssistObejct::handleOpenURL(QUrl(QStringLiteral("wx123://platformId=wechat"))))
        << "no client here takes them";
}
