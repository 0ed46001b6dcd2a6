/*
 * Declares a table cell whose views are created from a fixed size at construction and filled from
 * one map, which is kept so that the row's entry can be read back.
 */
#pragma once

#include "Platform/UI/ImageView.h"
#include "Platform/UI/TableView.h"

#include <QPointer>
#include <QLabel>
#include <QSize>
#include <QVariantMap>


// A row of the recommended applications: a round icon, the name and a one-line description.
class AppInfoCell : public platform::TableViewCell
{
    Q_OBJECT
public:
    AppInfoCell(Style style, const QString &reuseIdentifier, const QSize &cellSize, QWidget *parent = nullptr);

    QVariantMap appInfoDic() const { return m_appInfoDic; }
    void setAppInfoDic(const QVariantMap &entry);
    platform::ImageView *iconView() const { return m_iconView; }
    QLabel *nameLabel() const { return m_nameLabel; }
    QLabel *detailLabel() const { return m_detailLabel; }

private:
    void initViews(const QSize &size);

    // The content view owns these widgets as their parent; a QPointer turns null if its widget is
    // destroyed first.
    QPointer<platform::ImageView> m_iconView;
    QPointer<QLabel> m_nameLabel;
    QPointer<QLabel> m_detailLabel;
    QVariantMap m_appInfoDic;
};
