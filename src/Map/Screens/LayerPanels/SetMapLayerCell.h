#pragma once

#include "Map/Services/Sources/KRMapSource.h"
#include "Platform/UI/CollectionView.h"

class QLabel;
namespace platform {
class ImageView;
}

// One cell of the source grid: the source's thumbnail over its name, green while it is the
// map's source; or the "more" cell that pages the grid on.
class SetMapLayerCell : public platform::CollectionViewCell
{
    Q_OBJECT
public:
    static inline const QString kReuseIdentifier = QStringLiteral("SetMapLayerCell");
    static constexpr double kTitleHeight = 20;

    explicit SetMapLayerCell(QWidget *parent = nullptr);

    KRMapSourcePtr mapSource() const { return m_source; }
    void setMapSource(const KRMapSourcePtr &source);
    bool isSelect() const { return m_isSelect; }
    void setIsSelect(bool select) { m_isSelect = select; }
    bool isMoreCell() const { return m_isMoreCell; }
    void setIsMoreCell(bool more);

    QLabel *titleLabel() const { return m_titleLabel; }
    QString title() const { return m_title; } // whole, as the label may shorten it
    platform::ImageView *mapImageView() const { return m_imageView; }
    // The thumbnail name shown now.
    QString imageName() const { return m_imageName; }

    void setSelected(bool selected) override;
    void prepareForReuse() override;
    void layoutSubviews();

    // The thumbnail pair of a source ("mapImgNor", "mapImgSel") from the "SetMapSource" list.
    static QString thumbnailName(const QString &uuid, bool selected);

protected:
    void resizeEvent(QResizeEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

private:
    void showImage(const QString &name);
    void setTitle(const QString &title);
    void showTitle();

    platform::ImageView *m_imageView = nullptr;
    QLabel *m_titleLabel = nullptr;
    QString m_title;
    KRMapSourcePtr m_source;
    QString m_imageName;
    bool m_isSelect = false;
    bool m_isMoreCell = false;
};
