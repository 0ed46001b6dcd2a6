/*
 * Builds the header strip of a team's table and keeps it laid out. The constructor creates the
 * child widgets once; setTeamInfo fills them from a record and then runs the layout again, because
 * the width of the name depends on its text. A resize runs the same layout. Clicks on the picture
 * and the buttons all pass through clicked, which hands an index to the delegate and changes
 * nothing in the view itself.
 */
#include "Teams/Screens/Detail/TeamHeadView.h"

#include "Controls/Buttons/KRButton.h"
#include "Controls/Cells/CellStyle.h"
#include "Base/Text/TextSizing.h"
#include "Controls/Icons/Icons.h"
#include "Controls/Style/KitFonts.h"
#include "Controls/Style/Palette.h"
#include "Account/Services/AccountManager.h"
#include "Messaging/Kit/Chat/Cells/KorvaIMProfileButton.h"
#include "Platform/Foundation/Localization.h"
#include "Platform/UI/ViewUtilities.h"

#include <QLabel>

#include <algorithm>

namespace {
constexpr int kHeadPictureSide = 50;
// With a side of 50, a centre at 35 puts the picture's left edge at 10.
constexpr int kHeadPictureCentreX = 35;
constexpr int kHeadEditButtonSide = 25;
// The edit button starts 14 inside the picture's bottom right corner; being 25 wide, it sticks out
// 11 beyond it.
constexpr int kHeadEditOverlap = 14;
constexpr int kHeadNameGap = 10;
constexpr int kHeadNameMaxWidth = 180;
constexpr int kHeadLineHeight = 25;
constexpr int kHeadTeamIdWidth = 200;
constexpr int kHeadQRButtonWidth = 50;
constexpr int kHeadQRImageRightInset = 20;
constexpr double kHeadNameFontSize = KitStyle::fontSize(FontRole::Text);
} // namespace

TeamHeadView::TeamHeadView(QWidget *parent)
    : QWidget(parent)
{
    setAutoFillBackground(true);
    platform::setBackgroundColor(this, Palette::color(PaletteRole::OnBrand));
    // Qt holds back the resize event of a hidden widget until it is shown, so layoutSubviews,
    // which uses the children without null checks, does not run here before they exist.
    resize(375, kHeight);

    auto *picture = new KorvaIMProfileButton(QRectF(0, 0, kHeadPictureSide, kHeadPictureSide), KorvaIMProfileButton::AndStyle{0}, this);
    picture->setObjectName(QStringLiteral("teamPicture"));
    picture->setPlaceholderImage(Icons::image(IconId::TeamDefault, kHeadPictureSide));
    picture->setImageID(0);
    connect(picture, &QAbstractButton::clicked, this, [this] { clicked(kPictureButton); });
    m_imageBtn = picture;

    m_imageEditBtn = makeButton(kEditPictureButton);
    m_imageEditBtn->setObjectName(QStringLiteral("editPicture"));
    m_imageEditBtn->setImage(Icons::image(IconId::Edit, 18, PaletteRole::Brand), KRButton::Normal);

    auto *name = new QLabel(this);
    name->setObjectName(QStringLiteral("teamName"));
    name->setFont(TextSizing::systemFontOfSize(kHeadNameFontSize));
    CellStyle::setTextColor(name, Palette::color(PaletteRole::TextSubtle));
    m_nameLb = name;

    m_nameEditBtn = makeButton(kEditNameButton);
    m_nameEditBtn->setObjectName(QStringLiteral("editName"));
    m_nameEditBtn->setImage(Icons::image(IconId::Edit, 18, PaletteRole::Brand), KRButton::Normal);

    auto *teamId = new QLabel(this);
    teamId->setObjectName(QStringLiteral("teamNumber"));
    teamId->setFont(KitStyle::font(FontRole::Detail));
    CellStyle::setTextColor(teamId, CellStyle::kGray);
    m_teamIdLb = teamId;

    m_twoDimensionBtn = makeButton(kQRCodeButton);
    m_twoDimensionBtn->setObjectName(QStringLiteral("teamQRCode"));
    m_twoDimensionBtn->setImage(Icons::image(IconId::MeQrCode, 22, PaletteRole::SecondaryTextGrey), KRButton::Normal);
    m_twoDimensionBtn->setImageEdgeInsets({0, 0, 0, double(kHeadQRImageRightInset)});
    // The resize above has placed nothing yet, so the children get their first positions here,
    // with an empty name.
    layoutSubviews();
}

TeamHeadView::~TeamHeadView() = default;

KorvaIMProfileButton *TeamHeadView::imageBtn() const
{
    return m_imageBtn;
}

KRButton *TeamHeadView::imageEditBtn() const
{
    return m_imageEditBtn;
}

QLabel *TeamHeadView::nameLb() const
{
    return m_nameLb;
}

KRButton *TeamHeadView::nameEditBtn() const
{
    return m_nameEditBtn;
}

QLabel *TeamHeadView::teamIdLb() const
{
    return m_teamIdLb;
}

KRButton *TeamHeadView::twoDimensionBtn() const
{
    return m_twoDimensionBtn;
}

KRButton *TeamHeadView::makeButton(quint8 index)
{
    // The index is captured by value, so each button keeps its own number for as long as it lives.
    auto *button = new KRButton(this);
    button->setCursor(Qt::PointingHandCursor);
    connect(button, &QAbstractButton::clicked, this, [this, index] { clicked(index); });
    return button;
}

void TeamHeadView::clicked(quint8 index)
{
    if (m_delegate)
        m_delegate->teamHeadViewDidClick(this, index);
}

void TeamHeadView::setTeamInfo(const KorvaIMTeamInfoPtr &team)
{
    // A null record is stored, but the picture, name and number of the previous one stay on the
    // widgets.
    m_teamInfo = team;
    if (!team)
        return;
    m_imageBtn->setImageID(team->picID());
    m_nameLb->setText(team->teamName);
    // The marker is replaced by hand, so a translation has to keep %lld in its text for the number
    // to appear.
    m_teamIdLb->setText(KRLocalizedString(QStringLiteral("队伍ID：%lld")).replace(QStringLiteral("%lld"), QString::number(team->teamID)));
    const auto me = AccountManager::loggedInUserInfo();
    // With no logged-in user or no creator in the record, the viewer counts as someone else and
    // the edit buttons go.
    const bool isCreator = me && team->creater && me->uid == team->creater->uid;
    // Once hidden for a record, a later record does not show them again.
    if (!isCreator) {
        m_imageEditBtn->hide();
        m_nameEditBtn->hide();
    }
    layoutSubviews();
}

void TeamHeadView::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    layoutSubviews();
}

void TeamHeadView::layoutSubviews()
{
    const int w = width();
    const int h = height();
    // At height 90 the picture covers x 10 to 60 and y 20 to 70, its edit button starts at (46,
    // 56), and the name and the number start at x 70, at y 20 and y 45.
    const QRect picture(kHeadPictureCentreX - kHeadPictureSide / 2, h / 2 - kHeadPictureSide / 2, kHeadPictureSide, kHeadPictureSide);
    m_imageBtn->setGeometry(picture);
    m_imageEditBtn->setGeometry(picture.x() + kHeadPictureSide - kHeadEditOverlap, picture.y() + kHeadPictureSide - kHeadEditOverlap,
                                kHeadEditButtonSide, kHeadEditButtonSide);
    const int nameX = picture.x() + kHeadPictureSide + kHeadNameGap;
    // Rounding up keeps a fractional width from cutting the last character. A text 95.2 wide gets
    // 96 and its edit button starts at 166; one wider than 180 is held at 180 and the button stays
    // at 250.
    const int nameWidth = std::min(kHeadNameMaxWidth, int(std::ceil(TextSizing::adaptiveLabelSingleLineSizeWith(m_nameLb->text(), kHeadNameFontSize).width())));
    m_nameLb->setGeometry(nameX, h / 2 - kHeadLineHeight, nameWidth, kHeadLineHeight);
    m_nameEditBtn->setGeometry(nameX + nameWidth, h / 2 - kHeadLineHeight, kHeadEditButtonSide, kHeadEditButtonSide);
    m_teamIdLb->setGeometry(nameX, h / 2, kHeadTeamIdWidth, kHeadLineHeight);
    m_twoDimensionBtn->setGeometry(w - kHeadQRButtonWidth, 0, kHeadQRButtonWidth, h);
    // The edit button overlaps the picture's corner, so it has to be on top to be drawn whole and
    // to get the clicks there.
    m_imageEditBtn->raise();
}
