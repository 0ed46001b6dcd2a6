/*
 * Declares the entry row and the delegate through which it reports a confirmed text or a tap on
 * the scan button. The host obtains a row from cellWithTableView(), sets itself as delegate and
 * switches the buttons with setEnableSign(). The row keeps no result of its own: the typed text
 * lives in the field until the host clears it.
 */
#pragma once

#include "Controls/Editors/EditableLineEdit.h"
#include "Platform/UI/TableViewCell.h"

#include <QPointer>
#include <QPushButton>

// Needed ahead of the delegate, whose methods take a pointer to the cell.
class EntryScoreTableViewCell;
class QLabel;

// What the entry row hands its host; the row judges nothing itself.
class EntryScoreTableViewCellDelegate
{
public:
    virtual ~EntryScoreTableViewCellDelegate() = default;
    // The empty default bodies let a host override just the calls it handles.
    virtual void entryScoreTableViewCellDidConfirmText(EntryScoreTableViewCell *cell, const QString &text) {}
    virtual void entryScoreTableViewCellQREntryBtnClicked(EntryScoreTableViewCell *cell) {}
};

// The entry row of signing in others: a typed personal or phone number with "确定", and
// "扫码" for a participant's card.
class EntryScoreTableViewCell : public platform::TableViewCell
{
    Q_OBJECT
public:
    // Used both to ask the table for a spare row and to label a new one; the two must match or
    // rows would not be reused.
    static inline const QString kReuseIdentifier = QStringLiteral("EntryScoreTableViewCell");

    static EntryScoreTableViewCell *cellWithTableView(platform::TableView *tableView);
    explicit EntryScoreTableViewCell(Style style = Style::Default, const QString &reuseIdentifier = kReuseIdentifier,
                                     QWidget *parent = nullptr);

    // Not owned.
    EntryScoreTableViewCellDelegate *delegate() const { return m_delegate; }
    // A plain pointer that does not notice the host's end: the host must outlive the row or set
    // null first.
    void setDelegate(EntryScoreTableViewCellDelegate *delegate) { m_delegate = delegate; }

    EditableLineEdit *numberTextField() const { return m_numberTextField; }
    QPushButton *confirmBtn() const { return m_confirmBtn; }
    QPushButton *qrEntryBtn() const { return m_qrEntryBtn; }

    bool enableSign() const { return m_enableSign; }
    void setEnableSign(bool enable);

    // Public, so the same path can be run without a click.
    void confirmBtnClick();
    void qrEntryBtnClick();

    void layoutSubviews() override;

private:
    void initViews();
    QPushButton *buttonWithTitle(const QString &title);
    QLabel *titleLabel(const QString &text);

    EntryScoreTableViewCellDelegate *m_delegate = nullptr;
    QPointer<QLabel> m_manualTitle;
    QPointer<EditableLineEdit> m_numberTextField;
    QPointer<QWidget> m_fieldLine;
    QPointer<QPushButton> m_confirmBtn;
    QPointer<QWidget> m_band;
    QPointer<QLabel> m_scanTitle;
    QPointer<QPushButton> m_qrEntryBtn;
    // Starts true to agree with the buttons, which Qt creates enabled.
    bool m_enableSign = true;
};
