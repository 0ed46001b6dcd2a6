#pragma once

#include "Platform/UI/CollectionView.h"
#include "Shop/Services/Model/EquipAD.h"
#include "Shop/Services/Model/ProductCategory.h"

#include <QPointer>
#include <QSizeF>

class KRImageView;

// One picture filling the tile: an advertisement or a category picture.
class QXSingleImageCell : public platform::CollectionViewCell
{
    Q_OBJECT
public:
    static constexpr const char *kReuseIdentifier = "singleImageCell";

    explicit QXSingleImageCell(const QString &reuseIdentifier = QString::fromLatin1(kReuseIdentifier),
                               QWidget *parent = nullptr);

    // Each setter replaces the picture; the other model keeps what it held.
    EquipADPtr equipAd() const { return m_equipAd; }
    void setEquipAd(const EquipADPtr &equipAd);
    ProductCategoryPtr category() const { return m_category; }
    void setCategory(const ProductCategoryPtr &category);

    KRImageView *thumbImageView() const { return m_thumbImageView; }

    // An advert beside another in a list W wide (module types 6, 7): W/2 wide, as high as the
    // picture's proportion gives, 100 when the picture has no width.
    static QSizeF halfAdvertSize(const EquipADPtr &equipAd, double listWidth);
    // An advert across the list (type 8): W wide, the picture's height, scaled down to W when
    // the picture is wider.
    static QSizeF fullAdvertSize(const EquipADPtr &equipAd, double listWidth);

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    void setupSubViews();

    EquipADPtr m_equipAd;
    ProductCategoryPtr m_category;
    QPointer<KRImageView> m_thumbImageView;
};
