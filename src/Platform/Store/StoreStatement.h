#pragma once

// Private to the store layer: one use of a cached prepared statement.

#include "Platform/Store/EntityDescription.h"
#include "Platform/Store/Predicate.h"

#include <sqlite3.h>

#include <QString>
#include <QVariant>

namespace platform {

class StoreStatement
{
public:
    explicit StoreStatement(sqlite3_stmt *statement) : m_statement(statement) {}
    ~StoreStatement()
    {
        if (m_statement) {
            sqlite3_reset(m_statement);
            sqlite3_clear_bindings(m_statement);
        }
    }
    StoreStatement(const StoreStatement &) = delete;
    StoreStatement &operator=(const StoreStatement &) = delete;

    bool isValid() const { return m_statement != nullptr; }
    sqlite3_stmt *handle() const { return m_statement; }

    // index counts from 1, as in SQLite.
    bool bind(int index, const QVariant &value, AttributeType type);
    bool bindAll(const QList<Predicate::Binding> &bindings, int first = 1);
    // SQLITE_ROW, SQLITE_DONE or an error code.
    int step() { return sqlite3_step(m_statement); }

    // Reads a column as the attribute's type; a null or mistyped value gives the default.
    QVariant column(int index, const AttributeDescription &attribute) const;
    QVariant columnAsIs(int index) const;
    qint64 columnInt64(int index) const { return sqlite3_column_int64(m_statement, index); }

private:
    sqlite3_stmt *m_statement;
};

} // namespace platform
