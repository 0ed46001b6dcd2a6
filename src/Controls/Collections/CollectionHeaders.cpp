/*
 * Two section headers, each a label styled once in the constructor and refitted on every resize,
 * and a cell for a single picture. The cell makes its image view only when the first picture is
 * set, and later pictures reuse it.
 */
#include "Controls/Collections/CollectionHeaders.h"

#include "Controls/Style/KitFonts.h"
#include "Controls/Style/Palette.h"
#include "Platform/UI/ImageView.h"

QXTitleCollectionReusableView::QXTitleCollectionReusableView(QWidget *parent)
    : QWidget(parent), m_titleLabel(new QLabel(this))
{
    QFont font = m_titleLabel->font();
    font.setPixelSize(KitStyle::fontSize(FontRole::Title));
    font.setBold(true);
    m_titleLabel->setFont(font);
    QPalette palette = m_titleLabel->palette();
    palette.setColor(QPalette::WindowText, Qt::black);
    m_titleLabel->setPalette(palette);
}

void QXTitleCollectionReusableView::setTitle(const QString &title)
{
    m_title = title;
    m_titleLabel->setText(title);
}

void QXTitleCollectionReusableView::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    m_titleLabel->setGeometry(rect());
}

TitleCollectionReusableView::TitleCollectionReusableView(QWidget *parent)
    : QWidget(parent), m_titleLabel(new QLabel(this))
{
    // The object name carries the reuse identifier.
    setObjectName(QString::fromLatin1(kReuseIdentifier));
    QFont font = m_titleLabel->font();
    font.setPixelSize(KitStyle::fontSize(FontRole::Body));
    m_titleLabel->setFont(font);
    QPalette palette = m_titleLabel->palette();
    palette.setColor(QPalette::WindowText, Palette::color(PaletteRole::SecondaryTextMid));
    m_titleLabel->setPalette(palette);
    m_titleLabel->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
}

void TitleCollectionReusableView::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    // 15 points stay free on either side: a width of 320 leaves 290 for the label. Below 30 the
    // width is held at 0 rather than going negative.
    m_titleLabel->setGeometry(15, 0, std::max(0, width() - 30), height());
}

EmotionCell::EmotionCell(const QString &reuseIdentifier, QWidget *parent)
    : platform::CollectionViewCell(reuseIdentifier, parent)
{
    setAttribute(Qt::WA_TranslucentBackground);
}

QImage EmotionCell::image() const
{
    // Before the first setImage there is no image view, and the result is a null image.
    return m_imageView ? m_imageView->image() : QImage();
}

void EmotionCell::setImage(const QImage &image)
{
    if (!m_imageView) {
        // Sized once, to the cell as it is now; emoticon cells keep one size.
        m_imageView = new platform::ImageView(contentView());
        m_imageView->setGeometry(0, 0, width(), height());
        // Mouse events pass through the picture to the cell beneath it.
        m_imageView->setAttribute(Qt::WA_TransparentForMouseEvents);
        // A child added to a parent that is already visible stays hidden until shown.
        m_imageView->show();
    }
    m_imageView->setImage(image);
}
