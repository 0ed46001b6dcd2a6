#pragma once

#include "Base/Text/AttributedText.h"
#include "Platform/UI/CollectionView.h"
#include "Shop/Services/Model/EquipmentProduct.h"

#include <QDateTime>
#include <QPointer>

class KRImageView;
class QLabel;

// A product tile of a time-limited offer: picture, name, offer price and the struck-through
// reference price. Once its offer has ended (by the clock) the tile says so and may not be
// bought; the owner asks isOfferEnded() before it opens the product.
class QXBenefitProductCell : public platform::CollectionViewCell
{
    Q_OBJECT
public:
    static constexpr const char *kReuseIdentifier = "benefitProductCell";

    explicit QXBenefitProductCell(const QString &reuseIdentifier = QString::fromLatin1(kReuseIdentifier),
                                  QWidget *parent = nullptr);

    EquipmentProductPtr product() const { return m_product; }
    // Refills the whole tile; a null product shows an empty tile.
    void setProduct(const EquipmentProductPtr &product);
    static AttributedText originPriceStringWithValue(double value);

    // The end of the tile's offer (the module's expireDate); until given one (an invalid
    // date) the tile does not know of an end.
    QDateTime expireDate() const { return m_expireDate; }
    void setExpireDate(const QDateTime &expireDate);
    // Ended by platform::Clock now; an ended tile shows "已结束" over its picture.
    bool isOfferEnded() const;

    KRImageView *thumbImageView() const { return m_thumbImageView; }
    QLabel *textLabel() const { return m_textLabel; }
    QLabel *priceLabel() const { return m_priceLabel; }
    QLabel *originPriceLabel() const { return m_originPriceLabel; }
    QLabel *endedLabel() const { return m_endedLabel; }

protected:
    void resizeEvent(QResizeEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

private:
    void setupSubViews();
    void layoutSubViews();
    void refreshEndedState();

    EquipmentProductPtr m_product;
    QDateTime m_expireDate;
    QPointer<KRImageView> m_thumbImageView;
    QPointer<QLabel> m_textLabel;
    QPointer<QLabel> m_priceLabel;
    QPointer<QLabel> m_originPriceLabel;
    QPointer<QLabel> m_endedLabel;
};
