#pragma once

#include "Messaging/Services/Messages/KorvaIMMessage.h"
#include "Platform/UI/TableView.h"
#include "Platform/UI/TableViewCell.h"

#include <QPointer>
#include <QString>

class ActivityMessageTableViewCell;
class KorvaIMProfileButton;
class QLabel;


class ActivityMessageTableViewCellDelegate
{
public:
    virtual ~ActivityMessageTableViewCellDelegate() = default;
    // The avatar of a row showing a user was tapped.
    virtual void activityMessageTableViewCellHeadBtnClick(ActivityMessageTableViewCell *cell, KorvaIMProfileButton *button) = 0;
};

// The row of an outing notice: the operating user's avatar (the application's logo without
// one), a title, the notice over as many lines as it needs and its time.
class ActivityMessageTableViewCell : public platform::TableViewCell
{
    Q_OBJECT
public:
    static inline const QString kReuseIdentifier = QStringLiteral("ActivityMessageTableViewCell");
    static constexpr quint16 kAdministratorsMessage = 400;

    explicit ActivityMessageTableViewCell(QWidget *parent = nullptr);

    // A row dequeued from the table, or a new one.
    static ActivityMessageTableViewCell *cellWithTableView(platform::TableView *tableView);
    // The row's height for the notice, in points.
    static double cellHeightWithMsg(const KorvaIMMessagePtr &message);
    // The title and the text a notice shows.
    static QString titleFor(const KorvaIMMessagePtr &message);
    static QString textFor(const KorvaIMMessagePtr &message);

    const KorvaIMMessagePtr &message() const { return m_message; }
    // Fills every field, so a reused row keeps nothing of its last notice.
    void setMessage(const KorvaIMMessagePtr &message);

    ActivityMessageTableViewCellDelegate *delegate() const { return m_delegate; }
    void setDelegate(ActivityMessageTableViewCellDelegate *delegate) { m_delegate = delegate; }

    KorvaIMProfileButton *headBtn() const { return m_headBtn; }
    QLabel *titleLabel() const { return m_titleLabel; }
    QLabel *subTitleLabel() const { return m_subTitleLabel; }
    QLabel *timeLabel() const { return m_timeLabel; }

    // Tells the delegate, only while the avatar shows a user.
    void headBtnClick();
    void layoutSubviews() override;

private:
    KorvaIMMessagePtr m_message;
    ActivityMessageTableViewCellDelegate *m_delegate = nullptr;
    KorvaIMProfileButton *m_headBtn = nullptr;
    QLabel *m_titleLabel = nullptr;
    QLabel *m_subTitleLabel = nullptr;
    QLabel *m_timeLabel = nullptr;
};
