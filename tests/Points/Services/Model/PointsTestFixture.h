#pragma once

#include "Core/Network/NetworkTestFixture.h"

#include "Core/Network/NetworkSession.h"
#include "Points/Services/Model/InterestPointData.h"
#include "Points/Services/Store/KDInterestedPointManager.h"
#include "Core/Files/LocalFileManager.h"

#include <QFile>

// A fresh home with the file layout, the loopback API and file server, and a session that
// tests log in and out of.
class PointsTest : public NetworkTest
{
protected:
    void SetUp() override
    {
        NetworkTest::SetUp();
        LocalFileManager::initFileDirectories();
        LocalFileManager::createUserDirectoryForUser(0);
    }
    void TearDown() override
    {
        NetworkSession::setProvider({});
        NetworkTest::TearDown();
    }

    static void logIn(qint64 userId)
    {
        NetworkSession::setProvider([userId] {
            NetworkSessionState state;
            state.hasLoggedIn = true;
            state.storedUserId = userId;
            state.authCode = QStringLiteral("session-code-%1").arg(userId);
            return state;
        });
    }
    static void logOut() { NetworkSession::setProvider({}); }

    static KDInterestedPointManager &store() { return KDInterestedPointManager::sharedManager(); }

    static InterestPointDataPtr point(const QString &name, qint64 type = 0)
    {
        auto p = InterestPointData::create();
        p->setName(name);
        p->setPointType(type);
        p->setCoordinate(30.25, 120.125);
        p->setRecordTime(QDateTime::fromSecsSinceEpoch(1700000000, Qt::UTC));
        return p;
    }

    // A file made on the device (not on the server yet) of a type, with bytes.
    static KorvaFileInfoPtr localFile(qint32 type, const QByteArray &bytes)
    {
        const QString path = LocalFileManager::saveLocalGeneratedData(bytes, type);
        EXPECT_FALSE(path.isEmpty());
        return KorvaFileInfo::initWithFileAtPath(path, type);
    }

    static QByteArray readAll(const QString &path)
    {
        QFile file(path);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }
};
