/*
 * Declares the table rows of the member screens and the two delegate interfaces through which they
 * report taps. A screen sets the delegate, host, insurance state and tag where a row has them,
 * then calls the refresh method with an entry map. The rows keep the few values a later tap needs,
 * such as the member id or order number, and leave requests and menus to the delegate. Delegates
 * are plain pointers, while the host is a QPointer that clears itself.
 */
#pragma once

#include "Platform/UI/TableViewCell.h"

#include <QPointer>
#include <QVariantMap>

namespace platform {
class ViewController;
}
class KorvaIMProfileButton;
class QLabel;
class QPushButton;
class StarRateAndCommentNumView;
class MMUnConfirmTableViewCell;
class MMConfirmTableViewCell;

class MMUnConfirmTableViewCellDelegate
{
public:
    virtual ~MMUnConfirmTableViewCellDelegate() = default;
    // The order number is the one read at the row's last refresh, so it can be used without asking
    // the cell again.
    virtual void clickedUnConfirmTableViewCell(MMUnConfirmTableViewCell *cell, const QString &orderNum) = 0;
};

class MMConfirmTableViewCellDelegate
{
public:
    virtual ~MMConfirmTableViewCellDelegate() = default;
    // frame: the role button's, in the cell's coordinates; index: the cell's tag less 1000.
    virtual void confirmTableViewCell(MMConfirmTableViewCell *cell, qint64 memberId, const QRectF &frame, qint64 index) = 0;
};

// One pending application with its agree button.
class MMUnConfirmTableViewCell : public platform::TableViewCell
{
    Q_OBJECT
public:
    static inline const QString kReuseIdentifier = QStringLiteral("unConfirmCellIdentifier");
    // layoutViews centres the texts by this constant and not by the cell's real height, so the
    // table has to give the row the same height.
    static constexpr double kRowHeight = 80;

    explicit MMUnConfirmTableViewCell(Style style = Style::Subtitle, const QString &reuseIdentifier = kReuseIdentifier,
                                      QWidget *parent = nullptr);

    qint64 insuranceStatue() const { return m_insuranceStatue; }
    void setInsuranceStatue(qint64 statue) { m_insuranceStatue = statue; }
    MMUnConfirmTableViewCellDelegate *delegate() const { return m_delegate; }
    // Not owned and not tracked: the delegate must outlive the cell or be replaced by null, which
    // makes agree taps do nothing.
    void setDelegate(MMUnConfirmTableViewCellDelegate *delegate) { m_delegate = delegate; }
    // The screen that opens a member's home page on an avatar tap; none: the tap does nothing.
    void setHost(platform::ViewController *host);

    // Expects the whole entry with its memberInfo and applyInfo maps, not the member map alone. It
    // also sets the agree button from the entry's role, overriding an earlier setButtonSelect.
    void refreshCellWithMemberDict(const QVariantMap &entry);
    void setButtonSelect(bool selected);

    QPushButton *agreeButton() const { return m_agreeButton; }
    QLabel *nameLabel() const { return m_nameLabel; }
    QLabel *messageLabel() const { return m_messageLabel; }
    QLabel *insuranceBadge() const { return m_badge; }
    qint64 memberId() const { return m_memberId; }
    QString orderNum() const { return m_orderNum; }

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    void agreeTapped();
    void layoutViews();

    qint64 m_insuranceStatue = 0;
    MMUnConfirmTableViewCellDelegate *m_delegate = nullptr;
    QPointer<platform::ViewController> m_host;
    KorvaIMProfileButton *m_avatar = nullptr;
    QLabel *m_nameLabel = nullptr;
    QLabel *m_messageLabel = nullptr;
    QLabel *m_badge = nullptr;
    QPushButton *m_agreeButton = nullptr;
    // Stays 0 until the first refresh, and an avatar tap with id 0 is ignored.
    qint64 m_memberId = 0;
    QString m_orderNum;
};

// One confirmed member: the role as a button that opens the screen's role menu, the rating and
// the arrow of the detail row.
class MMConfirmTableViewCell : public platform::TableViewCell
{
    Q_OBJECT
public:
    // Two identifiers for one class, so creator and member rows can be kept apart for reuse.
    static inline const QString kCreatorIdentifier = QStringLiteral("MMCreaterCell");
    static inline const QString kMemberIdentifier = QStringLiteral("MMFirRowCell");
    static constexpr double kRowHeight = 80;
    // Tags are this base plus a position, so the first position has tag 1000 and the delegate
    // receives 0 for it.
    static constexpr qint64 kTagBase = 1000;

    explicit MMConfirmTableViewCell(Style style = Style::Default, const QString &reuseIdentifier = kMemberIdentifier,
                                    QWidget *parent = nullptr);

    qint64 insuranceStatue() const { return m_insuranceStatue; }
    void setInsuranceStatue(qint64 statue) { m_insuranceStatue = statue; }
    MMConfirmTableViewCellDelegate *delegate() const { return m_delegate; }
    void setDelegate(MMConfirmTableViewCellDelegate *delegate) { m_delegate = delegate; }
    void setHost(platform::ViewController *host);
    qint64 tag() const { return m_tag; }
    // refreshCellWith leaves the tag alone, so a reused row needs its new tag set as well, or the
    // delegate gets the old position.
    void setTag(qint64 tag) { m_tag = tag; }

    void refreshCellWith(const QVariantMap &entry, bool isOpen);
    // Can be called alone to turn the arrow when a row folds or unfolds, without filling the row
    // again.
    void refreshAccessoryViewWithIsOpen(bool isOpen);

    QPushButton *roleButton() const { return m_roleButton; }
    QLabel *nameLabel() const { return m_nameLabel; }
    QLabel *insuranceBadge() const { return m_badge; }
    bool isOpen() const { return m_open; }
    qint64 memberId() const { return m_memberId; }

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    void layoutViews();

    qint64 m_insuranceStatue = 0;
    MMConfirmTableViewCellDelegate *m_delegate = nullptr;
    // Becomes null when the screen is destroyed, after which an avatar tap does nothing.
    QPointer<platform::ViewController> m_host;
    qint64 m_tag = 0;
    KorvaIMProfileButton *m_avatar = nullptr;
    QLabel *m_nameLabel = nullptr;
    QPushButton *m_roleButton = nullptr;
    StarRateAndCommentNumView *m_rating = nullptr;
    QLabel *m_badge = nullptr;
    QLabel *m_arrow = nullptr;
    qint64 m_memberId = 0;
    bool m_open = false;
};

// The detail row under a confirmed member: the application's person, insurance, emergency
// contact and gather site, with tappable phone numbers.
class MMConDetailTableViewCell : public platform::TableViewCell
{
    Q_OBJECT
public:
    static inline const QString kReuseIdentifier = QStringLiteral("MMDetailRowCell");
    // Fits the painted box of 110 with 20 above and below. The box and text positions are fixed
    // numbers, so changing this height doesn't move them.
    static constexpr double kRowHeight = 150;

    explicit MMConDetailTableViewCell(Style style = Style::Default, const QString &reuseIdentifier = kReuseIdentifier,
                                      QWidget *parent = nullptr);

    qint64 insuranceStatue() const { return m_insuranceStatue; }
    // Call this before refreshDetailCellWithMemberDict, which reads the value to choose between
    // the insurance type and the notice; setting it later doesn't update the labels.
    void setInsuranceStatue(qint64 statue) { m_insuranceStatue = statue; }
    void refreshDetailCellWithMemberDict(const QVariantMap &entry);

    // The value texts in caption order, then the gather time, then the three numbers.
    QStringList shownTexts() const;
    // The button's text is the phone number itself and is what a tap calls, so don't put other
    // wording into it.
    QPushButton *contactPhoneButton() const { return m_contactPhone; }
    QPushButton *insuranceNumButton() const { return m_insuranceNum; }
    QPushButton *emergencyPhoneButton() const { return m_emergencyPhone; }

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    void layoutViews();
    void callNumber(const QString &number);
    void showInsurance();

    qint64 m_insuranceStatue = 0;
    QList<QLabel *> m_captions;
    QLabel *m_name = nullptr;
    QLabel *m_insuranceType = nullptr;
    QLabel *m_emergencyName = nullptr;
    QLabel *m_gatherSite = nullptr;
    QLabel *m_gatherTime = nullptr;
    QPushButton *m_contactPhone = nullptr;
    QPushButton *m_insuranceNum = nullptr;
    QPushButton *m_emergencyPhone = nullptr;
    // The raw type and number are kept apart from the widgets because m_insuranceType may show the
    // notice in place of the type, while the insurance alert needs the stored values.
    QString m_typeText;
    QString m_numberText;
};
