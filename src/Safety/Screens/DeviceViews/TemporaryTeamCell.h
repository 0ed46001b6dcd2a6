#pragma once

#include "Platform/UI/TableViewCell.h"
#include "Safety/Services/Traffic/TeamMateDataModel.h"

class QLabel;
class TemporaryTeamCell;
namespace platform {
class Switch;
}

class TemporaryTeamCellDelegate
{
public:
    virtual ~TemporaryTeamCellDelegate() = default;
    virtual void temporaryTeamCell(TemporaryTeamCell *cell, platform::Switch *switchView, int type) = 0;
};

// A row of the temporary team screen, by kind: not connected, take part, load on the map, or
// a member with its point count and last time.
class TemporaryTeamCell : public platform::TableViewCell
{
    Q_OBJECT
public:
    enum CellType { kUnconnected = 0, kTakePart = 1, kLoadOnMap = 2, kMember = 3 };
    inline static const QString kIdentifier = QStringLiteral("TemporaryTeamCell");

    explicit TemporaryTeamCell(QWidget *parent = nullptr);

    void refreshCellWith(int type, const TeamMateDataModel *teamData);
    int type() const { return m_type; }
    platform::Switch *switchView() const { return m_switch; }
    QLabel *dateLabel() const { return m_dateLabel; }
    void setDelegate(TemporaryTeamCellDelegate *delegate) { m_delegate = delegate; }

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    void switchValueChange();
    void layoutViews();

    int m_type = kTakePart;
    platform::Switch *m_switch = nullptr;
    QLabel *m_dateLabel = nullptr;
    TemporaryTeamCellDelegate *m_delegate = nullptr;
};
