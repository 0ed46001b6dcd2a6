/*
 * Builds the strip's views once, then only refills and places them. Both setArticleInfo() and
 * resizeEvent() end in layoutSubviews(), because the places depend on the texts as well as on the
 * cell's size. The layout runs in a fixed order, picture, tag, button, title, text, since each
 * later part is measured from the earlier ones. A click on the button is passed to the action the
 * page has set.
 */
#include "Shop/Screens/ModuleCells/QXEquipmentKnowledgeCell.h"

#include "Controls/Buttons/KRButton.h"
#include "Controls/Icons/Icons.h"
#include "Controls/Style/KitFonts.h"
#include "Controls/Style/Palette.h"
#include "Controls/Views/KRImageView.h"
#include "Platform/Foundation/Localization.h"
#include "Platform/UI/ViewUtilities.h"
#include "Shop/Screens/ModuleCells/ShopModuleCellsSupport.h"
#include "Shop/Screens/ShopStyle.h"

#include <QFontMetricsF>

#include <cmath>
#include <QLabel>

namespace {

constexpr double kKnowledgeMargin = 10;
constexpr double kKnowledgePictureWidth = 105;
constexpr double kKnowledgeTagHeight = 16;
// Serves both as the title's font size and as the height of one line when layoutSubviews() limits
// the title to three.
constexpr double kKnowledgeTitleFont = KitStyle::fontSize(FontRole::Title);
constexpr QSizeF kKnowledgeMoreSize{60, 36};
constexpr int kKnowledgePictureSpec = 91;

void setKnowledgeTextColor(QLabel *label, const QColor &colour)
{
    // Works on a copy of the label's palette, so its other colour roles stay as they were.
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, colour);
    label->setPalette(palette);
}

} // namespace

const QString QXEquipmentKnowledgeCell::kReuseIdentifier = QStringLiteral("knowledgeCell");

QXEquipmentKnowledgeCell::QXEquipmentKnowledgeCell(const QString &reuseIdentifier, QWidget *parent)
    : platform::CollectionViewCell(reuseIdentifier, parent)
{
    setupSubViews();
}

double QXEquipmentKnowledgeCell::textPointSizeForScreenWidth(double screenWidth)
{
    // A screen of exactly 350 points still gets 12.
    return screenWidth > 350 ? 13 : 12;
}

void QXEquipmentKnowledgeCell::setupSubViews()
{
    platform::setBackgroundColor(this, Palette::color(PaletteRole::Surface));
    // Read once while the views are built, so the fonts keep this size if the screen width changes
    // later.
    const double textSize = textPointSizeForScreenWidth(shop_module_cells::screenWidth());

    m_thumbImageView = new KRImageView(contentView());
    m_thumbImageView->setContentMode(KRImageView::ContentMode::ScaleAspectFill);

    m_tipBackgroundView = new QWidget(contentView());
    QColor plate = ShopStyle::knowledgeTag();
    platform::setBackgroundColor(m_tipBackgroundView, plate);
    // A child of the plate, not of the content view, so its geometry is given in the plate's
    // coordinates.
    m_tipLabel = new QLabel(m_tipBackgroundView);
    m_tipLabel->setFont(KitStyle::font(FontRole::Caption, QFont::Normal));
    m_tipLabel->setText(KRLocalizedString(QString::fromUtf8("装备知识")));
    setKnowledgeTextColor(m_tipLabel, Palette::color(PaletteRole::OnBrand));

    m_moreButton = new KRButton(contentView());
    m_moreButton->setTitle(QStringLiteral("more"), KRButton::Normal);
    m_moreButton->setTitleColor(Palette::color(PaletteRole::PlaceholderText), KRButton::Normal);
    m_moreButton->setTitleFont(shop_module_cells::systemFont(textSize));
    m_moreButton->setImage(Icons::image(IconId::ShopKnowledgeMore, 12), KRButton::Normal);
    // The stored action is looked up at the click, so the page may set or replace it at any time
    // after the cell is built.
    connect(m_moreButton, &QAbstractButton::clicked, this, [this] { moreButtonDidPressed(m_moreButton); });

    m_titleLabel = new QLabel(contentView());
    m_titleLabel->setWordWrap(true);
    m_titleLabel->setFont(shop_module_cells::systemFont(kKnowledgeTitleFont, true));
    setKnowledgeTextColor(m_titleLabel, Palette::color(PaletteRole::Black));

    m_detailTextLabel = new QLabel(contentView());
    m_detailTextLabel->setWordWrap(true);
    m_detailTextLabel->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    m_detailTextLabel->setFont(shop_module_cells::systemFont(textSize));
    setKnowledgeTextColor(m_detailTextLabel, Palette::color(PaletteRole::TextPale));

    // The tag overlaps the picture and has to lie above it.
    m_tipBackgroundView->raise();
    // Comes last because layoutSubviews() uses all the views without checking them.
    layoutSubviews();
}

void QXEquipmentKnowledgeCell::setArticleInfo(const ArticleInfoPtr &articleInfo)
{
    m_articleInfo = articleInfo;
    // A null article writes id 0 and empty texts instead of returning early, since a reused cell
    // would otherwise keep the former article's words.
    m_thumbImageView->setFileId(articleInfo ? articleInfo->picId : 0, kKnowledgePictureSpec);
    m_titleLabel->setText(articleInfo ? articleInfo->title : QString());
    m_detailTextLabel->setText(articleInfo ? articleInfo->content : QString());
    layoutSubviews();
}

void QXEquipmentKnowledgeCell::moreButtonDidPressed(QAbstractButton *button)
{
    // Calling an empty std::function throws, so a cell without an action must stop here.
    if (m_moreButtonDidPressed)
        m_moreButtonDidPressed(button);
}

void QXEquipmentKnowledgeCell::resizeEvent(QResizeEvent *event)
{
    platform::CollectionViewCell::resizeEvent(event);
    layoutSubviews();
}

void QXEquipmentKnowledgeCell::layoutSubviews()
{
    const QSizeF size = contentView()->size();
    // At the cell height of 100 the picture is 105 by 80; below 20 the height stays at zero
    // instead of turning negative.
    const QRectF picture(kKnowledgeMargin, kKnowledgeMargin, kKnowledgePictureWidth,
                         std::max(0.0, size.height() - 2 * kKnowledgeMargin));
    m_thumbImageView->setGeometry(picture.toRect());

    // The tag sits on the picture's corner, as wide as its text needs, never wider.
    const double tagTextWidth = QFontMetricsF(m_tipLabel->font()).horizontalAdvance(m_tipLabel->text());
    // The 6 is 3 points of padding on each side: a text 48.3 wide gives a tag of 55.
    const double tagWidth = std::min(picture.width(), std::ceil(tagTextWidth) + 6);
    m_tipBackgroundView->setGeometry(QRectF(picture.topLeft(), QSizeF(tagWidth, kKnowledgeTagHeight)).toRect());
    m_tipLabel->setGeometry(QRectF(3, 1, tagWidth - 6, kKnowledgeTagHeight - 2).toRect());

    // In a cell 375 wide the button spans 305 to 365 across and 2 to 38 down, which puts its
    // centre at 20.
    const QRectF more(size.width() - kKnowledgeMargin - kKnowledgeMoreSize.width(), picture.top() - 8,
                      kKnowledgeMoreSize.width(), kKnowledgeMoreSize.height());
    m_moreButton->setFrame(more);
    // The title left of the arrow: each moved across the other by the other's width.
    const double titleShift = m_moreButton->titleSize().width();
    const double imageShift = m_moreButton->imageSize().width();
    // Opposite insets on the two sides move a part without changing its size. With a title 30 wide
    // and an image 12 wide, the image goes 30 to the right and the title 12 to the left.
    m_moreButton->setImageEdgeInsets({0, titleShift, 0, -titleShift});
    m_moreButton->setTitleEdgeInsets({0, -imageShift, 0, imageShift});
    m_moreButton->layoutIfNeeded();

    // The title: centred on the "more" button, at most three lines of its font.
    const double left = picture.right() + kKnowledgeMargin;
    // For a cell 375 wide, left is 125 and the title gets 305 - 10 - 125 = 170 points; a cell too
    // narrow gives zero.
    const double titleWidth = std::max(0.0, more.left() - kKnowledgeMargin - left);
    const double titleHeight = shop_module_cells::wrappedTextHeight(m_titleLabel->font(), m_titleLabel->text(), titleWidth,
                                                                    3 * kKnowledgeTitleFont);
    const QRectF title(left, more.center().y() - titleHeight / 2, titleWidth, titleHeight);
    m_titleLabel->setGeometry(title.toRect());

    // The text: from 30 points below the picture's top, or below a long title, and never
    // below the picture's bottom.
    const double top = std::max(picture.top() + 30, std::ceil(title.bottom()));
    // The text may run on beneath the button to its right edge, 240 points in a cell 375 wide,
    // because it starts at 40 or lower and the button ends at 38.
    const double textWidth = std::max(0.0, more.right() - left);
    const double textLimit = std::max(0.0, picture.bottom() - top);
    const double textHeight = shop_module_cells::wrappedTextHeight(m_detailTextLabel->font(), m_detailTextLabel->text(),
                                                                   textWidth, textLimit);
    m_detailTextLabel->setGeometry(QRectF(left, top, textWidth, textHeight).toRect());
}
