#pragma once

#include "Platform/UI/ScrollView.h"
#include "Platform/UI/TableView.h"

#include <QHash>
#include <QMarginsF>
#include <QSizeF>
#include <QWidget>

#include <functional>
#include <map>
#include <optional>
#include <vector>

namespace platform {

class CollectionView;

// One item of a collection view.
class CollectionViewCell : public QWidget
{
    Q_OBJECT
public:
    explicit CollectionViewCell(const QString &reuseIdentifier = {}, QWidget *parent = nullptr);

    QString reuseIdentifier() const { return m_reuseIdentifier; }
    QWidget *contentView() const { return m_contentView; }
    bool isSelected() const { return m_selected; }
    virtual void setSelected(bool selected);
    bool isHighlighted() const { return m_highlighted; }
    virtual void setHighlighted(bool highlighted);
    virtual void prepareForReuse();

signals:
    void tapped();

protected:
    void resizeEvent(QResizeEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    QString m_reuseIdentifier;
    QWidget *m_contentView;
    bool m_selected = false;
    bool m_highlighted = false;
};

class CollectionViewDataSource
{
public:
    virtual ~CollectionViewDataSource() = default;
    virtual int numberOfSectionsInCollectionView(CollectionView *collectionView) { return 1; }
    virtual int numberOfItemsInSection(CollectionView *collectionView, int section) = 0;
    virtual CollectionViewCell *cellForItemAtIndexPath(CollectionView *collectionView, const IndexPath &indexPath) = 0;
    // A section header or footer ("UICollectionElementKindSectionHeader"/"...Footer"); the view
    // is owned by the collection view while it shows it.
    virtual QWidget *viewForSupplementaryElementOfKind(CollectionView *collectionView, const QString &kind,
                                                       const IndexPath &indexPath)
    {
        return nullptr;
    }
};

// The delegate, also answering the flow layout's per-item questions. Negative or empty
// answers mean the layout's own values.
class CollectionViewDelegate : public ScrollViewDelegate
{
public:
    virtual bool shouldSelectItemAtIndexPath(CollectionView *collectionView, const IndexPath &indexPath) { return true; }
    virtual void didSelectItemAtIndexPath(CollectionView *collectionView, const IndexPath &indexPath) {}
    virtual void didDeselectItemAtIndexPath(CollectionView *collectionView, const IndexPath &indexPath) {}
    virtual QSizeF sizeForItemAtIndexPath(CollectionView *collectionView, const IndexPath &indexPath) { return {}; }
    virtual std::optional<QMarginsF> insetForSectionAtIndex(CollectionView *collectionView, int section) { return {}; }
    virtual double minimumLineSpacingForSectionAtIndex(CollectionView *collectionView, int section) { return -1; }
    virtual double minimumInteritemSpacingForSectionAtIndex(CollectionView *collectionView, int section) { return -1; }
    virtual QSizeF referenceSizeForHeaderInSection(CollectionView *collectionView, int section) { return {-1, -1}; }
    virtual QSizeF referenceSizeForFooterInSection(CollectionView *collectionView, int section) { return {-1, -1}; }
};

inline const QString UICollectionElementKindSectionHeader = QStringLiteral("UICollectionElementKindSectionHeader");
inline const QString UICollectionElementKindSectionFooter = QStringLiteral("UICollectionElementKindSectionFooter");

// Items in lines: a vertical layout fills rows left to right and stacks them downwards, a
// horizontal one fills columns top to bottom and lines them up to the right.
struct CollectionViewFlowLayout
{
    enum class ScrollDirection { Vertical = 0, Horizontal = 1 };
    QSizeF itemSize{50, 50};
    double minimumLineSpacing = 10;
    double minimumInteritemSpacing = 10;
    QMarginsF sectionInset;
    QSizeF headerReferenceSize{0, 0};
    QSizeF footerReferenceSize{0, 0};
    ScrollDirection scrollDirection = ScrollDirection::Vertical;
};

class CollectionView : public ScrollView
{
    Q_OBJECT
public:
    explicit CollectionView(const CollectionViewFlowLayout &layout = {}, QWidget *parent = nullptr);
    ~CollectionView() override;

    CollectionViewDataSource *dataSource() const { return m_dataSource; }
    void setDataSource(CollectionViewDataSource *dataSource);
    CollectionViewDelegate *collectionDelegate() const { return m_collectionDelegate; }
    void setCollectionDelegate(CollectionViewDelegate *delegate);

    CollectionViewFlowLayout layout() const { return m_layout; }
    void setLayout(const CollectionViewFlowLayout &layout);

    // Cells must be registered: dequeuing takes a queued cell or makes one.
    void registerClass(const QString &identifier, std::function<CollectionViewCell *()> factory);
    CollectionViewCell *dequeueReusableCellWithReuseIdentifier(const QString &identifier, const IndexPath &indexPath);

    void reloadData();
    int numberOfSections() const
    {
        ensureLoaded();
        return int(m_frames.size());
    }
    int numberOfItemsInSection(int section) const;

    QRectF frameForItemAtIndexPath(const IndexPath &indexPath) const;
    std::optional<IndexPath> indexPathForItemAtPoint(const QPointF &contentPoint) const;
    CollectionViewCell *cellForItemAtIndexPath(const IndexPath &indexPath) const;
    QList<IndexPath> indexPathsForVisibleItems() const;
    QList<CollectionViewCell *> visibleCells() const;
    void scrollToItemAtIndexPath(const IndexPath &indexPath, bool animated);

    void selectItemAtIndexPath(const IndexPath &indexPath, bool animated);
    void deselectItemAtIndexPath(const IndexPath &indexPath, bool animated);
    QList<IndexPath> indexPathsForSelectedItems() const { return m_selected; }
    bool allowsSelection() const { return m_allowsSelection; }
    void setAllowsSelection(bool allows) { m_allowsSelection = allows; }
    bool allowsMultipleSelection() const { return m_allowsMultipleSelection; }
    void setAllowsMultipleSelection(bool allows) { m_allowsMultipleSelection = allows; }

protected:
    void layoutContent() override;
    void showEvent(QShowEvent *event) override;
    // Where an item goes, given where the flow put it; the flow's place unless overridden.
    virtual QRectF layoutFrameForItem(const IndexPath &indexPath, const QRectF &flowFrame) const { return flowFrame; }
    // The same for a section's header or footer (`kind`); asked only for one the flow shows, in
    // the order a pass meets them: each section's header, its items, its footer.
    virtual QRectF layoutFrameForSupplementaryElement(const QString &kind, int section, const QRectF &flowFrame) const
    {
        return flowFrame;
    }
    // The content size, given the flow's.
    virtual QSizeF layoutContentSize(const QSizeF &flowSize) const { return flowSize; }

private:
    // As in TableView: data is read at first use after a change, not inside the setter.
    void setNeedsReload();
    void ensureLoaded() const;
    void computeLayout();
    void layoutVisible();
    void cellTapped(CollectionViewCell *cell);
    void enqueue(CollectionViewCell *cell);

    CollectionViewFlowLayout m_layout;
    CollectionViewDataSource *m_dataSource = nullptr;
    CollectionViewDelegate *m_collectionDelegate = nullptr;
    std::vector<std::vector<QRectF>> m_frames;
    std::vector<QRectF> m_headerFrames;
    std::vector<QRectF> m_footerFrames;
    std::map<IndexPath, CollectionViewCell *> m_visible;
    std::map<std::pair<int, bool>, QPointer<QWidget>> m_supplementary;
    QHash<QString, QList<CollectionViewCell *>> m_queue;
    QHash<QString, std::function<CollectionViewCell *()>> m_factories;
    QList<IndexPath> m_selected;
    bool m_allowsSelection = true;
    bool m_allowsMultipleSelection = false;
    bool m_layingOut = false;
    mutable bool m_needsReload = false;
    double m_layoutWidth = -1;
    double m_layoutHeight = -1;
};

} // namespace platform
