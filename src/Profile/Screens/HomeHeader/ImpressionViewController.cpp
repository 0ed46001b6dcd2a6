/*
 * Shows a leader's impressions as tags in a vertically scrolling page. viewDidLoad() builds the
 * scroll view and the tag list and fills the list, and viewDidLayoutSubviews() measures the tags
 * at the current width, places them and sets the scroll range from the result.
 */
#include "Profile/Screens/HomeHeader/ImpressionViewController.h"

#include "Controls/Style/KitFonts.h"
#include "Profile/Screens/HomeHeader/GuideTagListView.h"
#include "Profile/Logic/HomeHeader/UserHomeHeaderLogic.h"

#include "Controls/Style/Palette.h"
#include "Platform/Foundation/Localization.h"
#include "Platform/UI/ScrollView.h"
#include "Platform/UI/ViewUtilities.h"

#include <cmath>

ImpressionViewController::ImpressionViewController(const QList<KRImpressionPtr> &impressions, QObject *parent)
    : KorvaViewController(parent)
    , m_impressions(impressions)
{
}

void ImpressionViewController::viewDidLoad()
{
    KorvaViewController::viewDidLoad();
    setTitle(KRLocalizedString(QStringLiteral("Ta的印象")));
    m_scrollView = new platform::ScrollView(view());
    platform::setBackgroundColor(m_scrollView, Palette::color(PaletteRole::LeaderInfoBox));
    m_scrollView->setAlwaysBounceVertical(true);
    m_scrollView->setKeyboardDismissMode(platform::ScrollView::KeyboardDismissMode::OnDrag);
    m_tagList = new GuideTagListView;
    QFont font = m_tagList->tagFont();
    font.setPixelSize(KitStyle::fontSize(FontRole::Caption));
    m_tagList->setTagFont(font);
    if (!m_impressions.isEmpty())
        m_tagList->setTags(UserHomeHeaderLogic::impressionTexts(m_impressions, -1));
    // The empty rectangle is a stand-by frame; the layout call below gives the list its real one.
    m_scrollView->addSubviewInContent(m_tagList, QRectF());
    viewDidLayoutSubviews();
}

void ImpressionViewController::viewDidLayoutSubviews()
{
    KorvaViewController::viewDidLayoutSubviews();
    // Both pointers are null until viewDidLoad() has built the views, and again once Qt has
    // deleted them.
    if (!m_scrollView || !m_tagList)
        return;
    m_scrollView->setGeometry(view()->rect());
    const double width = m_scrollView->width() - 10;
    // The height depends on the width, so the width comes first. A 320-point view gives tags 310
    // wide, from x 5 to x 315.
    const double height = std::ceil(m_tagList->contentHeight(width));
    const QRectF frame(5, topInsetBelowNavigationBar() + 10, width, height);
    m_scrollView->setFrameInContent(m_tagList, frame);
    // The tags' height and 40 points, counted from below a see-through bar.
    if (!m_impressions.isEmpty())
        m_scrollView->setContentSize(QSizeF(m_scrollView->contentSize().width(), frame.bottom() + 30));
}
