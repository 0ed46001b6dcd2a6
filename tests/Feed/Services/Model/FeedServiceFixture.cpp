/*
 * Runs a loopback HTTP server in front of each feed test and points the base, upload and download
 * settings at it, so requests built from them stay on the machine. Uploads are answered from a
 * down flag and a countdown shared with the fixture, which lets a test cut the server off partway
 * through a post. Tests then read the recorded requests back to count uploads and creates.
 */
#include "Feed/Services/Model/FeedServiceFixture.h"

#include "Account/Services/AccountManager.h"
#include "Core/Network/ServerEnvironment.h"
#include "Messaging/Services/Users/KorvaIMPositionUserInfo.h"
#include "Platform/Foundation/Clock.h"
#include "Platform/Foundation/UserDefaults.h"

#include <QDir>
#include <QImage>

using testing_support::HttpRequestRecord;
using testing_support::HttpResponse;

void FeedServiceTest::SetUp()
{
    SocketSessionTest::SetUp();
    m_http = std::make_unique<testing_support::LoopbackHttpServer>();
    ASSERT_TRUE(m_http->listen());
    auto down = m_down;
    auto left = m_uploadsLeft;
    // Ids start at 4294967396, past 32 bits: one narrowed to 32 bits would come back as 100.
    auto nextId = std::make_shared<std::atomic<qint64>>((qint64(1) << 32) + 100);
    m_http->route("POST", QStringLiteral("/f/upfile"), [down, left, nextId](const HttpRequestRecord &) {
        // With 2 left, two uploads get ids and the third finds 0, sets the flag and gets 503. The
        // flag then stays set; a negative count never runs out.
        if (*left == 0)
            *down = true;
        if (*down)
            return HttpResponse::text("", "text/plain", 503);
        if (*left > 0)
            --*left;
        return HttpResponse::text(QByteArray::number(qint64((*nextId)++)));
    });
    // The user's own posts: none on the server unless a test puts some there.
    m_http->route("*", QStringLiteral("/dynamic/reqCustomerDynamicInfoList"), [](const HttpRequestRecord &) {
        return HttpResponse::json(QVariantMap{{QStringLiteral("errCode"), 0}, {QStringLiteral("dynamicInfos"), QVariantList{}}});
    });
    auto &defaults = platform::UserDefaults::standardUserDefaults();
    defaults.setObject(m_http->url(QStringLiteral("/")), kBaseUrlSetting);
    defaults.setObject(m_http->url(QStringLiteral("/f/")), kUploadBaseUrlSetting);
    defaults.setObject(m_http->url(QStringLiteral("/f/dn1")), kDownloadBaseUrlSetting);
}

void FeedServiceTest::TearDown()
{
    // Undoes a clock a test has set, so it cannot leak into the next one.
    platform::Clock::resume();
    SocketSessionTest::TearDown(); // the queue and engines go first, while the server still answers
    m_http.reset();
}

QList<HttpRequestRecord> FeedServiceTest::creates() const
{
    return m_http->requestsTo(QStringLiteral("/dynamic/createDynamic"));
}

int FeedServiceTest::uploadCount() const
{
    return int(m_http->requestsTo(QStringLiteral("/f/upfile")).size());
}

void FeedServiceTest::logInAs(qint64 uid)
{
    auto user = std::make_shared<KorvaIMPositionUserInfo>();
    user->uid = uid;
    AccountManager::setHasLoggedIn(true);
    AccountManager::saveLoggedUserInfo(user);
}

QString FeedServiceTest::pictureFile(int index) const
{
    QImage image(64, 48, QImage::Format_RGB32);
    // Hue moves 50 degrees per index, so neighbouring pictures differ in content as well as name.
    image.fill(QColor::fromHsv((index * 50) % 360, 200, 200));
    const QString path = QDir(home()).filePath(QStringLiteral("compose-%1.jpg").arg(index));
    image.save(path, "JPEG");
    return path;
}
