#pragma once

#include "Feed/Services/Model/DynamicInfo.h"
#include "Platform/UI/TableViewCell.h"

#include <QPointer>

class DynamicPraiseUsersIconView;

// The likers row of a post's detail: the heart, the likers' heads and "等N人觉得很赞". What a
// tap on the row opens is the host's. The likers span the content view, whose right edge here
// already lies at the disclosure mark: reaching past it, as a phone's narrower content view
// needs, would only have its count text clipped.
class DynamicZanerCountCell : public platform::TableViewCell
{
    Q_OBJECT
public:
    static inline const QString kReuseIdentifier = QStringLiteral("zanCell");
    static constexpr double kLikersHeight = 22;

    explicit DynamicZanerCountCell(const QString &reuseIdentifier = kReuseIdentifier, QWidget *parent = nullptr);

    const DynamicInfoPtr &dynamicInfo() const { return m_dynamicInfo; }
    void setDynamicInfo(const DynamicInfoPtr &post);
    DynamicPraiseUsersIconView *praiseUsersView() const { return m_praiseUsersView; }

    void layoutSubviews() override;

private:
    void setupSubViews();

    DynamicInfoPtr m_dynamicInfo;
    QPointer<DynamicPraiseUsersIconView> m_praiseUsersView;
};
