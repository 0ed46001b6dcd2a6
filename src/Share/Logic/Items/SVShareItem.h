#pragma once

#include <QString>

#include <functional>
#include <memory>

// One icon of the bottom share sheet with its own action.
class SVShareItem
{
public:
    static std::shared_ptr<SVShareItem> itemWithTitle(const QString &title, const QString &icon,
                                                      std::function<void()> handler)
    {
        auto item = std::make_shared<SVShareItem>();
        item->title = title;
        item->icon = icon;
        item->selectionHandler = std::move(handler);
        return item;
    }

    QString title;
    // An image name of the icon registry.
    QString icon;
    std::function<void()> selectionHandler;
};

using SVShareItemPtr = std::shared_ptr<SVShareItem>;
