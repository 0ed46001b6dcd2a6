#pragma once

#include "Controls/Views/KRImageView.h"
#include "Platform/UI/CollectionView.h"
#include "Shop/Services/Model/QXProductInfo.h"

#include <QPointer>

class QLabel;

// One recommended product in the card: the picture over the name, a hairline, then the price
// and, at the right, the former price struck through.
class QXProductInfoCell : public platform::CollectionViewCell
{
    Q_OBJECT
public:
    static constexpr const char *kReuseIdentifier = "productCell";
    // The file server's size spec of the picture.
    static constexpr int kPictureSpec = 34;

    explicit QXProductInfoCell(const QString &reuseIdentifier = QString::fromLatin1(kReuseIdentifier),
                               QWidget *parent = nullptr);

    QXProductInfoPtr productInfo() const { return m_productInfo; }
    // Refills the labels and the picture; a null product shows an empty tile.
    void setProductInfo(const QXProductInfoPtr &productInfo);

    QWidget *containerView() const { return m_containerView; }
    KRImageView *pictureView() const { return m_pictureView; }
    QLabel *nameLabel() const { return m_nameLabel; }
    QLabel *priceLabel() const { return m_priceLabel; }
    QLabel *originPriceLabel() const { return m_originPriceLabel; }
    QWidget *separatorLine() const { return m_separatorLine; }

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    void setupSubViews();
    void layoutSubViews();
    void layoutPrices();

    QXProductInfoPtr m_productInfo;
    QPointer<QWidget> m_containerView;
    QPointer<KRImageView> m_pictureView;
    QPointer<QLabel> m_nameLabel;
    QPointer<QLabel> m_priceLabel;
    QPointer<QLabel> m_originPriceLabel;
    QPointer<QWidget> m_separatorLine;
};
