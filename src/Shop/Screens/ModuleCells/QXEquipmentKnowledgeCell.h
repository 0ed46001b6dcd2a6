#pragma once

#include "Controls/Buttons/KRButton.h"
#include "Controls/Views/KRImageView.h"
#include "Feed/Services/Model/ArticleInfo.h"
#include "Platform/UI/CollectionView.h"

#include <QPointer>

#include <functional>

class QAbstractButton;
class QLabel;

// The equipment-knowledge strip of the shop home page: a picture tagged "装备知识", the
// article's title and text, and a "more" button whose action the page sets.
class QXEquipmentKnowledgeCell : public platform::CollectionViewCell
{
    Q_OBJECT
public:
    static const QString kReuseIdentifier;
    static constexpr double kHeight = 100;

    explicit QXEquipmentKnowledgeCell(const QString &reuseIdentifier = kReuseIdentifier, QWidget *parent = nullptr);

    ArticleInfoPtr articleInfo() const { return m_articleInfo; }
    // Refills the strip; a null article shows an empty one.
    void setArticleInfo(const ArticleInfoPtr &articleInfo);

    void setMoreButtonDidPressed(std::function<void(QAbstractButton *button)> action)
    {
        m_moreButtonDidPressed = std::move(action);
    }
    // The "more" button's action: the page's block, or nothing without one.
    void moreButtonDidPressed(QAbstractButton *button);

    // The size of the "more" title and of the text: 13 points above 350 points of screen, else 12.
    static double textPointSizeForScreenWidth(double screenWidth);

    KRImageView *thumbImageView() const { return m_thumbImageView; }
    QWidget *tipBackgroundView() const { return m_tipBackgroundView; }
    QLabel *tipLabel() const { return m_tipLabel; }
    QLabel *titleLabel() const { return m_titleLabel; }
    QLabel *detailTextLabel() const { return m_detailTextLabel; }
    KRButton *moreButton() const { return m_moreButton; }

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    void setupSubViews();
    void layoutSubviews();

    ArticleInfoPtr m_articleInfo;
    std::function<void(QAbstractButton *)> m_moreButtonDidPressed;
    QPointer<KRImageView> m_thumbImageView;
    QPointer<QWidget> m_tipBackgroundView;
    QPointer<QLabel> m_tipLabel;
    QPointer<QLabel> m_titleLabel;
    QPointer<QLabel> m_detailTextLabel;
    QPointer<KRButton> m_moreButton;
};
