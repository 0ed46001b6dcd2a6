/*
 * Draws a label-and-value row from its cell model. The constructor creates the labels and arrow
 * once, and setCellModel then rewrites texts, colours, alignment and geometry for each model. The
 * frames are taken as the model holds them, so updateFrames must have run before the model arrives
 * here.
 */
#include "Outings/Screens/Certification/LeaderCertifyTableViewCell.h"

#include "Controls/Icons/Icons.h"
#include "Controls/Style/KitFonts.h"
#include "Controls/Style/KitText.h"
#include "Controls/Style/Palette.h"
#include "Platform/UI/ImageView.h"

#include <QLabel>

namespace {
void setTextColor(QLabel *label, const QColor &color)
{
    // Replaces the label's whole style sheet, so the background has to be repeated here. HexArgb
    // keeps the colour's alpha.
    label->setStyleSheet(QStringLiteral("QLabel { background: transparent; color: %1; }").arg(color.name(QColor::HexArgb)));
}

QRect frameOf(const QRectF &rect)
{
    // Rounds outwards to whole pixels so that no text is cut: a height of 20.4 starting at 38
    // becomes 21.
    return rect.toAlignedRect();
}
} // namespace

LeaderCertifyTableViewCell *LeaderCertifyTableViewCell::cellWithTableView(platform::TableView *tableView)
{
    if (tableView) {
        // The cast yields null for an empty queue or a cell of another class, and both cases fall
        // through to a new cell.
        if (auto *cell = qobject_cast<LeaderCertifyTableViewCell *>(
                tableView->dequeueReusableCellWithIdentifier(kReuseIdentifier)))
            return cell;
    }
    return new LeaderCertifyTableViewCell;
}

LeaderCertifyTableViewCell::LeaderCertifyTableViewCell(QWidget *parent)
    : platform::TableViewCell(Style::Default, kReuseIdentifier, parent)
{
    setBackgroundColor(Qt::white);
    QWidget *content = contentView();
    // Plain text keeps characters such as < in a typed value from being read as markup.
    m_titleLabel = KitText::makeLabel(content, {.font = KitStyle::font(FontRole::Title), .format = Qt::PlainText});
    setTextColor(m_titleLabel, Palette::color(PaletteRole::SecondaryText));
    m_subTitleLabel = KitText::makeLabel(content, {.font = KitStyle::font(FontRole::Detail), .format = Qt::PlainText});
    m_subTitle2Label = KitText::makeLabel(content, {.font = KitStyle::font(FontRole::Detail), .format = Qt::PlainText});
    m_detailLabel = KitText::makeLabel(content, {.font = KitStyle::font(FontRole::Caption), .format = Qt::PlainText});
    m_detailLabel->setWordWrap(true);
    m_detailLabel->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    setTextColor(m_detailLabel, Palette::color(PaletteRole::SecondaryText));
    m_arrowView = new platform::ImageView(Icons::imageForName(QStringLiteral("arrow_right_thin"), 16), content);
    m_arrowView->setContentMode(platform::ImageView::ContentMode::Center);
    m_arrowView->hide();
}

void LeaderCertifyTableViewCell::setCellModel(const LeaderCertifyCellModelPtr &model)
{
    m_cellModel = model;
    if (!model)
        return;
    setSelectionStyle(model->selectionStyle);
    m_titleLabel->setText(model->title);
    const QColor dark = Palette::color(PaletteRole::TextSubtle);
    // The placeholder stands in only while the value is empty. Both branches set the colour,
    // otherwise a reused cell would show a real value in the placeholder's colour.
    if (model->subTitle.isEmpty() && !model->placeholder.isEmpty()) {
        m_subTitleLabel->setText(model->placeholder);
        setTextColor(m_subTitleLabel, Palette::color(PaletteRole::PlaceholderText));
    } else {
        m_subTitleLabel->setText(model->subTitle);
        setTextColor(m_subTitleLabel, model->subTitleColor.value_or(dark));
    }
    m_subTitleLabel->setAlignment(model->subTitleAlignment | Qt::AlignVCenter);
    m_subTitle2Label->setText(model->subTitle2);
    setTextColor(m_subTitle2Label, model->subTitle2Color.value_or(dark));
    m_arrowView->setVisible(model->isShowArrow);
    m_detailLabel->setText(model->detailText);

    m_titleLabel->setGeometry(frameOf(model->titleFrame()));
    m_subTitleLabel->setGeometry(frameOf(model->subTitleFrame()));
    m_subTitle2Label->setGeometry(frameOf(model->subTitle2Frame()));
    m_detailLabel->setGeometry(frameOf(model->detailTextFrame()));
    m_arrowView->setGeometry(frameOf(model->arrowFrame()));
}
