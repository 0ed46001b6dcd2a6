/*
 * Lays out one row as frames for a given screen width. updateFrames stacks value, message and
 * detail text downwards, each frame starting from the bottom of the one above, and an empty text
 * takes no height; the sum gives the cell height.
 */
#include "Outings/Screens/Certification/LeaderCertifyCellModel.h"

#include "Base/Text/TextSizing.h"
#include "Controls/Menus/MenuSupport.h"
#include "Controls/Style/KitFonts.h"

#include <algorithm>

LeaderCertifyCellModel::LeaderCertifyCellModel(double screenWidth)
    : m_screenWidth(screenWidth)
{
}

void LeaderCertifyCellModel::updateFrames()
{
    const double w = m_screenWidth > 0 ? m_screenWidth : MenuSupport::screenWidth();
    const bool hasTitle = !title.isEmpty();
    m_titleFrame = QRectF(15, 15, hasTitle ? 75 : 0, 20);
    const double x = hasTitle ? 90 : 15;
    const double width = std::max(0.0, w - 35 - x - 8);
    const bool hasValue = !subTitle.isEmpty() || !placeholder.isEmpty();
    m_subTitleFrame = QRectF(x, 18, width, hasValue ? 15 : 0);
    m_subTitle2Frame = QRectF(x, m_subTitleFrame.bottom(), width, subTitle2.isEmpty() ? 0 : 15);
    const double above = m_subTitle2Frame.bottom();
    if (!detailText.isEmpty()) {
        const double gap = above > 18 ? 5 : 0;
        const double height = std::min(kDetailMaxHeight,
                                       TextSizing::heightWithFont(detailText, KitStyle::font(FontRole::Caption), width));
        m_detailTextFrame = QRectF(x, above + gap, width, height);
    } else {
        m_detailTextFrame = QRectF(x, above, width, 0);
    }
    // The minimum holds for a plain value: 18 + 15 + 15 gives 48, so the row is 50. A message adds
    // 15 and makes it 63.
    m_cellHeight = std::max(kMinCellHeight, m_detailTextFrame.bottom() + 15);
    m_arrowFrame = QRectF(w - 35, 0, 35, m_cellHeight);
}
