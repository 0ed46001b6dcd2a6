#pragma once

#include "support/LoopbackHttpServer.h"
#include "support/PendariTest.h"
#include "support/TestUtilities.h"


#include "Core/Setting/WebServiceSettings.h"
#include "Platform/Device/Location.h"
#include "Platform/Device/SpeechSynthesizer.h"
#include "Core/Files/LocalFileManager.h"

#include <QJsonDocument>
#include <QMutex>
#include <QStringList>

#include <algorithm>

#include <cmath>
#include <memory>

namespace navtest {

constexpr double kEarthRadius = 6378137.0;

// A point the given metres north and east of another, on the sphere the distances use.
inline platform::LocationCoordinate2D offset(const platform::LocationCoordinate2D &from, double northMetres,
                                             double eastMetres = 0)
{
    const double dLat = northMetres / kEarthRadius * 180.0 / M_PI;
    const double dLon = eastMetres / (kEarthRadius * std::cos(from.latitude * M_PI / 180.0)) * 180.0 / M_PI;
    return {from.latitude + dLat, from.longitude + dLon};
}

// Every message any category lets through while it lives, as a release build prints them
// (debug categories of private data are off unless enabled).
class AnyLog
{
public:
    AnyLog() : m_outer(current()) { current() = this; m_previous = qInstallMessageHandler(&AnyLog::handle); }
    ~AnyLog()
    {
        qInstallMessageHandler(m_previous);
        current() = m_outer;
    }
    AnyLog(const AnyLog &) = delete;
    AnyLog &operator=(const AnyLog &) = delete;

    bool contains(const QString &text) const
    {
        QMutexLocker lock(&m_mutex);
        return std::any_of(m_lines.cbegin(), m_lines.cend(), [&](const QString &line) { return line.contains(text); });
    }

private:
    static AnyLog *&current()
    {
        static AnyLog *log = nullptr;
        return log;
    }
    static void handle(QtMsgType type, const QMessageLogContext &context, const QString &message)
    {
        AnyLog *log = current();
        if (!log)
            return;
        {
            QMutexLocker lock(&log->m_mutex);
            log->m_lines.append(message);
        }
        if (log->m_previous)
            log->m_previous(type, context, message);
    }

    AnyLog *m_outer = nullptr;
    QtMessageHandler m_previous = nullptr;
    mutable QMutex m_mutex;
    QStringList m_lines;
};

} // namespace navtest

// A fresh home with the file layout, a loopback server standing in for every outside map
// service, and speech recorded instead of spoken.
class NavigationTest : public PendariTest
{
protected:
    void SetUp() override
    {
        PendariTest::SetUp();
        LocalFileManager::initFileDirectories();
        LocalFileManager::createUserDirectoryForUser(0);
        m_speech = std::make_shared<platform::RecordingSpeechBackend::Log>();
        platform::SpeechSynthesizer::setBackendFactory(
            [log = m_speech] { return std::make_unique<platform::RecordingSpeechBackend>(log); });
        m_server = std::make_unique<testing_support::LoopbackHttpServer>();
        ASSERT_TRUE(m_server->listen());
        WebServiceSettings::setWebGeocoderBaseUrl(m_server->url(QStringLiteral("/")));
        WebServiceSettings::setMapSearchBaseUrl(m_server->url(QStringLiteral("/")));
        WebServiceSettings::setWebGeocoderAccessKey(QStringLiteral("testAccessKey0123456789ab"));
    }
    void TearDown() override
    {
        PendariTest::TearDown();
        m_server.reset();
        platform::SpeechSynthesizer::setBackendFactory({});
    }

    testing_support::LoopbackHttpServer &server() { return *m_server; }
    platform::RecordingSpeechBackend::Log &speech() { return *m_speech; }
    // Texts spoken, the priming space left out.
    QStringList spoken() const
    {
        QStringList texts = m_speech->spoken;
        texts.removeAll(QStringLiteral(" "));
        return texts;
    }

    static QVariant json(const char *text) { return QJsonDocument::fromJson(QByteArray(text)).toVariant(); }

private:
    std::shared_ptr<platform::RecordingSpeechBackend::Log> m_speech;
    std::unique_ptr<testing_support::LoopbackHttpServer> m_server;
};
