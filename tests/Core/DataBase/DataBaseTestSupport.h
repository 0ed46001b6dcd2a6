#pragma once

#include "support/PendariTest.h"

#include "Core/DataBase/DataBaseManager.h"
#include "Core/Files/LocalFileManager.h"

// A fresh home with the file layout made, nobody logged in, and two test entities: "Sample"
// records in the shared store (timed, with the calendar fields the grouped sums use, and
// fileable in folders) and "Memo" records in the per-user store.
class DataBaseTest : public PendariTest
{
protected:
    void SetUp() override
    {
        PendariTest::SetUp();
        using platform::AttributeType;
        DataBaseManager::declareEntity(DataBaseManager::SharedStore,
                                       {QStringLiteral("Sample"),
                                        {{QStringLiteral("name"), AttributeType::String, {}, false},
                                         {QStringLiteral("timeStamp"), AttributeType::Date, {}, true},
                                         {QStringLiteral("steps"), AttributeType::Integer, qint64(0), false},
                                         {QStringLiteral("calories"), AttributeType::Integer, qint64(0), false},
                                         {QStringLiteral("altitude"), AttributeType::Double, 0.0, false},
                                         {QStringLiteral("year"), AttributeType::Integer, {}, false},
                                         {QStringLiteral("month"), AttributeType::Integer, {}, false},
                                         {QStringLiteral("weekth"), AttributeType::Integer, {}, false},
                                         {QStringLiteral("date"), AttributeType::Integer, {}, false},
                                         {QStringLiteral("hour"), AttributeType::Integer, {}, false},
                                         {QStringLiteral("parentDirectoryUrl"), AttributeType::String, {}, true}}});
        DataBaseManager::declareEntity(DataBaseManager::UserStore,
                                       {QStringLiteral("Memo"), {{QStringLiteral("text"), AttributeType::String, {}, false}}});
        LocalFileManager::initFileDirectories();
        if (m_pointUserFolderAtSetUp)
            LocalFileManager::createUserDirectoryForUser(0);
    }

    bool m_pointUserFolderAtSetUp = true;
};

// A manager of the per-user store.
class UserStoreManager : public DataBaseManager
{
public:
    qint32 persistentStoreType() const override { return UserStore; }
};
