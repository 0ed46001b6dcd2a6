/*
 * Runs the list of cached terrain blocks: it fills the rows, filters them by the search text, and
 * previews or deletes a block. Rows come from the subclass through getRowNum and itemAtRow, and a
 * new search text reloads the table. A cell without a place name asks the geocoder for one and
 * passes the answer through the controller to storeAddress. The swipe button and the tap sheet
 * both delete through askToDelete, which asks first and then removes the row.
 */
#include "Map/TerrainViews/TerrainCacheListViewController.h"

#include "Platform/UI/TableView.h"
#include "Map/OfflineViews/OfflineTexts.h"
#include "Platform/Foundation/Dispatch.h"
#include "Platform/Foundation/Localization.h"
#include "Platform/Foundation/NotificationCenter.h"
#include "Platform/UI/NavigationController.h"

#include <QFontMetrics>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>

namespace {
QLabel *makeLabel(QWidget *parent, int pixelSize, const QColor &color)
{
    auto *label = new QLabel(parent);
    QFont font = label->font();
    font.setPixelSize(pixelSize);
    label->setFont(font);
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, color);
    label->setPalette(palette);
    return label;
}

// Measures the text wrapped at a fixed 200 pixels, not at the label's real width. A space stands
// in for empty text so that the result is still the height of a line.
int fittedHeight(const QLabel *label)
{
    const QString text = label->text().isEmpty() ? QStringLiteral(" ") : label->text();
    return QFontMetrics(label->font()).boundingRect(QRect(0, 0, 200, 1000), Qt::TextWordWrap, text).height();
}
} // namespace

TerrainCacheCell::TerrainCacheCell(const QString &reuseIdentifier, QWidget *parent)
    : platform::TableViewCell(Style::Default, reuseIdentifier, parent)
{
    m_geocodesearch.setDelegate(this);
    m_idLab = makeLabel(contentView(), 16, Qt::gray);
    m_addressLab = makeLabel(contentView(), 12, QColor(170, 170, 170));
    m_sizeLab = makeLabel(contentView(), 12, QColor(170, 170, 170));
}

void TerrainCacheCell::setItem(const TerrainCacheItem &item, AddressFound found)
{
    m_item = item;
    m_found = std::move(found);
    show();
    // Forgetting the previous request means that its answer, arriving after the cell was reused,
    // no longer matches m_request, even when the new block starts no lookup.
    m_request = 0;
    // One non-zero coordinate is enough: (0, 5) is looked up, while (0, 0) marks a block without a
    // record and is not.
    if (m_item.address.isEmpty() && (m_item.centre.latitude != 0 || m_item.centre.longitude != 0))
        m_request = m_geocodesearch.reverseGeoCode({m_item.centre});
}

// Refills the labels and lays them out again, since their positions depend on whether there is an
// address.
void TerrainCacheCell::show()
{
    m_idLab->setText(OfflineTexts::format(QStringLiteral("%lld"), {m_item.blockID}));
    m_addressLab->setText(m_item.address);
    m_sizeLab->setText(OfflineTexts::format(QStringLiteral("文件大小：%@"), {OfflineTexts::sizeText(m_item.bytes)}));
    layoutSubviews();
}

void TerrainCacheCell::onGetReverseGeoCodeResult(KRGeoCodeSearch *search, const KRReverseGeoCodeResultPtr &result,
                                                 const std::optional<KRError> &error)
{
    // A late answer for a block the reused cell no longer shows is dropped.
    if (error || !result || search->answeringRequestId() != m_request)
        return;
    // The name of the first point of interest is preferred, then the plain address. With neither,
    // the cell stays as it was and nothing is stored.
    QString place;
    if (!result->poiList.isEmpty() && result->poiList.first() && !result->poiList.first()->name().isEmpty())
        place = result->poiList.first()->name();
    else
        place = result->address;
    if (place.isEmpty())
        return;
    // Set before the callback, so that the item handed to m_found and the labels filled by show()
    // both carry the new name.
    m_item.address = place;
    if (m_found)
        m_found(m_item, place);
    show();
}

void TerrainCacheCell::layoutSubviews()
{
    platform::TableViewCell::layoutSubviews();
    // The labels are null until the constructor's body makes them, so a layout pass before that
    // has nothing to place.
    if (!m_idLab)
        return;
    const int w = width();
    const int h = height();
    const int a = fittedHeight(m_idLab);
    const int b = fittedHeight(m_sizeLab);
    const bool hasAddress = !m_addressLab->text().isEmpty();
    // With h 65, a 20 and b 15, a row with an address starts at (65 - 30 - 10 - 20) / 2 + 8 = 10
    // in integer division, and one without at (65 - 15 - 10 - 20) / 2 + 8 = 18.
    const int top = (h - (hasAddress ? 2 * b : b) - 10 - a) / 2 + 8;
    m_idLab->setGeometry(20, top, w - 40, a);
    m_addressLab->setGeometry(20, top + a + 2, w - 40, hasAddress ? b : 0);
    // QRect::bottom() is top + height - 1, hence the + 1. An empty address has height 0, so the
    // size line moves up into its place.
    m_sizeLab->setGeometry(20, m_addressLab->geometry().bottom() + 1, w - 40, b);
}

TerrainCacheListViewController::TerrainCacheListViewController(QObject *parent) : platform::ViewController(parent) {}

TerrainCacheListViewController::~TerrainCacheListViewController()
{
    // The table was given this object as data source and delegate; both are cleared so that it
    // can't call into a destroyed controller. The guarded pointer is null if the table went first.
    if (m_tableView) {
        m_tableView->setDataSource(nullptr);
        m_tableView->setTableDelegate(nullptr);
    }
}

void TerrainCacheListViewController::viewDidLoad()
{
    platform::ViewController::viewDidLoad();
    setTitle(screenTitle());
    m_tableView = new platform::TableView(platform::TableView::Style::Grouped, view());
    const QString id = cellIdentifier();
    // cellForRowAtIndexPath casts dequeued cells to TerrainCacheCell without a check, so this
    // identifier must stay registered with that class.
    m_tableView->registerClass(id, [id] { return new TerrainCacheCell(id); });
    auto *header = new QWidget;
    header->setFixedHeight(44);
    header->setStyleSheet(QStringLiteral("background: rgb(240, 240, 240);"));
    auto *layout = new QHBoxLayout(header);
    layout->setContentsMargins(8, 6, 8, 6);
    m_searchBar = new QLineEdit(header);
    m_searchBar->setPlaceholderText(KRLocalizedString(QStringLiteral("search")));
    m_searchBar->setStyleSheet(QStringLiteral("background: white; border-radius: 5px; selection-background-color: rgb(9, 102, 225);"));
    layout->addWidget(m_searchBar, 1);
    m_cancel = new QPushButton(KRLocalizedString(QStringLiteral("取消")), header);
    m_cancel->setFlat(true);
    m_cancel->setStyleSheet(QStringLiteral("color: rgb(9, 102, 225); border: none;"));
    m_cancel->hide();
    layout->addWidget(m_cancel);
    m_tableView->setTableHeaderView(header);
    // The search text is bound as a value by the store's filter, never written into a query.
    connect(m_searchBar, &QLineEdit::textEdited, this, [this](const QString &text) { setSearchString(text); });
    connect(m_searchBar, &QLineEdit::returnPressed, this, [this] { m_tableView->reloadData(); });
    connect(m_cancel, &QPushButton::clicked, this, [this] { searchBarCancelButtonClicked(); });
    // Set once the cell class and the header exist, because from here on the table can ask for
    // rows.
    m_tableView->setDataSource(this);
    m_tableView->setTableDelegate(this);
}

void TerrainCacheListViewController::viewDidLayoutSubviews()
{
    if (m_tableView)
        m_tableView->setGeometry(view()->rect());
}

// Works before the view is loaded too: the text is kept, and the button and table are skipped
// while they are null.
void TerrainCacheListViewController::setSearchString(const QString &text)
{
    m_searchString = text;
    if (m_cancel)
        m_cancel->show();
    if (m_tableView)
        m_tableView->reloadData();
}

void TerrainCacheListViewController::searchBarCancelButtonClicked()
{
    // Needs a loaded view, where the field exists. clear() does not emit textEdited, which fires
    // only for the user's edits, so setSearchString isn't called and can't show the cancel button
    // again.
    m_searchBar->clear();
    m_searchString.clear();
    m_searchBar->clearFocus();
    m_cancel->hide();
    m_tableView->reloadData();
}

platform::TableViewCell *TerrainCacheListViewController::cellForRowAtIndexPath(platform::TableView *tableView,
                                                                              const platform::IndexPath &indexPath)
{
    auto *cell = static_cast<TerrainCacheCell *>(tableView->dequeueReusableCellWithIdentifier(cellIdentifier()));
    if (const auto item = itemAtRow(indexPath.row)) {
        // The geocoder may answer after the screen has closed, so the callback goes through a
        // guarded pointer.
        QPointer<TerrainCacheListViewController> self(this);
        cell->setItem(*item, [self](const TerrainCacheItem &found, const QString &address) {
            if (self)
                self->storeAddress(found, address);
        });
    }
    return cell;
}

QList<platform::TableViewRowAction> TerrainCacheListViewController::editActionsForRowAtIndexPath(
    platform::TableView *, const platform::IndexPath &indexPath)
{
    // The block is taken when the swipe starts, not when the button is tapped.
    const std::optional<TerrainCacheItem> item = itemAtRow(indexPath.row);
    QPointer<TerrainCacheListViewController> self(this);
    platform::TableViewRowAction remove;
    remove.title = KRLocalizedString(QStringLiteral("删除"));
    remove.handler = [self, item](const platform::TableViewRowAction &, const platform::IndexPath &) {
        if (!self || !item)
            return;
        self->m_tableView->closeActions(true);
        self->askToDelete(*item);
    };
    return {remove};
}

void TerrainCacheListViewController::didSelectRowAtIndexPath(platform::TableView *tableView,
                                                             const platform::IndexPath &indexPath)
{
    tableView->deselectRowAtIndexPath(indexPath, true);
    // Copied now, so that the sheet acts on the tapped block even if the rows change while it is
    // open.
    const std::optional<TerrainCacheItem> item = itemAtRow(indexPath.row);
    if (!item)
        return;
    QPointer<TerrainCacheListViewController> self(this);
    OfflineTexts::sheet(this, KRLocalizedString(QStringLiteral("提示")), {QStringLiteral("预览"), QStringLiteral("删除")},
                        [self, item](int index) {
                            if (!self)
                                return;
                            if (index == 1) {
                                self->askToDelete(*item);
                                return;
                            }
                            // A preview that can't be pushed has no other owner here and must be
                            // deleted.
                            if (platform::ViewController *preview = self->makePreview(*item)) {
                                if (self->navigationController())
                                    self->navigationController()->pushViewController(preview, true);
                                else
                                    delete preview;
                            }
                        });
}

void TerrainCacheListViewController::askToDelete(const TerrainCacheItem &item)
{
    QPointer<TerrainCacheListViewController> self(this);
    OfflineTexts::confirm(this, deleteQuestion(), [self, item] {
        if (!self)
            return;
        // The row is searched by storeID only after the user confirms, as the list may have
        // changed meanwhile, and before deleteItem, while the block can still be found. It stays
        // -1 when the block is not among the current rows, for instance because a search hides it,
        // and then the whole table is reloaded.
        int row = -1;
        for (int i = 0; i < self->getRowNum(); ++i) {
            if (const auto candidate = self->itemAtRow(i); candidate && candidate->storeID == item.storeID) {
                row = i;
                break;
            }
        }
        self->deleteItem(item);
        if (row >= 0) {
            self->m_tableView->beginUpdates();
            self->m_tableView->deleteRowsAtIndexPaths({{0, row}});
            self->m_tableView->endUpdates();
        } else {
            self->m_tableView->reloadData();
        }
        // The names are collected while the controller exists; posting is queued, so observers run
        // after the table update and the task needs nothing from the controller.
        const QStringList notes = self->deletedNotifications();
        platform::Dispatch::asyncOnMain([notes] {
            for (const QString &note : notes)
                platform::NotificationCenter::defaultCenter().post(note);
        });
    });
}
