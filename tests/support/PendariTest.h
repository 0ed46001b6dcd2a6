#pragma once

#include <gtest/gtest.h>

#include <QString>
#include <QTemporaryDir>

#include <memory>

// A test with a fresh temporary home and fresh shared instances: nothing one test leaves
// behind is seen by the next. The controls start with the application's look.
class PendariTest : public ::testing::Test
{
protected:
    void SetUp() override;
    void TearDown() override;

    QString home() const;

private:
    std::unique_ptr<QTemporaryDir> m_home;
};
