/*
 * Computes the text and frames of one résumé entry, stacking info, description and picture
 * downwards and leaving out the parts that are absent. A running y carries the bottom of each part
 * to the next and finally becomes the row height. The constructor measures nothing, so
 * updateFrames must run before the frames are read, and again after the entry or the edit flag
 * changes.
 */
#include "Outings/Screens/Resume/OutingResumeLayout.h"

#include "Base/Text/TextSizing.h"
#include "Controls/Menus/MenuSupport.h"
#include "Controls/Style/KitFonts.h"
#include "Core/Files/KorvaFileDto.h"
#include "Platform/Foundation/Localization.h"

#include <QLocale>
#include <QStringList>

// A null entry is replaced by an empty one, so the other methods can use the pointer without a
// check.
OutingResumeLayout::OutingResumeLayout(const OutingResumePtr &resume, double screenWidth)
    : m_outingResume(resume ? resume : std::make_shared<OutingResume>())
    , m_screenWidth(screenWidth)
{
}

// Absent parts are not added to the list, so the joined text has no blank lines.
QString OutingResumeLayout::infoString() const
{
    QStringList parts;
    if (!m_outingResume->name.isEmpty())
        parts << m_outingResume->name;
    if (m_outingResume->time)
        parts << m_outingResume->time->toLocalTime().toString(KRLocalizedString(QStringLiteral("yyyy年MM月dd日")));
    if (!m_outingResume->address.isEmpty())
        parts << m_outingResume->address;
    return parts.join(QLatin1Char('\n'));
}

qint64 OutingResumeLayout::pictureFileId() const
{
    const KorvaFileDtoPtr &data = m_outingResume->certificateData;
    return data && data->fileID() > 0 ? data->fileID() : 0;
}

QSizeF OutingResumeLayout::pictureSize(qint64 width, qint64 height, double pictureWidth)
{
    // A side of 0 (or less) says nothing of the shape; dividing by it would make the row endless.
    if (width <= 0 || height <= 0 || width == height)
        return QSizeF(pictureWidth, pictureWidth);
    const double w = double(width);
    const double h = double(height);
    // At a width of 272, a 400 x 200 picture becomes 272 x 136. An upright one gets half the
    // width, so 200 x 400 becomes 136 x 272 and does not make the row overly tall.
    if (h < w)
        return QSizeF(pictureWidth, h / (w / pictureWidth));
    const double half = pictureWidth / 2;
    return QSizeF(half, h / (w / half));
}

void OutingResumeLayout::updateFrames()
{
    const double s = m_screenWidth > 0 ? m_screenWidth : MenuSupport::screenWidth();
    m_dotFrame = QRectF(10, 20, 4, 4);
    double editReserve = 0;
    if (m_showEdit) {
        const double e = TextSizing::widthWithFont(KRLocalizedString(QStringLiteral("编辑")), KitStyle::font(FontRole::Text));
        m_editFrame = QRectF(s - e - 15, 16, e, 16);
        editReserve = e + 15;
    } else {
        m_editFrame = QRectF();
    }
    m_info = infoString();
    const double x = m_dotFrame.right() + 10;
    // At a screen width of 320 the text gets 291. With an edit button 30 wide it gets 246 and ends
    // at 270, 5 before the button.
    const double w = s - x - 5 - editReserve;
    m_infoFrame = QRectF(x, 16, w, TextSizing::heightWithFont(m_info, KitStyle::font(FontRole::Text), w) + 2);
    double y = m_infoFrame.bottom() + 10;
    m_contentFrame = QRectF();
    if (!m_outingResume->content.isEmpty()) {
        m_contentFrame =
            QRectF(x, y, w, TextSizing::heightWithFont(m_outingResume->content, KitStyle::font(FontRole::Body), w) + 2);
        y = m_contentFrame.bottom() + 10;
    }
    // Reset first, so that a second run without a picture does not keep the old frame.
    m_imageFrame = QRectF();
    if (pictureFileId() > 0) {
        const KorvaFileDtoPtr &data = m_outingResume->certificateData;
        const QSizeF size = pictureSize(data->width(), data->height(), s - 2 * x);
        m_imageFrame = QRectF(QPointF(x, y), size);
        y = m_imageFrame.bottom() + 10;
    }
    m_cellHeght = y + 10;
    // Needs the final row height, so it comes last.
    m_lineFrame = QRectF(m_dotFrame.center().x() - 0.3, m_dotFrame.bottom(), 0.6, m_cellHeght - 4);
}
