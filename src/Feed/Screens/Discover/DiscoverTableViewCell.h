#pragma once

#include "Controls/Icons/IconId.h"
#include "Controls/Style/Palette.h"
#include "Feed/Logic/Discover/DiscoverTableViewCellLogic.h"
#include "Feed/Services/Model/FoundInfo.h"
#include "Platform/UI/TableView.h"
#include "Platform/UI/TableViewCell.h"

#include <optional>

class DiscoverActionButton;
class DiscoverTableViewCell;
class KRButton;
class KRImageView;
class KorvaIMProfileButton;
class QLabel;
namespace platform {
class ImageView;
}

// What a discover card reports to its host, the discover page; every call is optional: one a
// host does not override receives nothing.
class DiscoverTableViewCellDelegate
{
public:
    virtual ~DiscoverTableViewCellDelegate() = default;
    // 1 praise, 2 comment, 3 download (DiscoverTableViewCellLogic::OperateType). For a praise
    // or a download the button is in its in-progress look until operateFinishWithType.
    virtual void operateBtnClickWithType(DiscoverTableViewCell *cell, qint64 type)
    {
        Q_UNUSED(cell);
        Q_UNUSED(type);
    }
    // This system's publisher of an outing, or a track's author.
    virtual void headViewClickWithUserId(DiscoverTableViewCell *cell, qint64 userId)
    {
        Q_UNUSED(cell);
        Q_UNUSED(userId);
    }
    // The publisher of an outing of the partner community.
    virtual void quilboHeadViewClickWithUserIdString(DiscoverTableViewCell *cell, const QString &userId)
    {
        Q_UNUSED(cell);
        Q_UNUSED(userId);
    }
};

// The discover list's card of an outing, a cloud track or a shop item: the author's or
// source's head, a type tag, title and time, a large cover (an outing's with its state, price,
// dates and members), a text and two action buttons. The card is laid out once, for the screen
// width it is created at; an item only fills it. The cell changes only the item's praised
// flag and counts, in answer to its host.
class DiscoverTableViewCell : public platform::TableViewCell
{
    Q_OBJECT
public:
    static inline const QString kReuseIdentifier = QStringLiteral("DiscoverTableViewCell");

    // A reused card of the table, else a new one laid out for the main screen's width.
    static DiscoverTableViewCell *cellWithTableView(platform::TableView *tableView);
    explicit DiscoverTableViewCell(const QString &reuseIdentifier = kReuseIdentifier, double screenWidth = 0,
                                   QWidget *parent = nullptr);
    ~DiscoverTableViewCell() override;

    // Shared with the host's list: the answers below change the list's item. An item of
    // another type changes nothing shown.
    void setFoundInfo(const FoundInfoPtr &item);
    const FoundInfoPtr &foundInfo() const { return m_foundInfo; }

    DiscoverTableViewCellDelegate *delegate() const { return m_delegate; }
    // Not owned; the host outlives its rows or clears it.
    void setDelegate(DiscoverTableViewCellDelegate *delegate) { m_delegate = delegate; }

    // The host's answers. A praise accepted: one more praise, shown selected; another type: one
    // more comment of an outing or download of a track. Shop items are left alone.
    void operateSuccessWithType(qint64 type);
    // The server says the item was praised already: selected, the count unchanged.
    void foundInfoHasPraised();
    // Ends the in-progress look of the left button for a praise, of the right one otherwise.
    void operateFinishWithType(qint64 type);

    const DiscoverTableViewCellLogic::Layout &cellLayout() const { return m_layout; }
    double titleLbW() const { return m_layout.titleLbW; }

    QWidget *cellView() const { return m_cellView; }
    KorvaIMProfileButton *headView() const { return m_headView; }
    KRButton *typeTagBtn() const { return m_typeTagBtn; }
    QLabel *titleLb() const { return m_titleLb; }
    QLabel *timeLb() const { return m_timeLb; }
    KRImageView *contentImageView() const { return m_contentImageView; }
    platform::ImageView *statusIcon() const { return m_statusIcon; }
    QLabel *statusIconLb() const { return m_statusIconLb; }
    QLabel *costLb() const { return m_costLb; }
    QLabel *textLb() const { return m_textLb; }
    QWidget *operateView() const { return m_operateView; }
    DiscoverActionButton *leftBtn() const { return m_leftBtn; }
    DiscoverActionButton *rightBtn() const { return m_rightBtn; }
    platform::ImageView *activityInfoView() const { return m_activityInfoView; }
    KRButton *activityTimeBtn() const { return m_activityTimeBtn; }
    KRButton *activityMemberBtn() const { return m_activityMemberBtn; }
    // The state plate shown now, None while hidden.
    DiscoverTableViewCellLogic::BadgeKind badgeKind() const { return m_badgeKind; }
    // Whether the text leads with the given-insurance mark.
    bool showsInsuranceMark() const { return m_insuranceMark; }

private:
    void initViews();
    void setupOuting(const FoundActivityInfo &outing);
    void setupTrack(const FoundTrackInfo &track);
    void setupMall(const FoundMallInfo &mall);
    // A track's or a shop item's body: the picture, the plain text and the two buttons' images.
    void setupPlainBody(IconId leftImage, std::optional<IconId> leftSelectedImage, IconId rightImage);
    void setupCommon();
    void setupHead(qint64 profileType, qint64 gender, bool byUrl);
    void setPlainText(const QString &text);
    void setPlainTitle(const QString &title, const QColor &color);
    void hideOutingParts();
    void showBadge(const DiscoverTableViewCellLogic::Badge &badge);
    void showPrice(const QString &fee);
    void refreshButtons();
    void leftButtonClick();
    void rightButtonClick();
    void headViewClick();

    DiscoverTableViewCellLogic::Layout m_layout;
    FoundInfoPtr m_foundInfo;
    DiscoverTableViewCellDelegate *m_delegate = nullptr;
    DiscoverTableViewCellLogic::BadgeKind m_badgeKind = DiscoverTableViewCellLogic::BadgeKind::None;
    bool m_insuranceMark = false;

    QWidget *m_cellView = nullptr;
    KorvaIMProfileButton *m_headView = nullptr;
    KRButton *m_typeTagBtn = nullptr;
    QLabel *m_titleLb = nullptr;
    QLabel *m_timeLb = nullptr;
    KRImageView *m_contentImageView = nullptr;
    platform::ImageView *m_statusIcon = nullptr;
    QLabel *m_statusIconLb = nullptr;
    QLabel *m_costLb = nullptr;
    QLabel *m_textLb = nullptr;
    QWidget *m_operateView = nullptr;
    DiscoverActionButton *m_leftBtn = nullptr;
    DiscoverActionButton *m_rightBtn = nullptr;
    platform::ImageView *m_activityInfoView = nullptr;
    KRButton *m_activityTimeBtn = nullptr;
    KRButton *m_activityMemberBtn = nullptr;
};
