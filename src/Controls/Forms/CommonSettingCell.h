#pragma once

#include "Controls/Forms/NSCommonSettingObject.h"
#include "Platform/UI/Switch.h"
#include "Platform/UI/TableView.h"

#include <QPointer>

class CommonSettingCell;
class QLabel;


class CommonSettingCellDelegate
{
public:
    virtual ~CommonSettingCellDelegate() = default;
    // The switch's new state; the model is left for the screen to change.
    virtual void accessoryValueChanged(CommonSettingCell *cell, bool on) {}
};

// Shows a common settings row: the subtitle right-aligned on the title's line, or below the
// title on as many lines as it needs; the switch reports to the delegate.
class CommonSettingCell : public platform::TableViewCell
{
    Q_OBJECT
public:
    explicit CommonSettingCell(Style style = Style::Default, const QString &reuseIdentifier = {},
                               QWidget *parent = nullptr);

    NSCommonSettingObjectPtr settingObject() const { return m_settingObject; }
    void setSettingObject(const NSCommonSettingObjectPtr &settingObject);

    // Not owned; clear it before it goes away.
    CommonSettingCellDelegate *delegate() const { return m_delegate; }
    void setDelegate(CommonSettingCellDelegate *delegate) { m_delegate = delegate; }

    // Made on first need, then kept.
    platform::Switch *switchView() const { return m_switchView; }
    QLabel *mainTitleLabel() const { return m_mainTitleLabel; }
    QLabel *subTitleLabel() const { return m_subTitleLabel; }

    void switchViewChangedValue(platform::Switch *control);
    void layoutSubviews() override;

private:
    NSCommonSettingObjectPtr m_settingObject;
    CommonSettingCellDelegate *m_delegate = nullptr;
    QPointer<platform::Switch> m_switchView;
    QLabel *m_mainTitleLabel = nullptr;
    QLabel *m_subTitleLabel = nullptr;
};
