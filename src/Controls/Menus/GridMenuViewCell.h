#pragma once

#include "Controls/Menus/QXGridMenuItem.h"
#include "Platform/UI/CollectionView.h"

class QLabel;

namespace platform {
class ImageView;
}

// The red mark of a grid cell: a dot, or a triangle filling the cell's top-right corner.
class GridMenuRedPoint : public QWidget
{
    Q_OBJECT
public:
    explicit GridMenuRedPoint(QWidget *parent = nullptr);
    qint64 style() const { return m_style; }
    void setStyle(qint64 style);

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    qint64 m_style = 0;
};

// A cell of the grid menu: the icon centred over its title, the detail line under them, a badge
// at the icon's corner and the red mark.
class GridMenuViewCell : public platform::CollectionViewCell
{
    Q_OBJECT
public:
    explicit GridMenuViewCell(const QString &reuseIdentifier = {}, QWidget *parent = nullptr);

    platform::ImageView *logoView() const { return m_logoView; }
    QLabel *titleLabel() const { return m_titleLabel; }
    QLabel *detailLabel() const { return m_detailLabel; }
    platform::ImageView *topRightLogoView() const { return m_topRightLogoView; }
    // Null until the mark is first shown.
    GridMenuRedPoint *redPoint() const { return m_redPoint; }

    const QXGridMenuItem &menuItem() const { return m_menuItem; }
    void setMenuItem(const QXGridMenuItem &item);
    void setHighlighted(bool highlighted) override;

    void layoutSubviews();

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    void setupViews();

    platform::ImageView *m_logoView = nullptr;
    QLabel *m_titleLabel = nullptr;
    QLabel *m_detailLabel = nullptr;
    platform::ImageView *m_topRightLogoView = nullptr;
    GridMenuRedPoint *m_redPoint = nullptr;
    QXGridMenuItem m_menuItem;
};
