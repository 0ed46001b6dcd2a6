/*
 * Lists the pictures of the album folder in a table and lets the user check some of them. The
 * folder is read once in the constructor; the row number then serves both as the index into that
 * list and as the entry in the set of checked rows, so the list must not change afterwards. A tap
 * changes the set and reloads the row, which draws its mark from the set again. Both bar buttons
 * end in finish(), which dismisses the screen and passes the paths on.
 */
#include "Points/Editor/PoiAlbumPickerViewController.h"

#include "Controls/Images/PhotoAlbum.h"
#include "Controls/Overlays/ViewProgress.h"
#include "Controls/Screens/NavigationBarConfit.h"
#include "Platform/Foundation/Localization.h"
#include "Platform/UI/BarItems.h"
#include "Platform/UI/ImageView.h"
#include "Platform/UI/NavigationController.h"
#include "Controls/Icons/Icons.h"
#include "Tracks/List/TrackListText.h"

#include <QDir>
#include <QFileInfo>
#include <QImageReader>

namespace {
const QString kCellId = QStringLiteral("albumPhoto");
}

PoiAlbumPickerViewController::PoiAlbumPickerViewController(QObject *parent) : KorvaViewController(parent)
{
    const QDir album(PhotoAlbum::albumFolder());
    const QFileInfoList files = album.entryInfoList({QStringLiteral("*.jpg"), QStringLiteral("*.jpeg"), QStringLiteral("*.png")},
                                                    QDir::Files, QDir::Time);
    for (const QFileInfo &file : files)
        m_photos.append(file.absoluteFilePath());
}

PoiAlbumPickerViewController::~PoiAlbumPickerViewController()
{
    // The table is absent if the view was never loaded. Otherwise it is detached first, so it
    // cannot call back into an object that is being destroyed.
    if (m_tableView) {
        m_tableView->setDataSource(nullptr);
        m_tableView->setTableDelegate(nullptr);
    }
}

void PoiAlbumPickerViewController::viewDidLoad()
{
    KorvaViewController::viewDidLoad();
    setTitle(KRLocalizedString(QStringLiteral("本地相册")));
    m_tableView = new platform::TableView(platform::TableView::Style::Plain, view());
    m_tableView->setDataSource(this);
    m_tableView->setTableDelegate(this);
    navigationItem()->setLeftBarButtonItem(new platform::BarButtonItem(
        KRLocalizedString(QStringLiteral("取消")), platform::BarButtonItem::Style::Plain,
        [this](platform::BarButtonItem *) { finish({}); }, navigationItem()));
    navigationItem()->setRightBarButtonItem(new platform::BarButtonItem(
        KRLocalizedString(QStringLiteral("确定")), platform::BarButtonItem::Style::Done,
        [this](platform::BarButtonItem *) { confirm(); }, navigationItem()));
    viewDidLayoutSubviews();
}

void PoiAlbumPickerViewController::viewDidLayoutSubviews()
{
    if (m_tableView)
        m_tableView->setGeometry(NavigationBarConfit::contentRect(this));
}

// Walks the rows instead of the set, because a QSet has no order: checking row 5 and then row 2
// still gives row 2 first.
QStringList PoiAlbumPickerViewController::chosen() const
{
    QStringList paths;
    for (int i = 0; i < m_photos.size(); ++i) {
        if (m_checked.contains(i))
            paths.append(m_photos.at(i));
    }
    return paths;
}

void PoiAlbumPickerViewController::confirm()
{
    finish(chosen());
}

void PoiAlbumPickerViewController::finish(const QStringList &paths)
{
    // Taken out before the dismissal, so a second tap on either button finds no completion and
    // cannot report twice. The explicit reset is needed because a moved-from std::function may
    // still hold something.
    Completion completion = std::move(m_completion);
    m_completion = nullptr;
    // Inside a navigation controller it is that controller which was presented, so it has to be
    // the one dismissed.
    platform::ViewController *presented = navigationController() ? static_cast<platform::ViewController *>(navigationController()) : this;
    presented->dismissViewController(true, [completion, paths] {
        if (completion)
            completion(paths);
    });
}

int PoiAlbumPickerViewController::numberOfRowsInSection(platform::TableView *, int)
{
    return int(m_photos.size());
}

platform::TableViewCell *PoiAlbumPickerViewController::cellForRowAtIndexPath(platform::TableView *tableView,
                                                                              const platform::IndexPath &indexPath)
{
    platform::TableViewCell *cell = tableView->dequeueReusableCellWithIdentifier(kCellId);
    if (!cell)
        cell = new platform::TableViewCell(platform::TableViewCell::Style::Default, kCellId);
    const QString path = m_photos.at(indexPath.row);
    QImageReader reader(path);
    reader.setScaledSize(QSize(56, 56));
    // A reused cell still shows its former row, so picture, name and mark are all set each time.
    cell->imageView()->setImage(reader.read());
    cell->textLabel()->setText(QFileInfo(path).fileName());
    cell->setAccessoryType(m_checked.contains(indexPath.row) ? platform::TableViewCell::AccessoryType::Checkmark
                                                            : platform::TableViewCell::AccessoryType::None);
    return cell;
}

void PoiAlbumPickerViewController::didSelectRowAtIndexPath(platform::TableView *tableView, const platform::IndexPath &indexPath)
{
    tableView->deselectRowAtIndexPath(indexPath, false);
    // Unchecking comes before the limit test: with a limit of 3 and three checked rows, a tap on
    // one of them still frees a place, while a fourth row is refused with a message.
    if (m_checked.contains(indexPath.row)) {
        m_checked.remove(indexPath.row);
    } else if (m_checked.size() >= m_limit) {
        ViewProgress::showMessage(view(), trackListText(QStringLiteral("最多只能选择%d张照片"), {QString::number(m_limit)}));
        return;
    } else {
        m_checked.insert(indexPath.row);
    }
    tableView->reloadRowsAtIndexPaths({indexPath});
}
