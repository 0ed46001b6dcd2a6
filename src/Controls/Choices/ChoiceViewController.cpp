/*
 * Shows a list of titles or pictures with a check mark on the chosen row, and reports a tap before
 * closing itself. The setters store their value and reload the table only if it is loaded, so they
 * can be called before or after that. A tap does not move the check mark here: it goes to the
 * delegate, then to m_selectedIndexBlock, and then the navigation controller pops.
 */
#include "Controls/Choices/ChoiceViewController.h"

#include "Base/Text/TextSizing.h"
#include "Controls/Menus/MenuSupport.h"
#include "Controls/Style/KitFonts.h"
#include "Platform/UI/ImageView.h"
#include "Platform/UI/NavigationController.h"

#include <QLabel>
#include <QPointer>

#include <algorithm>

using platform::IndexPath;
using platform::TableView;

namespace {
const QString kCellIdentifier = QStringLiteral("cellIdentifier");
}

ChoiceViewController::ChoiceViewController(QObject *parent)
    : UIBaseTableViewController(parent)
{
    setStyle(TableView::Style::Grouped);
}

ChoiceViewController::~ChoiceViewController() = default;

void ChoiceViewController::viewDidLoad()
{
    UIBaseTableViewController::viewDidLoad();
    insetBelowTranslucentNavigationBar();
}

void ChoiceViewController::reload()
{
    if (isViewLoaded())
        tableView()->reloadData();
}

void ChoiceViewController::setItems(const QStringList &items)
{
    m_items = items;
    reload();
}

void ChoiceViewController::setImageItems(const QList<QImage> &images)
{
    m_imageItems = images;
    reload();
}

void ChoiceViewController::setSelectedIndex(quint64 index)
{
    m_selectedIndex = index;
    reload();
}

void ChoiceViewController::setHeaderTitle(const QString &title)
{
    m_headerTitle = title;
    const double width = MenuSupport::screenWidth() - 32;
    // Measured once per title: a text 18 high gives 38, and heightForHeaderInSection raises that
    // to kMinimumHeaderHeight if it is less.
    m_titleHeight = TextSizing::heightWithFont(title, KitStyle::font(FontRole::Body), width) + 20;
    reload();
}

int ChoiceViewController::numberOfRowsInSection(TableView *, int)
{
    // Pictures set the count when there are any, so titles beyond the last picture are not shown.
    return int(m_imageItems.isEmpty() ? m_items.size() : m_imageItems.size());
}

QString ChoiceViewController::titleForHeaderInSection(TableView *, int)
{
    return m_headerTitle;
}

double ChoiceViewController::heightForRowAtIndexPath(TableView *, const IndexPath &)
{
    return kRowHeight;
}

double ChoiceViewController::heightForHeaderInSection(TableView *, int)
{
    return std::max(m_titleHeight, kMinimumHeaderHeight);
}

platform::TableViewCell *ChoiceViewController::cellForRowAtIndexPath(TableView *tableView, const IndexPath &indexPath)
{
    platform::TableViewCell *cell = tableView->dequeueReusableCellWithIdentifier(kCellIdentifier);
    if (!cell)
        cell = new platform::TableViewCell(platform::TableViewCell::Style::Default, kCellIdentifier);
    // value() gives an empty text or a null image past the end of either list. Text, image and
    // accessory are set each time, as a reused cell still holds those of another row.
    cell->textLabel()->setText(m_items.value(indexPath.row));
    cell->imageView()->setImage(m_imageItems.value(indexPath.row));
    // An index that matches no row leaves the list without a check mark.
    cell->setAccessoryType(m_selectedIndex == quint64(indexPath.row) ? platform::TableViewCell::AccessoryType::Checkmark
                                                                      : platform::TableViewCell::AccessoryType::None);
    cell->layoutSubviews();
    return cell;
}

void ChoiceViewController::didSelectRowAtIndexPath(TableView *, const IndexPath &indexPath)
{
    const quint64 index = quint64(indexPath.row);
    // Either callback may delete this controller; the pointer then turns null and the remaining
    // steps are skipped.
    QPointer<ChoiceViewController> self(this);
    if (m_delegate)
        m_delegate->didSelectedAtIndex(this, index, m_indexPath);
    if (self && m_selectedIndexBlock)
        m_selectedIndexBlock(this, index);
    if (self && navigationController())
        navigationController()->popViewController(true);
}
