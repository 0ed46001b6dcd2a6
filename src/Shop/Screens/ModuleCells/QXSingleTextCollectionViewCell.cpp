/*
 * Shows one centred line of text over the whole cell; the owner sets the text through the label,
 * and each resize fits the label to the content view again.
 */
#include "Shop/Screens/ModuleCells/QXSingleTextCollectionViewCell.h"

#include "Controls/Style/KitFonts.h"
#include "Controls/Style/Palette.h"
#include "Shop/Screens/ModuleCells/ShopModuleCellsSupport.h"

#include <QLabel>

const QString QXSingleTextCollectionViewCell::kReuseIdentifier = QStringLiteral("singleTextCell");

QXSingleTextCollectionViewCell::QXSingleTextCollectionViewCell(const QString &reuseIdentifier, QWidget *parent)
    : platform::CollectionViewCell(reuseIdentifier, parent), m_textLabel(new QLabel(contentView()))
{
    m_textLabel->setFont(KitStyle::font(FontRole::Body, QFont::Normal));
    m_textLabel->setAlignment(Qt::AlignCenter);
    // The palette is a copy, so the changed colour takes effect only once it is set back on the
    // label.
    QPalette palette = m_textLabel->palette();
    palette.setColor(QPalette::WindowText, Palette::color(PaletteRole::Black));
    m_textLabel->setPalette(palette);
    // The cell takes the tap; the label only shows.
    m_textLabel->setAttribute(Qt::WA_TransparentForMouseEvents);
}

void QXSingleTextCollectionViewCell::resizeEvent(QResizeEvent *event)
{
    platform::CollectionViewCell::resizeEvent(event);
    // Read after the base class has handled the resize.
    m_textLabel->setGeometry(contentView()->rect());
}
