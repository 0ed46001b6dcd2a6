/*
 * Declares a reusable table cell for one place and the delegate that hears which role the user
 * gave it. Both button handlers end in the same delegate call and differ only in the type number,
 * with the cell's own model passed along.
 */
#pragma once

#include "Platform/UI/TableView.h"
#include "Platform/UI/TableViewCell.h"
#include "Navigation/Services/SearchHistory/SearchStartEndModel.h"

class QLabel;
class QPushButton;
class SelectPointHistoryCell;

// The callback has an empty default body, so an implementer overrides it only when it cares about
// the choice.
class SelectPointHistoryCellDelegate
{
public:
    virtual ~SelectPointHistoryCellDelegate() = default;
    // 0 start, 1 end.
    virtual void selectPointHistoryCellSetPointType(SelectPointHistoryCell *cell, int type, const SearchStartEndModel &model)
    {
        Q_UNUSED(cell);
        Q_UNUSED(type);
        Q_UNUSED(model);
    }
};

// A place used before: its name and address, and "设为起点" / "设为终点".
class SelectPointHistoryCell : public platform::TableViewCell
{
    Q_OBJECT
public:
    static inline const QString kReuseIdentifier = QStringLiteral("SelectPointHistoryCell");
    static SelectPointHistoryCell *cellWithTableView(platform::TableView *tableView);

    // The pointer is not owned: the delegate must outlive the cell or be reset to nullptr, which
    // turns clicks into no-ops.
    void setDelegate(SelectPointHistoryCellDelegate *delegate) { m_delegate = delegate; }
    const SearchStartEndModel &startEndModel() const { return m_model; }
    void setStartEndModel(const SearchStartEndModel &model);
    void setAsStartBtnClick() { if (m_delegate) m_delegate->selectPointHistoryCellSetPointType(this, 0, m_model); }
    void setAsEndBtnClick() { if (m_delegate) m_delegate->selectPointHistoryCellSetPointType(this, 1, m_model); }

    QLabel *nameLabel() const { return m_nameLabel; }
    QLabel *addressLabel() const { return m_addressLabel; }
    QPushButton *startButton() const { return m_startButton; }
    QPushButton *endButton() const { return m_endButton; }

    void layoutSubviews() override;

private:
    // Private, so that cells come from cellWithTableView, which tries the reuse queue first.
    SelectPointHistoryCell();

    SearchStartEndModel m_model;
    SelectPointHistoryCellDelegate *m_delegate = nullptr;
    QLabel *m_nameLabel = nullptr;
    QLabel *m_addressLabel = nullptr;
    QWidget *m_line = nullptr;
    QPushButton *m_startButton = nullptr;
    QPushButton *m_endButton = nullptr;
    QWidget *m_divider = nullptr;
};
