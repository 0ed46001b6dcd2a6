#pragma once

#include "Platform/UI/CollectionView.h"
#include "Profile/Logic/Medals/AwardOfLevelArchivement.h"

class KRImageView;
class QLabel;

// The coupon face on a coupon's picture: the yuan mark followed by the amount.
class AwardCouponFace : public QWidget
{
    Q_OBJECT
public:
    explicit AwardCouponFace(QWidget *parent = nullptr);

    // " %.0f" of the coupon's value.
    QString text() const { return m_text; }
    void setText(const QString &text);

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QString m_text;
};

// One award of the awards strip (level-up popup, medal card): its picture, the coupon face,
// the count badge in the top right corner and the value under it. Only coupons and change
// are drawn; another kind leaves the item as it was.
class AwardCell : public platform::CollectionViewCell
{
    Q_OBJECT
public:
    static constexpr const char *kReuseIdentifier = "AwardCell";
    static constexpr double kBadgeSide = 15;
    static constexpr double kMoneyHeight = 15;

    explicit AwardCell(QWidget *parent = nullptr);

    AwardPtr award() const { return m_award; }
    void setAward(const AwardPtr &award);

    KRImageView *iconView() const { return m_icon; }
    AwardCouponFace *couponLabel() const { return m_coupon; }
    QLabel *badgeLabel() const { return m_badge; }
    QLabel *moneyLabel() const { return m_money; }

protected:
    void resizeEvent(QResizeEvent *event) override;
    // A plate of the award's kind where its picture is missing, so the item still reads.
    void paintEvent(QPaintEvent *event) override;

private:
    void layoutSubviews();

    AwardPtr m_award;
    qint64 m_drawnType = 0; // the last coupon or change shown
    KRImageView *m_icon = nullptr;
    AwardCouponFace *m_coupon = nullptr;
    QLabel *m_badge = nullptr;
    QLabel *m_money = nullptr;
};
