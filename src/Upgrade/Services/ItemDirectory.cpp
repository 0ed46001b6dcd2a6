/*
 * Holds a tree of named folders whose elements are either subfolders or URLs, and converts it to
 * and from nested variant maps. Parent links are not part of the archive: decoding builds the
 * nodes first, and connectParent then sets the links in a separate pass. The root gets no parent
 * from either way of building a tree.
 */
#include "Upgrade/Services/ItemDirectory.h"

namespace {
const QString kDirectoryName = QStringLiteral("directoryName");
const QString kItems = QStringLiteral("items");
// Deeper trees than this are not folders anyone made; the rest of such a branch is dropped.
constexpr int kMaximumDepth = 64;
} // namespace

ItemDirectoryPtr ItemDirectory::createDirectoryTreeWithItems(const QList<ItemDirectoryElement> &items, const QString &name)
{
    auto node = std::make_shared<ItemDirectory>();
    node->m_directoryName = name;
    node->m_items = items;
    connectParent(node, node->m_items);
    return node;
}

// Walks the whole subtree, so links further down are set again too. An element placed in a new
// tree ends up pointing to its new parent.
void ItemDirectory::connectParent(const ItemDirectoryPtr &parent, const QList<ItemDirectoryElement> &items)
{
    for (const ItemDirectoryElement &element : items) {
        if (element.directory) {
            connectParent(element.directory, element.directory->m_items);
            element.directory->m_parentDirectory = parent;
        } else if (element.url) {
            element.url->parentDirectory = parent;
        }
    }
}

// Anything but a map gives nullptr.
ItemDirectoryPtr ItemDirectory::initWithCoder(const QVariant &archive)
{
    if (archive.typeId() != QMetaType::QVariantMap)
        return nullptr;
    ItemDirectoryPtr root = decode(archive.toMap(), 0);
    if (root)
        connectParent(root, root->m_items);
    return root;
}

ItemDirectoryPtr ItemDirectory::decode(const QVariantMap &archive, int depth)
{
    auto node = std::make_shared<ItemDirectory>();
    node->m_directoryName = archive.value(kDirectoryName).toString();
    for (const QVariant &item : archive.value(kItems).toList()) {
        if (item.typeId() == QMetaType::QVariantMap) {
            // The root has depth 0, so folders down to depth 64 are kept. A deeper one is dropped
            // with its contents, while URLs beside it stay.
            if (depth < kMaximumDepth)
                node->m_items.append({decode(item.toMap(), depth + 1), nullptr});
        } else if (item.typeId() == QMetaType::QUrl || item.typeId() == QMetaType::QString) {
            // Text is accepted as well as QUrl because encodeWithCoder writes URLs as strings.
            // Empty or invalid ones are dropped.
            const QUrl url = item.typeId() == QMetaType::QUrl ? item.toUrl() : QUrl(item.toString());
            if (url.isValid() && !url.isEmpty())
                node->m_items.append({nullptr, std::make_shared<ItemDirectoryUrl>(ItemDirectoryUrl{url, {}})});
        }
    }
    return node;
}

QVariantMap ItemDirectory::encodeWithCoder() const
{
    QVariantList items;
    for (const ItemDirectoryElement &element : m_items) {
        if (element.directory)
            items.append(element.directory->encodeWithCoder());
        else if (element.url)
            items.append(element.url->url.toString());
    }
    return {{kDirectoryName, m_directoryName}, {kItems, items}};
}

// Lists this folder's own URLs without descending into subfolders; none gives nullopt, not an
// empty list.
std::optional<QList<QUrl>> ItemDirectory::urlItems() const
{
    QList<QUrl> urls;
    for (const ItemDirectoryElement &element : m_items)
        if (element.url)
            urls.append(element.url->url);
    if (urls.isEmpty())
        return std::nullopt;
    return urls;
}

std::optional<QList<ItemDirectoryPtr>> ItemDirectory::directories() const
{
    QList<ItemDirectoryPtr> nodes;
    for (const ItemDirectoryElement &element : m_items)
        if (element.directory)
            nodes.append(element.directory);
    if (nodes.isEmpty())
        return std::nullopt;
    return nodes;
}
