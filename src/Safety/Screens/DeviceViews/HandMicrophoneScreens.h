#pragma once

#include "Controls/Screens/UIBaseTableViewController.h"

#include <QDateTime>
#include <QList>
#include <QPair>
#include <QPointer>
#include <QStringList>

class QLineEdit;

// The choice of the automatic-sending (type 0) or forwarding (type 1) interval; a choice is
// stored, announced with "refreshSendTimeInterval" and closes the screen.
class SendTimeIntervalViewController : public UIBaseTableViewController
{
    Q_OBJECT
public:
    enum Kind { kAutoSend = 0, kFoward = 1 };
    inline static const QString kIdentifier = QStringLiteral("sendTimeCell");

    explicit SendTimeIntervalViewController(QObject *parent = nullptr);

    int type() const { return m_type; }
    void setType(int type) { m_type = type; }
    QStringList dataArray() const { return m_dataArray; }
    void setDataArray(const QStringList &rows) { m_dataArray = rows; }
    quint64 currentSelSec() const { return m_currentSelSec; }

    // Row texts of a kind, in order.
    static QStringList rowTextsForType(int type);
    // Row to seconds; 0 for a row outside the table.
    static quint64 getTimeIntervalForAutoSendWith(int row);
    static quint64 getTimeIntervalForFowardWith(int row);
    // Seconds to row; a value outside the table marks the first row.
    static int selectedCellIndexForAutoSend(quint64 seconds);
    static int selectedCellIndexForFoward(quint64 seconds);

    int numberOfRowsInSection(platform::TableView *, int) override { return int(m_dataArray.size()); }
    platform::TableViewCell *cellForRowAtIndexPath(platform::TableView *tableView,
                                                   const platform::IndexPath &indexPath) override;
    double heightForRowAtIndexPath(platform::TableView *, const platform::IndexPath &) override { return 50; }
    double heightForHeaderInSection(platform::TableView *, int) override { return 0.00000001; }
    void didSelectRowAtIndexPath(platform::TableView *tableView, const platform::IndexPath &indexPath) override;

protected:
    void viewDidLoad() override;

private:
    int m_type = kAutoSend;
    QStringList m_dataArray;
    quint64 m_currentSelSec = 0;
};

// "补发": sends again the positions sent in one quarter of the last hour.
class CompleSendViewController : public UIBaseTableViewController
{
    Q_OBJECT
public:
    static constexpr int kRowCount = 4;
    static constexpr qint64 kWindowSeconds = 900;

    explicit CompleSendViewController(QObject *parent = nullptr);

    static QString getShowTextWith(int row);
    // The row's window back from now: [now - 900 (row + 1), now - 900 row].
    static QPair<QDateTime, QDateTime> windowForRow(int row, const QDateTime &now);
    // Resends the window's positions; the message shown.
    QString resendRow(int row, const QDateTime &now);

    int numberOfRowsInSection(platform::TableView *, int) override { return kRowCount; }
    platform::TableViewCell *cellForRowAtIndexPath(platform::TableView *tableView,
                                                   const platform::IndexPath &indexPath) override;
    double heightForRowAtIndexPath(platform::TableView *, const platform::IndexPath &) override { return 50; }
    void didSelectRowAtIndexPath(platform::TableView *tableView, const platform::IndexPath &indexPath) override;

protected:
    void viewDidLoad() override;
};

// "修改手麦名称": a new name for the connected device.
class ChangeHandWheatNameViewController : public platform::ViewController
{
    Q_OBJECT
public:
    // The device takes its new name a while after the command.
    static constexpr double kFirstDelay = 0.5;
    static constexpr double kRenameWait = 6.0;

    explicit ChangeHandWheatNameViewController(QObject *parent = nullptr);

    void saveName();
    QLineEdit *nameField() const { return m_nameField; }

protected:
    void viewDidLoad() override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QPointer<QLineEdit> m_nameField;
};
