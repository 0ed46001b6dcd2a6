#pragma once

#include "Platform/Store/EntityDescription.h"
#include "Platform/Store/Predicate.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <variant>

namespace platform {

struct SortDescriptor
{
    QString key;
    bool ascending = true;
};

// An aggregate over one attribute: function is "sum", "max", "min" or "count".
struct ExpressionDescription
{
    QString name; // the key of the value in each result dictionary
    QString function;
    QString keyPath;
    AttributeType resultType = AttributeType::Integer;
};

// What to read: records (or dictionaries of chosen properties, or grouped aggregates) of one
// entity, filtered, sorted, and paged by offset and limit (0: no limit).
class FetchRequest
{
public:
    enum class ResultType { ManagedObjects, Dictionaries };
    using Property = std::variant<QString, ExpressionDescription>;

    FetchRequest() = default;
    explicit FetchRequest(QString entityName) : m_entity(std::move(entityName)) {}

    QString entityName() const { return m_entity; }

    Predicate predicate() const { return m_predicate; }
    void setPredicate(const Predicate &predicate) { m_predicate = predicate; }

    QList<SortDescriptor> sortDescriptors() const { return m_sorts; }
    void setSortDescriptors(const QList<SortDescriptor> &sorts) { m_sorts = sorts; }

    qint64 fetchOffset() const { return m_offset; }
    void setFetchOffset(qint64 offset) { m_offset = offset < 0 ? 0 : offset; }
    qint64 fetchLimit() const { return m_limit; }
    void setFetchLimit(qint64 limit) { m_limit = limit < 0 ? 0 : limit; }

    ResultType resultType() const { return m_resultType; }
    void setResultType(ResultType type) { m_resultType = type; }
    // Dictionaries: the values and aggregates of each result. Records: the attributes read
    // with them (all when none are named); a record reads the others when first asked for one.
    QList<Property> propertiesToFetch() const { return m_properties; }
    void setPropertiesToFetch(const QList<Property> &properties) { m_properties = properties; }
    QStringList propertiesToGroupBy() const { return m_groupBy; }
    void setPropertiesToGroupBy(const QStringList &keys) { m_groupBy = keys; }
    bool returnsDistinctResults() const { return m_distinct; }
    void setReturnsDistinctResults(bool distinct) { m_distinct = distinct; }
    // Rows are read through one statement whatever the batch size; kept for the callers' shape.
    int fetchBatchSize() const { return m_batchSize; }
    void setFetchBatchSize(int size) { m_batchSize = size; }

private:
    QString m_entity;
    Predicate m_predicate;
    QList<SortDescriptor> m_sorts;
    qint64 m_offset = 0;
    qint64 m_limit = 0;
    ResultType m_resultType = ResultType::ManagedObjects;
    QList<Property> m_properties;
    QStringList m_groupBy;
    bool m_distinct = false;
    int m_batchSize = 0;
};

} // namespace platform
