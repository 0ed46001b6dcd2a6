#pragma once

#include "Platform/Store/EntityDescription.h"

#include <QString>
#include <QVariant>
#include <QVariantList>

#include <memory>

namespace platform {

// A filter over one entity's attributes. Values are always bound as parameters, never
// written into the SQL text; attribute names are checked against the entity's declaration.
class Predicate
{
public:
    enum class Op { Equal, NotEqual, Less, LessOrEqual, Greater, GreaterOrEqual, In, BeginsWith, Contains };

    Predicate() = default; // the empty predicate: matches everything

    // A null value with Equal / NotEqual tests for a missing value ("= nil").
    static Predicate compare(const QString &key, Op op, const QVariant &value);
    static Predicate equal(const QString &key, const QVariant &value) { return compare(key, Op::Equal, value); }
    static Predicate isNull(const QString &key) { return compare(key, Op::Equal, QVariant()); }
    static Predicate in(const QString &key, const QVariantList &values) { return compare(key, Op::In, values); }

    Predicate operator&&(const Predicate &other) const;
    Predicate operator||(const Predicate &other) const;
    Predicate operator!() const;

    bool isEmpty() const { return !m_node; }

    struct Binding
    {
        QVariant value;
        AttributeType type;
    };
    // SQL for a WHERE clause, with the values to bind in order; false with a reason when a
    // key is not an attribute of the entity.
    bool toSql(const EntityDescription &entity, QString &sql, QList<Binding> &bindings, QString *error) const;
    QString description() const; // for logs

private:
    struct Node;
    explicit Predicate(std::shared_ptr<const Node> node) : m_node(std::move(node)) {}
    std::shared_ptr<const Node> m_node;
};

QString quoteIdentifier(const QString &name);

} // namespace platform
