#pragma once

#include "Platform/UI/TableViewCell.h"

#include <QVariantMap>

class KorvaIMProfileButton;
class QLabel;

// One entry of an outing's sign-up list: avatar, name with level and certification, signature,
// the role badge and the insurance mark.
class ActivitySignupListCell : public platform::TableViewCell
{
    Q_OBJECT
public:
    static inline const QString kReuseIdentifier = QStringLiteral("ActivitySignupListCellIdentifier");
    static constexpr double kRowHeight = 80;

    explicit ActivitySignupListCell(Style style = Style::Subtitle, const QString &reuseIdentifier = kReuseIdentifier,
                                    QWidget *parent = nullptr);

    // Fills every field from a member entry ("memberInfo", "applyInfo"); whatever the entry
    // lacks is cleared, so a reused row keeps nothing of the member it showed before.
    void refreshActivitySignListWithMemberDict(const QVariantMap &entry);

    struct RoleBadge
    {
        QString text; // empty: no badge
        QColor color;
    };
    static RoleBadge roleBadge(qint64 role);
    // The picture name of an insurance state; empty: no mark.
    static QString insuranceImageName(qint64 insuranceState);

    KorvaIMProfileButton *avatarButton() const { return m_avatar; }
    QLabel *nameLabel() const { return m_nameLabel; }
    QLabel *signatureLabel() const { return m_signatureLabel; }
    QLabel *roleLabel() const { return m_roleLabel; }
    QLabel *insuranceMark() const { return m_insuranceMark; }
    QString shownInsuranceImage() const { return m_insuranceImage; }

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    void setUpViews();
    void layoutViews();

    KorvaIMProfileButton *m_avatar = nullptr;
    QLabel *m_nameLabel = nullptr;
    QLabel *m_signatureLabel = nullptr;
    QLabel *m_roleLabel = nullptr;
    QLabel *m_insuranceMark = nullptr;
    QString m_insuranceImage;
    QString m_name;
    QString m_signature;
    int m_status = 0;
    qint64 m_level = 0;
};
