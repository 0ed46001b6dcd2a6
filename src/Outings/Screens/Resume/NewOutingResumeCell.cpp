/*
 * Shows one résumé text as a table row, taking both content and geometry from an
 * OutingResumeCellFrameModel. setCellModel is the entry point: it fills the labels and then
 * applies the frames the model has already worked out, so the cell measures nothing itself. Cells
 * are reused between rows, so whatever depends on the model is set again each time.
 */
#include "Outings/Screens/Resume/NewOutingResumeCell.h"

#include "Controls/Icons/Icons.h"
#include "Controls/Style/KitFonts.h"
#include "Controls/Style/Palette.h"
#include "Platform/UI/ImageView.h"

#include "Platform/UI/ViewUtilities.h"

#include <QLabel>

namespace {
// The palette has no role for the reminder's sand colour.
const QColor kResumeRemindColor = Palette::color(PaletteRole::LeaderGold);

// HexArgb keeps the colour's alpha in the style sheet; the default name() would drop it.
QString resumeTextRowLabelCss(const QColor &color)
{
    return QStringLiteral("QLabel { background: transparent; color: %1; }").arg(color.name(QColor::HexArgb));
}
} // namespace

// Falls back to a new cell when there is no table, nothing to reuse, or a cell of another class. A
// reused cell still shows its former row until setCellModel is called.
NewOutingResumeCell *NewOutingResumeCell::cellWithTableView(platform::TableView *tableView)
{
    if (tableView) {
        if (auto *cell = qobject_cast<NewOutingResumeCell *>(tableView->dequeueReusableCellWithIdentifier(kReuseIdentifier)))
            return cell;
    }
    return new NewOutingResumeCell;
}

NewOutingResumeCell::NewOutingResumeCell(QWidget *parent)
    : platform::TableViewCell(Style::Default, kReuseIdentifier, parent)
{
    setBackgroundColor(Qt::white);
    QWidget *content = contentView();
    m_titleLabel = new QLabel(content);
    m_arrowView = new platform::ImageView(Icons::imageForName(QStringLiteral("icon_nav__arrow_right"), 16), content);
    m_arrowView->setContentMode(platform::ImageView::ContentMode::Center);
    m_lineView = new QWidget(content);
    platform::setBackgroundColor(m_lineView, Palette::color(PaletteRole::PlaceholderLight));
    m_subTitleLabel = new QLabel(content);
    m_subTitleLabel->setWordWrap(true);
    m_subTitleLabel->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    // The text is user input; with the label's default automatic format, something resembling HTML
    // would be rendered as markup.
    m_subTitleLabel->setTextFormat(Qt::PlainText);
    m_subTitleLabel->setFont(KitStyle::font(FontRole::Body));
    m_subTitleLabel->setStyleSheet(resumeTextRowLabelCss(Palette::color(PaletteRole::TextSubtle)));
    m_remindLabel = new QLabel(content);
    m_remindLabel->setFont(KitStyle::font(FontRole::Caption));
    m_remindLabel->setStyleSheet(resumeTextRowLabelCss(kResumeRemindColor));
    m_remindLabel->hide();
}

// With a null model both steps return early, so the cell keeps its former look.
void NewOutingResumeCell::setCellModel(const std::shared_ptr<OutingResumeCellFrameModel> &model)
{
    m_cellModel = model;
    settingData();
    settingFrame();
}

void NewOutingResumeCell::settingData()
{
    if (!m_cellModel)
        return;
    const OutingResumeCellFrameModel &model = *m_cellModel;
    // Only an empty row the viewer may edit gets the highlighted title. An empty row on someone
    // else's résumé has the normal one.
    const bool addTitle = model.state().isEmpty() && model.canEdit();
    m_titleLabel->setText(model.titleText());
    m_titleLabel->setFont(KitStyle::font(addTitle ? FontRole::Headline : FontRole::Text));
    m_titleLabel->setStyleSheet(resumeTextRowLabelCss(Palette::color(addTitle ? PaletteRole::Brand : PaletteRole::Text)));
    m_subTitleLabel->setText(model.state());
    m_arrowView->setVisible(model.canEdit());
    m_remindLabel->setText(OutingResumeCellFrameModel::remindText());
    m_remindLabel->setVisible(model.showsRemind());
    // The line separates a title from its text; an empty row has none.
    m_lineView->setVisible(!model.state().isEmpty());
    setSelectionStyle(model.canEdit() ? SelectionStyle::Default : SelectionStyle::None);
}

void NewOutingResumeCell::settingFrame()
{
    if (!m_cellModel)
        return;
    const OutingResumeCellFrameModel &model = *m_cellModel;
    m_titleLabel->setGeometry(model.titleFrame().toRect());
    m_arrowView->setGeometry(model.arrowFrame().toRect());
    const QRectF line = model.lineFrame();
    // The height is fixed at 1 because truncating a fractional height such as 0.5 to int would
    // give 0 and hide the line.
    m_lineView->setGeometry(QRect(int(line.x()), int(line.y()), int(line.width()), 1));
    // Rounds outwards, so the wrapped text does not lose its last pixels: from y 0, a height of
    // 33.4 becomes 34, where toRect would give 33.
    m_subTitleLabel->setGeometry(model.subTitleFrame().toAlignedRect());
    m_remindLabel->setGeometry(model.remindFrame().toRect());
}
