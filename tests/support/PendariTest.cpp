#include "support/PendariTest.h"

#include "Platform/Foundation/Dispatch.h"
#include "Platform/Foundation/Paths.h"
#include "Platform/Foundation/Shared.h"
#include "Platform/UI/Appearance.h"

#include <QCoreApplication>
#include <QFile>

void PendariTest::SetUp()
{
    platform::SharedRegistry::resetAll();
    // Controls take the look start-up gives them, so a screen under test shows what a user
    // sees; the reset after the test brings back the toolkit's default.
    platform::Appearance::shared() = platform::Appearance::applicationLook();
    m_home = std::make_unique<QTemporaryDir>();
    ASSERT_TRUE(m_home->isValid());
    // A test that resets the shared instances falls back to this home, never the user's own.
    qputenv("PENDARI_HOME", QFile::encodeName(m_home->path()));
    // Secrets stay in memory: tests never reach the desktop keychain.
    qputenv("PENDARI_SECURE_STORE", "memory");
    // Tests never reach a real Bluetooth adapter; the simulated radio stands in.
    qputenv("PENDARI_BLUETOOTH", "simulated");
    QString error;
    ASSERT_TRUE(platform::Paths::setHome(m_home->path(), &error)) << error.toStdString();
}

void PendariTest::TearDown()
{
    platform::Dispatch::waitForGlobalQueues();
    QCoreApplication::processEvents();
    platform::SharedRegistry::resetAll();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    // Screens deleted just now may hand work to the queues on their way out (a page cache
    // written as it closes): the second reset waits for it while this test's home still
    // exists, instead of leaving it to run into the process's exit.
    platform::SharedRegistry::resetAll();
    qunsetenv("PENDARI_HOME");
    m_home.reset();
}

QString PendariTest::home() const
{
    return m_home ? m_home->path() : QString();
}
