/*
 * Shows a post's praise state and view count in one bar and passes button taps to the host. The
 * constructor builds the views and wires the buttons once; setDynamicInfo then refills them for
 * each post, and layoutSubviews places them from the content view's size. The post kept by
 * setDynamicInfo is the one handed to the host's blocks, so it has to be set before a tap can mean
 * anything. Nothing here changes the post or the praise state on a tap.
 */
#include "Feed/Screens/PostRows/DynamicViewerCountCell.h"

#include "Controls/Buttons/KRButton.h"
#include "Controls/Extensions/ViewGeometry.h"
#include "Controls/Icons/Icons.h"
#include "Controls/Style/KitFonts.h"
#include "Controls/Style/Palette.h"
#include "Feed/Screens/PostRows/DynamicRowActionButton.h"
#include "Platform/UI/TableView.h"
#include "Platform/UI/ViewUtilities.h"
#include "Feed/Screens/FeedStyle.h"

DynamicViewerCountCell::DynamicViewerCountCell(const QString &reuseIdentifier, QWidget *parent)
    : platform::TableViewCell(Style::Default, reuseIdentifier, parent)
{
    setupSubViews();
}

void DynamicViewerCountCell::setupSubViews()
{
    QWidget *content = contentView();
    m_browseNumBtn = new KRButton(content);
    m_browseNumBtn->setImage(Icons::image(IconId::DiscoverViews, 14), KRButton::Normal);
    m_browseNumBtn->setTitleFont(KitStyle::font(FontRole::Detail));
    m_browseNumBtn->setTitleColor(FeedStyle::actionTitle(), KRButton::Normal);
    m_browseNumBtn->setTitleEdgeInsets({0, 5, 0, 0});
    m_browseNumBtn->setContentHorizontalAlignment(KRButton::HorizontalAlignment::Left);
    platform::setBackgroundColor(m_browseNumBtn, Palette::color(PaletteRole::Surface));
    // The counter is a button only for its image and title; presses on it go through to what lies
    // beneath.
    m_browseNumBtn->setAttribute(Qt::WA_TransparentForMouseEvents);
    m_browseNumBtn->hide();

    m_praiseBtn = new DynamicRowActionButton(IconId::DiscoverPraise, IconId::DiscoverPraiseSelected, content);
    connect(m_praiseBtn, &QAbstractButton::clicked, this, &DynamicViewerCountCell::praiseBtnClick);
    m_commentBtn = new DynamicRowActionButton(IconId::DiscoverComment, std::nullopt, content);
    connect(m_commentBtn, &QAbstractButton::clicked, this, &DynamicViewerCountCell::commentBtnClick);
    m_shareBtn = new DynamicRowActionButton(IconId::DiscoverShareSmall, std::nullopt, content);
    connect(m_shareBtn, &QAbstractButton::clicked, this, &DynamicViewerCountCell::shareBtnClick);
}

// A null post, or one without extInfo, reads as 0 views and not praised, so nothing of the
// previous post stays behind.
void DynamicViewerCountCell::setDynamicInfo(const DynamicInfoPtr &post)
{
    m_dynamicInfo = post;
    const DynamicExtInfo *ext = post ? post->extInfo.get() : nullptr;
    m_browseNumBtn->setTitle(QString::number(ext ? ext->viewNum : 0), KRButton::Normal);
    m_praiseBtn->setInProgress(false);
    m_praiseBtn->setSelected(ext && ext->isZan);
}

void DynamicViewerCountCell::praiseBtnClick()
{
    // With no block set the tap does nothing. The post passed on may be null if none was set; the
    // button goes along so that the host can change its look.
    if (m_zanButtonDidPressed)
        m_zanButtonDidPressed(m_dynamicInfo, m_praiseBtn);
}

void DynamicViewerCountCell::commentBtnClick()
{
    if (m_commentButtonDidPressed)
        m_commentButtonDidPressed(m_dynamicInfo, m_commentBtn);
}

void DynamicViewerCountCell::shareBtnClick()
{
    if (m_shareButtonDidPressed)
        m_shareButtonDidPressed(m_dynamicInfo, m_shareBtn);
}

void DynamicViewerCountCell::layoutSubviews()
{
    platform::TableViewCell::layoutSubviews();
    const QWidget *content = contentView();
    const double h = content->height();
    // From the right: share, comment, praise, touching.
    const double share = content->width() - kRightMargin - kButtonWidth;
    // For a content width of 375, share starts at 337, comment at 307 and praise at 277, while the
    // counter spans 11 to 161. Below a width of 259 the praise button would overlap the counter's
    // frame.
    ViewGeometry::setFrame(m_browseNumBtn, QRectF(kCounterLeft, 0, kCounterWidth, h));
    ViewGeometry::setFrame(m_shareBtn, QRectF(share, 0, kButtonWidth, h));
    ViewGeometry::setFrame(m_commentBtn, QRectF(share - kButtonWidth, 0, kButtonWidth, h));
    ViewGeometry::setFrame(m_praiseBtn, QRectF(share - 2 * kButtonWidth, 0, kButtonWidth, h));
}
