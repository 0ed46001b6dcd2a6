#pragma once

#include "Platform/UI/TableView.h"
#include "Platform/UI/TableViewCell.h"
#include "Outings/Services/Records/KRActivityBaseInfo.h"
#include "Outings/Logic/OutingList/OutingListRowLogic.h"

class DiscoverActivityTableCell;
class KRImageView;
class KorvaIMProfileButton;
class QLabel;
namespace platform {
class ImageView;
}

// What an outing row tells the list showing it; a list that does not override a call gets
// nothing.
class DiscoverActivityTableCellDelegate
{
public:
    virtual ~DiscoverActivityTableCellDelegate() = default;
    // The publisher's avatar was tapped.
    virtual void userHeadClick(DiscoverActivityTableCell *cell, const KRActivityMemberBriefInfoPtr &user)
    {
        Q_UNUSED(cell);
        Q_UNUSED(user);
    }
};

// The row of an outing in the outing lists: a card with the cover, the name, the date,
// duration and sign-ups, the destination, the state badge, the fee and the publisher.
class DiscoverActivityTableCell : public platform::TableViewCell
{
    Q_OBJECT
public:
    static inline const QString kReuseIdentifier = QStringLiteral("DiscoverActivityTableCell");

    // A reused row of the table, else a new one, clear and without selection highlight.
    static DiscoverActivityTableCell *cellWithTableView(platform::TableView *tableView);
    explicit DiscoverActivityTableCell(const QString &reuseIdentifier = kReuseIdentifier, double screenWidth = 0,
                                       QWidget *parent = nullptr);

    // The row height a table gives these rows: the screen width times 9/16 plus 16.
    static double rowHeight(double screenWidth = 0);
    static QString insuranceIconAttributedStringWithText(const QString &text);

    const KRActivityBaseInfoPtr &activity() const { return m_activity; }
    void setActivity(const KRActivityBaseInfoPtr &activity);
    DiscoverActivityTableCellDelegate *delegate() const { return m_delegate; }
    // Not owned; the list outlives its rows or clears it.
    void setDelegate(DiscoverActivityTableCellDelegate *delegate) { m_delegate = delegate; }

    const OutingListRowLogic::Layout &cellLayout() const { return m_layout; }
    QWidget *cellView() const { return m_cellView; }
    platform::ImageView *statusIcon() const { return m_statusIcon; }
    QLabel *statusIconLb() const { return m_statusIconLb; }
    KRImageView *contentImageView() const { return m_contentImageView; }
    QLabel *costLb() const { return m_costLb; }
    QLabel *titleLb() const { return m_titleLb; }
    KorvaIMProfileButton *headView() const { return m_headView; }
    QLabel *nameLb() const { return m_nameLb; }
    QWidget *infoView() const { return m_infoView; }
    QLabel *infoLb1() const { return m_infoLb1; }
    QLabel *infoLb2() const { return m_infoLb2; }
    OutingListRowLogic::Badge badge() const { return m_badge; }
    bool showsInsuranceMark() const { return m_insuranceMark; }

    void headViewClick();

private:
    void initViews();
    void showBadge();
    void showFee();

    OutingListRowLogic::Layout m_layout;
    KRActivityBaseInfoPtr m_activity;
    DiscoverActivityTableCellDelegate *m_delegate = nullptr;
    OutingListRowLogic::Badge m_badge = OutingListRowLogic::Badge::None;
    bool m_insuranceMark = false;

    QWidget *m_cellView = nullptr;
    platform::ImageView *m_statusIcon = nullptr;
    QLabel *m_statusIconLb = nullptr;
    KRImageView *m_contentImageView = nullptr;
    QLabel *m_costLb = nullptr;
    QLabel *m_titleLb = nullptr;
    KorvaIMProfileButton *m_headView = nullptr;
    QLabel *m_nameLb = nullptr;
    QWidget *m_infoView = nullptr;
    QLabel *m_infoLb1 = nullptr;
    QLabel *m_infoLb2 = nullptr;
};
