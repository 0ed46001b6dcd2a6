#pragma once

#include "Messaging/Services/Messages/KorvaIMMessage.h"
#include "Platform/UI/TableView.h"
#include "Platform/UI/TableViewCell.h"

#include <QPointer>
#include <QString>

class KorvaIMProfileButton;
class QLabel;
class QPushButton;
class QWidget;
class TribeCommondMessageTableViewCell;

// What the community notice row reports; the list decides what each tap means.
class TribeCommondMessageTableViewCellDelegate
{
public:
    virtual ~TribeCommondMessageTableViewCellDelegate() = default;
    // The avatar or the name, only when the avatar shows a user.
    virtual void tribeCommondMessageTableViewCellHeadBtnClick(TribeCommondMessageTableViewCell *cell,
                                                              KorvaIMProfileButton *button)
    {
        (void)cell; (void)button;
    }
    // The reply button or the comment text.
    virtual void replayTribeOrDynamicTribeCommondMessageTableViewCell(TribeCommondMessageTableViewCell *cell) { (void)cell; }
    // The grey box naming the item.
    virtual void tapTribeOrDynamicTribeCommondMessageTableViewCell(TribeCommondMessageTableViewCell *cell) { (void)cell; }
};

// One community notice: who praised or commented on which of the user's tracks, albums, posts
// or outings, when, the comment and a grey box naming the item; a reply button where a reply is
// possible. Every field is set for each notice; one of another type empties the row.
class TribeCommondMessageTableViewCell : public platform::TableViewCell
{
    Q_OBJECT
public:
    static inline const QString kReuseIdentifier = QStringLiteral("TribeCommondMessageTableViewCell");

    explicit TribeCommondMessageTableViewCell(QWidget *parent = nullptr);

    static TribeCommondMessageTableViewCell *cellWithTableView(platform::TableView *tableView);
    static double cellHeightForMessage(const KorvaIMMessagePtr &message);

    const KorvaIMMessagePtr &message() const { return m_message; }
    void setMessage(const KorvaIMMessagePtr &message);
    TribeCommondMessageTableViewCellDelegate *delegate() const { return m_delegate; }
    // Not owned; the list clears it before it goes.
    void setDelegate(TribeCommondMessageTableViewCellDelegate *delegate) { m_delegate = delegate; }

    KorvaIMProfileButton *headBtn() const { return m_headBtn; }
    QLabel *nameLabel() const { return m_nameLabel; }
    QLabel *praiseLabel() const { return m_praiseLabel; }
    QLabel *timeLabel() const { return m_timeLabel; }
    QPushButton *replayButton() const { return m_replayButton; }
    QLabel *commentContent() const { return m_commentContent; }
    QWidget *mainTitleBackView() const { return m_mainTitleBackView; }
    QLabel *mainTitleLabel() const { return m_mainTitleLabel; }

    void headBtnClick(KorvaIMProfileButton *button);
    void tapNameLabel();
    void tapReplayButton();
    void tapMainTitleLabel();

    void layoutSubviews() override;

private:
    void showReply(bool offered);

    KorvaIMMessagePtr m_message;
    TribeCommondMessageTableViewCellDelegate *m_delegate = nullptr;
    KorvaIMProfileButton *m_headBtn = nullptr;
    QLabel *m_nameLabel = nullptr;
    QLabel *m_praiseLabel = nullptr;
    QLabel *m_timeLabel = nullptr;
    QPushButton *m_replayButton = nullptr;
    QLabel *m_commentContent = nullptr;
    QWidget *m_mainTitleBackView = nullptr;
    QLabel *m_mainTitleLabel = nullptr;
};
