#pragma once

#include "Feed/Services/Model/DynamicBaseInfo.h"
#include "Platform/UI/CollectionView.h"

#include <QPointer>

#include <functional>

class KRImageView;
class QLabel;

// One featured post of the discover page's grid: a white card with the post's first picture
// (or its video's first frame and length) and one line of its text. A tap on the picture goes
// to didClickFileBlock and never selects the item; a tap on the text selects it as usual.
class WonderfulDynamicCollectionViewCell : public platform::CollectionViewCell
{
    Q_OBJECT
public:
    using FileBlock = std::function<void(WonderfulDynamicCollectionViewCell *item, const QList<KorvaFileInfoPtr> &files)>;
    enum class TouchPhase { Began, Moved, Ended, Cancelled };

    explicit WonderfulDynamicCollectionViewCell(const QString &reuseIdentifier = {}, QWidget *parent = nullptr);

    const DynamicBaseInfoPtr &dynamic() const { return m_dynamic; }
    // Shows the first file and the text; a reused item keeps nothing of its last post.
    void setDynamic(const DynamicBaseInfoPtr &dynamic);
    void setDidClickFileBlock(FileBlock block) { m_didClickFileBlock = std::move(block); }

    // Shows a file in an image view as the grid does: a video's first frame with its length,
    // else the picture, else the placeholder.
    static void setImageForImageView(KRImageView *imageView, const KorvaFileInfoPtr &file);

    // A touch on one of the item's views; true when it was taken (a touch on the picture:
    // highlight while it rests, the picture's tap action when it ends).
    bool handleTouch(QWidget *view, TouchPhase phase);
    // The picture's tap action: the post's files to didClickFileBlock.
    void pictureTapped();

    QWidget *cellView() const { return m_cellView; }
    KRImageView *contentImageView() const;
    QLabel *titleLb() const;

    void layoutSubviews();

protected:
    void resizeEvent(QResizeEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void initViews();
    void showTitle();

    DynamicBaseInfoPtr m_dynamic;
    FileBlock m_didClickFileBlock;
    QPointer<QWidget> m_cellView;
    QPointer<KRImageView> m_contentImageView;
    QPointer<QLabel> m_titleLb;
};
