#pragma once

#include "Platform/UI/TableView.h"
#include "Platform/UI/TableViewCell.h"

#include <memory>

class GuideAuthentication;
class QLabel;

// The nickname row of the profile editor: "昵称" and the logged-in user's nickname (its user
// name while it has none), drawn as a leader's name with the badge for a certified leader.
class NicknameCell : public platform::TableViewCell
{
    Q_OBJECT
public:
    NicknameCell(Style style, const QString &reuseIdentifier, QWidget *parent = nullptr);

    std::shared_ptr<GuideAuthentication> guideAuthentication() const { return m_guideAuthentication; }
    void setGuideAuthentication(const std::shared_ptr<GuideAuthentication> &authentication);

    QLabel *nameLabel() const { return m_nameLabel; }
    QLabel *certifiedMark() const { return m_certifiedMark; }
    QString shownName() const { return m_name; }

    void layoutSubviews() override;

private:
    std::shared_ptr<GuideAuthentication> m_guideAuthentication;
    QLabel *m_nameLabel = nullptr;
    QLabel *m_certifiedMark = nullptr;
    QString m_name;
};
