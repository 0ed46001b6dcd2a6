/*
 * Places the parts of one time-line row and derives the row's height from them. updateFrames sets
 * the columns, then hands over to layoutPlain or layoutAttachment by the post's type; both store
 * the text frame and the cell height, which the background and the state button then read. Text is
 * measured through contentSizeInWidth, which takes its string from contentText. Whether to show
 * the time must be set before updateFrames, because it shifts the whole row down.
 */
#include "Feed/Services/Layouts/DynamicLayout.h"

#include "Base/Dates/DateUtility.h"
#include "Base/Helpers/TextFormat.h"
#include "Platform/Device/Screen.h"
#include "Feed/Services/Layouts/DynamicListFrame.h"
#include "Feed/Services/Layouts/FeedTextMeasure.h"
#include "Feed/Services/Publishing/QXDynamicIssueManager.h"
#include "Platform/Foundation/Localization.h"

#include <cmath>
#include <limits>

namespace {

constexpr double kDynamicLayoutThumbSide = 60;
constexpr double kDynamicLayoutPlainTextLimit = 46; // beside thumbnails: the picture count sits below
constexpr double kDynamicLayoutTextOnlyLimit = 60;

} // namespace

DynamicLayoutPtr DynamicLayout::initWithDynamicInfo(const DynamicInfoPtr &post)
{
    return std::make_shared<DynamicLayout>(post);
}

void DynamicLayout::updateFrames()
{
    updateFrames(platform::screen::width(), isShowButton());
}

void DynamicLayout::updateFrames(double screenWidth, bool showButton)
{
    // Without a post the frames and the height stay as they were.
    if (!m_dynamicInfo)
        return;
    const double top = m_isShowTime ? 10 : 0;
    m_timeFrame = QRectF(0, top, kTimeColumnWidth, 20);
    const double statusWidth = showButton ? kStatusColumnWidth : 0;
    // Content starts after both columns: x 60 without the state column, 84 with it.
    const double x0 = kTimeColumnWidth + statusWidth;
    if (m_dynamicInfo->type == DynamicTypeNormal)
        layoutPlain(screenWidth, x0, top, statusWidth);
    else
        layoutAttachment(screenWidth, x0, top, statusWidth);
    // Must follow the layout call, which sets the cell height. Taking off top and the last 10
    // leaves the height of the content alone, 60 for a post with thumbnails.
    m_backgroundFrame = QRectF(kTimeColumnWidth, top, screenWidth - kTimeColumnWidth - statusWidth - 10, m_cellHeght - top - 10);
    if (showButton)
        m_statusButtonFrame = QRectF(kTimeColumnWidth, top, kStatusColumnWidth, m_cellHeght - top - 10);
}

void DynamicLayout::layoutPlain(double screenWidth, double x0, double top, double statusWidth)
{
    const qsizetype files = m_dynamicInfo->files.size();
    if (files > 0) {
        // One picture takes 60, two or more take 120, however many there are. At width 375 without
        // the state column, the text then starts at 125 or 185 and is 240 or 180 wide.
        m_imagesFrame = QRectF(x0, top, files == 1 ? kDynamicLayoutThumbSide : 2 * kDynamicLayoutThumbSide, kDynamicLayoutThumbSide);
        const double tx = m_imagesFrame.right() + 5;
        const double tw = screenWidth - tx - 10;
        m_textFrame = QRectF(QPointF(tx, top), contentSizeInWidth(float(tw), float(kDynamicLayoutPlainTextLimit)));
        // The text limit of 46 plus this line's 14 equals the thumbnail's 60, so the count ends
        // level with the pictures.
        if (files >= 2)
            m_imageCountFrame = QRectF(tx, top + kDynamicLayoutPlainTextLimit, tw, 14);
        m_cellHeght = top + kDynamicLayoutThumbSide + 10;
    } else {
        const double tw = screenWidth - kTimeColumnWidth - statusWidth - 10;
        m_textFrame = QRectF(QPointF(x0, top), contentSizeInWidth(float(tw), float(kDynamicLayoutTextOnlyLimit)));
        m_cellHeght = m_textFrame.bottom() + 10;
    }
}

void DynamicLayout::layoutAttachment(double screenWidth, double x0, double top, double statusWidth)
{
    const double tw = screenWidth - kTimeColumnWidth - statusWidth - 10;
    // The largest float stands for no limit here, so the row grows with the text.
    m_textFrame = QRectF(QPointF(x0, top), contentSizeInWidth(float(tw), std::numeric_limits<float>::max()));
    double y = m_textFrame.bottom() + 5;
    if (m_dynamicInfo->extInfo) {
        m_extInfoFrame = QRectF(x0, y, tw, DynamicListFrame::kAttachmentHeight);
        y += DynamicListFrame::kAttachmentHeight + 5;
    }
    // With a card the row ends 95 below the text (5 + 80 + 5 + 5), without one 10 below it.
    m_cellHeght = y + 5;
}

bool DynamicLayout::isShowButton() const
{
    return QXDynamicIssueManager::shareDynamicIssueManager().issueStateOfDynamic(m_dynamicInfo) != QXDynamicIssueTask::Published;
}

QString DynamicLayout::contentText() const
{
    if (!m_dynamicInfo)
        return {};
    QString text = m_dynamicInfo->tagInfo ? m_dynamicInfo->tagInfo->tagFullString().value_or(QString()) : QString();
    if (!m_dynamicInfo->text.isEmpty())
        text += m_dynamicInfo->text;
    return text;
}

QSizeF DynamicLayout::contentSizeInWidth(float width, float maxHeight) const
{
    const QSizeF measured = FeedTextMeasure::emoticonTextSize(contentText(), kContentFontSize, width);
    // The 4 is added before the cap, so the limit covers it too: a measured 44 becomes 48 and is
    // cut to 46 beside thumbnails.
    return {measured.width(), std::min(measured.height() + 4, double(maxHeight))};
}

std::optional<DynamicDayText> DynamicLayout::dayText(const QDateTime &date)
{
    if (!date.isValid())
        return std::nullopt;
    DynamicDayText day;
    const QString dayPart = QString::number(DateUtility::day(date));
    day.text = dayPart + formatText(KRLocalizedString(QStringLiteral("%ld月")), {DateUtility::month(date)});
    // Taken from the day's digits alone, before the month: for 12 March it is 2, for 5 March 1.
    day.dayLength = dayPart.size();
    return day;
}
