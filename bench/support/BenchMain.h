#pragma once

#include "Platform/Foundation/Paths.h"
#include "Core/Files/LocalFileManager.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QString>
#include <QTemporaryDir>

#include <functional>

namespace bench_support {

// The start every benchmark program shares: the application (offscreen for a widget one) over
// a fresh home folder with its file folders, then `prepare` (stores filled, a login; false
// stops the program), then the benchmarks asked for on the command line.
template <class Application = QApplication>
int runBenchmarks(int argc, char **argv, const std::function<bool(const QString &home)> &prepare = {})
{
    if constexpr (std::is_base_of_v<QGuiApplication, Application>) {
        if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
            qputenv("QT_QPA_PLATFORM", "offscreen");
    }
    Application app(argc, argv);
    QTemporaryDir home;
    if (!home.isValid() || !platform::Paths::setHome(home.path()))
        return 1;
    LocalFileManager::initFileDirectories();
    if (prepare && !prepare(home.path()))
        return 1;
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}

} // namespace bench_support
