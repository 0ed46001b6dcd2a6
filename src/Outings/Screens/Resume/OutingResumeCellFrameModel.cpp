/*
 * Lays out a résumé text row and words its title. Three cases decide the frames and the height: a
 * text is present, no text but the row is editable, or no text and read-only. The text and flags
 * have to be set first, because updateFrame stores its results and the setters do not run it.
 */
#include "Outings/Screens/Resume/OutingResumeCellFrameModel.h"

#include "Base/Text/TextSizing.h"
#include "Controls/Menus/MenuSupport.h"
#include "Controls/Style/KitFonts.h"
#include "Platform/Foundation/Localization.h"

#include <algorithm>

OutingResumeCellFrameModel::OutingResumeCellFrameModel(double screenWidth)
    : m_screenWidth(screenWidth)
{
}

void OutingResumeCellFrameModel::updateFrame()
{
    const double s = m_screenWidth > 0 ? m_screenWidth : MenuSupport::screenWidth();
    if (!m_state.isEmpty()) {
        m_titleFrame = QRectF(15, 10, s - 55, 20);
        m_arrowFrame = QRectF(s - 40, 10, 40, 20);
        m_lineFrame = QRectF(15, 40, s - 15, 0.5);
        const QSizeF size = TextSizing::sizeWithFont(m_state, KitStyle::font(FontRole::Body), float(s - 25));
        m_subTitleFrame = QRectF(15, 50.5, size.width(), size.height());
        // A text 30 high ends at 80.5, and with the 20 margin gives 100.5, raised to 110; one 60
        // high gives 130.5.
        m_cellHeight = std::max(m_subTitleFrame.bottom() + 20, kMinTextHeight);
    } else if (m_canEdit) {
        m_titleFrame = QRectF(15, 20, s - 55, 20);
        if (m_needRemindEditTrail) {
            m_remindFrame = QRectF(15, 40, s - 55, 16);
            m_cellHeight = kRemindHeight;
        } else {
            m_cellHeight = kNoTextEditableHeight;
        }
        // Set after the height is chosen, since here the arrow spans the whole row, 60 or 71 high.
        m_arrowFrame = QRectF(s - 40, 0, 40, m_cellHeight);
    } else {
        m_titleFrame = QRectF(15, 10, s - 55, 20);
        m_cellHeight = kNoTextReadOnlyHeight;
    }
}

// Any type other than 1 or 2, including the initial 0, gets the last name.
QString OutingResumeCellFrameModel::kindName(qint64 type)
{
    switch (type) {
    case 1: return KRLocalizedString(QStringLiteral("户外足迹"));
    case 2: return KRLocalizedString(QStringLiteral("领队风格"));
    default: return KRLocalizedString(QStringLiteral("其他说明"));
    }
}

QString OutingResumeCellFrameModel::titleText() const
{
    // An empty, editable row of type 1 with the reminder on becomes "添加户外足迹（必填）".
    QString title = m_state.isEmpty() && m_canEdit ? KRLocalizedString(QStringLiteral("添加%1")).arg(kindName(m_type))
                                                   : kindName(m_type);
    if (showsRemind())
        title = KRLocalizedString(QStringLiteral("%1（必填）")).arg(title);
    return title;
}

QString OutingResumeCellFrameModel::remindText() { return KRLocalizedString(QStringLiteral("足迹内容越丰富越容易通过审核")); }
