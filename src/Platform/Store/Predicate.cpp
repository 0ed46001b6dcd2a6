#include "Platform/Store/Predicate.h"

#include <functional>

namespace platform {

struct Predicate::Node
{
    enum class Kind { Compare, And, Or, Not } kind = Kind::Compare;
    QString key;
    Op op = Op::Equal;
    QVariant value;
    std::shared_ptr<const Node> left, right;
};

QString quoteIdentifier(const QString &name)
{
    QString escaped = name;
    escaped.replace(QLatin1Char('"'), QLatin1String("\"\""));
    return QLatin1Char('"') + escaped + QLatin1Char('"');
}

Predicate Predicate::compare(const QString &key, Op op, const QVariant &value)
{
    auto node = std::make_shared<Node>();
    node->key = key;
    node->op = op;
    node->value = value;
    return Predicate(node);
}

Predicate Predicate::operator&&(const Predicate &other) const
{
    if (isEmpty())
        return other;
    if (other.isEmpty())
        return *this;
    auto node = std::make_shared<Node>();
    node->kind = Node::Kind::And;
    node->left = m_node;
    node->right = other.m_node;
    return Predicate(node);
}

Predicate Predicate::operator||(const Predicate &other) const
{
    if (isEmpty() || other.isEmpty())
        return Predicate();
    auto node = std::make_shared<Node>();
    node->kind = Node::Kind::Or;
    node->left = m_node;
    node->right = other.m_node;
    return Predicate(node);
}

Predicate Predicate::operator!() const
{
    if (!m_node)
        return isNull(QStringLiteral("pk")); // the negation of "everything": no row has no key
    auto node = std::make_shared<Node>();
    node->kind = Node::Kind::Not;
    node->left = m_node;
    return Predicate(node);
}

namespace {

const char *opSql(Predicate::Op op)
{
    switch (op) {
    case Predicate::Op::Equal: return " = ?";
    case Predicate::Op::NotEqual: return " <> ?";
    case Predicate::Op::Less: return " < ?";
    case Predicate::Op::LessOrEqual: return " <= ?";
    case Predicate::Op::Greater: return " > ?";
    case Predicate::Op::GreaterOrEqual: return " >= ?";
    default: return "";
    }
}

QString escapeLike(QString text)
{
    text.replace(QLatin1Char('\\'), QLatin1String("\\\\"));
    text.replace(QLatin1Char('%'), QLatin1String("\\%"));
    text.replace(QLatin1Char('_'), QLatin1String("\\_"));
    return text;
}


} // namespace

bool Predicate::toSql(const EntityDescription &entity, QString &sql, QList<Binding> &bindings, QString *error) const
{
    if (!m_node) {
        sql = QStringLiteral("1");
        return true;
    }
    std::function<bool(const Node &, QString &)> render = [&](const Node &n, QString &out) -> bool {
        switch (n.kind) {
        case Node::Kind::And:
        case Node::Kind::Or: {
            QString l, r;
            if (!render(*n.left, l) || !render(*n.right, r))
                return false;
            out = QLatin1Char('(') + l + (n.kind == Node::Kind::And ? QLatin1String(" AND ") : QLatin1String(" OR "))
                  + r + QLatin1Char(')');
            return true;
        }
        case Node::Kind::Not: {
            QString inner;
            if (!render(*n.left, inner))
                return false;
            out = QStringLiteral("(NOT ") + inner + QLatin1Char(')');
            return true;
        }
        case Node::Kind::Compare:
            break;
        }
        AttributeType type = AttributeType::Integer;
        if (n.key != QLatin1String("pk")) {
            const AttributeDescription *attribute = entity.attribute(n.key);
            if (!attribute) {
                if (error)
                    *error = QStringLiteral("%1 has no attribute \"%2\"").arg(entity.name, n.key);
                return false;
            }
            type = attribute->type;
        }
        const QString column = quoteIdentifier(n.key);
        const bool null = !n.value.isValid() || n.value.isNull();
        switch (n.op) {
        case Op::Equal:
        case Op::NotEqual:
            if (null) {
                out = column + (n.op == Op::Equal ? QLatin1String(" IS NULL") : QLatin1String(" IS NOT NULL"));
                return true;
            }
            [[fallthrough]];
        case Op::Less:
        case Op::LessOrEqual:
        case Op::Greater:
        case Op::GreaterOrEqual:
            if (null) {
                out = QStringLiteral("0"); // an ordering against nothing matches nothing
                return true;
            }
            out = column + QLatin1String(opSql(n.op));
            bindings.append({n.value, type});
            return true;
        case Op::In: {
            const QVariantList values = n.value.toList();
            if (values.isEmpty()) {
                out = QStringLiteral("0");
                return true;
            }
            QStringList marks;
            for (const QVariant &v : values) {
                marks << QStringLiteral("?");
                bindings.append({v, type});
            }
            out = column + QLatin1String(" IN (") + marks.join(QLatin1Char(',')) + QLatin1Char(')');
            return true;
        }
        case Op::BeginsWith:
        case Op::Contains: {
            const QString text = escapeLike(n.value.toString());
            out = column + QLatin1String(" LIKE ? ESCAPE '\\'");
            bindings.append({n.op == Op::BeginsWith ? text + QLatin1Char('%') : QLatin1Char('%') + text + QLatin1Char('%'),
                             AttributeType::String});
            return true;
        }
        }
        return false;
    };
    return render(*m_node, sql);
}

QString Predicate::description() const
{
    if (!m_node)
        return QStringLiteral("TRUEPREDICATE");
    std::function<QString(const Node &)> describe = [&](const Node &n) -> QString {
        switch (n.kind) {
        case Node::Kind::And: return QLatin1Char('(') + describe(*n.left) + QLatin1String(" AND ") + describe(*n.right) + QLatin1Char(')');
        case Node::Kind::Or: return QLatin1Char('(') + describe(*n.left) + QLatin1String(" OR ") + describe(*n.right) + QLatin1Char(')');
        case Node::Kind::Not: return QLatin1String("NOT ") + describe(*n.left);
        case Node::Kind::Compare: break;
        }
        static const char *names[] = {"=", "!=", "<", "<=", ">", ">=", "IN", "BEGINSWITH", "CONTAINS"};
        return n.key + QLatin1Char(' ') + QLatin1String(names[int(n.op)]) + QLatin1Char(' ')
               + (n.value.isNull() ? QStringLiteral("nil") : n.value.toString());
    };
    return describe(*m_node);
}

} // namespace platform
