/*
 * Fills a list row with one outing: setActivity stores the record and pushes its cover, name,
 * route, dates and state into child widgets built once by the constructor. The static helpers turn
 * a record into display strings and a state into a title and colour, so they work without a row.
 * Placement is separate: resizeEvent computes geometry from the content view's size alone, so new
 * data needs no layout pass.
 */
#include "Outings/Kit/MyOutings/QXCustomerActivityTableViewCell.h"

#include "Base/Text/TextSizing.h"
#include "Controls/Icons/Icons.h"
#include "Controls/Style/KitFonts.h"
#include "Controls/Style/Palette.h"
#include "Core/Network/NSParameterHelper.h"
#include "Controls/Views/KRImageView.h"
#include "Platform/Foundation/Localization.h"
#include "Outings/Screens/OutingsStyle.h"

#include <QLabel>
#include <QPushButton>

namespace {

using platform::keytext::text;

QLabel *customerRowLabel(QWidget *parent, int size, PaletteRole role)
{
    auto *label = new QLabel(parent);
    label->setFont(TextSizing::systemFontOfSize(size));
    // Names and addresses are data, so markup in them must show as typed instead of being rendered
    // as rich text.
    label->setTextFormat(Qt::PlainText);
    label->setStyleSheet(QStringLiteral("QLabel { background: transparent; color: %1; }").arg(Palette::css(role)));
    return label;
}

} // namespace

QXCustomerActivityTableViewCell::QXCustomerActivityTableViewCell(QWidget *parent)
    : platform::TableViewCell(Style::Default, kReuseIdentifier, parent)
{
    QWidget *content = contentView();
    m_iconImageView = new KRImageView(content);
    m_iconImageView->setContentMode(KRImageView::ContentMode::ScaleAspectFill);
    m_iconImageView->setPlacehoderMode(KRImageView::ContentMode::ScaleAspectFill);
    m_iconImageView->setPlaceholderImage(Icons::image(IconId::ChatActivityCover, 60));
    m_titleLabel = customerRowLabel(content, 15, PaletteRole::Text);
    m_addressLabel = customerRowLabel(content, 13, PaletteRole::SecondaryText);
    m_dateLabel = customerRowLabel(content, 13, PaletteRole::SecondaryText);
    m_statusButton = new QPushButton(content);
    m_statusButton->setFont(KitStyle::font(FontRole::Caption));
    m_statusButton->setFocusPolicy(Qt::NoFocus);
    // The button only displays the state. Letting mouse events through means a click on it reaches
    // the widget beneath.
    m_statusButton->setAttribute(Qt::WA_TransparentForMouseEvents);
}

QString QXCustomerActivityTableViewCell::addressStringForActivity(const KRActivityBaseInfo &activity)
{
    if (activity.startAddress.isEmpty() && activity.destination.isEmpty())
        return {};
    QString text;
    if (!activity.startAddress.isEmpty()) {
        // Of "省-市" only the city shows.
        const QStringList parts = activity.startAddress.split(QLatin1Char('-'), Qt::SkipEmptyParts);
        // "浙江-杭州" splits into two parts and gives "杭州-". Empty parts are skipped, so a text of
        // dashes alone leaves no part and is then used whole; without that check last() would run
        // on an empty list.
        text = (parts.isEmpty() ? activity.startAddress : parts.last()) + QLatin1Char('-');
    }
    if (!activity.destination.isEmpty())
        text += activity.destination;
    return text;
}

// The result variable is named text as well and hides the imported function of that name within
// its own initializer, which is why the call there is fully qualified.
QString QXCustomerActivityTableViewCell::timeStringForActivity(const KRActivityBaseInfo &activity)
{
    // Both dates are turned to UTC before formatting. In a zone four hours behind, midnight UTC of
    // 5 May is still 20:00 on 4 May and would otherwise print as 05.04.
    if (!activity.startTime.isValid() && !activity.endTime.isValid())
        return {};
    // Trip days travel as UTC midnights of the days picked.
    QString text = platform::keytext::text("时间:");
    if (activity.startTime.isValid())
        text += activity.startTime.toUTC().toString(QStringLiteral("MM.dd")) + QLatin1Char('-');
    if (activity.endTime.isValid())
        text += activity.endTime.toUTC().toString(QStringLiteral("MM.dd"));
    return text;
}

QXCustomerActivityTableViewCell::StateStyle QXCustomerActivityTableViewCell::stateStyle(qint8 activityState)
{
    switch (activityState) {
    case KRActivityStateRecruiting: return {text("召集中"), Palette::color(PaletteRole::Brand)};
    case KRActivityStateStarted: return {text("已开始"), Palette::color(PaletteRole::Brand)};
    case KRActivityStateFiling: return {text("报备中"), OutingsStyle::outingStateOrange()};
    case KRActivityStateEnded: return {text("已结束"), Palette::color(PaletteRole::SecondaryText)};
    case KRActivityStateCancelled: return {text("已取消"), Palette::color(PaletteRole::SecondaryText)};
    case KRActivityStateClosed: return {text("已关闭"), Palette::color(PaletteRole::SecondaryText)};
    // An unknown state yields an empty title and an invalid colour, which
    // reloadStatusButtonForActivity takes as the sign to clear the style sheet.
    default: return {};
    }
}

void QXCustomerActivityTableViewCell::setActivity(const KRActivityBaseInfoPtr &activity)
{
    m_activity = activity;
    // A null activity is shown as a default record, so the same assignments below also clear the
    // row. The record is a named local because shown may refer to it until the end of the method.
    const KRActivityBaseInfo empty;
    const KRActivityBaseInfo &shown = activity ? *activity : empty;
    // Id 0 shows the placeholder and drops the cover a reused row may still wait for.
    const qint64 fileId = NSParameterHelper::fileIdFromUrl(shown.coverPicUrl());
    m_iconImageView->setFileId(fileId > 0 ? fileId : 0, 21);
    m_titleLabel->setText(shown.activityName);
    m_addressLabel->setText(addressStringForActivity(shown));
    m_dateLabel->setText(timeStringForActivity(shown));
    reloadStatusButtonForActivity(shown);
}

void QXCustomerActivityTableViewCell::reloadStatusButtonForActivity(const KRActivityBaseInfo &activity)
{
    const StateStyle style = stateStyle(activity.activityState);
    m_statusButton->setText(style.title);
    // The one colour fills both %1 places, text and border. Setting an empty sheet for an invalid
    // tint matters on a reused row, which would otherwise keep the colour of its last state.
    m_statusButton->setStyleSheet(style.tint.isValid()
                                      ? QStringLiteral("QPushButton { color: %1; border: 1px solid %1; border-radius: 3px; "
                                                       "background: transparent; padding: 0 4px; }")
                                            .arg(style.tint.name())
                                      : QString());
}

void QXCustomerActivityTableViewCell::resizeEvent(QResizeEvent *event)
{
    platform::TableViewCell::resizeEvent(event);
    const int w = contentView()->width();
    const int h = contentView()->height();
    // For a content width of 375 the title spans 112 to 297, the button 305 to 363, and the
    // address and date 112 to 363. The cover ends at 102, ten pixels before the texts. The
    // std::max calls keep sizes from going negative in a very small row.
    m_iconImageView->setGeometry(12, 10, 90, std::max(0, h - 20));
    m_titleLabel->setGeometry(112, 10, std::max(0, w - 190), 22);
    m_statusButton->setGeometry(w - 70, 10, 58, 22);
    m_addressLabel->setGeometry(112, 36, std::max(0, w - 124), 20);
    m_dateLabel->setGeometry(112, 58, std::max(0, w - 124), 20);
}
