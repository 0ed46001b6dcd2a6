#pragma once

#include "Platform/UI/TableViewCell.h"
#include "Points/Model/InterestPointData.h"

class QLabel;
namespace platform {
class ImageView;
}

// The row of the point choice screen: icon, name and address, with a check mark at the right
// edge in multiple mode; an excluded point shows dimmed. It follows its point's changes.
class SelectInterestPointCell : public platform::TableViewCell
{
    Q_OBJECT
public:
    explicit SelectInterestPointCell(const QString &reuseIdentifier, QWidget *parent = nullptr);
    ~SelectInterestPointCell() override;

    bool enableSelect() const { return m_enableSelect; }
    void setEnableSelect(bool enable);
    InterestPointDataPtr interestPointData() const { return m_point; }
    void setInterestPointData(const InterestPointDataPtr &point);
    QLabel *titleLabel() const { return m_titleLabel; }
    QLabel *addressLabel() const { return m_addressLabel; }
    platform::ImageView *checkView() const { return m_checkView; }

    void layoutSubviews() override;

private:
    void refresh();

    bool m_enableSelect = false;
    InterestPointDataPtr m_point;
    quint64 m_observer = 0;
    platform::ImageView *m_iconView = nullptr;
    QLabel *m_titleLabel = nullptr;
    QLabel *m_addressLabel = nullptr;
    platform::ImageView *m_checkView = nullptr;
};
