// The QR card of a user or a team: the code drawn reads back as our link, and the card's
// picture, lines and buttons.

#include "Toolbox/Services/QR/QrScreenFixture.h"

#include "Controls/Overlays/ShownMessages.h"
#include "Media/Services/Picker/PhotoAlbum.h"
#include "Messaging/Services/Teams/KorvaIMTeamInfo.h"
#include "Messaging/Services/Users/KorvaIMUserInfo.h"
#include "Toolbox/ToolboxRoutes.h"
#include "Share/Services/ShareData/ShareData.h"
#include "Toolbox/Services/QR/QRCodeDecodeHelper.h"
#include "Toolbox/Screens/QR/QRCodePopupView.h"
#include "Toolbox/Logic/QR/QRCodeReader.h"
#include "support/TestUtilities.h"
#include "Core/Files/LocalFileManager.h"
#include "Core/Network/RemoteImage/ScaledPicture.h"
#include "Platform/Foundation/Dispatch.h"

#include <QDir>
#include <QPointer>
#include <QTest>

#include <atomic>

namespace {

KorvaIMUserInfoPtr walker(qint32 gender)
{
    auto user = std::make_shared<KorvaIMUserInfo>();
    user->uid = 1001;
    user->nickName = QStringLiteral("山风 walker");
    user->userName = QStringLiteral("walker01");
    user->setGender(gender);
    return user;
}

KorvaIMTeamInfoPtr ridgeTeam()
{
    auto team = std::make_shared<KorvaIMTeamInfo>();
    team->teamID = 4012;
    team->teamName = QStringLiteral("北山徒步队");
    auto leader = std::make_shared<KorvaIMUserInfo>();
    leader->nickName = QStringLiteral("老周");
    team->creater = leader;
    return team;
}

class QrPopupTest : public QrScreenTest
{
protected:
    QRCodePopupView *showUser(const KorvaIMUserInfoPtr &user)
    {
        auto *popup = qobject_cast<QRCodePopupView *>(ToolboxRoutes::shared().showUserQRCode(user, [this] { ++shares; }));
        QApplication::processEvents();
        return popup;
    }
    QRCodePopupView *showTeam(const KorvaIMTeamInfoPtr &team, const QImage &picture = QImage())
    {
        auto *popup = qobject_cast<QRCodePopupView *>(ToolboxRoutes::shared().showTeamQRCode(team, picture, [this] { ++shares; }));
        QApplication::processEvents();
        return popup;
    }
    static void flushDeletes()
    {
        QApplication::processEvents();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    int shares = 0;
};

} // namespace

TEST_F(QrPopupTest, AUserCardReadsBackAsItsHttpsCardLink)
{
    const KorvaIMUserInfoPtr user = walker(1);
    QRCodePopupView *popup = showUser(user);
    ASSERT_NE(popup, nullptr);
    EXPECT_EQ(popup->parentWidget(), m_window.get());
    EXPECT_EQ(popup->geometry(), m_window->rect());
    EXPECT_EQ(popup->card()->size(), QSize(250, 380));

    const QString link = ShareData::personalCardUrl(1001, 0, user->nickName);
    EXPECT_EQ(popup->QRCodeString(), link);
    EXPECT_TRUE(link.startsWith(QStringLiteral("https://www.pendari.app/share/personal_card.htm?userId=1001&picId=0&nickName=")));
    EXPECT_EQ(QRCodeReader::readCodes(popup->QRCodeImage()), QStringList{link}) << "the avatar in the middle keeps it readable";
    const QRCodeDecodeObj read = QRCodeDecodeHelper::decodevexaQRCodeString(QRCodeReader::readCodes(popup->QRCodeImage()).value(0));
    EXPECT_EQ(int(read.qrType), 0);
    EXPECT_EQ(read.decodedId, 1001);

    EXPECT_EQ(popup->titleLb()->text(), QStringLiteral("山风 walker"));
    EXPECT_EQ(popup->subTitleLb()->text(), QStringLiteral("用户名：walker01"));
    EXPECT_TRUE(popup->subTitleLb2()->text().isEmpty());
    EXPECT_TRUE(popup->subImageView()->isVisible()) << "gender 1";
    EXPECT_EQ(popup->subImageView()->x(), popup->titleLb()->x() + popup->titleLb()->width() + 3);
    EXPECT_EQ(popup->imageBtn()->fileId(), 0);
    EXPECT_FALSE(popup->imageBtn()->placeholderImage().isNull()) << "no avatar: the default one";
    EXPECT_EQ(popup->saveBtn()->currentTitle(), QStringLiteral("保存"));
    EXPECT_EQ(popup->shareBtn()->currentTitle(), QStringLiteral("分享"));
    testing_support::renderToPng(*m_window, QStringLiteral("Toolbox/QRCodePopupView"));

    popup->viewDisappear();
    flushDeletes();
    QRCodePopupView *plain = showUser(walker(0));
    ASSERT_NE(plain, nullptr);
    EXPECT_FALSE(plain->subImageView()->isVisible()) << "gender 0 shows no icon";
}

TEST_F(QrPopupTest, ATeamCardReadsBackAsItsTeamLinkUnlessTheCallerGaveThePicture)
{
    const KorvaIMTeamInfoPtr team = ridgeTeam();
    QRCodePopupView *popup = showTeam(team);
    ASSERT_NE(popup, nullptr);
    EXPECT_EQ(popup->QRCodeString(), team->urlString());
    const QStringList codes = QRCodeReader::readCodes(popup->QRCodeImage());
    ASSERT_EQ(codes.size(), 1);
    const QRCodeDecodeObj read = QRCodeDecodeHelper::decodevexaQRCodeString(codes.first());
    EXPECT_EQ(int(read.qrType), 1);
    EXPECT_EQ(read.decodedId, 4012) << "what the popup draws, the scanner opens";
    EXPECT_EQ(popup->titleLb()->text(), QStringLiteral("北山徒步队"));
    EXPECT_EQ(popup->subTitleLb()->text(), QStringLiteral("队伍ID：4012"));
    EXPECT_EQ(popup->subTitleLb2()->text(), QStringLiteral("队长：老周"));
    EXPECT_FALSE(popup->subImageView()->isVisible());
    testing_support::renderToPng(*m_window, QStringLiteral("Toolbox/QRCodePopupView-team"));
    popup->viewDisappear();
    flushDeletes();

    QImage own(180, 180, QImage::Format_RGB32);
    own.fill(Qt::darkGreen);
    QRCodePopupView *given = showTeam(team, own);
    ASSERT_NE(given, nullptr);
    EXPECT_EQ(given->QRCodeImage(), own);
    EXPECT_EQ(given->QRCodeImageView()->image(), own);
    EXPECT_TRUE(given->QRCodeString().isEmpty());
}

// The team's picture is someone else's file: however large it is, the card decodes it off the
// main thread and no larger than the code's centre needs, and the code still reads back.
TEST_F(QrPopupTest, ATeamsStoredPictureIsDecodedOffTheMainThreadAtTheSizeShown)
{
    QImage large(6000, 4000, QImage::Format_RGB32);
    large.fill(Qt::darkRed);
    ASSERT_TRUE(LocalFileManager::saveImage(large, 777, 0));
    const KorvaIMTeamInfoPtr team = ridgeTeam();
    team->setPicID(777);
    std::atomic<int> onMain{0};
    std::atomic<int> onWorkers{0};
    std::atomic<int> largestSide{0};
    ScaledPicture::setDecodeObserver([&](const QSize &decoded) {
        ++(platform::Dispatch::isMainThread() ? onMain : onWorkers);
        largestSide = std::max(largestSide.load(), std::max(decoded.width(), decoded.height()));
    });
    QRCodePopupView *popup = showTeam(team);
    ASSERT_NE(popup, nullptr);
    ASSERT_TRUE(testing_support::waitUntil([&] { return !popup->QRCodeImage().isNull(); }));
    ScaledPicture::setDecodeObserver({});
    EXPECT_EQ(onMain, 0);
    EXPECT_EQ(onWorkers, 1);
    EXPECT_LE(largestSide, 240) << "decoded at the size of the code's centre";
    EXPECT_EQ(QRCodeReader::readCodes(popup->QRCodeImage()), QStringList{team->urlString()});
}

TEST_F(QrPopupTest, SharingClosesTheCardSavingKeepsIt)
{
    QPointer<QRCodePopupView> popup = showUser(walker(2));
    ASSERT_NE(popup, nullptr);

    const int before = int(QDir(PhotoAlbum::albumFolder()).entryList(QDir::Files).size());
    popup->saveBtn()->click();
    ASSERT_TRUE(testing_support::waitUntil(
        [&] { return popup && testing_support::lastShownMessage(popup) == QStringLiteral("已保存到相册"); }));
    EXPECT_EQ(int(QDir(PhotoAlbum::albumFolder()).entryList(QDir::Files).size()), before + 1);
    EXPECT_TRUE(popup->isVisible());
    EXPECT_EQ(shares, 0);

    denied = {platform::PermissionKind::PhotoLibrary};
    popup->saveBtn()->click();
    QApplication::processEvents();
    ASSERT_NE(shownAlert(), nullptr);
    EXPECT_EQ(shownAlert()->message(), QStringLiteral("请在iPhone的“设置-隐私-照片”选项中，允许维克萨途岚宝访问你的手机相册"));
    dismissAlert();
    EXPECT_EQ(int(QDir(PhotoAlbum::albumFolder()).entryList(QDir::Files).size()), before + 1);
    ASSERT_TRUE(popup);

    popup->shareBtn()->click();
    flushDeletes();
    EXPECT_EQ(shares, 1);
    EXPECT_TRUE(popup.isNull());

    // A tap on the card closes it too.
    QPointer<QRCodePopupView> tapped = showUser(walker(1));
    ASSERT_NE(tapped, nullptr);
    QTest::mouseClick(tapped->titleLb(), Qt::LeftButton);
    flushDeletes();
    EXPECT_TRUE(tapped.isNull());
    EXPECT_EQ(shares, 1);
}
