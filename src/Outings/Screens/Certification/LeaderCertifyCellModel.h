#pragma once

#include "Platform/UI/TableView.h"
#include "Platform/UI/TableViewCell.h"

#include <QColor>
#include <QRectF>
#include <QString>

#include <functional>
#include <memory>
#include <optional>

// One label-and-value row of the certification form and the résumé entry editor: its texts,
// colours and tap, with every frame computed by updateFrames (call it after a text changes).
class LeaderCertifyCellModel
{
public:
    using SelectedBlock = std::function<void(platform::TableView *tableView, const platform::IndexPath &indexPath)>;

    static constexpr double kDetailMaxHeight = 73;
    static constexpr double kMinCellHeight = 50;

    // The main screen's width is read at layout; tests may pin it.
    explicit LeaderCertifyCellModel(double screenWidth = 0);

    QString title;
    QString subTitle;
    QString placeholder;
    QString subTitle2;  // the message under the value
    QString detailText; // several lines under value and message
    std::optional<QColor> subTitleColor;
    std::optional<QColor> subTitle2Color;
    Qt::Alignment subTitleAlignment = Qt::AlignLeft;
    bool isShowArrow = false;
    platform::TableViewCell::SelectionStyle selectionStyle = platform::TableViewCell::SelectionStyle::Default;
    SelectedBlock selectedBlock;

    void updateFrames();

    const QRectF &titleFrame() const { return m_titleFrame; }
    const QRectF &subTitleFrame() const { return m_subTitleFrame; }
    const QRectF &subTitle2Frame() const { return m_subTitle2Frame; }
    const QRectF &detailTextFrame() const { return m_detailTextFrame; }
    const QRectF &arrowFrame() const { return m_arrowFrame; }
    double cellHeight() const { return m_cellHeight; }

private:
    double m_screenWidth = 0;
    QRectF m_titleFrame;
    QRectF m_subTitleFrame;
    QRectF m_subTitle2Frame;
    QRectF m_detailTextFrame;
    QRectF m_arrowFrame;
    double m_cellHeight = kMinCellHeight;
};

using LeaderCertifyCellModelPtr = std::shared_ptr<LeaderCertifyCellModel>;
