#pragma once

#include "Platform/UI/CollectionView.h"
#include "Platform/UI/ViewController.h"
#include "Shop/Logic/Model/EquipModule.h"

#include <QList>
#include <QPointer>
#include <QSizeF>

#include <memory>

// A module of the shop home page shown as one cell that holds a small list of its own
// (articles, categories, an offer's products or a product strip). The base builds the inner
// list and keeps its items; the subclasses choose layout, item cells, sizes and what a tap
// opens. Links open through the hosting screen, held weakly.
class QXEquipmentCategoryCell : public platform::CollectionViewCell,
                                public platform::CollectionViewDataSource,
                                public platform::CollectionViewDelegate
{
    Q_OBJECT
public:
    static constexpr double kInset = 10;
    static constexpr double kStripHeight = 170;

    platform::CollectionView *categoryView() const { return m_categoryView; }
    platform::ViewController *responderVC() const { return m_responderVC; }
    void setResponderVC(platform::ViewController *responderVC) { m_responderVC = responderVC; }
    EquipModulePtr module() const { return m_module; }
    void setModule(const EquipModulePtr &module) { m_module = module; }

    int itemCount() const { return int(m_dataSource.size()); }
    // How often the inner list was rebuilt: handing the same records again must not do it.
    int reloadCount() const { return m_reloadCount; }

    // The size the home page gives the cell of a module type in a list `width` wide on a
    // screen `screenWidth` wide; empty for a type not shown this way.
    static QSizeF itemSizeForModuleType(int type, double width, double screenWidth);

    int numberOfItemsInSection(platform::CollectionView *collectionView, int section) override;

protected:
    explicit QXEquipmentCategoryCell(const QString &reuseIdentifier, QWidget *parent);

    // Stores the items and reloads the inner list, unless they are the same records in the
    // same order (compared by identity). Answers whether it reloaded.
    bool replaceDataSource(QList<std::shared_ptr<void>> items);
    template<class T>
    std::shared_ptr<T> itemAt(int index) const
    {
        if (index < 0 || index >= m_dataSource.size())
            return nullptr;
        return std::static_pointer_cast<T>(m_dataSource.at(index));
    }
    template<class T>
    static QList<std::shared_ptr<void>> erased(const QList<std::shared_ptr<T>> &items)
    {
        QList<std::shared_ptr<void>> out;
        out.reserve(items.size());
        for (const auto &item : items)
            out.append(item);
        return out;
    }
    // Items shown after the records (the product strip's "more" item).
    virtual int extraItemCount() const { return 0; }
    void openLink(const QString &url) const;
    // The inner list fills the content area inset by `inset` on every side.
    void setListInset(double inset);
    // The product strips: edge to edge, one row scrolling sideways, a point between tiles.
    void useProductStripLayout();
    template<class T>
    QList<std::shared_ptr<T>> itemsAs() const
    {
        QList<std::shared_ptr<T>> items;
        for (int i = 0; i < itemCount(); ++i)
            items.append(itemAt<T>(i));
        return items;
    }
    void resizeEvent(QResizeEvent *event) override;

private:
    void setupCategroyView();

    QPointer<platform::CollectionView> m_categoryView;
    QList<std::shared_ptr<void>> m_dataSource;
    QPointer<platform::ViewController> m_responderVC;
    EquipModulePtr m_module;
    double m_listInset = kInset;
    int m_reloadCount = 0;
};
