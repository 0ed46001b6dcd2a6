#pragma once

#include "Messaging/Services/Messages/KorvaIMMessage.h"
#include "Platform/UI/TableView.h"
#include "Platform/UI/TableViewCell.h"

#include <QImage>
#include <QPointer>
#include <QString>

class KorvaIMProfileButton;
class QLabel;


// The row of a notice from the service rather than from a person (the leader invitation, the
// system notices, the outing notices and recommendations): an avatar-sized picture, a title,
// the notice over as many lines as it needs and its date. It sizes itself from the text.
class SystemMessageTableViewCell : public platform::TableViewCell
{
    Q_OBJECT
public:
    static inline const QString kReuseIdentifier = QStringLiteral("SystemMessageTableViewCell");

    // What a notice shows in the row.
    struct Content
    {
        QString title;
        QString text;
        QImage placeholder;
        qint64 picId = 0;
    };
    static Content contentFor(const KorvaIMMessagePtr &message);

    explicit SystemMessageTableViewCell(QWidget *parent = nullptr);

    // A row dequeued from the table, or a new one.
    static SystemMessageTableViewCell *cellWithTableView(platform::TableView *tableView);
    // The row's height for the notice, in points.
    static double cellHeightWithMsg(const KorvaIMMessagePtr &message);

    const KorvaIMMessagePtr &message() const { return m_message; }
    // Fills every field, so a reused row keeps nothing of its last notice.
    void setMessage(const KorvaIMMessagePtr &message);

    KorvaIMProfileButton *headBtn() const { return m_headBtn; }
    QLabel *titleLabel() const { return m_titleLabel; }
    QLabel *subTitleLabel() const { return m_subTitleLabel; }
    QLabel *timeLabel() const { return m_timeLabel; }

    void layoutSubviews() override;

private:
    KorvaIMMessagePtr m_message;
    KorvaIMProfileButton *m_headBtn = nullptr;
    QLabel *m_titleLabel = nullptr;
    QLabel *m_subTitleLabel = nullptr;
    QLabel *m_timeLabel = nullptr;
};
