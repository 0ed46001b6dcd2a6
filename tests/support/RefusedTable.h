#pragma once

#include "Platform/Store/Store.h"

#include <gtest/gtest.h>

#include <QString>

#include <mutex>

namespace testing_support {

// Makes one table of a store refuse the chosen kinds of write, as a full disk or a damaged
// file would, until lifted or out of scope. The refusal comes from a trigger, so the store
// fails the whole transaction the way SQLite does and everything else still reads.
class RefusedTable
{
public:
    enum Kind { Inserts = 1, Updates = 2, Deletes = 4, Every = Inserts | Updates | Deletes };

    RefusedTable(platform::StorePtr store, const QString &table, int kinds = Every)
        : m_store(std::move(store)), m_table(table), m_kinds(kinds)
    {
        EXPECT_TRUE(m_store) << "no store to refuse writes in";
        run(true);
    }
    ~RefusedTable() { lift(); }
    RefusedTable(const RefusedTable &) = delete;
    RefusedTable &operator=(const RefusedTable &) = delete;

    void lift()
    {
        if (m_kinds == 0)
            return;
        run(false);
        m_kinds = 0;
    }

private:
    void run(bool create)
    {
        if (!m_store)
            return;
        std::lock_guard lock(m_store->lock());
        for (const auto &[kind, name] : {std::pair{Inserts, "INSERT"}, std::pair{Updates, "UPDATE"}, std::pair{Deletes, "DELETE"}}) {
            if (!(m_kinds & kind))
                continue;
            const QString trigger = QStringLiteral("refuse%1").arg(QString::fromLatin1(name));
            const QString sql = create ? QStringLiteral("CREATE TRIGGER %1 BEFORE %2 ON \"%3\" BEGIN SELECT RAISE(ABORT, 'refused'); END")
                                             .arg(trigger, QString::fromLatin1(name), m_table)
                                       : QStringLiteral("DROP TRIGGER IF EXISTS %1").arg(trigger);
            QString error;
            EXPECT_TRUE(m_store->exec(sql, &error)) << error.toStdString();
        }
    }

    platform::StorePtr m_store;
    QString m_table;
    int m_kinds;
};

} // namespace testing_support
