#pragma once

#include "Controls/Views/KRImageView.h"
#include "Feed/Services/Model/ArticleInfo.h"
#include "Platform/UI/CollectionView.h"

#include <QPointer>

class QLabel;
class QPushButton;

// A small review card of an article block: title and text on the left, the picture along the
// right edge. The list that holds it opens the article on a tap.
class QXEvaluatingCell : public platform::CollectionViewCell
{
    Q_OBJECT
public:
    static const QString kReuseIdentifier;

    explicit QXEvaluatingCell(const QString &reuseIdentifier = kReuseIdentifier, QWidget *parent = nullptr);

    ArticleInfoPtr articleInfo() const { return m_articleInfo; }
    // Refills the card; a null article shows an empty card.
    void setArticleInfo(const ArticleInfoPtr &articleInfo);

    // The picture's width: 44 points on a screen 375 points wide, in proportion on others.
    static double pictureWidthForScreenWidth(double screenWidth);

    QPushButton *titleButton() const { return m_titleButton; }
    QLabel *textLabel() const { return m_textLabel; }
    KRImageView *thumbImageView() const { return m_thumbImageView; }

    // Places the parts for the cell's size; the large card places them its own way.
    virtual void layoutSubviews();

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    void setupSubViews();

    QPointer<QPushButton> m_titleButton;
    QPointer<QLabel> m_textLabel;
    QPointer<KRImageView> m_thumbImageView;
    QPointer<QWidget> m_border;
    ArticleInfoPtr m_articleInfo;
};
