/*
 * Declares a reusable notice row and the delegate that hears its avatar clicks. A table's owner
 * gets a row from cellWithTableView, sets the delegate and passes the message to setMessage, which
 * fills the row.
 */
#pragma once

#include "Messaging/Services/Messages/KorvaIMMessage.h"
#include "Platform/UI/TableView.h"
#include "Platform/UI/TableViewCell.h"

#include <QPointer>
#include <QString>

class DynamicMessageTableViewCell;
class KorvaIMProfileButton;
class QLabel;

// The callback has an empty body, so an implementer overrides it only if it needs avatar clicks.
class DynamicMessageTableViewCellDelegate
{
public:
    virtual ~DynamicMessageTableViewCellDelegate() = default;
    // Only when the avatar shows a user.
    virtual void dynamicMessageTableViewCellHeadBtnClick(DynamicMessageTableViewCell *cell, KorvaIMProfileButton *button)
    {
        (void)cell; (void)button;
    }
};

// The small row of one feed-comment notice: avatar, name, the notice's text and its time.
class DynamicMessageTableViewCell : public platform::TableViewCell
{
    Q_OBJECT
public:
    // Used both to dequeue a row and to construct one; if the two differed, a finished row would
    // never be found for reuse.
    static inline const QString kReuseIdentifier = QStringLiteral("DynamicMessageTableViewCell");
    static constexpr double kHeight = 75;

    explicit DynamicMessageTableViewCell(QWidget *parent = nullptr);
    static DynamicMessageTableViewCell *cellWithTableView(platform::TableView *tableView);

    const KorvaIMMessagePtr &message() const { return m_message; }
    // Keeps the message even when it carries no comment and the row is blanked, so message()
    // returns what was last set.
    void setMessage(const KorvaIMMessagePtr &message);
    DynamicMessageTableViewCellDelegate *delegate() const { return m_delegate; }
    // The pointer is borrowed and not cleared when the delegate is destroyed, so the delegate must
    // outlive the row or be reset to null first.
    void setDelegate(DynamicMessageTableViewCellDelegate *delegate) { m_delegate = delegate; }

    KorvaIMProfileButton *headBtn() const { return m_headBtn; }
    QLabel *titleLabel() const { return m_titleLabel; }
    QLabel *subTitleLabel() const { return m_subTitleLabel; }
    QLabel *timeLabel() const { return m_timeLabel; }

    void headBtnClick(KorvaIMProfileButton *button);
    void layoutSubviews() override;

private:
    KorvaIMMessagePtr m_message;
    DynamicMessageTableViewCellDelegate *m_delegate = nullptr;
    KorvaIMProfileButton *m_headBtn = nullptr;
    QLabel *m_titleLabel = nullptr;
    QLabel *m_subTitleLabel = nullptr;
    QLabel *m_timeLabel = nullptr;
};
