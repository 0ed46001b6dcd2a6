/*
 * Declares the row for one sign-in record. The table's host gets a row from cellWithTableView()
 * and passes the record to setRecordModel(), which is the way the labels get their content.
 */
#pragma once

#include "Platform/UI/TableViewCell.h"
#include "Outings/Logic/EventProxy/SignForOthersRecordModel.h"

#include <QPointer>

class QLabel;

// One sign-in made for someone else: who, where, when, and whether the server has it.
class SignForOthersRecordCell : public platform::TableViewCell
{
    Q_OBJECT
public:
    static inline const QString kReuseIdentifier = QStringLiteral("SignForOthersRecordCell");

    static SignForOthersRecordCell *cellWithTableView(platform::TableView *tableView);
    explicit SignForOthersRecordCell(Style style = Style::Default, const QString &reuseIdentifier = kReuseIdentifier,
                                     QWidget *parent = nullptr);

    SignForOthersRecordModelPtr recordModel() const { return m_record; }
    // Null is allowed and empties the row.
    void setRecordModel(const SignForOthersRecordModelPtr &record);

    QLabel *titleLabel() const { return m_titleLabel; }
    QLabel *contentLabel() const { return m_contentLabel; }
    QLabel *timeLabel() const { return m_timeLabel; }
    QLabel *statusLabel() const { return m_statusLabel; }

    void layoutSubviews() override;

private:
    // Reads m_record, so it has to run after the record is set.
    void confirmStatus();

    // The same object as in the host's list where the pointer is shared, so its flag can change
    // while the labels still show the earlier state.
    SignForOthersRecordModelPtr m_record;
    QPointer<QLabel> m_titleLabel;
    QPointer<QLabel> m_contentLabel;
    QPointer<QLabel> m_timeLabel;
    QPointer<QLabel> m_statusLabel;
};
