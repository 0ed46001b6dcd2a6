#pragma once

#include "Platform/UI/TableView.h"
#include "Platform/UI/TableViewCell.h"
#include "Outings/Screens/Resume/OutingResumeCellFrameModel.h"

#include <QPointer>
#include "Platform/UI/ImageView.h"
#include <QLabel>

#include <memory>


// The row of one résumé text: the title ("添加…" in green while empty and editable), an arrow
// on editable rows, the text under a line, and the required-footprint reminder.
class NewOutingResumeCell : public platform::TableViewCell
{
    Q_OBJECT
public:
    static inline const QString kReuseIdentifier = QStringLiteral("NewOutingResumeCell");

    static NewOutingResumeCell *cellWithTableView(platform::TableView *tableView);
    explicit NewOutingResumeCell(QWidget *parent = nullptr);

    const std::shared_ptr<OutingResumeCellFrameModel> &cellModel() const { return m_cellModel; }
    void setCellModel(const std::shared_ptr<OutingResumeCellFrameModel> &model);

    QLabel *titleLabel() const { return m_titleLabel; }
    platform::ImageView *arrowView() const { return m_arrowView; }
    QWidget *lineView() const { return m_lineView; }
    QLabel *subTitleLabel() const { return m_subTitleLabel; }
    QLabel *remindLabel() const { return m_remindLabel; }

private:
    void settingData();
    void settingFrame();

    std::shared_ptr<OutingResumeCellFrameModel> m_cellModel;
    QPointer<QLabel> m_titleLabel;
    QPointer<platform::ImageView> m_arrowView;
    QPointer<QWidget> m_lineView;
    QPointer<QLabel> m_subTitleLabel;
    QPointer<QLabel> m_remindLabel;
};
