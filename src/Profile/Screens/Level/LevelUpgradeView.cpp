/*
 * Fills and lays out the level-up card. The constructor builds the widgets once; setLevleModel()
 * then turns a model into rich text, hands the awards on and calls layoutSubviews(), which
 * resizeEvent() calls too. Highlights are a start and a length counted in characters of the
 * finished plain text, and upgradeStyledHtml() turns them into markup, so a text and its offsets
 * must be made together. heightForModel() has to leave room for what layoutSubviews() places, so
 * the two change together.
 */
#include "Profile/Screens/Level/LevelUpgradeView.h"

#include "Controls/Icons/Icons.h"
#include "Controls/Style/KitFonts.h"
#include "Controls/Style/Palette.h"
#include "Platform/Foundation/Localization.h"
#include "Platform/UI/ImageView.h"
#include "Platform/UI/ViewUtilities.h"
#include "Profile/Screens/Medals/AwardsView.h"

#include <QLabel>
#include <QPainterPath>
#include <QRegion>
#include <QPushButton>

#include <algorithm>

namespace {

constexpr double kUpgradeBadgeWidth = 112;
constexpr double kUpgradeBadgeHeight = 27;
constexpr double kUpgradeBadgeTop = 61;
// Upper limit for the labels sized to their text; the statistic lines take the full width instead.
constexpr double kUpgradeFittingWidth = 200;
constexpr double kUpgradeButtonHeight = 35;

struct upgradeTextStyle
{
    PaletteRole color;
    int pixelSize;
    bool bold;
};

// Escaping comes before line feeds become line-break tags, because the other order would escape
// those tags as well.
QString upgradeSpanHtml(const QString &text, const upgradeTextStyle &style)
{
    QString escaped = text.toHtmlEscaped();
    escaped.replace(QLatin1Char('\n'), QStringLiteral("<br>"));
    // The text goes in with the last arg() call; a percent sign followed by a digit in it would be
    // taken for a place marker by a later one.
    return QStringLiteral("<span style=\"color:%1; font-size:%2px;%3\">%4</span>")
        .arg(Palette::css(style.color))
        .arg(style.pixelSize)
        .arg(style.bold ? QStringLiteral(" font-weight:bold;") : QString())
        .arg(escaped);
}

// The text in its base style with up to two ranges restyled; the ranges do not overlap and
// come in order.
QString upgradeStyledHtml(const QString &text, const upgradeTextStyle &base,
                   const QList<std::pair<std::pair<int, int>, upgradeTextStyle>> &ranges)
{
    QString html;
    // First character not yet written. For the level 12 greeting the ranges {0, 9} and {13, 4}
    // give characters 0 to 8 in the small style, 9 to 12 in the base style, 13 to 16 highlighted
    // and the rest in the base style again.
    int at = 0;
    for (const auto &[range, style] : ranges) {
        // Clamping keeps a range that starts before `at` or runs past the end from repeating or
        // overrunning text. `at` never exceeds the size, so the bounds given to std::clamp stay in
        // order.
        const int start = std::clamp(range.first, at, int(text.size()));
        const int end = std::clamp(range.first + range.second, start, int(text.size()));
        html += upgradeSpanHtml(text.mid(at, start - at), base);
        html += upgradeSpanHtml(text.mid(start, end - start), style);
        at = end;
    }
    html += upgradeSpanHtml(text.mid(at), base);
    return html;
}

// Replaces the placeholder as text, not through printf, so a format without "%ld" comes back
// unchanged.
QString upgradeFormatNumber(QString format, qint64 value)
{
    return format.replace(QLatin1String("%ld"), QString::number(value));
}

// One decimal, so 85.34 becomes "85.3%". lenOfFloat() measures this same string, which keeps the
// highlight as long as the number drawn.
QString upgradePercentText(double value)
{
    return QString::number(value, 'f', 1) + QLatin1Char('%');
}

QLabel *upgradeCentredRichLabel(QWidget *parent)
{
    auto *label = new QLabel(parent);
    label->setTextFormat(Qt::RichText);
    label->setAlignment(Qt::AlignCenter);
    label->setStyleSheet(QStringLiteral("background: transparent;"));
    return label;
}

QSizeF upgradeFittingSize(const QLabel *label)
{
    const QSize hint = label->sizeHint();
    return QSizeF(std::min<double>(kUpgradeFittingWidth, hint.width()), hint.height());
}

} // namespace

LevelUpgradeView::LevelUpgradeView(QWidget *parent)
    : QWidget(parent)
{
    setAttribute(Qt::WA_TranslucentBackground);

    m_header = new platform::ImageView(Icons::imageForName(QStringLiteral("bg_userlevel_back"), 298), this);
    platform::setBackgroundColor(m_header, Palette::color(PaletteRole::Brand));
    // The badge is a child of the header and the level label a child of the badge, so each is
    // placed in its own parent's coordinates.
    m_badge = new platform::ImageView(Icons::imageForName(QStringLiteral("bg_userlevel_front"), 112), m_header);
    m_levelLabel = new QLabel(m_badge);
    m_levelLabel->setFont(KitStyle::boldFont(FontRole::Body));
    m_levelLabel->setStyleSheet(QStringLiteral("color: %1; background: transparent;").arg(Palette::css(PaletteRole::OnBrand)));
    m_congratulationLabel = upgradeCentredRichLabel(m_header);

    m_body = new QWidget(this);
    platform::setBackgroundColor(m_body, Palette::color(PaletteRole::OnBrand));
    for (int i = 0; i < 5; ++i)
        m_statisticLabels.append(upgradeCentredRichLabel(m_body));
    m_line = new QWidget(m_body);
    platform::setBackgroundColor(m_line, Palette::color(PaletteRole::Separator));
    m_awardsView = new AwardsView(m_body);
    m_awardsView->awardLab()->setText(KRLocalizedString(QString::fromUtf8("升级奖励：")));
    // awardClick is looked up at the time of the tap, so the owner may set it after construction
    // or leave it empty.
    m_awardsView->awardClick = [this](const AwardPtr &award) {
        if (awardClick)
            awardClick(award);
    };
    m_awardsView->hide();
    m_line->hide();

    m_confirmButton = new QPushButton(KRLocalizedString(QString::fromUtf8("确定")), m_body);
    m_confirmButton->setFont(KitStyle::font(FontRole::Headline));
    m_confirmButton->setStyleSheet(QStringLiteral("QPushButton { color: %1; background: %2; border: none; border-radius: 3px; }"
                                                  "QPushButton:pressed { background: %3; }")
                                       .arg(Palette::css(PaletteRole::OnBrand), Palette::css(PaletteRole::Brand),
                                            Palette::css(PaletteRole::BrandPressed)));
    connect(m_confirmButton, &QPushButton::clicked, this, &LevelUpgradeView::confirmClick);
    // Has to come last: it writes to the labels and the awards strip and, through
    // layoutSubviews(), places the button, so all of them must exist by now.
    setLevleModel(LevelUpModel());
}

// Static, so the popup can be sized before a card exists. Without awards the button ends at 160 +
// 35 = 195 in a body of 400 - 180.5 = 219.5, leaving 24.5 below it. With a strip of height A it
// ends at 185 + A in a body of 204.5 + A, leaving 19.5.
double LevelUpgradeView::heightForModel(const LevelUpModel &model)
{
    return model.shownAwards().isEmpty() ? kHeight : kHeight + AwardsView::kHeight - 15;
}

// A minus sign counts as a character, so -5 gives 2.
int LevelUpgradeView::lenOfNum(qint64 value)
{
    return int(QString::number(value).size());
}

int LevelUpgradeView::lenOfFloat(double value)
{
    return int(upgradePercentText(value).size());
}

LevelUpgradeView::HighlightedText LevelUpgradeView::congratulation(qint64 level)
{
    // The 13 below is the index of the L: three spaces, six characters, the line feed and three
    // more characters precede it. Level 12 gives a length of 4, covering "LV12". A change of the
    // wording needs a new count.
    const QString format = KRLocalizedString(QString::fromUtf8("   我的岚宝等级\n升级到LV%ld了！"));
    return {upgradeFormatNumber(format, level), 13, lenOfNum(level) + 2};
}

QList<LevelUpgradeView::HighlightedText> LevelUpgradeView::statisticLines(const LevelUpModel &model)
{
    // `start` is the index of the placeholder in its text, hence 9 for the first line and 3 for
    // the next three; only the length depends on the value.
    const auto line = [](const char *format, qint64 value, int start) {
        return HighlightedText{upgradeFormatNumber(KRLocalizedString(QString::fromUtf8(format)), value), start, lenOfNum(value)};
    };
    // The whole placeholder is replaced, both closing percent signs included, because
    // upgradePercentText() brings its own sign. A value of 85.3 highlights 5 characters from index
    // 7.
    QString beat = KRLocalizedString(QString::fromUtf8("成功打败了岚宝%.1f%%的用户"));
    beat.replace(QLatin1String("%.1f%%"), upgradePercentText(model.beatPersent));
    return {line("至今我已经注册岚宝%ld天", model.registerDays, 9), line("上传了%ld条轨迹", model.trackNum, 3),
            line("参加了%ld个活动", model.outingNum, 3), line("发布了%ld篇帖子和动态", model.dynamicNum, 3),
            HighlightedText{beat, 7, lenOfFloat(model.beatPersent)}};
}

void LevelUpgradeView::setLevleModel(const LevelUpModel &model)
{
    m_model = model;
    m_levelLabel->setText(QStringLiteral("Lv%1").arg(model.level));

    const HighlightedText greeting = congratulation(model.level);
    const upgradeTextStyle white{PaletteRole::OnBrand, 17, false};
    // The first line, the three spaces and "我的岚宝等级", is smaller.
    m_congratulationLabel->setText(
        QStringLiteral("<div style=\"line-height:130%;\">%1</div>")
            .arg(upgradeStyledHtml(greeting.text, white,
                            {{{0, 9}, upgradeTextStyle{PaletteRole::OnBrand, 15, false}},
                             {{greeting.start, greeting.length}, upgradeTextStyle{PaletteRole::LevelGold, 19, true}}})));

    const QList<HighlightedText> lines = statisticLines(model);
    for (int i = 0; i < m_statisticLabels.size() && i < lines.size(); ++i) {
        m_statisticLabels[i]->setText(upgradeStyledHtml(lines[i].text, upgradeTextStyle{PaletteRole::SecondaryTextGrey, 15, false},
                                                 {{{lines[i].start, lines[i].length},
                                                   upgradeTextStyle{PaletteRole::LeaderGold, 15, true}}}));
    }

    const QList<AwardPtr> shown = model.shownAwards();
    m_awardsView->setAwards(shown);
    m_awardsView->setVisible(!shown.isEmpty());
    m_line->setVisible(!shown.isEmpty());
    // The fitted labels take their size from the new texts and the button its place from the
    // strip's visibility, so the layout runs after both are set.
    layoutSubviews();
}

void LevelUpgradeView::confirmClick()
{
    // Calling an empty std::function throws, so an owner that sets no block is allowed for here.
    if (confirmBlock)
        confirmBlock();
}

void LevelUpgradeView::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    // Corners of radius 3, clipped.
    QPainterPath corners;
    corners.addRoundedRect(QRectF(rect()), 3, 3);
    // The mask is cut for the present size and must be made anew after each resize. It works in
    // whole pixels and also keeps mouse events off the cut corners.
    setMask(QRegion(corners.toFillPolygon().toPolygon()));
    layoutSubviews();
}

void LevelUpgradeView::layoutSubviews()
{
    const double w = width();
    const double h = height();
    m_header->setGeometry(QRectF(0, 0, w, kHeaderHeight).toRect());
    // The badge is set 3 to the left and its label 3 to the right, so the text ends up centred in
    // the card. With w = 298 and a label 40 wide: 90 + 39 + 20 = 149, half of 298.
    m_badge->setGeometry(QRectF((w - kUpgradeBadgeWidth) / 2 - 3, kUpgradeBadgeTop, kUpgradeBadgeWidth, kUpgradeBadgeHeight).toRect());
    const QSizeF level = upgradeFittingSize(m_levelLabel);
    m_levelLabel->setGeometry(QRectF((kUpgradeBadgeWidth - level.width()) / 2 + 3, 3, level.width(), level.height()).toRect());
    const QSizeF greeting = upgradeFittingSize(m_congratulationLabel);
    // Anchored from below: the text ends 20 above the header's lower edge and a taller one grows
    // upwards.
    m_congratulationLabel->setGeometry(QRectF((w - greeting.width()) / 2, kHeaderHeight - 20 - greeting.height(),
                                              greeting.width(), greeting.height())
                                           .toRect());

    // The max() keeps the height from going negative while the card is shorter than its header.
    m_body->setGeometry(QRectF(0, kHeaderHeight, w, std::max(0.0, h - kHeaderHeight)).toRect());
    for (int k = 0; k < m_statisticLabels.size(); ++k)
        m_statisticLabels[k]->setGeometry(QRectF(0, 15 + kLineHeight * k, w, kLineHeight).toRect());
    const double linesBottom = 15 + kLineHeight * m_statisticLabels.size();
    // isVisibleTo() tells whether the strip would show once the card does. isVisible() stays false
    // until the card itself is on screen, and a layout done before that would place the button as
    // if there were no awards.
    if (m_awardsView->isVisibleTo(this)) {
        const double y = linesBottom + 10;
        m_line->setGeometry(QRectF(20, y, std::max(0.0, w - 40), 1).toRect());
        m_awardsView->setGeometry(QRectF(0, y, w, AwardsView::kHeight).toRect());
        m_confirmButton->setGeometry(QRectF(20, y + AwardsView::kHeight, std::max(0.0, w - 40), kUpgradeButtonHeight).toRect());
    } else {
        m_confirmButton->setGeometry(QRectF(20, linesBottom + 20, std::max(0.0, w - 40), kUpgradeButtonHeight).toRect());
    }
}
