/*
 * Declares the table cell that displays label-and-value rows. Cells come from cellWithTableView,
 * which reuses one or makes a new one, and get their content through setCellModel.
 */
#pragma once

#include "Platform/UI/TableView.h"
#include "Platform/UI/TableViewCell.h"
#include "Outings/Screens/Certification/LeaderCertifyCellModel.h"

#include <QPointer>

class QLabel;
namespace platform {
class ImageView;
}

// Shows one LeaderCertifyCellModel; a reused row takes everything from its new model.
class LeaderCertifyTableViewCell : public platform::TableViewCell
{
    Q_OBJECT
public:
    // The constructor registers this identifier and the dequeue asks for it, so both must use the
    // same string or no cell is ever reused.
    static inline const QString kReuseIdentifier = QStringLiteral("LeaderCertifyTableViewCell");

    static LeaderCertifyTableViewCell *cellWithTableView(platform::TableView *tableView);
    explicit LeaderCertifyTableViewCell(QWidget *parent = nullptr);

    const LeaderCertifyCellModelPtr &cellModel() const { return m_cellModel; }
    void setCellModel(const LeaderCertifyCellModelPtr &model);

    QLabel *titleLabel() const { return m_titleLabel; }
    QLabel *subTitleLabel() const { return m_subTitleLabel; }
    QLabel *subTitle2Label() const { return m_subTitle2Label; }
    QLabel *detailLabel() const { return m_detailLabel; }
    platform::ImageView *arrowView() const { return m_arrowView; }

private:
    LeaderCertifyCellModelPtr m_cellModel;
    // The content view is the parent of these widgets and deletes them; a QPointer turns null then
    // instead of dangling.
    QPointer<QLabel> m_titleLabel;
    QPointer<QLabel> m_subTitleLabel;
    QPointer<QLabel> m_subTitle2Label;
    QPointer<QLabel> m_detailLabel;
    QPointer<platform::ImageView> m_arrowView;
};
