/*
 * Draws one sign-in point as a white card with its name, distance, rank, time and a check mark.
 * setActivitySingPoint picks texts and colours by whether the point is signed, then calls
 * layoutViews, which sizes the labels by their text; a resize runs the same layout. Labels with a
 * coloured number hold HTML, so the readable text travels beside it in the "plainText" property,
 * from which the distance label is measured.
 */
#include "Outings/Screens/EventSignIn/ActivitySignListCell.h"

#include "Base/Dates/DateUtility.h"
#include "Controls/Icons/Icons.h"
#include "Controls/Style/KitFonts.h"
#include "Controls/Style/KitText.h"
#include "Controls/Style/Palette.h"
#include "Platform/Foundation/Localization.h"
#include "Outings/Screens/EventSignIn/SignPointDetailView.h"

#include <QLabel>
#include <QPainter>
#include <QPainterPath>

#include <algorithm>

namespace {
constexpr int kSignRowStatusSide = 50;
// Style 22 of the date formatter: "MM-dd HH:mm:ss".
constexpr int kSignRowTimeStyle = 22;

QString signRowColourStyle(const QColor &color)
{
    // name() gives the colour as #rrggbb, so a transparency in the palette colour is lost here.
    return QStringLiteral("QLabel { background: transparent; color: %1; }").arg(color.name());
}

void setSignRowPlain(QLabel *label, const QString &text, const QColor &color)
{
    // Set explicitly, because a QLabel left to guess could read a point name with tags in it as
    // HTML. It also resets a reused label that last showed highlighted text.
    label->setTextFormat(Qt::PlainText);
    label->setText(text);
    label->setStyleSheet(signRowColourStyle(color));
}

void setSignRowHighlighted(QLabel *label, const QString &text, const QString &part, const QColor &base, const QColor &accent)
{
    label->setTextFormat(Qt::RichText);
    label->setStyleSheet(signRowColourStyle(base));
    // The style sheet is set first and the label's own font is handed on, so the HTML is built
    // with the font the label uses.
    label->setText(SignPointDetailView::highlighted(text, part, label->font(), base, accent).toHtml());
    // From here text() returns HTML, which would measure far too wide; layoutViews reads this
    // property for the distance instead.
    label->setProperty("plainText", text);
}

int signRowTextWidth(const QLabel *label, const QString &text)
{
    // Two spare pixels keep the last character from being cut off.
    return KitText::textWidth(label, text) + 2;
}
} // namespace

ActivitySignListCell::ActivitySignListCell(Style style, const QString &reuseIdentifier, QWidget *parent)
    : TableViewCell(style, reuseIdentifier, parent)
{
    buildViews();
}

void ActivitySignListCell::buildViews()
{
    setSelectionStyle(SelectionStyle::None);
    setBackgroundColor(Qt::transparent);
    m_nameLabel = new QLabel(contentView());
    m_nameLabel->setFont(KitStyle::font(FontRole::Title));
    for (QLabel **label : {&m_distanceLabel, &m_rankLabel, &m_timeLabel}) {
        *label = new QLabel(contentView());
        (*label)->setFont(KitStyle::font(FontRole::Caption));
    }
    m_timeLabel->setAlignment(Qt::AlignCenter);
    m_statusImageView = new QLabel(contentView());
    m_statusImageView->setAlignment(Qt::AlignCenter);
}

// Fills the row again from scratch, as cells are reused. A null point counts as unsigned, with an
// empty name and a distance of 0.0.
void ActivitySignListCell::setActivitySingPoint(const KRActivitySingPointPtr &point)
{
    m_activitySingPoint = point;
    const QColor grey = Palette::color(PaletteRole::TextSubtle);
    const QColor red = Palette::color(PaletteRole::Danger);
    const QColor dark = Palette::color(PaletteRole::Text);
    const QColor faint = Palette::color(PaletteRole::SecondaryText);
    const QColor platformGrey = Palette::color(PaletteRole::TertiaryText);
    const QColor lightGrey = Palette::color(PaletteRole::DisabledText);

    const bool isSigned = point && point->isSigned();
    // The distance is in metres and shown in kilometres with one decimal: 12345 becomes 12.3. The
    // number is kept apart from the full text so that it alone can be highlighted.
    const QString number = QString::asprintf("%0.1f", (point ? point->distanceToFirstPoint : 0) / 1000.0);
    const QString distance = KRLocalizedString(QStringLiteral("%@km")).replace(QStringLiteral("%@"), number);
    setSignRowPlain(m_nameLabel, point ? point->name : QString(), isSigned ? dark : lightGrey);
    if (isSigned) {
        m_statusImageName = QStringLiteral("activity_sign_success_icon");
        // The icon is 50 - 14 = 36 px, centred in its 50 px label.
        m_statusImageView->setPixmap(QPixmap::fromImage(Icons::image(IconId::CheckOn, kSignRowStatusSide - 14, PaletteRole::Brand)));
        setSignRowHighlighted(m_distanceLabel, distance, number, grey, red);
        // Rank 0 means signed but not ranked yet and shows "--", while an unsigned point shows
        // "---".
        if (point->signRank != 0) {
            const QString rank = QString::number(point->signRank);
            setSignRowHighlighted(m_rankLabel, KRLocalizedString(QStringLiteral("第%u名")).replace(QStringLiteral("%u"), rank), rank,
                           grey, red);
        } else {
            setSignRowPlain(m_rankLabel, QStringLiteral("--"), platformGrey);
        }
        setSignRowPlain(m_timeLabel, DateUtility::timeDateFormatter(point->signTime, kSignRowTimeStyle), dark);
    } else {
        m_statusImageName = QStringLiteral("Activity_No_Signed_Image");
        m_statusImageView->setPixmap(
            QPixmap::fromImage(Icons::image(IconId::CheckOff, kSignRowStatusSide - 14, PaletteRole::SecondaryText)));
        setSignRowPlain(m_distanceLabel, distance, faint);
        setSignRowPlain(m_rankLabel, QStringLiteral("---"), platformGrey);
        setSignRowPlain(m_timeLabel, QStringLiteral("---"), lightGrey);
    }
    // Highlighted labels stored their readable text already. Plain ones do it here, or a reused
    // row would keep the width of its previous distance.
    for (QLabel *label : {m_distanceLabel, m_rankLabel})
        if (label->textFormat() == Qt::PlainText)
            label->setProperty("plainText", label->text());
    // The widths follow the text, so new text needs a new layout even if the cell keeps its size.
    layoutViews();
}

void ActivitySignListCell::resizeEvent(QResizeEvent *event)
{
    TableViewCell::resizeEvent(event);
    layoutViews();
}

void ActivitySignListCell::layoutViews()
{
    const QString distance = m_distanceLabel->property("plainText").toString();
    m_nameLabel->setGeometry(20, 10, std::min(300, signRowTextWidth(m_nameLabel, m_nameLabel->text())), 25);
    // QRect::bottom() is top + height - 1, hence the + 1: the name covers 10 to 34, and the second
    // line starts at 34 + 1 + 4 = 39.
    const int rowTop = m_nameLabel->geometry().bottom() + 1 + 4;
    m_distanceLabel->setGeometry(20, rowTop, std::min(300, signRowTextWidth(m_distanceLabel, distance)), 21);
    // Each label starts where the one before it ends. With a distance label 48 wide, the rank
    // starts at 20 + 48 + 20 = 88 and, being a fixed 70 wide, puts the time at 88 + 70 + 15 = 173.
    m_rankLabel->setGeometry(m_distanceLabel->geometry().right() + 1 + 20, rowTop, 70, 21);
    m_timeLabel->setGeometry(m_rankLabel->geometry().right() + 1 + 15, rowTop,
                             std::min(300, signRowTextWidth(m_timeLabel, m_timeLabel->text())), 21);
    // Held to the right edge: 50 px wide from width - 60 leaves a margin of 10.
    m_statusImageView->setGeometry(contentView()->width() - 60, 5, kSignRowStatusSide, kSignRowStatusSide);
}

void ActivitySignListCell::paintEvent(QPaintEvent *event)
{
    TableViewCell::paintEvent(event);
    // The row's plate: a white card with a hairline, over the list's grey ground.
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    QPainterPath plate;
    // Drawn 8 px in from the sides and 1 px from top and bottom, so the border stays inside the
    // cell. The labels are child widgets and are painted after this, on top of the plate.
    plate.addRoundedRect(QRectF(rect()).adjusted(8, 1, -8, -1), 4, 4);
    painter.fillPath(plate, QColor(Qt::white));
    painter.setPen(QPen(Palette::color(PaletteRole::Separator), 0.5));
    painter.drawPath(plate);
}
