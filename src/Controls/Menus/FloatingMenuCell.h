#pragma once

#include "Controls/Menus/FloatingMenuItem.h"
#include "Platform/UI/TableView.h"

#include <QColor>
#include <QFont>

class QLabel;

namespace platform {
class ImageView;
}

// A row of the floating menu: an optional icon at the left with the title after it, or the
// title centred across the row, over a thin line at the bottom.
class FloatingMenuCell : public platform::TableViewCell
{
    Q_OBJECT
public:
    explicit FloatingMenuCell(const QString &reuseIdentifier, QWidget *parent = nullptr);

    platform::ImageView *iconView() const { return m_iconView; }
    QLabel *nameLabel() const { return m_nameLabel; }
    QWidget *lineView() const { return m_lineView; }

    const FloatingMenuItem &menuItem() const { return m_menuItem; }
    void setMenuItem(const FloatingMenuItem &item);
    QColor textColor() const { return m_textColor; }
    void setTextColor(const QColor &color);
    QFont textFont() const { return m_textFont; }
    void setTextFont(const QFont &font);
    QColor separatorColor() const { return m_separatorColor; }
    void setSeparatorColor(const QColor &color);

    void layoutSubviews() override;

private:
    platform::ImageView *m_iconView = nullptr;
    QLabel *m_nameLabel = nullptr;
    QWidget *m_lineView = nullptr;
    FloatingMenuItem m_menuItem;
    QColor m_textColor;
    QFont m_textFont;
    QColor m_separatorColor;
};
