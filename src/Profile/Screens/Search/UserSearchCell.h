#pragma once

#include "Messaging/Kit/Chat/Cells/ProfileTableViewCell.h"
#include "Messaging/Services/Users/KorvaIMUserInfo.h"
#include "Outings/Services/Leader/LeaderNameStrings.h"

#include <QString>

#include <optional>

class QLabel;

// A found user: the shared user row with the decorated name, the account name after it and
// the part matching the search coloured, and the count line under it.
class UserSearchCell : public ProfileTableViewCell
{
    Q_OBJECT
public:
    static constexpr double kNameHeight = 24;

    explicit UserSearchCell(const QString &reuseIdentifier = {}, QWidget *parent = nullptr);

    void setUser(const KorvaIMUserInfoPtr &user, const QString &key, const std::optional<QString> &detail);
    // The name as drawn, for tests: its runs and whether the certified picture follows.
    const std::optional<LeaderNameLine> &nameLine() const { return m_nameLine; }

    void layoutSubviews() override;

private:
    void applyName();

    KorvaIMUserInfoPtr m_user;
    QString m_key;
    std::optional<LeaderNameLine> m_nameLine;
    QLabel *m_certifiedMark = nullptr;
};
