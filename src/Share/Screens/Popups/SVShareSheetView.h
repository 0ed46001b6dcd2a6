#pragma once

#include "Share/Logic/Items/SVShareItem.h"

#include <QList>
#include <QString>
#include <QWidget>

#include <functional>

class KRButton;
class QLabel;
class SVShareSheetCell;

// Posted by an item before its action runs; every sheet alive hides on it.
inline const QString kSVHideNotification = QStringLiteral("SV_HideNotification");

// The sliding part of the share sheet: title, rows of items and the cancel button.
class SVShareSheetView : public QWidget
{
    Q_OBJECT
public:
    static constexpr double kCancelHeight = 49;

    explicit SVShareSheetView(QWidget *parent = nullptr);

    QList<QList<SVShareItemPtr>> dataArray() const { return m_dataArray; }
    void setDataArray(const QList<QList<SVShareItemPtr>> &rows);
    QLabel *titleLabel() const { return m_titleLabel; }
    KRButton *cancelButton() const { return m_cancelButton; }
    void setCancelBlock(std::function<void()> block) { m_cancelBlock = std::move(block); }
    QList<SVShareSheetCell *> rowCells() const { return m_rowCells; }

    // 30 with a title, else 0.
    double titleHeight() const;
    double initialHeight() const { return titleHeight() + kCancelHeight; }
    double shareSheetHeight() const;
    void layoutSheet(double screenWidth);

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QList<QList<SVShareItemPtr>> m_dataArray;
    QLabel *m_titleLabel = nullptr;
    QWidget *m_tableView = nullptr;
    QList<SVShareSheetCell *> m_rowCells;
    KRButton *m_cancelButton = nullptr;
    std::function<void()> m_cancelBlock;
};
