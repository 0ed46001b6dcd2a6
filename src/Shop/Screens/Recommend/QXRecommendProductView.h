#pragma once

#include "Controls/Buttons/KRButton.h"
#include "Platform/UI/CollectionView.h"
#include "Shop/Services/Model/QXProductInfo.h"

#include <QList>
#include <QPointer>
#include <QSizeF>
#include <QWidget>

#include <functional>

class QLabel;
class QXPopupBackdrop;

// The card of recommended shop products that slides up into the middle of a host view over a
// dimmed background: a status button over a heading, three products side by side and a more
// button. Choosing a product or the more button closes the card and then runs its block; a tap
// on the dimmed area beside the card closes it and then tells the rating prompt.
class QXRecommendProductView : public QWidget,
                               public platform::CollectionViewDataSource,
                               public platform::CollectionViewDelegate
{
    Q_OBJECT
public:
    static constexpr double kAnimationDuration = 0.2;
    static constexpr double kDimmedAlpha = 0.6;
    static constexpr double kCornerRadius = 6;
    // The rating prompt's event of a closed card.
    static constexpr qint64 kRatingPromptType = 1;
    static constexpr qint64 kRatingPromptTypeId = 1;

    // The card over host, sliding in; none without a host view.
    static QXRecommendProductView *showProductRecommendViewInView(QWidget *host, const QList<QXProductInfoPtr> &products,
                                                                  std::function<void(int index)> productSelectBlock,
                                                                  std::function<void()> showMoreBlock);
    // The card's size on a screen of that width: (width − 60) × (width − 60 + 60).
    static QSizeF cardSizeForScreenWidth(double screenWidth);

    explicit QXRecommendProductView(QWidget *parent = nullptr);
    ~QXRecommendProductView() override;

    QList<QXProductInfoPtr> products() const { return m_products; }
    // Stores them and reloads the list.
    void setProducts(const QList<QXProductInfoPtr> &products);
    std::function<void(int index)> selectProductBlock;
    std::function<void()> moreButtonPressedBlock;
    // What a tap beside the card reports; the rating prompt's hook unless replaced.
    std::function<void(qint64 type, qint64 typeId)> ratingPromptHook;

    // Slides the card out and fades the dimming; once both are gone from the host, runs the
    // completion. A second call while closing changes nothing, so one close runs one follow-up.
    void dismissWithCompletion(std::function<void()> completion);
    bool isDismissing() const { return m_dismissing; }

    // The dimming view, made on first use.
    QXPopupBackdrop *backgroundView();
    KRButton *statusButton() const { return m_statusButton; }
    QLabel *headingLabel() const { return m_headingLabel; }
    platform::CollectionView *productCollectionView() const { return m_productCollectionView; }
    KRButton *moreButton() const { return m_moreButton; }

    void moreButtonDidPressed();
    // A tap on the dimming view at a point of the host: beside the card it closes the card.
    void backgroundViewTapped(const QPointF &pointInHost);

    int numberOfItemsInSection(platform::CollectionView *collectionView, int section) override;
    platform::CollectionViewCell *cellForItemAtIndexPath(platform::CollectionView *collectionView,
                                                         const platform::IndexPath &indexPath) override;
    void didSelectItemAtIndexPath(platform::CollectionView *collectionView, const platform::IndexPath &indexPath) override;
    QSizeF sizeForItemAtIndexPath(platform::CollectionView *collectionView, const platform::IndexPath &indexPath) override;

protected:
    void resizeEvent(QResizeEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;

private:
    void setupSubViews();
    void layoutSubViews();
    void showInView(QWidget *host);
    bool isIndexInList(int index) const { return index >= 0 && index < m_products.size(); }

    QList<QXProductInfoPtr> m_products;
    QPointer<QXPopupBackdrop> m_backgroundView;
    QPointer<KRButton> m_statusButton;
    QPointer<QLabel> m_headingLabel;
    QPointer<platform::CollectionView> m_productCollectionView;
    QPointer<KRButton> m_moreButton;
    bool m_dismissing = false;
};
