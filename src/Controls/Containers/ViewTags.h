#pragma once

#include <QVariant>
#include <QWidget>

// Views built in code are found again by tag. A view without one has tag 0, and a lookup
// tries the view itself before its descendants, so a view that holds tagged children from 0
// up carries a tag of its own elsewhere.
namespace ViewTags {

inline int tag(const QWidget *view)
{
    const QVariant value = view->property("tag");
    return value.isValid() ? value.toInt() : 0;
}

inline void setTag(QWidget *view, int tag)
{
    view->setProperty("tag", tag);
}

inline QWidget *viewWithTag(QWidget *view, int tag)
{
    if (!view)
        return nullptr;
    if (ViewTags::tag(view) == tag)
        return view;
    for (QWidget *child : view->findChildren<QWidget *>(QString(), Qt::FindDirectChildrenOnly))
        if (QWidget *found = viewWithTag(child, tag))
            return found;
    return nullptr;
}

} // namespace ViewTags
