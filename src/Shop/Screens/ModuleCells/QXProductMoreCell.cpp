/*
 * Builds a cell that shows a small arrow beside a caption written from top to bottom. The
 * constructor makes both views inside the content view and gives them their look once. Each resize
 * then places them again, with the pair centred across the cell.
 */
#include "Shop/Screens/ModuleCells/QXProductMoreCell.h"

#include "Controls/Icons/Icons.h"
#include "Controls/Style/KitFonts.h"
#include "Controls/Style/Palette.h"
#include "Platform/Foundation/Localization.h"
#include "Platform/UI/ImageView.h"
#include "Shop/Screens/ModuleCells/ShopModuleCellsSupport.h"

#include <QLabel>

namespace {

constexpr int kProductMoreArrowSide = 14;
constexpr double kProductMoreLabelWidth = 20;

// Vertical glyph form: one character to a line.
QString productMoreUpright(const QString &text)
{
    QStringList characters;
    // Each QChar is one UTF-16 unit, so 更多 becomes 更, a line break, then 多.
    for (const QChar c : text)
        characters << QString(c);
    return characters.join(QLatin1Char('\n'));
}

} // namespace

const QString QXProductMoreCell::kReuseIdentifier = QStringLiteral("productMoreCell");

QXProductMoreCell::QXProductMoreCell(const QString &reuseIdentifier, QWidget *parent)
    : platform::CollectionViewCell(reuseIdentifier, parent), m_arrowView(new platform::ImageView(contentView())),
      m_textLabel(new QLabel(contentView()))
{
    m_arrowView->setImage(Icons::image(IconId::ShopMoreArrow, kProductMoreArrowSide));
    m_arrowView->setContentMode(platform::ImageView::ContentMode::ScaleAspectFit);
    m_textLabel->setFont(KitStyle::font(FontRole::Caption, QFont::Normal));
    m_textLabel->setAlignment(Qt::AlignCenter);
    m_textLabel->setWordWrap(false);
    // The phrase is localized whole and only then split, since the split text would no longer
    // match its key.
    m_textLabel->setText(productMoreUpright(KRLocalizedString(QString::fromUtf8("查看更多"))));
    QPalette palette = m_textLabel->palette();
    palette.setColor(QPalette::WindowText, Palette::color(PaletteRole::TextPale));
    m_textLabel->setPalette(palette);
}

void QXProductMoreCell::resizeEvent(QResizeEvent *event)
{
    platform::CollectionViewCell::resizeEvent(event);
    const QSizeF size = contentView()->size();
    // The arrow (14) and the label (20) stand together as a group 34 wide. In a cell 60 wide the
    // centre is 20, so the arrow covers 13 to 27 and the label 27 to 47, leaving 13 free on both
    // sides.
    const QPointF centre(size.width() / 2 - 10, size.height() / 2);
    m_arrowView->setGeometry(QRectF(centre.x() - kProductMoreArrowSide / 2.0, centre.y() - kProductMoreArrowSide / 2.0,
                                    kProductMoreArrowSide, kProductMoreArrowSide)
                                 .toRect());
    m_textLabel->setGeometry(QRectF(centre.x() + kProductMoreArrowSide / 2.0, 0, kProductMoreLabelWidth, size.height()).toRect());
}
