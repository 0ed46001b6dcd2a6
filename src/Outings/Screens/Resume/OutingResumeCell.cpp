/*
 * Builds one time line row and fills it from a finished layout object, which supplies both the
 * texts and the frames; the row itself measures nothing. The child widgets are created once in the
 * constructor, and each new layout then rewrites their content, geometry and visibility, so a row
 * can be reused for another entry. Clicks on the picture and the edit button go out through the
 * delegate. The line down the side depends on the layout and on the last-row flag, which may
 * arrive in either order.
 */
#include "Outings/Screens/Resume/OutingResumeCell.h"

#include "Controls/Buttons/TouchButton.h"
#include "Controls/Style/KitFonts.h"
#include "Controls/Style/Palette.h"
#include "Controls/Views/KRImageView.h"
#include "Platform/Foundation/Localization.h"

#include "Platform/UI/ViewUtilities.h"

#include <QLabel>

namespace {
// The palette has no roles for the time line's faint line and the picture's pale ground.
const QColor kResumeRowLineColor = Palette::color(PaletteRole::DockLine);
const QColor kResumeRowPictureGround = Palette::color(PaletteRole::FillPanel);

QString resumeRowLabelCss(PaletteRole role)
{
    return QStringLiteral("QLabel { background: transparent; color: %1; }").arg(Palette::css(role));
}

// HexArgb keeps the colour's alpha in the style sheet, so a translucent palette colour stays
// translucent; opaque white is written as #ffffffff.
QWidget *resumeRowPlate(QWidget *parent, const QColor &color, double radius)
{
    auto *view = new QWidget(parent);
    view->setAttribute(Qt::WA_StyledBackground, true);
    view->setStyleSheet(QStringLiteral("background: %1; border-radius: %2px;").arg(color.name(QColor::HexArgb)).arg(radius));
    return view;
}
} // namespace

OutingResumeCell::OutingResumeCell(Style style, const QString &reuseIdentifier, QWidget *parent)
    : platform::TableViewCell(style, reuseIdentifier, parent)
{
    setSelectionStyle(SelectionStyle::None);
    setBackgroundColor(Qt::white);
    QWidget *content = contentView();
    m_lineView = resumeRowPlate(content, kResumeRowLineColor, 0);
    m_dotView = resumeRowPlate(content, Palette::color(PaletteRole::LeaderName), 2);
    m_infoLabel = new QLabel(content);
    m_infoLabel->setWordWrap(true);
    m_infoLabel->setTextFormat(Qt::PlainText);
    m_infoLabel->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    m_infoLabel->setFont(KitStyle::font(FontRole::Text));
    m_infoLabel->setStyleSheet(resumeRowLabelCss(PaletteRole::TextHeavy));
    m_contentLabel = new QLabel(content);
    m_contentLabel->setWordWrap(true);
    m_contentLabel->setTextFormat(Qt::PlainText);
    m_contentLabel->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    m_contentLabel->setFont(KitStyle::font(FontRole::Body));
    m_contentLabel->setStyleSheet(resumeRowLabelCss(PaletteRole::TertiaryText));
    m_pictureView = new KRImageView(content);
    m_pictureView->setPlaceholderImage(QImage());
    m_pictureView->setContentMode(KRImageView::ContentMode::ScaleAspectFill);
    platform::setBackgroundColor(m_pictureView, kResumeRowPictureGround);
    // The delegate is looked up at the click, not when the block is stored, so it can be set after
    // construction; with none set the click is dropped.
    m_pictureView->setActionBlock([this](KRImageView *view) {
        if (m_delegate)
            m_delegate->didClickImage(this, view);
    });
    m_editButton = new TouchButton(content);
    m_editButton->setTitle(KRLocalizedString(QStringLiteral("编辑")), KRButton::Normal);
    m_editButton->setTitleFont(KitStyle::font(FontRole::Text));
    m_editButton->setTitleColor(Palette::color(PaletteRole::Brand), KRButton::Normal);
    m_editButton->setTouchOffset(15);
    connect(m_editButton, &QAbstractButton::clicked, this, [this] {
        if (m_delegate)
            m_delegate->didClickEdit(this, m_editButton);
    });
}

// The layout's updateFrames must have run before this call, as its stored text and frames are
// copied here. A null layout returns early in both steps and leaves the previous entry's content
// in place.
void OutingResumeCell::setResumeLayout(const OutingResumeLayoutPtr &layout)
{
    m_resumeLayout = layout;
    setupViews();
    setupLayout();
}

// Before a layout is set this only stores the flag; setupLayout places the line with it later.
void OutingResumeCell::setIsLastIndex(bool last)
{
    m_isLastIndex = last;
    placeLine();
}

void OutingResumeCell::setupViews()
{
    if (!m_resumeLayout)
        return;
    m_infoLabel->setText(m_resumeLayout->info());
    m_contentLabel->setText(m_resumeLayout->outingResume()->content);
    const qint64 picture = m_resumeLayout->pictureFileId();
    // The ID is set in both cases, so a reused row does not keep the file ID of the entry it
    // showed before.
    if (picture > 0)
        m_pictureView->setFileId(picture, kPictureSpec);
    else
        m_pictureView->setFileId(0);
}

void OutingResumeCell::setupLayout()
{
    if (!m_resumeLayout)
        return;
    const OutingResumeLayout &layout = *m_resumeLayout;
    m_dotView->setGeometry(layout.dotFrame().toRect());
    // toAlignedRect grows a fractional frame outwards to whole pixels, where toRect could round it
    // down and cut the measured text.
    m_infoLabel->setGeometry(layout.infoFrame().toAlignedRect());
    m_contentLabel->setGeometry(layout.contentFrame().toAlignedRect());
    // The layout leaves a frame empty when its part is absent. Visibility is set both ways, so a
    // part hidden for one entry comes back for the next.
    m_contentLabel->setVisible(!layout.contentFrame().isEmpty());
    m_pictureView->setGeometry(layout.imageFrame().toRect());
    m_pictureView->setVisible(!layout.imageFrame().isEmpty());
    m_editButton->setGeometry(layout.editFrame().toAlignedRect());
    m_editButton->setVisible(!layout.editFrame().isEmpty());
    placeLine();
}

void OutingResumeCell::placeLine()
{
    if (!m_resumeLayout)
        return;
    QRectF line = m_resumeLayout->lineFrame();
    // In an entry 110 high the line starts at 24 and is 106 long, so it ends at 130. Taking 20 off
    // for the last row ends it at 110, the entry's own bottom. The max keeps a very short line
    // from getting a negative height.
    if (m_isLastIndex)
        line.setHeight(std::max(0.0, line.height() - kLastLineShortening));
    // At least one pixel wide, so the thin line is drawn.
    m_lineView->setGeometry(QRect(int(line.x()), int(line.y()), 1, int(line.height())));
}
