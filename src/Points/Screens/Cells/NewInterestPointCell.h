#pragma once

#include "Controls/Cells/MenuCell.h"
#include "Points/Services/Model/InterestPointData.h"

class QLabel;
class QPushButton;
namespace platform {
class ImageView;
class TableView;
}

// The row of every interest point list: type icon, name, address, a check mark for editing
// mode, and the badges "已加载" (on every map) and "未备份"/"未同步". It observes its point,
// so a flag set anywhere shows without reloading the table.
class NewInterestPointCell : public MenuCell
{
    Q_OBJECT
public:
    static constexpr double kRowHeight = 70;

    explicit NewInterestPointCell(const QString &reuseIdentifier, QWidget *parent = nullptr);
    ~NewInterestPointCell() override;

    // A reused row of the table (a new one of the given type when none is free) showing the point.
    static NewInterestPointCell *dequeueShowing(platform::TableView *tableView, const QString &reuseIdentifier,
                                                quint64 cellType, const InterestPointDataPtr &point);

    quint64 pointCellType() const { return m_pointCellType; }
    // 0 local ("未备份"), 1 cloud ("未同步"); other values change nothing.
    void setPointCellType(quint64 type);
    InterestPointDataPtr interestPointData() const { return m_point; }
    void setInterestPointData(const InterestPointDataPtr &point);

    platform::ImageView *iconView() const { return m_iconView; }
    QLabel *titleLabel() const { return m_titleLabel; }
    QLabel *addressLabel() const { return m_addressLabel; }
    QPushButton *checkButton() const { return m_checkButton; }
    QLabel *loadedBadge() const { return m_loadedBadge; }
    QLabel *backupBadge() const { return m_backupBadge; }

    void layoutSubviews() override;

private:
    void setupViews();
    void layoutInfoViews();
    void observedChange(const QString &property);
    void stopObserving();

    quint64 m_pointCellType = 0;
    InterestPointDataPtr m_point;
    quint64 m_observer = 0;
    platform::ImageView *m_iconView = nullptr;
    QLabel *m_titleLabel = nullptr;
    QLabel *m_addressLabel = nullptr;
    QPushButton *m_checkButton = nullptr;
    QLabel *m_loadedBadge = nullptr;
    QLabel *m_backupBadge = nullptr;
};
