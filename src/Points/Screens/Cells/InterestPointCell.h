#pragma once

#include "Platform/UI/TableViewCell.h"
#include "Points/Services/Model/InterestPointData.h"
#include "Points/Screens/PointsStyle.h"

class QLabel;
namespace platform {
class ImageView;
}

// The older 44-point row of the type-filtered search: type name, name, an "未同步" label for
// points not on the server, a mark for points on every map and a check mark when selecting.
class InterestPointCell : public platform::TableViewCell
{
    Q_OBJECT
public:
    static constexpr double kHeight = PointsStyle::kRowHeight;

    explicit InterestPointCell(const QString &reuseIdentifier = QStringLiteral("InterestPointCell"), QWidget *parent = nullptr);
    static InterestPointCell *createCellFromNib() { return new InterestPointCell; }
    static double heightForPoint(const InterestPointData *) { return kHeight; }

    void setInterestPoint(const InterestPointDataPtr &point);
    InterestPointDataPtr interestPoint() const { return m_point.lock(); }
    void setSelectingMode(bool selecting);
    bool isSelectingMode() const { return m_selecting; }
    void setChecked(bool checked);
    bool isChecked() const { return m_checked; }

    QLabel *typeLabel() const { return m_typeLabel; }
    QLabel *titleLabel() const { return m_titleLabel; }
    QLabel *unsyncedLabel() const { return m_unsyncedLabel; }
    platform::ImageView *commonPointImageView() const { return m_commonPointImage; }
    platform::ImageView *checkImageView() const { return m_checkImage; }

    void layoutSubviews() override;

private:
    std::weak_ptr<InterestPointData> m_point;
    bool m_selecting = false;
    bool m_checked = false;
    QLabel *m_typeLabel = nullptr;
    QLabel *m_titleLabel = nullptr;
    QLabel *m_unsyncedLabel = nullptr;
    platform::ImageView *m_commonPointImage = nullptr;
    platform::ImageView *m_checkImage = nullptr;
};
