/*
 * Draws one insurance product as a white card with its logo, name, cover dates and option lines.
 * Setting a product rebuilds the option lines, fills in texts and logo, and then lays everything
 * out by hand from top to bottom. The layout runs again when the cell is resized and when the logo
 * arrives, because the logo's shape sets its width. The option lines sit in one list, other
 * options first and covered items after them, and both the building and the layout rely on that
 * order.
 */
#include "Outings/Screens/InsuranceViews/QXOutingInsuranceBaseInfoCell.h"

#include "Base/Text/TextSizing.h"
#include "Controls/Icons/Icons.h"
#include "Controls/Style/Palette.h"
#include "Controls/Views/LineViews.h"
#include "Controls/Views/ImageViewRemoteImage.h"
#include "Core/Network/RemoteImage/RemoteImageLoader.h"
#include "Platform/Foundation/Localization.h"
#include "Platform/UI/ImageView.h"
#include "Platform/UI/TableView.h"
#include "Platform/UI/ViewUtilities.h"
#include "Outings/Logic/Insurance/LeaderInsuranceLogic.h"

#include <QLabel>
#include <QPointer>

#include <algorithm>
#include <cmath>

namespace {
using platform::keytext::text;

// The gap between the cell's edge and the white card; kMargin is measured from the same edge, so
// the content starts 10 inside the card.
constexpr int kInset = 10;
constexpr int kMargin = 20;
constexpr int kLineHeight = 21;
// Short titles share this width, which lines up the values to their right.
constexpr int kTitleMinWidth = 75;

QLabel *label(QWidget *parent, double pointSize = 14)
{
    auto *l = new QLabel(parent);
    l->setFont(TextSizing::systemFontOfSize(pointSize));
    return l;
}

// The measured width is rounded up and given 5 spare, then held to the minimum: 60.2 gives 66 and
// so 75, while 80.4 gives 86.
int titleWidth(const QLabel *l, int screenWidth)
{
    const double width = TextSizing::sizeWithFont(l->text(), l->font(), float(screenWidth - 2 * kMargin)).width();
    return std::max(int(std::ceil(width)) + 5, kTitleMinWidth);
}

int screenWidth(const QWidget *view)
{
    return view && view->width() > 0 ? view->width() : 375;
}
} // namespace


QXOutingInsuranceBaseInfoCell::QXOutingInsuranceBaseInfoCell(const QString &reuseIdentifier, QWidget *parent)
    : platform::TableViewCell(Style::Default, reuseIdentifier, parent)
{
    setSelectionStyle(SelectionStyle::None);
    m_backView = new QWidget(contentView());
    m_companyLogoImageView = new platform::ImageView(contentView());
    m_eventNameLabel = label(contentView(), 16);
    m_startDateTitleLabel = label(contentView());
    m_startDateLabel = label(contentView());
    m_endDateTitleLabel = label(contentView());
    m_endDateLabel = label(contentView());
    m_insuranceEventName = label(contentView());
    m_separator = new QWidget(contentView());
    platform::setBackgroundColor(m_separator, Palette::color(PaletteRole::Separator));
    // Keeps the white background beneath its siblings; on top it would cover the logo and the
    // labels.
    m_backView->lower();
    // There is no product yet, so this sets just the colours and fixed titles and makes no option
    // lines.
    setupView();
}

// Static, so a table can ask for the height before a cell exists. The result has to agree with the
// vertical steps in layoutCard, or the last lines are cut off or leave a gap.
int QXOutingInsuranceBaseInfoCell::cellHeightForInsuranceBaseinfo(const QXInsuranceBaseinfo *product)
{
    return LeaderInsuranceLogic::cardHeight(product);
}

// A null product empties the card. The lines must exist before layoutCard runs, since it positions
// whatever setupView put in the list.
void QXOutingInsuranceBaseInfoCell::setInsuranceBaseinfo(const QXInsuranceBaseinfoPtr &product)
{
    m_insuranceBaseinfo = product;
    setupView();
    setupData();
    layoutCard();
}

void QXOutingInsuranceBaseInfoCell::setupView()
{
    // The old lines are deleted at once, and the list is cleared so that no dangling pointer is
    // left for layoutCard.
    qDeleteAll(m_eventLineLabelViewArray);
    m_eventLineLabelViewArray.clear();
    // A missing product or list becomes an empty list, so the loop needs no null checks of its
    // own.
    const QList<InsuranceEventPtr> others =
        m_insuranceBaseinfo && m_insuranceBaseinfo->otherEvents ? *m_insuranceBaseinfo->otherEvents : QList<InsuranceEventPtr>();
    const QList<InsuranceEventPtr> covered = m_insuranceBaseinfo && m_insuranceBaseinfo->insuranceEvents
                                                 ? *m_insuranceBaseinfo->insuranceEvents
                                                 : QList<InsuranceEventPtr>();
    // Other options first, then the covered items, as the layout lists them.
    for (const QList<InsuranceEventPtr> *list : {&others, &covered}) {
        for (const InsuranceEventPtr &event : *list) {
            auto *line = new TwoLabelLineView(0, contentView());
            // A null event still gets a line, left blank. Skipping it would shift the list against
            // otherEvents->size(), by which layoutCard splits the two groups.
            if (event)
                line->setEvent(int(event->eventType), event->eventName, event->eventDescription);
            // Qt keeps a child hidden when it is added to a parent that is already visible, so the
            // line has to be shown explicitly.
            line->show();
            m_eventLineLabelViewArray.append(line);
        }
    }
    platform::setBackgroundColor(contentView(), Palette::color(PaletteRole::PaperBar));
    platform::setBackgroundColor(m_backView, Qt::white);
    m_startDateTitleLabel->setText(text("开始日期："));
    m_endDateTitleLabel->setText(text("结束日期："));
    m_insuranceEventName->setText(text("保障项目："));
}

void QXOutingInsuranceBaseInfoCell::setupData()
{
    // Id 0 shows the placeholder and drops the logo a reused card may still wait for.
    const qint64 picId = m_insuranceBaseinfo ? std::max<qint64>(m_insuranceBaseinfo->picId, 0) : 0;
    QPointer<QXOutingInsuranceBaseInfoCell> self(this);
    ImageViewRemoteImage::setImageWithFileID(
        *m_companyLogoImageView, picId, Icons::image(IconId::AppLogo, 30), 0,
        [self](const RemoteImageReply *, const QImage &image) {
            // The reply may come after the cell is gone. A null image leaves the placeholder in
            // place.
            if (!self || image.isNull())
                return;
            self->m_companyLogoImageView->setImage(image);
            self->layoutCard();
        },
        {});
    // An invalid date gives an empty string, so the suffix does not appear without a date.
    const auto dateText = [](const QDateTime &date, const char *format) {
        return date.isValid() ? text(format).replace(QStringLiteral("%@"), date.toString(QStringLiteral("yyyy-MM-dd")))
                              : QString();
    };
    m_eventNameLabel->setText(m_insuranceBaseinfo ? m_insuranceBaseinfo->insuranceName : QString());
    m_startDateLabel->setText(m_insuranceBaseinfo ? dateText(m_insuranceBaseinfo->starDate, "%@(0时起)") : QString());
    m_endDateLabel->setText(m_insuranceBaseinfo ? dateText(m_insuranceBaseinfo->endDate, "%@(24时止)") : QString());
}

void QXOutingInsuranceBaseInfoCell::resizeEvent(QResizeEvent *event)
{
    platform::TableViewCell::resizeEvent(event);
    layoutCard();
}

void QXOutingInsuranceBaseInfoCell::layoutCard()
{
    // Positions use the content view's width, while titles are measured against the window's
    // width, with 375 when there is none.
    const int w = contentView()->width();
    const int screen = screenWidth(window());
    m_backView->setGeometry(kInset, kInset, std::max(0, w - 2 * kInset), std::max(0, contentView()->height() - 2 * kInset));
    const QImage logo = m_companyLogoImageView->image();
    // Keeps the logo 30 high in its own proportions: an image of 120 by 60 becomes 60 wide. The
    // check for height 0 also prevents a division by zero.
    const int logoWidth = logo.isNull() || logo.height() == 0 ? 30 : 30 * logo.width() / logo.height();
    m_companyLogoImageView->setGeometry(kMargin, kMargin, logoWidth, 30);
    // QRect::bottom() is y + height - 1, hence the + 1. The logo covers 20 to 49, so the name
    // starts at 55 and ends at 76, the separator is at 86 and the start date at 96.
    m_eventNameLabel->setGeometry(kMargin, m_companyLogoImageView->geometry().bottom() + 1 + 5, w - 2 * kMargin, kLineHeight);
    const int nameBottom = m_eventNameLabel->geometry().bottom() + 1;
    m_separator->setGeometry(kMargin, nameBottom + 10, std::max(0, w - 2 * kMargin), 1);
    const int startTitleWidth = titleWidth(m_startDateTitleLabel, screen);
    m_startDateTitleLabel->setGeometry(kMargin, nameBottom + 20, startTitleWidth, kLineHeight);
    // The value runs from the end of its title to the right margin: at width 375 with a title of
    // 75 it starts at 95 and is 375 - 20 - 95 = 260 wide.
    m_startDateLabel->setGeometry(kMargin + startTitleWidth, nameBottom + 20, w - kMargin - (kMargin + startTitleWidth), kLineHeight);
    const int endY = m_startDateTitleLabel->geometry().bottom() + 1 + 5;
    const int endTitleWidth = titleWidth(m_endDateTitleLabel, screen);
    m_endDateTitleLabel->setGeometry(kMargin, endY, endTitleWidth, kLineHeight);
    m_endDateLabel->setGeometry(kMargin + endTitleWidth, endY, w - kMargin - (kMargin + endTitleWidth), kLineHeight);
    const qsizetype others =
        m_insuranceBaseinfo && m_insuranceBaseinfo->otherEvents ? m_insuranceBaseinfo->otherEvents->size() : 0;
    // With the start date at 96, endY is 122 and the first option line is at 122 + 21 + 5 = 148.
    // Without other options the heading takes that place.
    int y = endY + kLineHeight + 5;
    for (qsizetype i = 0; i < others && i < m_eventLineLabelViewArray.size(); ++i)
        m_eventLineLabelViewArray.at(i)->setGeometry(kMargin, y + int(i) * LeaderInsuranceLogic::kOptionLineStep,
                                                     w - 2 * kMargin, kLineHeight);
    const int headingY = y + int(others) * LeaderInsuranceLogic::kOptionLineStep;
    m_insuranceEventName->setGeometry(kMargin, headingY, titleWidth(m_insuranceEventName, screen), kLineHeight);
    y = headingY + kLineHeight + 5;
    // The covered items follow in the same list but count from the heading: with 2 other options,
    // index 2 is the first line below it.
    for (qsizetype i = others; i < m_eventLineLabelViewArray.size(); ++i)
        m_eventLineLabelViewArray.at(i)->setGeometry(kMargin, y + int(i - others) * LeaderInsuranceLogic::kOptionLineStep,
                                                     w - 2 * kMargin, kLineHeight);
    update();
}

