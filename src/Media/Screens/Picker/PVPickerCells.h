#pragma once

#include "Media/Services/Picker/PVAssetModel.h"
#include "Platform/Device/PhotoLibrary.h"
#include "Platform/UI/CollectionView.h"
#include "Platform/UI/TableViewCell.h"

#include <QColor>

#include <functional>

class QLabel;
class QPushButton;

// A row of the album list: the poster (the album's first entry), the name with its count and
// the badge with the number of the album's assets in the selection.
class PVAlbumCell : public platform::TableViewCell
{
    Q_OBJECT
public:
    static const QString kReuseIdentifier;
    explicit PVAlbumCell(QWidget *parent = nullptr);
    ~PVAlbumCell() override;

    void setModel(const PVAlbumModel &model);
    void setBadgeColor(const QColor &color);
    QLabel *titleLabel() const { return m_titleLabel; }
    QLabel *badgeLabel() const { return m_badge; }
    QLabel *posterView() const { return m_poster; }

    void layoutSubviews() override;
    void prepareForReuse() override;

private:
    QLabel *m_poster;
    QLabel *m_titleLabel;
    QLabel *m_badge;
    platform::PhotoLibrary::RequestId m_request = 0;
    QString m_posterIdentifier;
};

// An entry of the grid: its thumbnail, the selection mark and, for videos and GIFs, a strip
// with the length or "GIF".
class PVAssetCell : public platform::CollectionViewCell
{
    Q_OBJECT
public:
    static const QString kReuseIdentifier;
    explicit PVAssetCell(QWidget *parent = nullptr);
    ~PVAssetCell() override;

    // showSelectBtn: the mark is shown; wholeCell: the mark's button covers the cell.
    void setModel(const PVAssetModel &model, bool showSelectBtn, bool allowPickingGif, bool wholeCell,
                  const QString &selImageName, const QString &defImageName);
    const PVAssetModel &model() const { return m_model; }
    QPushButton *selectPhotoButton() const { return m_selectButton; }
    QLabel *bottomLabel() const { return m_timeLength; }
    bool hasThumbnail() const;
    std::function<void(bool isSelected)> didSelectPhotoBlock;

    void prepareForReuse() override;

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    void layoutViews();
    void requestThumbnail();

    PVAssetModel m_model;
    bool m_wholeCell = false;
    QLabel *m_image;
    QLabel *m_mark;
    QPushButton *m_selectButton;
    QWidget *m_bottomStrip;
    QLabel *m_timeLength;
    platform::PhotoLibrary::RequestId m_request = 0;
    QString m_selImageName;
    QString m_defImageName;
};

// The camera cell of the grid.
class PVAssetCameraCell : public platform::CollectionViewCell
{
    Q_OBJECT
public:
    static const QString kReuseIdentifier;
    explicit PVAssetCameraCell(QWidget *parent = nullptr);
    void setImageName(const QString &name);

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    QLabel *m_image;
};
