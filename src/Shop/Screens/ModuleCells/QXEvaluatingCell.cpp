/*
 * Builds a review card from a title, a text, a picture and a border on top, and fills it from an
 * article. Every refill and every resize ends in layoutSubviews(), which is virtual, so a derived
 * card can reuse the views and the filling and change only the placing. During this class's
 * constructor the call still reaches the version here, so a derived class has to lay out again in
 * its own constructor.
 */
#include "Shop/Screens/ModuleCells/QXEvaluatingCell.h"

#include "Controls/Style/KitFonts.h"
#include "Controls/Style/Palette.h"
#include "Controls/Views/KRImageView.h"
#include "Shop/Screens/ModuleCells/ShopModuleCellsSupport.h"
#include "Shop/Screens/ShopStyle.h"

#include <QLabel>
#include <QPainter>
#include <QPushButton>

namespace {

constexpr double kEvaluatingMargin = 10;
constexpr double kEvaluatingTitleHeight = 16;
constexpr double kEvaluatingTextGap = 5;
constexpr double kEvaluatingTitleFont = KitStyle::fontSize(FontRole::Text);
// Also counts as the height of one line in the three-line limit of layoutSubviews().
constexpr double kEvaluatingTextFont = KitStyle::fontSize(FontRole::Detail);
constexpr int kEvaluatingPictureSpec = 91;

// The card's hairline border, drawn over its content as a layer border is.
class EvaluatingBorder : public QWidget
{
public:
    explicit EvaluatingBorder(QWidget *parent) : QWidget(parent)
    {
        // The border covers the whole card, so without this it would take the taps meant for what
        // lies below.
        setAttribute(Qt::WA_TransparentForMouseEvents);
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(QPen(ShopStyle::cardBorder(), 0.5));
        // A pen is centred on its line, so a 0.5 pen needs an inset of 0.25 to stay wholly inside
        // the widget: at a width of 100 the left stroke covers 0 to 0.5 and the right one 99.5 to
        // 100.
        p.drawRect(QRectF(rect()).adjusted(0.25, 0.25, -0.25, -0.25));
    }
};

} // namespace

const QString QXEvaluatingCell::kReuseIdentifier = QStringLiteral("evaluatingcell");

QXEvaluatingCell::QXEvaluatingCell(const QString &reuseIdentifier, QWidget *parent)
    : platform::CollectionViewCell(reuseIdentifier, parent)
{
    setupSubViews();
}

double QXEvaluatingCell::pictureWidthForScreenWidth(double screenWidth)
{
    // A screen 320 points wide gives about 37.5, one of 750 gives 88.
    return 44.0 / 375.0 * screenWidth;
}

void QXEvaluatingCell::setupSubViews()
{
    m_thumbImageView = new KRImageView(contentView());
    m_thumbImageView->setContentMode(KRImageView::ContentMode::ScaleAspectFill);

    m_titleButton = new QPushButton(contentView());
    m_titleButton->setFlat(true);
    // Keeps keyboard focus off a button that serves only as a label.
    m_titleButton->setFocusPolicy(Qt::NoFocus);
    m_titleButton->setFont(shop_module_cells::systemFont(kEvaluatingTitleFont));
    // Only shows the title: taps go to the list that opens the article.
    m_titleButton->setAttribute(Qt::WA_TransparentForMouseEvents);
    QPalette titlePalette = m_titleButton->palette();
    titlePalette.setColor(QPalette::ButtonText, Palette::color(PaletteRole::Black));
    m_titleButton->setPalette(titlePalette);
    // A push button centres its text by default; the sheet aligns it left and drops the padding,
    // so the title starts level with the text below it.
    m_titleButton->setStyleSheet(QStringLiteral("QPushButton { text-align: left; border: none; padding: 0; background: transparent; }"));

    m_textLabel = new QLabel(contentView());
    m_textLabel->setWordWrap(true);
    m_textLabel->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    m_textLabel->setFont(shop_module_cells::systemFont(kEvaluatingTextFont));
    QPalette textPalette = m_textLabel->palette();
    textPalette.setColor(QPalette::WindowText, Palette::color(PaletteRole::TextPale));
    m_textLabel->setPalette(textPalette);

    // A child of the cell rather than of the content view, so it can lie over all the content;
    // resizeEvent() gives it its size.
    m_border = new EvaluatingBorder(this);
    m_border->raise();
    layoutSubviews();
}

void QXEvaluatingCell::setArticleInfo(const ArticleInfoPtr &articleInfo)
{
    m_articleInfo = articleInfo;
    // A null article clears the parts with id 0 and empty texts, so a reused card does not keep
    // the former article's words.
    m_thumbImageView->setFileId(articleInfo ? articleInfo->picId : 0, kEvaluatingPictureSpec);
    m_titleButton->setText(articleInfo ? articleInfo->title : QString());
    m_textLabel->setText(articleInfo ? articleInfo->content : QString());
    // The text label's height follows from its words, so new words need a new layout even at the
    // same size.
    layoutSubviews();
}

void QXEvaluatingCell::resizeEvent(QResizeEvent *event)
{
    platform::CollectionViewCell::resizeEvent(event);
    m_border->setGeometry(rect());
    // Raised again on each resize so that the border stays above the content view.
    m_border->raise();
    layoutSubviews();
}

void QXEvaluatingCell::layoutSubviews()
{
    const QSizeF size = contentView()->size();
    const double pictureWidth = pictureWidthForScreenWidth(shop_module_cells::screenWidth());
    m_thumbImageView->setGeometry(QRectF(size.width() - pictureWidth, 0, pictureWidth, size.height()).toRect());
    // On a screen 375 wide, a card of 200 leaves 200 - 44 - 20 = 136 points for the title and
    // text; a card too narrow leaves zero.
    const double textWidth = std::max(0.0, size.width() - pictureWidth - 2 * kEvaluatingMargin);
    const QRectF title(kEvaluatingMargin, kEvaluatingMargin, textWidth, kEvaluatingTitleHeight);
    m_titleButton->setGeometry(title.toRect());
    // At most three lines of its font, and never past the card's bottom.
    const double top = title.bottom() + kEvaluatingTextGap;
    // The title ends at 26, so the text starts at 31. A card 60 high leaves 29 points for it, and
    // one of 31 or less leaves none.
    const double limit = std::min(3 * kEvaluatingTextFont, std::max(0.0, size.height() - top));
    const double height = shop_module_cells::wrappedTextHeight(m_textLabel->font(), m_textLabel->text(), textWidth, limit);
    m_textLabel->setGeometry(QRectF(kEvaluatingMargin, top, textWidth, height).toRect());
}
