/*
 * Asks whether to download contour data, road data or both, with the download size inside each
 * question. setRemindType stores the offer and lets relayout show one line of text or two rows
 * with tick boxes, while setContourRemind changes only the texts. type joins the stored offer with
 * the ticks, so the boxes matter only when both kinds are offered.
 */
#include "Map/Screens/RoadContourRemindView.h"

#include "Platform/Foundation/Localization.h"

#include <QCheckBox>
#include <QLabel>

namespace {
constexpr double kMargin = 15;
constexpr double kBoxSide = 22;
} // namespace

RoadContourRemindView::RoadContourRemindView(QWidget *parent)
    : QWidget(parent)
{
    const auto makeLabel = [this] {
        auto *label = new QLabel(this);
        label->setWordWrap(true);
        QFont font = label->font();
        font.setPixelSize(14);
        label->setFont(font);
        label->setStyleSheet(QStringLiteral("color: #333333;"));
        return label;
    };
    m_contourLabel = makeLabel();
    m_roadLabel = makeLabel();
    m_contourBox = new QCheckBox(this);
    m_roadBox = new QCheckBox(this);
    // Both offered: both ticked until the user says otherwise.
    m_contourBox->setChecked(true);
    m_roadBox->setChecked(true);
    // Both calls need the labels and boxes made above. They leave the view with empty sizes and a
    // definite geometry until real values are set.
    setContourRemind(QString(), QString());
    setRemindType(Nothing);
}

void RoadContourRemindView::setRemindType(int type)
{
    m_remindType = type;
    relayout();
}

void RoadContourRemindView::setContourRemind(const QString &contourSize, const QString &roadSize)
{
    m_contourLabel->setText(KRLocalizedString(QStringLiteral("当前区域有等高线数据可下载，立即下载（%@）？"))
                                .replace(QStringLiteral("%@"), contourSize));
    m_roadLabel->setText(
        KRLocalizedString(QStringLiteral("当前区域有路网数据可下载，立即下载（%@）？")).replace(QStringLiteral("%@"), roadSize));
}

// A single offer is its own answer, whatever the hidden boxes hold. With both offered the ticked
// flags are added up, so unticking both gives 0.
int RoadContourRemindView::type() const
{
    if (m_remindType != Both)
        return m_remindType;
    return (m_contourBox->isChecked() ? Contour : 0) + (m_roadBox->isChecked() ? Road : 0);
}

void RoadContourRemindView::relayout()
{
    const bool both = m_remindType == Both;
    setFixedSize(int(kWidth), int(both ? kBothHeight : kSingleHeight));
    m_contourBox->setVisible(both);
    m_roadBox->setVisible(both);
    m_contourLabel->setVisible(m_remindType == Contour || both);
    m_roadLabel->setVisible(m_remindType == Road || both);
    // Nothing also takes this path: the contour label is placed but stays hidden.
    if (!both) {
        QLabel *line = m_remindType == Road ? m_roadLabel : m_contourLabel;
        line->setGeometry(int(kMargin), 0, int(kWidth - 2 * kMargin), int(kSingleHeight));
        return;
    }
    const double rowHeight = kBothHeight / 2;
    const double textLeft = kMargin + kBoxSide + 8;
    for (int row = 0; row < 2; ++row) {
        QCheckBox *box = row == 0 ? m_contourBox : m_roadBox;
        QLabel *label = row == 0 ? m_contourLabel : m_roadLabel;
        // The box is centred in its row: in a row 50 high it would start (50 - 22) / 2 = 14 below
        // the top.
        box->setGeometry(int(kMargin), int(row * rowHeight + (rowHeight - kBoxSide) / 2), int(kBoxSide), int(kBoxSide));
        label->setGeometry(int(textLeft), int(row * rowHeight), int(kWidth - textLeft - kMargin), int(rowHeight));
    }
}
