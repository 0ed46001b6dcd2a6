/*
 * Shows a placeholder with an icon, an explanation and two link-like buttons, and forwards the
 * button clicks to a delegate. The children are built once in setupViews; resizeEvent then picks
 * between a centred arrangement and one packed from the top, depending on the height. The view
 * opens nothing itself, so without a delegate the clicks have no effect.
 */
#include "Teams/Screens/Views/MyTeamEmptyView.h"

#include "Controls/Cells/CellStyle.h"
#include "Controls/Icons/Icons.h"
#include "Controls/Style/KitFonts.h"
#include "Controls/Style/Palette.h"
#include "Platform/Foundation/Localization.h"
#include "Platform/UI/ImageView.h"

#include <QLabel>
#include <QPushButton>

namespace {
constexpr int kMyTeamEmptySideMargin = 10;
constexpr int kMyTeamEmptyTipsGap = 5;
constexpr int kMyTeamEmptyButtonsGap = 15;
constexpr int kMyTeamEmptyButtonsApart = 25;
constexpr int kMyTeamEmptyPackedTop = 5;
} // namespace

MyTeamEmptyView::MyTeamEmptyView(QWidget *parent)
    : QWidget(parent)
{
    setupViews();
}

MyTeamEmptyView::MyTeamEmptyView(const QRect &frame, QWidget *parent)
    : QWidget(parent)
{
    // The children must exist before a size is applied, since resizeEvent uses them unchecked.
    setupViews();
    setGeometry(frame);
}

MyTeamEmptyView::~MyTeamEmptyView() = default;

void MyTeamEmptyView::setupViews()
{
    m_iconView = new platform::ImageView(Icons::image(IconId::Sad, kIconSide), this);

    auto *tips = new QLabel(this);
    tips->setFont(KitStyle::font(FontRole::Text));
    CellStyle::setTextColor(tips, CellStyle::kGray);
    tips->setAlignment(Qt::AlignCenter);
    tips->setWordWrap(true);
    tips->setText(KRLocalizedString(QStringLiteral("你还没有队伍哦，创建或加入队伍后，你可以通过网络共享位置、与队友聊天！")));
    m_tipsLabel = tips;

    m_searchBtn = makeLinkButton(KRLocalizedString(QStringLiteral("去加入 >")));
    // The delegate is looked up at click time, so it can be set, replaced or cleared after
    // construction. Passing this as the context drops the connection when the view is destroyed.
    connect(m_searchBtn, &QPushButton::clicked, this, [this] {
        if (m_delegate)
            m_delegate->myTeamEmptyViewDidClickSearchTeamButton(this, m_searchBtn);
    });
    m_createBtn = makeLinkButton(KRLocalizedString(QStringLiteral("去创建 >")));
    connect(m_createBtn, &QPushButton::clicked, this, [this] {
        if (m_delegate)
            m_delegate->myTeamEmptyViewDidClickCreateTeamButton(this, m_createBtn);
    });
}

QPushButton *MyTeamEmptyView::makeLinkButton(const QString &title)
{
    auto *button = new QPushButton(title, this);
    QFont font = KitStyle::font(FontRole::Text);
    font.setUnderline(true);
    button->setFont(font);
    button->setFlat(true);
    button->setCursor(Qt::PointingHandCursor);
    // The role's colour is written into the sheet when the button is made, so a later palette
    // change would need the sheet set again.
    button->setStyleSheet(QStringLiteral("QPushButton { color: %1; border: none; background: transparent; }")
                              .arg(Palette::css(PaletteRole::Brand)));
    return button;
}

platform::ImageView *MyTeamEmptyView::iconView() const
{
    return m_iconView;
}

QLabel *MyTeamEmptyView::tipsLabel() const
{
    return m_tipsLabel;
}

QPushButton *MyTeamEmptyView::searchBtn() const
{
    return m_searchBtn;
}

QPushButton *MyTeamEmptyView::createBtn() const
{
    return m_createBtn;
}

void MyTeamEmptyView::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    const int w = width();
    const int h = height();
    // The icon sits in the middle of the view, the text and the links under it.
    int iconTop = h / 2 - kIconSide / 2;
    int tipsTop = iconTop + kIconSide + kMyTeamEmptyTipsGap;
    int buttonsTop = tipsTop + kTipsHeight + kMyTeamEmptyButtonsGap;
    // With h = 400 the icon is at 160, the text at 245 and the links at 315, ending at 355, which
    // fits. With h = 308 they would end at 309, so the packed form is used: icon at 5, text at 85,
    // links at 140, ending at 180.
    if (buttonsTop + kButtonHeight > h) {
        // Too low for that: everything packed from the top so the links stay reachable.
        iconTop = kMyTeamEmptyPackedTop;
        tipsTop = iconTop + kIconSide;
        buttonsTop = tipsTop + kTipsHeight;
    }
    m_iconView->setGeometry(w / 2 - kIconSide / 2, iconTop, kIconSide, kIconSide);
    m_tipsLabel->setGeometry(kMyTeamEmptySideMargin, tipsTop, qMax(0, w - 2 * kMyTeamEmptySideMargin), kTipsHeight);
    // The pair is 2 * 80 + 25 = 185 wide. At w = 375 the left edge is 187 - 92 = 95, so the first
    // button covers 95 to 175 and the second starts at 200.
    const int pairLeft = w / 2 - (2 * kButtonWidth + kMyTeamEmptyButtonsApart) / 2;
    m_searchBtn->setGeometry(pairLeft, buttonsTop, kButtonWidth, kButtonHeight);
    m_createBtn->setGeometry(pairLeft + kButtonWidth + kMyTeamEmptyButtonsApart, buttonsTop, kButtonWidth,
                             kButtonHeight);
}
