#pragma once

#include <QObject>
#include <QString>

namespace platform {

// The first direct child of parent that is a T, and named name when one is given. For helper
// classes without Q_OBJECT: findChild and qobject_cast cannot tell them from any other QObject
// (they take the nearest meta-object, QObject's own), so they would hand back the wrong child.
template <class T>
T *directChildOfType(const QObject *parent, const QString &name = QString())
{
    if (!parent)
        return nullptr;
    for (QObject *child : parent->children()) {
        if (auto *typed = dynamic_cast<T *>(child); typed && (name.isNull() || child->objectName() == name))
            return typed;
    }
    return nullptr;
}

// Every direct child of parent that is a T, in child order; taken before the caller changes
// the children.
template <class T>
QList<T *> directChildrenOfType(const QObject *parent)
{
    QList<T *> found;
    if (parent) {
        for (QObject *child : parent->children())
            if (auto *typed = dynamic_cast<T *>(child))
                found.append(typed);
    }
    return found;
}

} // namespace platform
