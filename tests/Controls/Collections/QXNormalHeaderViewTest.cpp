// The shop page's section header: its title picture and "more" button in place, the button
// hidden and shown again across reuse, and the picture loaded by file id without a placeholder.

#include "Controls/Collections/QXNormalHeaderView.h"

#include "Controls/Buttons/KRButton.h"
#include "Controls/Views/KRImageView.h"
#include "Core/Network/DesUtility.h"
#include "Core/Network/ServerEnvironment.h"
#include "Platform/Foundation/Clock.h"
#include "Platform/Foundation/UserDefaults.h"
#include "Platform/UI/ViewUtilities.h"
#include "Platform/UI/Window.h"
#include "support/LoopbackHttpServer.h"
#include "support/PendariTest.h"
#include "support/TestUtilities.h"

#include <QApplication>
#include <QBuffer>
#include <QLabel>

using testing_support::HttpRequestRecord;
using testing_support::LoopbackHttpServer;

class QXNormalHeaderViewTest : public PendariTest
{
protected:
    void SetUp() override
    {
        PendariTest::SetUp();
        platform::Clock::resume(); // network time-outs run on the real clock here
        ServerEnvironment::registerDefaultNetworkSetting();
        ASSERT_TRUE(server.listen());
        server.serveDownloads(QStringLiteral("/f/dn1"), [this](const HttpRequestRecord &request) -> qint64 {
            const auto params = request.queryValue(QStringLiteral("downParams"));
            const QString plain = params ? DesUtility::decryptStr(*params).value_or(QString()) : QString();
            m_asked << plain;
            return plain.section(u'_', 0, 0).toLongLong();
        });
        platform::UserDefaults::standardUserDefaults().setObject(server.url(QStringLiteral("/f/dn1")), kDownloadBaseUrlSetting);
        window = std::make_unique<platform::Window>();
        window->resize(platform::kDefaultWindowSize);
        window->makeKeyAndVisible();
    }
    void TearDown() override
    {
        window.reset();
        PendariTest::TearDown();
    }

    static QByteArray titlePicture()
    {
        QImage image(200, 40, QImage::Format_ARGB32);
        image.fill(Qt::darkGreen);
        QByteArray data;
        QBuffer buffer(&data);
        buffer.open(QIODevice::WriteOnly);
        image.save(&buffer, "PNG");
        return data;
    }

    LoopbackHttpServer server;
    std::unique_ptr<platform::Window> window;
    QStringList m_asked;
};

TEST_F(QXNormalHeaderViewTest, ThePictureIsCentredUpToTheMoreButtonAndSizedByTheScreen)
{
    struct Case { double screenWidth; int height; };
    for (const Case c : {Case{414, 20}, Case{401, 20}, Case{400, 18}, Case{375, 18}, Case{351, 18}, Case{350, 15}, Case{320, 15}}) {
        SCOPED_TRACE(c.screenWidth);
        EXPECT_EQ(QXNormalHeaderView::iconHeightForScreenWidth(c.screenWidth), c.height);
    }

    auto *header = new QXNormalHeaderView(window.get());
    header->setGeometry(0, 100, 375, 44);
    header->show();
    QApplication::processEvents();
    EXPECT_EQ(header->moreButton()->geometry(), QRect(315, 0, 50, 44)) << "50 wide, 10 from the right edge";
    // Centre 187.5, reaching the button at 315: as far again to the left.
    EXPECT_EQ(header->iconView()->geometry(), QRect(60, 13, 255, 18));
    EXPECT_EQ(header->iconView()->contentMode(), KRImageView::ContentMode::ScaleAspectFit);
    KRButton *more = header->moreButton();
    more->layoutIfNeeded();
    EXPECT_GT(more->imageView()->geometry().left(), more->titleLabel()->geometry().right()) << "the arrow after the title";
    EXPECT_LE(more->imageView()->geometry().right(), 50) << "and inside the button";

    const qint64 id = server.addFile(titlePicture(), "image/png");
    header->setIconId(id);
    EXPECT_EQ(header->iconId(), id);
    EXPECT_TRUE(header->iconView()->image().isNull()) << "no placeholder while the title loads";
    ASSERT_TRUE(testing_support::waitUntil([&] { return !header->iconView()->image().isNull(); }));
    EXPECT_EQ(m_asked, QStringList{QStringLiteral("%1_0").arg(id)}) << "the full-size variant";
    testing_support::renderToPng(*header, QStringLiteral("Controls/QXNormalHeaderView"));
}

TEST_F(QXNormalHeaderViewTest, AHiddenMoreButtonKeepsItsPlaceAndShowsAgainOnReuse)
{
    QXNormalHeaderView header(window.get());
    header.setGeometry(0, 0, 375, 44);
    header.show();
    QList<KRButton *> pressed;
    header.moreButton()->click(); // no handler yet: nothing happens
    header.MoreButtonDidPressed = [&pressed](KRButton *button) { pressed << button; };

    const QRect iconPlace = header.iconView()->geometry();
    header.setHideMoreButton(true);
    EXPECT_TRUE(header.hideMoreButton());
    EXPECT_TRUE(header.moreButton()->isHidden());
    EXPECT_EQ(header.iconView()->geometry(), iconPlace) << "the picture does not move";

    // Handed out again for a module that shows the button.
    header.setHideMoreButton(false);
    EXPECT_FALSE(header.moreButton()->isHidden());
    header.moreButton()->click();
    EXPECT_EQ(pressed, QList<KRButton *>{header.moreButton()});
}
