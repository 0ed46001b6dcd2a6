#pragma once

#include "Messaging/Services/Users/KorvaIMProfileBasicInfoProtocol.h"
#include "Platform/UI/TableView.h"
#include "Platform/UI/TableViewCell.h"

#include <QPointer>

#include <functional>
#include <memory>
#include <optional>

class KorvaIMProfileButton;
class QLabel;

// The row of one user or team: the round avatar on the left, the display name and, under it,
// an optional detail line (a user's signature, or whatever text the list puts there). Lists
// give it 64 points of height.
class ProfileTableViewCell : public platform::TableViewCell
{
    Q_OBJECT
public:
    static constexpr int kDetailLabelTag = 13;

    explicit ProfileTableViewCell(const QString &reuseIdentifier = {}, QWidget *parent = nullptr);

    std::shared_ptr<KorvaIMProfileBasicInfoProtocol> profileInfo() const { return m_profileInfo; }
    // Avatar, gender mark (users only), trimmed name, and the signature of full users and
    // members as the detail.
    void setProfileInfo(const std::shared_ptr<KorvaIMProfileBasicInfoProtocol> &profile);
    std::optional<QString> detailInfo() const { return m_detailInfo; }
    // Non-empty text moves the name up and shows the text under it; none centres the name.
    void setDetailInfo(const std::optional<QString> &detail);

    // Adds an action for a tap on the avatar, called with this row.
    void addHeadTapAction(std::function<void(ProfileTableViewCell *cell)> action);

    KorvaIMProfileButton *headButton();
    QLabel *profilenameLb();
    // None until a detail was shown once.
    QLabel *detailInfoLabel() const { return m_detailLabel; }

    void layoutSubviews() override;

private:
    void layOutName();
    void layOutDetail();

    std::shared_ptr<KorvaIMProfileBasicInfoProtocol> m_profileInfo;
    std::optional<QString> m_detailInfo;
    KorvaIMProfileButton *m_headButton = nullptr;
    QLabel *m_nameLabel = nullptr;
    QPointer<QLabel> m_detailLabel;
};
