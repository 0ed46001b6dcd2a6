/*
 * Shows one month's figures as a row of four centred texts: the month number in a fixed left
 * column, then distance, time and calories in three equal columns. The constructor builds the
 * labels empty, setContent fills them from a map, and layoutSubviews places them by the content
 * view's size. setSelected marks a selected row through the background colour.
 */
#include "Sport/Screens/QXSportMonthCell.h"

#include "Base/Helpers/TextFormat.h"
#include "Base/Text/TextSizing.h"
#include "Controls/Style/KitFonts.h"
#include "Controls/Style/Palette.h"
#include "Platform/Foundation/Localization.h"
#include "Platform/UI/ViewUtilities.h"
#include "Sport/Logic/Figures/SportFigures.h"

#include <QLabel>

QXSportMonthCell::QXSportMonthCell(QWidget *parent)
    : platform::TableViewCell(Style::Default, kReuseIdentifier, parent)
{
    QWidget *content = contentView();
    m_monthLabel = new QLabel(content);
    m_monthLabel->setFont(KitStyle::font(FontRole::LargeFigure));
    m_monthLabel->setAlignment(Qt::AlignCenter);
    const double size = platform::kDefaultWindowSize.width() > 320 ? 14 : 12;
    for (QLabel **l : {&m_totalMileLabel, &m_totalTimeLabel, &m_totalCaloryLabel}) {
        *l = new QLabel(content);
        (*l)->setFont(TextSizing::systemFontOfSize(size));
        (*l)->setAlignment(Qt::AlignCenter);
    }
    // The base class's own selection look is switched off, which leaves the colour change in
    // setSelected to mark the row.
    setSelectionStyle(SelectionStyle::None);
    setBackgroundColor(Palette::color(PaletteRole::FillWhisper));
}

void QXSportMonthCell::setSelected(bool selected, bool animated)
{
    platform::TableViewCell::setSelected(selected, animated);
    setBackgroundColor(selected ? Palette::color(PaletteRole::Divider) : Palette::color(PaletteRole::FillWhisper));
}

void QXSportMonthCell::setContent(const QVariantMap &content)
{
    // An unchanged map costs no work. The test for an empty month text lets the first call through
    // even when its map is empty and so equals the fresh m_content.
    if (content == m_content && !m_monthLabel->text().isEmpty())
        return;
    m_content = content;
    m_monthLabel->setText(formatText(QStringLiteral("%02ld"), {content.value(QStringLiteral("month")).toLongLong()}));
    m_totalMileLabel->setText(SportFigures::kilometreFigure(content.value(QStringLiteral("totalMileage")).toDouble())
                              + KRLocalizedString(QStringLiteral("公里")));
    // The month's summed total time, pauses included.
    m_totalTimeLabel->setText(SportFigures::timeStringFormTimestamp(content.value(QStringLiteral("totalTime")).toDouble()));
    m_totalCaloryLabel->setText(SportFigures::calorieFigure(content.value(QStringLiteral("caloriesExhausted")).toDouble())
                                + KRLocalizedString(QStringLiteral("千卡")));
}

void QXSportMonthCell::layoutSubviews()
{
    platform::TableViewCell::layoutSubviews();
    const int w = contentView()->width(), h = contentView()->height();
    m_monthLabel->setGeometry(0, 0, 60, h);
    // A width of 320 gives columns of (320 - 60) / 3 = 86 at 60, 146 and 232; the 2 left over stay
    // blank at the right.
    const int column = (w - 60) / 3;
    m_totalMileLabel->setGeometry(60, 0, column, h);
    m_totalTimeLabel->setGeometry(60 + column, 0, column, h);
    m_totalCaloryLabel->setGeometry(60 + 2 * column, 0, column, h);
}
