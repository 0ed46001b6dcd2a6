#pragma once

#include "Platform/UI/TableViewCell.h"
#include "Outings/Services/Records/KRActivityBaseInfo.h"

#include <QColor>
#include <QList>
#include <QPointer>
#include <QStringList>

class QLabel;
class QPushButton;
class StarRateAndCommentNumView;
class ApplyForJoinActivityMessageLisCell;

// What a row of my applications shows for an outing: the state of my application, the
// outing's state and the action buttons my role allows in that state.
class ApplyForJoinRowLogic
{
public:
    static constexpr double kRowHeight = 185;

    struct Badge
    {
        QString text;
        QColor color; // invalid: leave the label's colour
    };
    // "审核中" while applied, "报名\n成功" once in, nothing without a role.
    static Badge applicationBadge(qint8 myRole);
    // The outing's state text and colour; states 3 and above 6 show nothing.
    static Badge stateBadge(qint8 activityState);
    // In the order they stand right to left: "取消报名", "退出活动", "成员管理", "报账", "待评价".
    static QStringList buttonTitles(const KRActivityBaseInfo &outing);
    // "时间:MM-dd-MM-dd" by the trip days' UTC dates.
    static QString timeText(const KRActivityBaseInfo &outing);
    static std::pair<int, int> buttonMetrics(double contentWidth);
};

class ApplyForJoinActivityMessageLisCellDelegate
{
public:
    virtual ~ApplyForJoinActivityMessageLisCellDelegate() = default;
    virtual void applyForJoinActivityMessageLisCellTapButton(ApplyForJoinActivityMessageLisCell *cell,
                                                             QPushButton *button) = 0;
};

// One outing I applied for or joined: name, route, dates, insurance mark, rating, the state of
// my application and of the outing, and up to three action buttons. A reused row is filled
// again in full, so nothing of the outing it showed before stays.
class ApplyForJoinActivityMessageLisCell : public platform::TableViewCell
{
    Q_OBJECT
public:
    static inline const QString kReuseIdentifier = QStringLiteral("applyCell");

    explicit ApplyForJoinActivityMessageLisCell(QWidget *parent = nullptr);

    const KRActivityBaseInfoPtr &activityinfo() const { return m_info; }
    void setActivityinfo(const KRActivityBaseInfoPtr &info);
    void setDelegate(ApplyForJoinActivityMessageLisCellDelegate *delegate) { m_delegate = delegate; }
    // Rebuilds the status part after the outing's role changed.
    void updateStatueView();

    QList<QPushButton *> buttons() const;
    QLabel *statueLabel() const { return m_statueLabel; }
    QLabel *statueIconLabel() const { return m_statueIconLabel; }
    QLabel *statueIconImageView() const { return m_statueIconImageView; }
    QLabel *titleLabel() const { return m_titleLabel; }
    QLabel *locationLabel() const { return m_locationLabel; }
    QLabel *timeLabel() const { return m_timeLabel; }
    QLabel *insuranceMark() const { return m_presentInsuranceImageView; }
    StarRateAndCommentNumView *ratingView() const { return m_rating; }

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    void updateView();
    void setButtonTitleWithTitleArray(const QStringList &titles);
    QPushButton *addBottomButton();
    void layoutViews();

    KRActivityBaseInfoPtr m_info;
    ApplyForJoinActivityMessageLisCellDelegate *m_delegate = nullptr;
    QWidget *m_backView = nullptr;
    QLabel *m_presentInsuranceImageView = nullptr;
    QLabel *m_statueLabel = nullptr;
    QLabel *m_titleLabel = nullptr;
    QLabel *m_locationLabel = nullptr;
    QLabel *m_timeLabel = nullptr;
    QWidget *m_bottomButtonView = nullptr;
    QLabel *m_statueIconImageView = nullptr;
    QLabel *m_statueIconLabel = nullptr;
    StarRateAndCommentNumView *m_rating = nullptr;
    QList<QPointer<QPushButton>> m_buttons;
};
