/*
 * Draws a tappable row made of an icon, two labels and a bottom strip, all inside one button. The
 * children are created once in setupViews and placed by hand in resizeEvent, while paintEvent
 * fills the background according to the pressed state. The children let mouse events through, so a
 * press anywhere on the row belongs to the button itself.
 */
#include "Teams/Screens/Views/CreateTeamView.h"

#include "Controls/Cells/CellStyle.h"
#include "Base/Text/TextSizing.h"
#include "Controls/Icons/Icons.h"
#include "Controls/Style/Palette.h"
#include "Controls/Views/KRImageView.h"
#include "Platform/Foundation/Localization.h"
#include "Platform/UI/ViewUtilities.h"

#include <QLabel>
#include <QPainter>

namespace {
constexpr int kCreateTeamIconLeft = 10;
constexpr int kCreateTeamTop = 15;
constexpr int kCreateTeamIconSide = 44;
constexpr int kCreateTeamGap = 10;
constexpr int kCreateTeamTitleHeight = 20;
constexpr int kCreateTeamSubtitleGap = 5;
constexpr int kCreateTeamSubtitleWidth = 240;
constexpr int kCreateTeamSubtitleHeight = 18;
constexpr int kCreateTeamStripHeight = 10;

QLabel *createTeamLabel(QWidget *parent, double pointSize, const QColor &colour)
{
    auto *label = new QLabel(parent);
    label->setFont(TextSizing::systemFontOfSize(pointSize));
    // Without this the label would take the press and the button underneath would miss clicks that
    // land on its text.
    label->setAttribute(Qt::WA_TransparentForMouseEvents);
    CellStyle::setTextColor(label, colour);
    return label;
}
} // namespace

CreateTeamView::CreateTeamView(QWidget *parent)
    : QAbstractButton(parent)
{
    setupViews();
}

CreateTeamView::CreateTeamView(const QRect &frame, QWidget *parent)
    : QAbstractButton(parent)
{
    // The children come before the geometry, because resizeEvent uses them without a null check.
    setupViews();
    setGeometry(frame);
}

CreateTeamView::~CreateTeamView() = default;

void CreateTeamView::setupViews()
{
    setCursor(Qt::PointingHandCursor);
    auto *icon = new KRImageView(this);
    icon->setImage(Icons::image(IconId::TeamDefault, kCreateTeamIconSide));
    icon->setAttribute(Qt::WA_TransparentForMouseEvents);
    m_iconView = icon;

    m_titleLb = createTeamLabel(this, 16, Palette::color(PaletteRole::Black));
    m_titleLb->setText(KRLocalizedString(QStringLiteral("创建队伍")));
    m_subTitleLb = createTeamLabel(this, 13, CellStyle::kGray);
    m_subTitleLb->setText(KRLocalizedString(QStringLiteral("通过队长模式可以很方便地管理队伍")));

    auto *line = new QWidget(this);
    line->setAttribute(Qt::WA_TransparentForMouseEvents);
    platform::setBackgroundColor(line, Palette::color(PaletteRole::Background));
    m_lineView = line;
}

KRImageView *CreateTeamView::iconView() const
{
    return m_iconView;
}

QLabel *CreateTeamView::titleLb() const
{
    return m_titleLb;
}

QLabel *CreateTeamView::subTitleLb() const
{
    return m_subTitleLb;
}

QWidget *CreateTeamView::lineView() const
{
    return m_lineView;
}

QSize CreateTeamView::sizeHint() const
{
    // The width is only a suggestion for layouts; resizeEvent adapts to whatever width the row
    // really gets.
    return QSize(375, kPreferredHeight);
}

void CreateTeamView::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    // The pressed colour depends on isDown(), and QAbstractButton repaints when that state
    // changes, so no extra update call is needed.
    painter.fillRect(rect(), isDown() ? Palette::color(PaletteRole::PlaceholderLight) : QColor(Qt::white));
}

void CreateTeamView::resizeEvent(QResizeEvent *event)
{
    QAbstractButton::resizeEvent(event);
    const int w = width();
    m_iconView->setGeometry(kCreateTeamIconLeft, kCreateTeamTop, kCreateTeamIconSide, kCreateTeamIconSide);
    const int titleLeft = kCreateTeamIconLeft + kCreateTeamIconSide + kCreateTeamGap;
    // At a width of 375 the title starts at 10 + 44 + 10 = 64 and is 375 - 64 - 10 = 301 wide. A
    // row narrower than 74 gives 0 instead of a negative width.
    const int titleWidth = qMax(0, w - titleLeft - kCreateTeamGap);
    m_titleLb->setGeometry(titleLeft, kCreateTeamTop, titleWidth, kCreateTeamTitleHeight);
    // A long title loses its middle, never its ends.
    m_titleLb->setText(m_titleLb->fontMetrics().elidedText(KRLocalizedString(QStringLiteral("创建队伍")),
                                                           Qt::ElideMiddle, titleWidth));
    // The subtitle top is 15 + 20 + 5 = 40 and it ends at 58, clear of the strip, which starts at
    // 70 when the row is 80 high. Its width stays fixed and does not follow the row.
    m_subTitleLb->setGeometry(titleLeft, kCreateTeamTop + kCreateTeamTitleHeight + kCreateTeamSubtitleGap,
                              kCreateTeamSubtitleWidth, kCreateTeamSubtitleHeight);
    m_lineView->setGeometry(0, height() - kCreateTeamStripHeight, w, kCreateTeamStripHeight);
}
