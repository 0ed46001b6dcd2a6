#pragma once

#include <QList>
#include <QString>
#include <QUrl>
#include <QVariant>

#include <memory>
#include <optional>

class ItemDirectory;
using ItemDirectoryPtr = std::shared_ptr<ItemDirectory>;

// An object URI of a stored row in an old folder tree, with the node that holds it.
struct ItemDirectoryUrl
{
    QUrl url;
    std::weak_ptr<ItemDirectory> parentDirectory;
};

// One element of a node's items: a child node or a row's URI.
struct ItemDirectoryElement
{
    ItemDirectoryPtr directory;
    std::shared_ptr<ItemDirectoryUrl> url;
};

// A folder of the old version's folder trees, kept as a keyed archive: its name and its
// content (child folders and the URIs of rows, mixed, in display order). The archive form is
// a map with "directoryName" and "items", the items maps of the same form or URI texts.
class ItemDirectory : public std::enable_shared_from_this<ItemDirectory>
{
public:
    static ItemDirectoryPtr createDirectoryTreeWithItems(const QList<ItemDirectoryElement> &items, const QString &name);
    // Links every element of the subtree to the node that holds it.
    static void connectParent(const ItemDirectoryPtr &parent, const QList<ItemDirectoryElement> &items);

    // None for something that is not a node.
    static ItemDirectoryPtr initWithCoder(const QVariant &archive);
    QVariantMap encodeWithCoder() const;

    QString directoryName() const { return m_directoryName; }
    void setDirectoryName(const QString &name) { m_directoryName = name; }
    QList<ItemDirectoryElement> &items() { return m_items; }
    const QList<ItemDirectoryElement> &items() const { return m_items; }
    std::optional<QList<QUrl>> urlItems() const;
    std::optional<QList<ItemDirectoryPtr>> directories() const;
    ItemDirectoryPtr parentDirectory() const { return m_parentDirectory.lock(); }

private:
    static ItemDirectoryPtr decode(const QVariantMap &archive, int depth);

    QString m_directoryName;
    QList<ItemDirectoryElement> m_items;
    std::weak_ptr<ItemDirectory> m_parentDirectory;
};
