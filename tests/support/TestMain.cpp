#include <gtest/gtest.h>

#include "support/TestUtilities.h"

#include "Platform/Foundation/Shared.h"
#include "Platform/UI/Fonts.h"
#include "Platform/UI/PlainTextLabels.h"

#include <QApplication>
#include <QFile>
#include <QTemporaryDir>

// Every test runs on the offscreen platform, with a real application object and event loop.
int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    testing_support::prepareWebEngine(); // before the application object
    QApplication app(argc, argv);
    platform::PlainTextLabels::install();
    platform::Fonts::install();
    QCoreApplication::setApplicationName(QStringLiteral("PendariTests"));
    ::testing::InitGoogleTest(&argc, argv);
    const int status = RUN_ALL_TESTS();
    // Work still queued runs before the application object and Qt's statics go, in a home of
    // its own: the last test's home is gone, and the user's own is never written by a test.
    QTemporaryDir exitHome;
    qputenv("PENDARI_HOME", QFile::encodeName(exitHome.path()));
    platform::SharedRegistry::resetAll();
    return status;
}
