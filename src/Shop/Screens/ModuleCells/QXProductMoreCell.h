#pragma once

#include "Platform/UI/ImageView.h"
#include "Platform/UI/CollectionView.h"

#include <QPointer>

class QLabel;

// The "more" item at the end of a product strip: an arrow and "查看更多" standing upright.
class QXProductMoreCell : public platform::CollectionViewCell
{
    Q_OBJECT
public:
    static const QString kReuseIdentifier;

    explicit QXProductMoreCell(const QString &reuseIdentifier = kReuseIdentifier, QWidget *parent = nullptr);

    platform::ImageView *arrowView() const { return m_arrowView; }
    QLabel *textLabel() const { return m_textLabel; }

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    QPointer<platform::ImageView> m_arrowView;
    QPointer<QLabel> m_textLabel;
};
