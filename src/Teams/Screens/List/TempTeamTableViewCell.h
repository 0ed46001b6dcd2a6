#pragma once

#include "Platform/UI/ImageView.h"
#include "Platform/UI/TableViewCell.h"

#include <QPointer>

class QLabel;
namespace platform {
class ImageView;
class TableView;
}

// The entry row of the temporary (walkie-talkie) team at the head of the team lists, with the
// "已加载" badge while that team is the one on the main map.
class TempTeamTableViewCell : public platform::TableViewCell
{
    Q_OBJECT
public:
    static constexpr double kRowHeight = 74;
    inline static const QString kIdentifier = QStringLiteral("TempTeamTableViewCell");
    static TempTeamTableViewCell *cellWithTableView(platform::TableView *tableView);

    explicit TempTeamTableViewCell(QWidget *parent = nullptr);

    qint64 loadingTeamId() const { return m_loadingTeamId; }
    void setLoadingTeamId(qint64 teamId);

    platform::ImageView *iconView() const { return m_iconView; }
    QLabel *nameLabel() const { return m_nameLabel; }
    QLabel *loadLabel() const { return m_loadLabel; }
    QLabel *subLabel() const { return m_subLabel; }

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    void layoutViews();

    QPointer<platform::ImageView> m_iconView;
    QPointer<QLabel> m_nameLabel;
    QPointer<QLabel> m_loadLabel;
    QPointer<QLabel> m_subLabel;
    qint64 m_loadingTeamId = 0;
};
