/*
 * Lays out two kinds of table row by hand: an explanation row with picture, title and wrapped
 * text, and a progress row with level, points and a bar. In both, the data setter fills the labels
 * and then runs the layout, because the frames depend on the measured text. The base class layout
 * runs first and the frames set here replace its own. The progress row also keeps the raw points,
 * so a later layout at another width can work out the fill again.
 */
#include "Profile/Screens/Level/LevelAboutCell.h"

#include "Base/Text/TextSizing.h"
#include "Controls/Icons/Icons.h"
#include "Controls/Style/KitFonts.h"
#include "Controls/Style/Palette.h"
#include "Platform/Foundation/Localization.h"
#include "Platform/UI/ImageView.h"
#include "Profile/Logic/Level/LevelAboutLogic.h"
#include "Profile/Screens/ProfileStyle.h"

#include <QLabel>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>

#include <algorithm>

namespace {

constexpr double kLevelRowBarHeight = 10;
constexpr double kLevelRowBarRadius = 5;
// Upper limit for a label's measured width; longer text does not widen its frame.
constexpr double kLevelRowFittingWidth = 200;

void levelRowColourLabel(QLabel *label, PaletteRole role)
{
    label->setStyleSheet(QStringLiteral("color: %1; background: transparent;").arg(Palette::css(role)));
}

// A text measuring 60 gets 60, one measuring 260 gets 200. It measures with the label's own font,
// so the font must be set before the layout runs.
double levelRowFittedWidth(const QLabel *label)
{
    return std::min(kLevelRowFittingWidth, TextSizing::widthWithFont(label->text(), label->font()));
}

QFont levelRowLevelFont()
{
    QFont font(QStringLiteral("Courier New"), KitStyle::fontSize(FontRole::Footnote));
    // Replaces the point size passed to the constructor, so the level is sized in pixels.
    font.setPixelSize(KitStyle::fontSize(FontRole::Footnote));
    // Guides the choice of a substitute font where Courier New is not installed.
    font.setStyleHint(QFont::TypeWriter);
    font.setBold(true);
    font.setItalic(true);
    return font;
}

} // namespace

LevelAboutCell::LevelAboutCell(QWidget *parent)
    : platform::TableViewCell(Style::Subtitle, QString::fromLatin1(kReuseIdentifier), parent)
{
    textLabel()->setFont(KitStyle::font(FontRole::Title));
    levelRowColourLabel(textLabel(), PaletteRole::SecondaryTextMid);
    detailTextLabel()->setFont(KitStyle::font(FontRole::Body));
    detailTextLabel()->setWordWrap(true);
    levelRowColourLabel(detailTextLabel(), PaletteRole::TertiaryText);
    setSelectionStyle(SelectionStyle::None);
}

// A key missing from the dictionary gives an empty string, which clears what a reused row showed
// before.
void LevelAboutCell::setCellData(const QVariantMap &data)
{
    textLabel()->setText(data.value(QStringLiteral("title")).toString());
    detailTextLabel()->setText(data.value(QStringLiteral("detailText")).toString());
    imageView()->setImage(Icons::imageForName(data.value(QStringLiteral("imageString")).toString(), 25));
    layoutSubviews();
}

void LevelAboutCell::layoutSubviews()
{
    platform::TableViewCell::layoutSubviews();
    const double w = width();
    const QRectF image(15, 10, 25, 25);
    imageView()->setGeometry(image.toRect());
    // At a width of 375 the picture ends at 40, so the title starts at 50 and is 310 wide, leaving
    // 15 on the right. Below a width of 65 the title width stays at 0 instead of turning negative.
    const QRectF title(image.right() + 10, 12.5, std::max(0.0, w - image.right() - 25), 20);
    textLabel()->setGeometry(title.toRect());
    // The height is measured at the title's width, which is also the width the text wraps to. The
    // two must stay equal or the last lines could be cut.
    const double textHeight = TextSizing::heightWithFont(detailTextLabel()->text(), detailTextLabel()->font(), title.width());
    detailTextLabel()->setGeometry(QRectF(title.x(), title.bottom() + 10, title.width(), textHeight).toRect());
}

// A light grey track with the gold gradient over its first part.
class LevelProgressCell::Bar : public QWidget
{
public:
    explicit Bar(QWidget *parent) : QWidget(parent) { setAttribute(Qt::WA_TransparentForMouseEvents); }

    // The width as it was set; limiting it to the track happens while painting.
    double fillWidth() const { return m_fillWidth; }
    void setFillWidth(double width)
    {
        m_fillWidth = width;
        update();
    }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    double m_fillWidth = 0;
};

void LevelProgressCell::Bar::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    QPainterPath track;
    track.addRoundedRect(QRectF(rect()), kLevelRowBarRadius, kLevelRowBarRadius);
    painter.fillPath(track, Palette::color(PaletteRole::TertiaryText));
    // Keeps a fill outside the track's range within it: on a track of 270, a fill of 300 paints
    // 270 and a negative one paints nothing.
    const double fill = std::clamp(m_fillWidth, 0.0, double(width()));
    if (fill <= 0)
        return;
    // The gradient spans the filled part and not the track, so its end colour is reached at the
    // tip of the bar however short the fill is.
    QLinearGradient gradient(QPointF(0, 0), QPointF(fill, 0));
    gradient.setColorAt(0, Palette::color(PaletteRole::ChartSpeed));
    gradient.setColorAt(1, ProfileStyle::routeAvatar());
    QPainterPath bar;
    bar.addRoundedRect(QRectF(0, 0, fill, height()), kLevelRowBarRadius, kLevelRowBarRadius);
    painter.fillPath(bar, gradient);
}

LevelProgressCell::LevelProgressCell(QWidget *parent)
    : platform::TableViewCell(Style::Default, QString::fromLatin1(kReuseIdentifier), parent)
{
    setSelectionStyle(SelectionStyle::None);
    QWidget *content = contentView();
    m_caption = new QLabel(KRLocalizedString(QString::fromUtf8("你的等级：")), content);
    m_caption->setFont(KitStyle::font(FontRole::Caption));
    levelRowColourLabel(m_caption, PaletteRole::TertiaryText);
    m_level = new QLabel(content);
    m_level->setFont(levelRowLevelFont());
    levelRowColourLabel(m_level, PaletteRole::LevelBadge);
    m_points = new QLabel(content);
    m_points->setFont(KitStyle::font(FontRole::Badge));
    levelRowColourLabel(m_points, PaletteRole::LeaderGold);
    m_bar = new Bar(content);
    // Gives the labels their first text and runs the layout, which uses all four children, so it
    // must stay last.
    setProgress(0, 0, 0);
}

// Defined here because the header only declares Bar, and the conversion to QWidget needs its full
// definition.
QWidget *LevelProgressCell::bar() const
{
    return m_bar;
}

double LevelProgressCell::fillWidth() const
{
    return m_bar->fillWidth();
}

// The points are stored before the layout, which reads them for the fill.
void LevelProgressCell::setProgress(qint64 level, qint64 getExp, qint64 needExp)
{
    m_getExp = getExp;
    m_needExp = needExp;
    m_level->setText(QStringLiteral("Lv%1").arg(level));
    m_points->setText(QStringLiteral("%1/%2").arg(getExp).arg(needExp));
    layoutSubviews();
}

void LevelProgressCell::layoutSubviews()
{
    platform::TableViewCell::layoutSubviews();
    const double sw = width();
    const QRectF caption(20, 10, levelRowFittedWidth(m_caption), 25);
    m_caption->setGeometry(caption.toRect());
    m_level->setGeometry(QRectF(caption.right(), 11, 40, 25).toRect());
    const double pointsWidth = levelRowFittedWidth(m_points);
    m_points->setGeometry(QRectF(sw - 20 - pointsWidth, caption.bottom() + 5, pointsWidth, 20).toRect());
    // The track takes what the points leave over. At a width of 375 with points 60 wide, they
    // start at 295 and the track is 375 - 40 - 60 - 5 = 270, running from 20 to 290 with a gap of
    // 5. Both are centred on y = 50.
    const double trackWidth = std::max(0.0, sw - 40 - pointsWidth - 5);
    m_bar->setGeometry(QRectF(20, caption.bottom() + 10, trackWidth, kLevelRowBarHeight).toRect());
    // Reads the bar's width after its new frame is set; in the other order the fill would be
    // worked out from the old track.
    m_bar->setFillWidth(LevelAboutLogic::fillWidth(m_bar->width(), m_getExp, m_needExp));
}
