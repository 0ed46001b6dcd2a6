/*
 * Shows one recorded track as a time-line row. The constructor builds the cover, the labels and
 * three caption buttons; setUserDymanicInfo then fills them from the item's track and places them
 * by its track layout. The day and title arrive as styled runs, which a local helper turns into
 * HTML for the rich text labels. Rows are reused, so each text that may be missing is written as
 * an empty one and not skipped.
 */
#include "Feed/Screens/Timeline/DynamicTrackCell.h"

#include "Base/Dates/DateUtility.h"
#include "Controls/Icons/Icons.h"
#include "Controls/Style/KitFonts.h"
#include "Controls/Style/Palette.h"
#include "Controls/Views/KRImageView.h"
#include "Feed/Services/Timeline/DynamciTimelineLayout.h"
#include "Feed/Screens/Timeline/TimelineCellParts.h"
#include "Platform/UI/TableView.h"
#include "Tracks/Services/Cloud/CloudTrackInfo.h"
#include "Tracks/Services/Model/KorvaTrackInfo.h"

#include <QLabel>
#include <QPushButton>

namespace {

constexpr int kDynamicTrackCellCoverSpec = 34;
constexpr int kDynamicTrackCellIconSize = 14;

QPushButton *dynamicTrackCellRowButton(QWidget *parent)
{
    auto *button = new QPushButton(parent);
    // A caption with its icon, not a control: touches go to the row.
    button->setAttribute(Qt::WA_TransparentForMouseEvents);
    // Leaves the caption out of keyboard focus too, not just out of mouse handling.
    button->setFocusPolicy(Qt::NoFocus);
    button->setFlat(true);
    button->setFont(KitStyle::font(FontRole::Caption));
    button->setIconSize(QSize(kDynamicTrackCellIconSize, kDynamicTrackCellIconSize));
    // A push button centres its text and draws a frame by default; the sheet removes both, and
    // zero padding lets the content start at the left edge of the layout's frame. The font comes
    // from setFont, as the sheet names none.
    button->setStyleSheet(QStringLiteral("QPushButton { border: none; background: transparent; text-align: left;"
                                         " padding: 0px; color: %1; }")
                              .arg(Palette::color(PaletteRole::TertiaryText).name()));
    return button;
}

// Turns each run into one span with its own size and, if it has one, its colour. The run fonts
// must be sized in pixels: pixelSize() returns -1 for a font sized in points.
QString dynamicTrackCellHtml(const AttributedText &text)
{
    QString html;
    for (const TextRun &run : text.runs) {
        QString style = QStringLiteral("font-size:%1px;").arg(run.font.pixelSize());
        if (run.color)
            style += QStringLiteral("color:%1;").arg(run.color->name());
        // Escaping keeps a name such as "a<b" from being read as markup. Both values go in through
        // a single arg call, so a "%2" inside the text is left as it is.
        html += QStringLiteral("<span style=\"%1\">%2</span>").arg(style, run.text.toHtmlEscaped());
    }
    return html;
}

} // namespace

DynamicTrackCell::DynamicTrackCell(const QString &reuseIdentifier, QWidget *parent)
    : platform::TableViewCell(Style::Default, reuseIdentifier, parent)
{
    QWidget *content = contentView();
    m_cover = TimelineCellParts::cover(content);
    m_titleLabel = TimelineCellParts::titleLabel(content);
    m_timeLabel = TimelineCellParts::timeLabel(content);

    m_typeButton = dynamicTrackCellRowButton(content);
    m_distanceButton = dynamicTrackCellRowButton(content);
    m_durationButton = dynamicTrackCellRowButton(content);
    // The clock is the same for any track, so it is set once here; the type and distance icons are
    // set with each track.
    m_durationButton->setIcon(QIcon(QPixmap::fromImage(Icons::imageForName(
        QStringLiteral("icon-time"), kDynamicTrackCellIconSize, Palette::color(PaletteRole::FillGrey)))));
}

void DynamicTrackCell::setUserDymanicInfo(const UserDymanicInfoPtr &info)
{
    m_info = info;
    const auto track = info ? info->track() : nullptr;
    if (!track)
        return;
    const DynamciTrackLayout &layout = info->trackLayout();
    const std::optional<AttributedText> day = info->timeString();
    m_timeLabel->setText(day ? dynamicTrackCellHtml(*day) : QString());
    m_timeLabel->setGeometry(layout.timeFrame().toRect());

    m_cover->setFileId(CloudTrackInfo::thumbnail(*track), kDynamicTrackCellCoverSpec);
    m_cover->setGeometry(layout.coverFrame().toRect());

    const UserDymanicTitle title = info->attributedTitle(layout.screenWidth());
    m_titleLabel->setText(TimelineCellParts::titleHtmlWithLogo(dynamicTrackCellHtml(title.text), title.logo));
    // The label wraps a little differently from the measure: it gets the whole column, at the
    // frame's place and height, so the mark never falls to a line of its own.
    QRect titleFrame = layout.titleFrame().toRect();
    // The width runs from the text column to 5 short of the right edge: on a screen 375 wide, a
    // column starting at 70 would give 300.
    titleFrame.setWidth(int(layout.screenWidth() - DynamciTimelineLayout::kTextColumnX - 5));
    m_titleLabel->setGeometry(titleFrame);

    const QColor grey = Palette::color(PaletteRole::FillGrey);
    m_typeButton->setText(track->trackTypeName());
    // The icon name is built from the type, so type 3 asks for "icon-track-type-3"; a new track
    // type needs a picture of that name.
    m_typeButton->setIcon(QIcon(QPixmap::fromImage(Icons::imageForName(
        QStringLiteral("icon-track-type-%1").arg(track->trackType()), kDynamicTrackCellIconSize, grey))));
    m_typeButton->setGeometry(layout.typeFrame().toRect());

    // A track without a distance text gets an empty one, which clears the length of the row's
    // former track.
    m_distanceButton->setText(track->distanceString().value_or(QString()));
    m_distanceButton->setIcon(QIcon(QPixmap::fromImage(
        Icons::imageForName(QStringLiteral("icon-mile"), kDynamicTrackCellIconSize, grey))));
    m_distanceButton->setGeometry(layout.distanceFrame().toRect());

    // This is the total time with pauses left in, unlike the sport row, which takes them off; the
    // cast drops any fraction of a second.
    m_durationButton->setText(DateUtility::getFormartTimeStringWith(qint64(track->totalTime())));
    m_durationButton->setGeometry(layout.useTimeFrame().toRect());
}
