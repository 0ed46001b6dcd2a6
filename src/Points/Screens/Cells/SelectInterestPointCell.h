#pragma once

#include "Platform/UI/ImageView.h"
#include "Platform/UI/TableViewCell.h"
#include "Points/Services/Model/InterestPointData.h"

#include <QLabel>
#include <QPointer>
#include <QPushButton>

// The row of the point choice screen: type icon, name and address, a check mark at the right
// edge in multiple mode, a "已加载" badge for a point shown on every map and a "未备份" badge
// for one not backed up. An excluded point shows faded. It follows its point's address, check,
// map and backup state while it shows it.
class SelectInterestPointCell : public platform::TableViewCell
{
    Q_OBJECT
public:
    explicit SelectInterestPointCell(const QString &reuseIdentifier, QWidget *parent = nullptr);
    ~SelectInterestPointCell() override;

    bool enableSelect() const { return m_enableSelect; }
    void setEnableSelect(bool enable);
    InterestPointDataPtr interestPointData() const { return m_point; }
    void setInterestPointData(const InterestPointDataPtr &point);

    QLabel *titleLabel() const { return m_titleLabel; }
    QLabel *addressLabel() const { return m_addressLabel; }
    platform::ImageView *iconView() const { return m_iconView; }
    QPushButton *checkButton() const { return m_checkButton; }
    // Made on first use.
    QPushButton *loadButtons();
    void setLoadButtons(QPushButton *button);
    QPushButton *backupsButton();
    void setBackupsButton(QPushButton *button);

    void layoutSubviews() override;
    void layoutInfoViews();

private:
    void setupViews();
    void observed(const QString &property);
    void stopObserving();
    static QPushButton *makeBadge(const QString &title, const QString &background, const QColor &color, QWidget *parent);

    bool m_enableSelect = false;
    InterestPointDataPtr m_point;
    quint64 m_observer = 0;
    platform::ImageView *m_iconView = nullptr;
    QLabel *m_titleLabel = nullptr;
    QLabel *m_addressLabel = nullptr;
    QPushButton *m_checkButton = nullptr;
    QPointer<QPushButton> m_loadButtons;
    QPointer<QPushButton> m_backupsButton;
};
