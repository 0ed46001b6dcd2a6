/*
 * Declares a table row with a switch and the interface through which it reports a toggle, passing
 * itself so that one delegate can serve several rows.
 */
#pragma once

#include "Platform/UI/TableView.h"
#include "Platform/UI/TableViewCell.h"

#include <QPointer>

namespace platform {
class Switch;
}
// Named ahead of its definition because the delegate interface takes a pointer to it.
class MediaSettingCell;

class MediaSettingCellDelegate
{
public:
    virtual ~MediaSettingCellDelegate() = default;
    virtual void updateOn(MediaSettingCell *cell, bool on) = 0;
};

// A row with a switch 15 points from its right edge; every toggle goes to the delegate.
class MediaSettingCell : public platform::TableViewCell
{
    Q_OBJECT
public:
    MediaSettingCell(Style style, const QString &reuseIdentifier, QWidget *parent = nullptr);

    bool on() const { return m_on; }
    void setOn(bool on);
    platform::Switch *switchButton() const { return m_switch; }
    MediaSettingCellDelegate *delegate() const { return m_delegate; }
    void setDelegate(MediaSettingCellDelegate *delegate) { m_delegate = delegate; }

    void layoutSubviews() override;

private:
    platform::Switch *m_switch = nullptr;
    bool m_on = false;
    // Not owned and not guarded: it must outlive the cell or be cleared, and null means no
    // reports.
    MediaSettingCellDelegate *m_delegate = nullptr;
};
