/*
 * Implements the text, picture, plain text and icon-with-title rows on top of QXOutingBaseCell.
 * The first three create one content widget and pass it to setupCodeMadeRow, which sizes it from
 * then on; the last places its four views itself in layoutViews. Rows may be filled again with
 * another piece, so each setter replaces what the last one showed.
 */
#include "Outings/Screens/Rows/QXRichContentRows.h"

#include "Controls/Buttons/KRButton.h"
#include "Base/Text/TextSizing.h"
#include "Controls/Icons/Icons.h"
#include "Controls/RichText/RichTextImagePolicy.h"
#include "Controls/Style/KitFonts.h"
#include "Controls/Style/Palette.h"
#include "Outings/Screens/Rows/DescriptionLinks.h"
#include "Outings/Screens/Rows/OutingRichTextView.h"
#include "Outings/Screens/Rows/OutingRowsStyle.h"

#include <QFileInfo>
#include <QImageReader>
#include <QLabel>
#include <QTextDocument>
#include <QTextFrame>

#include <cmath>

namespace {

constexpr int kRichRowPlaceholderPoints = 48;
constexpr int kOutingSampleIcon = 20;
constexpr int kOutingSampleArrow = 30;

// Cache files are ours, but a damaged or oversized one must not stall the table.
QImage richRowReadCacheFile(const QString &path)
{
    // The size is asked for before any pixels are decoded, so an oversized picture is refused
    // cheaply. An unknown size is refused too, and the null image makes the caller try its next
    // source.
    QImageReader reader(path);
    const QSize size = reader.size();
    if (!size.isValid() || size.width() > RichTextImagePolicy::kMaxImageSide || size.height() > RichTextImagePolicy::kMaxImageSide)
        return {};
    return reader.read();
}

} // namespace

QXRichStringCell::QXRichStringCell(Style style, const QString &reuseIdentifier, QWidget *parent)
    : QXOutingBaseCell(style, reuseIdentifier, parent)
    , m_contentLabel(new OutingRichTextView)
{
    // The view was made without a parent; this call puts it into the row, which then owns it.
    setupCodeMadeRow(m_contentLabel);
}

void QXRichStringCell::setRichObj(const QXRichModelPtr &piece)
{
    m_richObj = piece;
    QTextDocument *document = m_contentLabel->document();
    // A null piece clears the text by showing an empty fragment. The text must be in the document
    // before detectLinks searches it.
    AttributedStringHtml::showFragment(document, piece ? piece->richString() : QTextDocumentFragment());
    DescriptionLinks::detectLinks(document);
    // The piece's height was measured without margins; the padding is the row's.
    document->setDocumentMargin(0);
    // The present format is read and changed rather than built anew, so its other settings
    // survive.
    QTextFrameFormat frame = document->rootFrame()->frameFormat();
    frame.setTopMargin(kTextPadding);
    frame.setBottomMargin(kTextPadding);
    document->rootFrame()->setFrameFormat(frame);
}

QXRichImageCell::QXRichImageCell(Style style, const QString &reuseIdentifier, QWidget *parent)
    : QXOutingBaseCell(style, reuseIdentifier, parent)
    , m_contentImageView(new platform::ImageView)
{
    m_contentImageView->setContentMode(platform::ImageView::ContentMode::ScaleAspectFill);
    setupCodeMadeRow(m_contentImageView);
}

void QXRichImageCell::setImageAttach(const QXRichModelImagePtr &piece)
{
    m_imageAttach = piece;
    QImage picture;
    // Sources are tried in order: the cache file, the picture attached to the text, then the
    // placeholder. m_shown records which one won.
    m_shown = ShownPicture::None;
    if (piece && !piece->path().isEmpty() && QFileInfo(piece->path()).isFile()) {
        picture = richRowReadCacheFile(piece->path());
        if (!picture.isNull())
            m_shown = ShownPicture::CacheFile;
    }
    // Reached also when the file exists but is damaged or too large, not just when it is absent.
    if (picture.isNull() && piece) {
        picture = AttributedStringHtml::imageOfFirstAttachment(piece->richString());
        if (!picture.isNull())
            m_shown = ShownPicture::Attachment;
    }
    if (picture.isNull()) {
        picture = Icons::image(IconId::ImagePlaceholder, kRichRowPlaceholderPoints, PaletteRole::Separator);
        m_shown = ShownPicture::Placeholder;
        // Centred at its own size, since filling would blow the small icon up to the whole row.
        m_contentImageView->setContentMode(platform::ImageView::ContentMode::Center);
    } else {
        // Set back explicitly, because the row may have shown the placeholder before.
        m_contentImageView->setContentMode(platform::ImageView::ContentMode::ScaleAspectFill);
    }
    m_contentImageView->setImage(picture);
}

QXOutingNormalTextCell::QXOutingNormalTextCell(Style style, const QString &reuseIdentifier, QWidget *parent)
    : QXOutingBaseCell(style, reuseIdentifier, parent)
    , m_contentLabel(new QLabel)
{
    m_contentLabel->setFont(TextSizing::systemFontOfSize(kFontSize));
    m_contentLabel->setWordWrap(true);
    // Markup in the text is shown as typed instead of being interpreted.
    m_contentLabel->setTextFormat(Qt::PlainText);
    m_contentLabel->setStyleSheet(QStringLiteral("QLabel { background: transparent; color: %1; }")
                                      .arg(Palette::css(PaletteRole::Text)));
    // The label ends 10 short of the row's bottom; rowHeight allows for this.
    setupCodeMadeRow(m_contentLabel, 10);
}

double QXOutingNormalTextCell::rowHeight(const QString &text, double tableWidth)
{
    // The 30 is the content inset of 15 on both sides, so the text is measured at the label's
    // width. At a table width of 320 it wraps at 290; a measured 40.3 rounds up to 41 and gives a
    // row of 67. The label is then 57 high, 16 more than the text. The font must be the one set in
    // the constructor, or lines would be cut off.
    return std::ceil(TextSizing::heightWithFont(text, TextSizing::systemFontOfSize(kFontSize), tableWidth - 30)) + 26;
}

void QXOutingNormalTextCell::setText(const QString &text)
{
    m_text = text;
    m_contentLabel->setText(text);
}

QXOutingSampleCell::QXOutingSampleCell(Style style, const QString &reuseIdentifier, QWidget *parent)
    : QXOutingBaseCell(style, reuseIdentifier, parent)
{
    setSelectionStyle(SelectionStyle::None);
    // Made directly instead of through setupCodeMadeRow, as this row has several views and not a
    // single content widget.
    ensureBackgroundImageView();
    m_iconImageView = new platform::ImageView(this);
    m_iconImageView->setContentMode(platform::ImageView::ContentMode::ScaleAspectFit);
    m_titleLabel = new QLabel(this);
    m_titleLabel->setFont(KitStyle::boldFont(FontRole::Text));
    m_titleLabel->setStyleSheet(QStringLiteral("QLabel { background: transparent; color: %1; }")
                                    .arg(Palette::css(PaletteRole::TextSubtle)));
    m_detailLabel = new QLabel(this);
    m_detailLabel->setFont(KitStyle::font(FontRole::Detail));
    m_detailLabel->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    m_detailLabel->setStyleSheet(QStringLiteral("QLabel { background: transparent; color: %1; }")
                                     .arg(Palette::css(PaletteRole::SecondaryTextGrey)));
    m_arrowButton = new KRButton(this);
    m_arrowButton->setImage(Icons::image(IconId::Forward, 18), KRButton::Normal);
    connect(m_arrowButton, &QAbstractButton::clicked, this, [this] { arrowButtonDidPressed(m_arrowButton); });
    // Comes after all four views exist, since layoutViews uses them unchecked.
    layoutViews();
}

void QXOutingSampleCell::arrowButtonDidPressed(QAbstractButton *button)
{
    // The action is optional; without one the tap does nothing.
    if (m_arrowButtonAction)
        m_arrowButtonAction(button);
}

void QXOutingSampleCell::layoutSubviews()
{
    QXOutingBaseCell::layoutSubviews();
    // Also reached through layoutConstraints, so a changed title gets its new width without a
    // resize.
    layoutViews();
}

void QXOutingSampleCell::resizeEvent(QResizeEvent *event)
{
    QXOutingBaseCell::resizeEvent(event);
    layoutViews();
}

void QXOutingSampleCell::layoutViews()
{
    const int inset = int(OutingRowsStyle::kContentInset);
    const int h = height();
    // The card of a First or Only row starts 5 lower, and the views are centred below that gap. At
    // a height of 45 the centre is 25 there and 22 otherwise. The style is read here, so a new one
    // moves the views at the next layout.
    const int top = backgroundStyle() == First || backgroundStyle() == Only ? int(OutingRowsStyle::kCardInset) : 0;
    const int middle = top + (h - top) / 2;
    m_iconImageView->setGeometry(inset, middle - kOutingSampleIcon / 2, kOutingSampleIcon, kOutingSampleIcon);
    // The button reaches 8 past the content inset: at a width of 320 it runs from 283 to 313,
    // while the content ends at 305.
    const int arrowLeft = width() - inset - kOutingSampleArrow + 8;
    m_arrowButton->setFrame(QRectF(arrowLeft, middle - kOutingSampleArrow / 2, kOutingSampleArrow, kOutingSampleArrow));
    const int titleLeft = inset + kOutingSampleIcon + 8;
    const int titleWidth = std::max(0, m_titleLabel->fontMetrics().horizontalAdvance(m_titleLabel->text()) + 4);
    // The title takes the width of its text plus 4, but stops at the arrow. At a row width of 320
    // it starts at 43 and can be at most 240 wide.
    m_titleLabel->setGeometry(titleLeft, middle - 12, std::min(titleWidth, std::max(0, arrowLeft - titleLeft)), 24);
    const int detailLeft = m_titleLabel->geometry().right() + 8;
    // The detail gets what the title leaves: a title 64 wide ends at 106, so the detail starts at
    // 114 and is 165 wide. A title that fills its space leaves a width of 0, never a negative one.
    m_detailLabel->setGeometry(detailLeft, middle - 12, std::max(0, arrowLeft - 4 - detailLeft), 24);
    // Keeps the views above the card, which is a child of the same row.
    for (QWidget *w : {static_cast<QWidget *>(m_iconImageView), static_cast<QWidget *>(m_titleLabel),
                       static_cast<QWidget *>(m_detailLabel), static_cast<QWidget *>(m_arrowButton)})
        w->raise();
}
