#pragma once

#include "Platform/UI/CollectionView.h"
#include "Platform/UI/ViewController.h"
#include "Shop/Services/Model/ProductCategory.h"

#include <QList>
#include <QPointer>
#include <QWidget>

// The floating category bar of the shop home page: "首页" first, then the category names,
// scrolled sideways page by page. Each item opens its web-store page through the host.
class QXEquipmentCategoryHeaderView : public QWidget,
                                      public platform::CollectionViewDataSource,
                                      public platform::CollectionViewDelegate
{
    Q_OBJECT
public:
    static constexpr double kMinimumItemWidth = 36;
    static constexpr double kSideInset = 15;

    explicit QXEquipmentCategoryHeaderView(QWidget *parent = nullptr);

    QList<ProductCategoryPtr> categories() const { return m_categories; }
    // Any thread: the bar takes the list and reloads on the main thread, if it still exists.
    void setCategories(const QList<ProductCategoryPtr> &categories);
    platform::ViewController *responderVC() const { return m_responderVC; }
    void setResponderVC(platform::ViewController *responderVC) { m_responderVC = responderVC; }

    platform::CollectionView *collectionView() const { return m_collectionView; }
    // The text of an item: "首页" for the front page, then the category names.
    QString textAtIndex(int index) const;
    // The link an item opens: the web store's front page, then the categories' pages.
    QString linkAtIndex(int index) const;

    int numberOfItemsInSection(platform::CollectionView *collectionView, int section) override;
    platform::CollectionViewCell *cellForItemAtIndexPath(platform::CollectionView *collectionView,
                                                         const platform::IndexPath &indexPath) override;
    QSizeF sizeForItemAtIndexPath(platform::CollectionView *collectionView, const platform::IndexPath &indexPath) override;
    void didSelectItemAtIndexPath(platform::CollectionView *collectionView, const platform::IndexPath &indexPath) override;

protected:
    void resizeEvent(QResizeEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

private:
    QList<ProductCategoryPtr> m_categories;
    QPointer<platform::ViewController> m_responderVC;
    QPointer<platform::CollectionView> m_collectionView;
};
