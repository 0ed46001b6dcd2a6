#pragma once

#include "Platform/UI/TableViewCell.h"
#include "Outings/Services/Records/KRActivityBaseInfo.h"

#include <QColor>

class KRImageView;
class QLabel;
class QPushButton;

// An outing in another user's lists: cover, name, route, dates and a coloured state button.
class QXCustomerActivityTableViewCell : public platform::TableViewCell
{
    Q_OBJECT
public:
    static inline const QString kReuseIdentifier = QStringLiteral("QXCustomerActivityTableViewCell");

    explicit QXCustomerActivityTableViewCell(QWidget *parent = nullptr);

    const KRActivityBaseInfoPtr &activity() const { return m_activity; }
    void setActivity(const KRActivityBaseInfoPtr &activity);

    // The city of the start and the destination ("城市-目的地"); empty when neither is known.
    static QString addressStringForActivity(const KRActivityBaseInfo &activity);
    // "时间:MM.dd-MM.dd" by the trip days' UTC dates; empty without start and end.
    static QString timeStringForActivity(const KRActivityBaseInfo &activity);
    struct StateStyle
    {
        QString title;
        QColor tint; // invalid: the button's default
    };
    static StateStyle stateStyle(qint8 activityState);

    KRImageView *iconImageView() const { return m_iconImageView; }
    QLabel *titleLabel() const { return m_titleLabel; }
    QLabel *addressLabel() const { return m_addressLabel; }
    QLabel *dateLabel() const { return m_dateLabel; }
    QPushButton *statusButton() const { return m_statusButton; }

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    void reloadStatusButtonForActivity(const KRActivityBaseInfo &activity);

    KRActivityBaseInfoPtr m_activity;
    KRImageView *m_iconImageView = nullptr;
    QLabel *m_titleLabel = nullptr;
    QLabel *m_addressLabel = nullptr;
    QLabel *m_dateLabel = nullptr;
    QPushButton *m_statusButton = nullptr;
};
