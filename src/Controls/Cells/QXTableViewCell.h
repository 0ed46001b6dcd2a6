#pragma once

#include "Controls/Badges/BadgeView.h"
#include "Platform/UI/TableView.h"

#include <QPointer>

// A cell that can show a small red dot near its right edge ("something new here").
class QXTableViewCell : public platform::TableViewCell
{
    Q_OBJECT
public:
    explicit QXTableViewCell(Style style = Style::Default, const QString &reuseIdentifier = {},
                             QWidget *parent = nullptr);

    bool showBadge() const { return m_showBadge; }
    // The dot is made and placed on first need, then kept (and put back in the same place).
    void setShowBadge(bool show);
    BadgeView *badgeView() const { return m_badgeView; }

private:
    bool m_showBadge = false;
    QPointer<BadgeView> m_badgeView;
};
