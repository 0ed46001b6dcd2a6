#pragma once

#include "Share/Logic/Items/SVShareItem.h"

#include <QWidget>

class KRButton;
class QLabel;

// One icon of a sheet row: the picture above its title.
class SVShareItemCell : public QWidget
{
    Q_OBJECT
public:
    explicit SVShareItemCell(QWidget *parent = nullptr);

    SVShareItemPtr item() const { return m_item; }
    void setItem(const SVShareItemPtr &item);
    KRButton *iconView() const { return m_iconView; }
    // Tapping the icon: every sheet hides, then the item's action runs.
    void iconClick();

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    SVShareItemPtr m_item;
    KRButton *m_iconView = nullptr;
    QLabel *m_titleView = nullptr;
};
