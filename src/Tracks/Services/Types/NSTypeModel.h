#pragma once

#include <QString>
#include <QVariantMap>

#include <memory>

// One entry of a type list resource: a type number with its name and icon.
class NSTypeModel
{
public:
    explicit NSTypeModel(const QVariantMap &dictionary);

    QString imageName() const { return m_imageName; }
    void setImageName(const QString &name) { m_imageName = name; }
    QString title() const { return m_title; }
    void setTitle(const QString &title) { m_title = title; }
    quint64 menuId() const { return m_menuId; }
    void setMenuId(quint64 id) { m_menuId = id; }
    // Selection in a choice list; shared by every user of the loaded list.
    bool isChecked() const { return m_isChecked; }
    void setIsChecked(bool checked) { m_isChecked = checked; }

private:
    QString m_imageName;
    QString m_title;
    quint64 m_menuId = 0;
    bool m_isChecked = false;
};

using NSTypeModelPtr = std::shared_ptr<NSTypeModel>;
using NSTypeModelList = QList<NSTypeModelPtr>;
using NSTypeModelListPtr = std::shared_ptr<const NSTypeModelList>;
