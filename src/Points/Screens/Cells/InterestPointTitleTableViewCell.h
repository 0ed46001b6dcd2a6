#pragma once

#include "Platform/UI/TableViewCell.h"

#include <QImage>
#include <QRectF>

#include <functional>
#include <memory>

class QLabel;
namespace platform {
class ImageView;
class TableView;
}

// The title row of an interest point's detail: an icon and a title of several lines whose
// web links can be tapped.
class InterestPointTitleCellData
{
public:
    using LinkBlock = std::function<void(InterestPointTitleCellData &data, const QString &link)>;
    using ConfigBlock = std::function<void(InterestPointTitleCellData &data)>;

    QImage icon;
    QString title;
    LinkBlock didClickLinkBlock;
    ConfigBlock configBlock;

    QRectF iconFrame() const { return m_iconFrame; }
    QRectF titleFrame() const { return m_titleFrame; }
    double cellHeight() const { return m_cellHeight; }
    // Measures the title within the screen width and places icon and title.
    void updateFrame(double screenWidth = 375);
    // The title as rich text with its web links made tappable.
    static QString richTitle(const QString &title);

private:
    QRectF m_iconFrame;
    QRectF m_titleFrame;
    double m_cellHeight = 70;
};
using InterestPointTitleCellDataPtr = std::shared_ptr<InterestPointTitleCellData>;

class InterestPointTitleTableViewCell : public platform::TableViewCell
{
    Q_OBJECT
public:
    static inline const QString kReuseIdentifier = QStringLiteral("InterestPointTitleTableViewCell");

    explicit InterestPointTitleTableViewCell(QWidget *parent = nullptr);
    static InterestPointTitleTableViewCell *cellWithTableView(platform::TableView *tableView);

    InterestPointTitleCellDataPtr cellData() const { return m_data; }
    void setCellData(const InterestPointTitleCellDataPtr &data);
    QLabel *titleLabel() const { return m_titleLabel; }
    platform::ImageView *iconView() const { return m_iconView; }

    void layoutSubviews() override;

private:
    InterestPointTitleCellDataPtr m_data;
    platform::ImageView *m_iconView = nullptr;
    QLabel *m_titleLabel = nullptr;
};
