#pragma once

#include "Core/Files/KorvaFileInfo.h"

#include <QList>
#include <QSizeF>
#include <QWidget>

#include <functional>

class KRImageView;
class MorePicCountView;

// Up to six pictures of a post as square tiles: one large, two side by side, four in two by
// two, else rows of three. More than six show a pill with the total; a tap reports the index.
class PictureGridView : public QWidget
{
    Q_OBJECT
public:
    using Pictures = QList<KorvaFileInfoPtr>;
    using TapPicBlock = std::function<void(PictureGridView *grid, int index)>;
    static constexpr int kMaxTiles = 6;

    explicit PictureGridView(QWidget *parent = nullptr);
    explicit PictureGridView(const Pictures &pictures, QWidget *parent = nullptr);

    Pictures pictures() const { return m_pictures; }
    void setPictures(const Pictures &pictures);
    double picSpace() const { return m_picSpace; }
    void setPicSpace(double space);
    void setTapPicBlock(TapPicBlock block) { m_tapPicBlock = std::move(block); }
    void reloadData() { layoutSubviews(); }

    const QList<KRImageView *> &gridCells() const { return m_gridCells; }
    MorePicCountView *morePicCountView();

    // The height a cell reserves for a grid of count pictures before the grid exists.
    static double heightForPictureCount(int count, double picSpace, double gridWidth, double singleImageHeight);
    QSizeF cellSizeForPicCount(int count, int *rowCount, int *colCount) const;

    // A tap at a point of the grid (from a recogniser a cell attaches).
    void handleTapGesture(const QPointF &location);
    void layoutSubviews();

protected:
    void resizeEvent(QResizeEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    enum class Phase { Began, Moved, Ended, Cancelled };
    bool trackTouch(const QPointF &location, Phase phase);
    void showPicture(int index, KRImageView *tile, int shownCount);
    QSizeF knownSizeOfSinglePicture() const;

    Pictures m_pictures;
    double m_picSpace = 2;
    TapPicBlock m_tapPicBlock;
    QList<KRImageView *> m_gridCells;
    MorePicCountView *m_morePicCountView = nullptr;
};
