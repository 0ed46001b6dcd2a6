/*
 * Shows a list of sport types as a grid and reports the chosen one by signal. creatCellData reads
 * the entries into an array that the data source methods answer from, and a tap goes back to the
 * same file by row number to find the type. The rows on screen, the array and the file therefore
 * have to stay in the same order.
 */
#include "Sport/Screens/Views/SelectSportTypeViewController.h"

#include "Platform/Foundation/Localization.h"
#include "Platform/UI/ImageView.h"
#include "Platform/UI/NavigationBar.h"
#include "Platform/UI/NavigationController.h"
#include "Platform/UI/ViewUtilities.h"
#include "Sport/Services/SportHelper.h"
#include "Controls/Icons/Icons.h"
#include "Sport/Screens/SportStyle.h"

#include <QLabel>

SelectSportTypeViewController::SelectSportTypeViewController(QObject *parent) : platform::ViewController(parent) {}

SelectSportTypeViewController::~SelectSportTypeViewController()
{
    // The pointer is null if the view went first. Otherwise the grid may still be alive, and it
    // must not call back into a destroyed data source or delegate.
    if (m_sportTypesView) {
        m_sportTypesView->setDataSource(nullptr);
        m_sportTypesView->setCollectionDelegate(nullptr);
    }
}

void SelectSportTypeViewController::creatCellData(const QString &fileName)
{
    // The name is kept because didSelectItemAtIndexPath looks the type up in this same file. The
    // null checks below let a caller choose a list before the view is loaded; viewDidLoad then
    // reads it again.
    m_fileName = fileName;
    m_cellDataArr = SportHelper::sportTypeList(fileName);
    if (m_sportTypesView)
        m_sportTypesView->reloadData();
    if (m_emptyLabel)
        m_emptyLabel->setVisible(m_cellDataArr.isEmpty());
}

void SelectSportTypeViewController::viewDidLoad()
{
    platform::ViewController::viewDidLoad();
    setTitle(KRLocalizedString(QStringLiteral("choose sport type")));
    platform::CollectionViewFlowLayout layout;
    layout.minimumLineSpacing = 1;
    layout.minimumInteritemSpacing = 1;
    m_sportTypesView = new platform::CollectionView(layout, view());
    m_sportTypesView->setGeometry(view()->rect());
    platform::setBackgroundColor(m_sportTypesView, SportStyle::pickerBackground());
    m_sportTypesView->setAlwaysBounceVertical(true);
    m_sportTypesView->registerClass(SelectSportTypeViewCell::kReuseIdentifier, [] { return new SelectSportTypeViewCell; });
    m_sportTypesView->setDataSource(this);
    m_sportTypesView->setCollectionDelegate(this);
    // An empty or missing list says so instead of showing a blank grid.
    m_emptyLabel = new QLabel(KRLocalizedString(QStringLiteral("没有可选的运动类型")), view());
    m_emptyLabel->setAlignment(Qt::AlignCenter);
    m_emptyLabel->setGeometry(view()->rect());
    // The label lies over the whole grid, so without this it would take the drags and taps meant
    // for the grid.
    m_emptyLabel->setAttribute(Qt::WA_TransparentForMouseEvents);
    creatCellData(m_fileName);
    viewDidLayoutSubviews();
}

void SelectSportTypeViewController::viewDidLayoutSubviews()
{
    if (!m_sportTypesView || !m_emptyLabel)
        return;
    // The grid starts below a see-through bar rather than under it.
    int top = 0;
    // Only a bar that is shown and see-through moves the grid down; in the other cases top stays 0
    // and the grid fills the view.
    if (platform::NavigationController *navigation = navigationController();
        navigation && !navigation->isNavigationBarHidden() && navigation->navigationBar()->isTranslucent())
        top = platform::kStatusBarHeight + platform::kNavigationBarHeight;
    m_sportTypesView->setGeometry(view()->rect().adjusted(0, top, 0, 0));
    m_emptyLabel->setGeometry(m_sportTypesView->geometry());
}

int SelectSportTypeViewController::numberOfItemsInSection(platform::CollectionView *, int)
{
    // Every entry is offered, the last one included.
    return int(m_cellDataArr.size());
}

platform::CollectionViewCell *SelectSportTypeViewController::cellForItemAtIndexPath(platform::CollectionView *collectionView,
                                                                                   const platform::IndexPath &indexPath)
{
    auto *cell = static_cast<SelectSportTypeViewCell *>(
        collectionView->dequeueReusableCellWithReuseIdentifier(SelectSportTypeViewCell::kReuseIdentifier, indexPath));
    const QVariantMap entry = m_cellDataArr.value(indexPath.row).toMap();
    cell->imgView()->setImage(Icons::imageForName(entry.value(QStringLiteral("image")).toString(), 100, 1));
    cell->typeLab()->setText(entry.value(QStringLiteral("title")).toString());
    return cell;
}

QSizeF SelectSportTypeViewController::sizeForItemAtIndexPath(platform::CollectionView *, const platform::IndexPath &)
{
    const QSize screen = platform::kDefaultWindowSize;
    const QWidget *window = view()->window();
    // QWidget::window() returns the widget itself when it has no parent window, so a view not yet
    // placed in one is measured by the default window size.
    const QSizeF size = window && window != view() ? QSizeF(window->size()) : QSizeF(screen);
    // Four cells and the three 1-point gaps between them fill a row: at a width of 375 a cell is
    // 93 wide, and 4 * 93 + 3 = 375.
    return {(size.width() - 3) / 4, (size.height() - 68) / 5};
}

void SelectSportTypeViewController::didSelectItemAtIndexPath(platform::CollectionView *, const platform::IndexPath &indexPath)
{
    const qsizetype index = indexPath.row;
    if (index < 0 || index >= m_cellDataArr.size())
        return;
    const QString title = m_cellDataArr.at(index).toMap().value(QStringLiteral("title")).toString();
    emit sportTypeChosen(SportHelper::getSportTypeFromFile(m_fileName, index), title);
}
