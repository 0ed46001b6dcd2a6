/*
 * Shows the download offer for contours, road network or both, and reports which of them the user
 * wants. The remind type drives everything: setRemindType() stores it and relayout() derives size,
 * visibility and positions from it. The sentences are set separately and do not affect the layout.
 * type() reads the tick boxes only when both are offered, as a single line has no box to tick.
 */
#include "Map/Screens/MapScreen/RoadContourRemindView.h"

#include "Controls/Style/KitFonts.h"
#include "Platform/Foundation/Localization.h"

#include <QCheckBox>
#include <QLabel>

RoadContourRemindView::RoadContourRemindView(QWidget *parent)
    : QWidget(parent)
{
    const auto makeLabel = [this] {
        auto *label = new QLabel(this);
        label->setWordWrap(true);
        QFont font = label->font();
        font.setPixelSize(KitStyle::fontSize(FontRole::Body));
        label->setFont(font);
        label->setStyleSheet(QStringLiteral("color: grey;"));
        return label;
    };
    m_contourLabel = makeLabel();
    m_roadLabel = makeLabel();
    m_contourBox = new QCheckBox(this);
    m_roadBox = new QCheckBox(this);
    // Both offered: the user ticks what is wanted; nothing is taken as a choice.
    m_contourBox->setChecked(false);
    m_roadBox->setChecked(false);
    // Fills the sentences with empty sizes until real ones arrive. Both calls need the labels and
    // boxes created above.
    setContourRemind(QString(), QString());
    setRemindType(Nothing);
}

void RoadContourRemindView::setRemindType(int type)
{
    // Takes any int. A value outside the enum behaves like Nothing: the lines are hidden, type()
    // returns 0 and the size stays as it was. Ticks survive a change of type.
    m_remindType = type;
    relayout();
}

void RoadContourRemindView::setContourRemind(const QString &contourSize, const QString &roadSize)
{
    // The size is put in after the lookup, because the sentence with its placeholder is the key
    // for the translation.
    m_contourLabel->setText(KRLocalizedString(QStringLiteral("当前区域有等高线数据可下载，立即下载（%@）？"))
                                .replace(QStringLiteral("%@"), contourSize));
    m_roadLabel->setText(
        KRLocalizedString(QStringLiteral("当前区域有路网数据可下载，立即下载（%@）？")).replace(QStringLiteral("%@"), roadSize));
}

int RoadContourRemindView::type() const
{
    if (m_remindType == Contour || m_remindType == Road)
        return m_remindType;
    if (m_remindType != Both)
        return Nothing;
    // The enum values add up like bits: only the road box ticked gives 0 + 2 = Road, and both
    // ticked give 1 + 2 = Both.
    return (m_contourBox->isChecked() ? Contour : 0) + (m_roadBox->isChecked() ? Road : 0);
}

void RoadContourRemindView::relayout()
{
    const bool both = m_remindType == Both;
    // Nothing has no size of its own, so the widget keeps its earlier one.
    if (both)
        setFixedSize(int(kWidth), int(kBothHeight));
    else if (m_remindType == Contour || m_remindType == Road)
        setFixedSize(int(kWidth), int(kSingleHeight));
    m_contourBox->setVisible(both);
    m_roadBox->setVisible(both);
    m_contourLabel->setVisible(m_remindType == Contour || both);
    m_roadLabel->setVisible(m_remindType == Road || both);
    const int w = int(kWidth);
    // Leaves 20 on the left and 40 on the right for the box: 280 - 60 = 220, so a label ends at
    // 240, exactly where its box begins.
    const int labelWidth = w - 60;
    m_contourLabel->setGeometry(20, 5, labelWidth, 50);
    m_contourBox->setGeometry(w - 40, 10, 30, 30);
    // QRect::bottom() is the last row inside the rectangle, hence the + 1. The contour label
    // covers rows 5 to 54, so the road line starts at 54 + 1 + 5 = 60. Offered alone, it moves up
    // to 5, the place of the hidden contour line.
    const int roadTop = both ? m_contourLabel->geometry().bottom() + 1 + 5 : 5;
    m_roadLabel->setGeometry(20, roadTop, labelWidth, 50);
    m_roadBox->setGeometry(w - 40, roadTop + 5, 30, 30);
}
