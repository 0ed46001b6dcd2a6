/*
 * Shows an icon beside a title of several lines, with the measuring kept in the data object and
 * the widgets in the cell. setCellData() lets the data configure itself, has it compute its
 * frames, then copies icon and text into the views and applies those frames. Measuring and display
 * share titleFont() and richTitle(), and must go on doing so, or the label would not fit the
 * height worked out for it.
 */
#include "Points/Screens/Cells/InterestPointTitleTableViewCell.h"

#include "Controls/Style/KitFonts.h"
#include "Controls/Style/Palette.h"
#include "Platform/UI/ImageView.h"
#include "Platform/UI/TableView.h"

#include <QFontMetrics>
#include <QLabel>
#include <QRegularExpression>
#include <QTextDocument>

namespace {

QFont titleFont()
{
    QFont font;
    font.setPixelSize(KitStyle::fontSize(FontRole::Figure));
    return font;
}

} // namespace

// Links are searched for in the raw title and each piece is escaped only after it is cut out,
// because the match positions count raw characters. Escaping first would lengthen the text and
// change the links themselves.
QString InterestPointTitleCellData::richTitle(const QString &title)
{
    // Only web links are made tappable; phone numbers and mail addresses stay text.
    static const QRegularExpression link(QStringLiteral("https?://[^\\s<>\"]+"), QRegularExpression::CaseInsensitiveOption);
    QString out;
    qsizetype from = 0;
    for (auto it = link.globalMatch(title); it.hasNext();) {
        const QRegularExpressionMatch match = it.next();
        out += title.mid(from, match.capturedStart() - from).toHtmlEscaped();
        const QString url = match.captured().toHtmlEscaped();
        out += QStringLiteral("<a href=\"%1\">%1</a>").arg(url);
        from = match.capturedEnd();
    }
    // Takes the text after the last link, or the whole title when nothing matched and from is
    // still 0.
    out += title.mid(from).toHtmlEscaped();
    // Line breaks are turned into tags last, since escaping afterwards would show the tags as
    // text. The link pattern stops at white space, so no break can fall inside an anchor.
    out.replace(QLatin1Char('\n'), QStringLiteral("<br/>"));
    return out;
}

void InterestPointTitleCellData::updateFrame(double screenWidth)
{
    m_iconFrame = QRectF(12, 12, 45, 45);
    QTextDocument document;
    document.setDefaultFont(titleFont());
    document.setHtml(richTitle(title));
    // The document's default margin would otherwise be counted in the measured size.
    document.setDocumentMargin(0);
    // The 75 is the title's left edge at 69 plus 6 kept free at the right, so a 375 wide screen
    // leaves 300.
    const double maxWidth = screenWidth - 75;
    document.setTextWidth(maxWidth);
    const QSizeF measured(qMin(maxWidth, document.idealWidth()), qMin(500.0, document.size().height()));
    m_titleFrame = QRectF(69, 12, measured.width(), measured.height());
    // A title 60 high gives a row of 80 and stays at top 12. One 30 high would give 50, so the row
    // is raised to 70 and the title is centred at (70 - 30) / 2 = 20.
    m_cellHeight = measured.height() + 20;
    if (m_cellHeight < 70) {
        m_cellHeight = 70;
        m_titleFrame.moveTop((70 - measured.height()) / 2);
    }
}

InterestPointTitleTableViewCell::InterestPointTitleTableViewCell(QWidget *parent)
    : platform::TableViewCell(Style::Default, kReuseIdentifier, parent)
{
    setSelectionStyle(SelectionStyle::None);
    m_iconView = new platform::ImageView(contentView());
    m_titleLabel = new QLabel(contentView());
    m_titleLabel->setFont(titleFont());
    m_titleLabel->setWordWrap(true);
    m_titleLabel->setTextFormat(Qt::RichText);
    m_titleLabel->setTextInteractionFlags(Qt::LinksAccessibleByMouse);
    m_titleLabel->setOpenExternalLinks(false);
    m_titleLabel->setStyleSheet(QStringLiteral("color: %1; background: transparent;").arg(Palette::css(PaletteRole::Text)));
    // The handler reads m_data when the link is activated, so a reused cell reports to the data it
    // shows now.
    connect(m_titleLabel, &QLabel::linkActivated, this, [this](const QString &link) {
        if (m_data && m_data->didClickLinkBlock && link.startsWith(QLatin1String("http"), Qt::CaseInsensitive))
            m_data->didClickLinkBlock(*m_data, link);
    });
}

InterestPointTitleTableViewCell *InterestPointTitleTableViewCell::cellWithTableView(platform::TableView *tableView)
{
    if (auto *cell = qobject_cast<InterestPointTitleTableViewCell *>(tableView->dequeueReusableCellWithIdentifier(kReuseIdentifier)))
        return cell;
    return new InterestPointTitleTableViewCell;
}

void InterestPointTitleTableViewCell::setCellData(const InterestPointTitleCellDataPtr &data)
{
    // This runs before the measuring because the block may change the title or icon.
    if (data && data->configBlock)
        data->configBlock(*data);
    if (data)
        data->updateFrame();
    m_data = data;
    m_iconView->setImage(data ? data->icon : QImage());
    m_titleLabel->setText(data ? InterestPointTitleCellData::richTitle(data->title) : QString());
    layoutSubviews();
}

void InterestPointTitleTableViewCell::layoutSubviews()
{
    platform::TableViewCell::layoutSubviews();
    if (!m_data || !m_iconView)
        return;
    m_iconView->setGeometry(m_data->iconFrame().toRect());
    // The title frame is rounded outwards so that a fractional measured size does not cut off the
    // last pixels of text.
    m_titleLabel->setGeometry(m_data->titleFrame().toAlignedRect());
}
