#pragma once

#include "Platform/UI/CollectionView.h"
#include "Shop/Services/Model/EquipmentProduct.h"

#include <QPointer>

#include <functional>

class KRButton;
class KRImageView;
class QLabel;

// A product tile: the picture with an optional badge, the name, the price and a small cart
// button. The owner decides what the cart button and a tap on the tile open.
class QXSaleProductCell : public platform::CollectionViewCell
{
    Q_OBJECT
public:
    static constexpr const char *kReuseIdentifier = "saleProductCell";

    explicit QXSaleProductCell(const QString &reuseIdentifier = QString::fromLatin1(kReuseIdentifier),
                               QWidget *parent = nullptr);

    EquipmentProductPtr product() const { return m_product; }
    // Refills the whole tile; a null product shows an empty tile.
    void setProduct(const EquipmentProductPtr &product);
    static QString stringWithTag(qint32 tag);

    // The owner's handler of the cart button; may be empty (then the press does nothing).
    std::function<void(KRButton *button)> SaleButtonDidPressed;
    void saleButtonDidPressed();

    KRButton *tagButton() const { return m_tagButton; }
    KRImageView *thumbImageView() const { return m_thumbImageView; }
    QLabel *textLabel() const { return m_textLabel; }
    QLabel *priceLabel() const { return m_priceLabel; }
    KRButton *saleButton() const { return m_saleButton; }

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    void setupSubViews();
    void layoutSubViews();

    EquipmentProductPtr m_product;
    QPointer<KRButton> m_tagButton;
    QPointer<KRImageView> m_thumbImageView;
    QPointer<QLabel> m_textLabel;
    QPointer<QLabel> m_priceLabel;
    QPointer<KRButton> m_saleButton;
};
