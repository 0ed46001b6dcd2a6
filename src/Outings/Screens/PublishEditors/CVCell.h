/*
 * Declares a tag widget that keeps a name, a button and a delegate, whose one callback receives
 * the tag itself so that a single delegate can serve several tags.
 */
#pragma once

#include <QString>
#include <QWidget>

class CVCell;
class QPushButton;

class CVCellDelegate
{
public:
    virtual ~CVCellDelegate() = default;
    virtual void cvCellDidDeleteButtonClick(CVCell *cell) = 0;
};

// One destination tag; a tap anywhere on it removes it.
class CVCell : public QWidget
{
    Q_OBJECT
public:
    explicit CVCell(const QString &name, QWidget *parent = nullptr);
    QString name() const { return m_name; }
    CVCellDelegate *delegate() const { return m_delegate; }
    // Kept as a plain pointer and not owned, so the delegate must outlive the cell or be cleared
    // first.
    void setDelegate(CVCellDelegate *delegate) { m_delegate = delegate; }
    QPushButton *button() const { return m_button; }
    static int widthForName(const QString &name);

private:
    QString m_name;
    CVCellDelegate *m_delegate = nullptr;
    QPushButton *m_button = nullptr;
};
