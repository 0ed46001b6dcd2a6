/*
 * Builds, fills and lays out the rows of an option list. cellWithTableView() supplies a recycled
 * or new row and the setters then fill it; nothing in this class clears the old text, icon, area
 * or chosen state on reuse, so the caller has to set them again. setIconName() runs the layout
 * itself, because the label's left edge depends on whether the icon shows.
 */
#include "Navigation/Screens/SearchViews/SearchOptionCell.h"

#include "Controls/Style/KitFonts.h"
#include "Navigation/Kit/SearchViews/SearchOptionView.h"
#include "Platform/UI/ImageView.h"
#include "Controls/Icons/Icons.h"

#include <QLabel>

namespace {

const QString kSearchOptionCellReuseId = QStringLiteral("SearchOptionCell");

} // namespace

SearchOptionCell::SearchOptionCell(const QString &reuseIdentifier, QWidget *parent)
    : platform::TableViewCell(Style::Default, reuseIdentifier, parent)
{
    m_icon = new platform::ImageView(contentView());
    m_icon->hide();
    m_label = new QLabel(contentView());
    // Goes through the setter so that a new row gets its label style and mouse handling, not only
    // the flag.
    setChosen(false);
}

SearchOptionCell *SearchOptionCell::cellWithTableView(platform::TableView *tableView)
{
    // An empty queue and a cell of another class both give null here, and a new row is made
    // instead.
    if (auto *cell = qobject_cast<SearchOptionCell *>(tableView->dequeueReusableCellWithIdentifier(kSearchOptionCellReuseId)))
        return cell;
    return new SearchOptionCell(kSearchOptionCellReuseId);
}

void SearchOptionCell::setChosen(bool chosen)
{
    m_chosen = chosen;
    const QColor color = chosen ? kChosenColor : kNormalColor;
    // Each arg() fills the lowest-numbered marker left, so the font size goes to %1 although it
    // stands later in the string, then red, green and blue to %2, %3 and %4.
    m_label->setStyleSheet(QStringLiteral("color: rgb(%2,%3,%4); font-size: %1; background: transparent;")
                               .arg(KitStyle::cssFontSize(FontRole::Text))
                               .arg(color.red())
                               .arg(color.green())
                               .arg(color.blue()));
    // The chosen row cannot be chosen again.
    setAttribute(Qt::WA_TransparentForMouseEvents, chosen);
}

void SearchOptionCell::setText(const QString &text)
{
    m_label->setText(text);
}

void SearchOptionCell::setIconName(const QString &name)
{
    if (name.isEmpty()) {
        m_icon->hide();
    } else {
        m_icon->setImage(Icons::imageForName(name, 24));
        m_icon->show();
    }
    layoutSubviews();
}

void SearchOptionCell::layoutSubviews()
{
    platform::TableViewCell::layoutSubviews();
    // Until the content view has a height the fixed row height stands in, so the icon can be
    // centred.
    const int h = contentView()->height() > 0 ? contentView()->height() : SearchOptionView::kRowHeight;
    int x = 15;
    if (m_icon->isVisible()) {
        m_icon->setGeometry(x, (h - 24) / 2, 24, 24);
        x += 24 + 10;
    }
    // With an icon x is 15 + 24 + 10 = 49, so a content view 320 wide leaves the label 266;
    // without one it gets 300.
    m_label->setGeometry(x, 0, qMax(0, contentView()->width() - x - 5), h);
}
