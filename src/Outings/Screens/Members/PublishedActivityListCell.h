#pragma once

#include "Platform/UI/TableViewCell.h"
#include "Outings/Services/Records/KRActivityInfo.h"

#include <QColor>
#include <QList>
#include <QPointer>
#include <QStringList>

class QLabel;
class QPushButton;
class StarRateAndCommentNumView;
class PublishedActivityListCell;

// The badge and buttons of a published outing.
class PublishedListLogic
{
public:
    static constexpr double kRowHeight = 185;
    // 1 orange (waiting for approval), 2 green (recruiting), 3 grey (over).
    static int badgeStyle(const KRActivityBaseInfo &outing);
    static QColor badgeColor(int style);
    static QString stateText(const KRActivityBaseInfo &outing);
    // Right to left on the row: "成员管理" first, then "编辑", "报账", "申请保险" where they apply.
    static QStringList buttonTitles(const KRActivityBaseInfo &outing, qint64 insuranceMode);
    // Trip days by their UTC date, as the phones that set them meant them.
    static QString timeText(const KRActivityBaseInfo &outing);
    // The buttons' width and gap for a row content width.
    static std::pair<int, int> buttonMetrics(double contentWidth);
};

class PublishedActivityListCellDelegate
{
public:
    virtual ~PublishedActivityListCellDelegate() = default;
    virtual void publishedActivityListCellTapButton(PublishedActivityListCell *cell, QPushButton *button) = 0;
};

// One published outing: state badge, title, place, dates, rating and the action buttons.
class PublishedActivityListCell : public platform::TableViewCell
{
    Q_OBJECT
public:
    static inline const QString kReuseIdentifier = QStringLiteral("publishCell");

    explicit PublishedActivityListCell(QWidget *parent = nullptr);

    const KRActivityBaseInfoPtr &activityinfo() const { return m_info; }
    void setActivityinfo(const KRActivityBaseInfoPtr &info);
    qint64 isPresentInsurance() const { return m_isPresentInsurance; }
    void setIsPresentInsurance(qint64 mode);
    void setDelegate(PublishedActivityListCellDelegate *delegate) { m_delegate = delegate; }

    // The buttons shown, in title order.
    QList<QPushButton *> buttons() const;
    QLabel *statueIconLabel() const { return m_stateLabel; }
    QLabel *titleLabel() const { return m_titleLabel; }
    QLabel *timeLabel() const { return m_timeLabel; }
    QLabel *insuranceMark() const { return m_insuranceMark; }
    int shownBadgeStyle() const { return m_badgeStyle; }

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    void updateView();
    void updateStatueImageView();
    void setButtonTitleWithTitleArray(const QStringList &titles);
    void layoutViews();

    KRActivityBaseInfoPtr m_info;
    qint64 m_isPresentInsurance = 0;
    PublishedActivityListCellDelegate *m_delegate = nullptr;
    QWidget *m_card = nullptr;
    QWidget *m_badge = nullptr;
    QLabel *m_stateLabel = nullptr;
    QLabel *m_countLabel = nullptr;
    QLabel *m_titleLabel = nullptr;
    QLabel *m_insuranceMark = nullptr;
    StarRateAndCommentNumView *m_rating = nullptr;
    QLabel *m_locationLabel = nullptr;
    QLabel *m_timeLabel = nullptr;
    QWidget *m_bottomButtonView = nullptr;
    QList<QPointer<QPushButton>> m_buttons;
    int m_badgeStyle = 0;
};
