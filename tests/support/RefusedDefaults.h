#pragma once

#include "Platform/Foundation/UserDefaults.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QString>

namespace testing_support {

// While it lives, every save of the application's standard defaults is refused, as a full
// disk would refuse it: a folder takes the file's place (the file is put back after). What the
// defaults hold in memory still reads.
class RefusedDefaults
{
public:
    RefusedDefaults() : m_path(platform::UserDefaults::standardUserDefaults().filePath())
    {
        EXPECT_TRUE(platform::UserDefaults::standardUserDefaults().synchronize()) << "earlier changes saved first";
        m_kept = m_path + QStringLiteral(".kept");
        QFile::remove(m_kept);
        m_hadFile = QFile::exists(m_path);
        if (m_hadFile)
            EXPECT_TRUE(QFile::rename(m_path, m_kept));
        EXPECT_TRUE(QDir().mkpath(m_path));
    }
    ~RefusedDefaults()
    {
        QDir(m_path).removeRecursively();
        if (m_hadFile)
            QFile::rename(m_kept, m_path);
    }
    RefusedDefaults(const RefusedDefaults &) = delete;
    RefusedDefaults &operator=(const RefusedDefaults &) = delete;

private:
    QString m_path;
    QString m_kept;
    bool m_hadFile = false;
};

} // namespace testing_support
