#pragma once

#include "Controls/Forms/NSSettingObject.h"
#include "Platform/UI/TableView.h"

#include <QPointer>

class QPushButton;
class SettingCell;
class SettingView;

class SettingCellDelegate
{
public:
    virtual ~SettingCellDelegate() = default;
    // The avatar of an avatar row was tapped.
    virtual void userButtonClick(SettingCell *cell, QPushButton *button) {}
};

// Shows one form row: the cell's own label and image take the title and icon, and a value
// view of the row's kind, made once when the cell is made, takes the rest.
class SettingCell : public platform::TableViewCell
{
    Q_OBJECT
public:
    SettingCell(Style style, const QString &reuseIdentifier, quint64 settingType, QWidget *parent = nullptr);

    NSSettingObjectPtr settingObject() const { return m_settingObject; }
    void setSettingObject(const NSSettingObjectPtr &settingObject);
    // Null for a kind without one.
    SettingView *settingView() const { return m_settingView; }
    SettingView *customSettingView() const { return m_settingView; }
    quint64 settingType() const { return m_settingType; }

    // Not owned; clear it before it goes away.
    SettingCellDelegate *delegate() const { return m_delegate; }
    void setDelegate(SettingCellDelegate *delegate) { m_delegate = delegate; }

    SettingView *settingViewForType(quint64 type);
    void userButtonClick(QPushButton *button);

    void layoutSubviews() override;

private:
    NSSettingObjectPtr m_settingObject;
    QPointer<SettingView> m_settingView;
    quint64 m_settingType = 0;
    SettingCellDelegate *m_delegate = nullptr;
};
