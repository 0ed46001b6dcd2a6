/*
 * Shows a point as a row for choosing, with a check mark at the right and up to two badges behind
 * the address. A new point, a change of its check state and setEnableSelect() all go through
 * setupViews(), which refills the views and ends in layoutSubviews(). That places icon, title and
 * check button and sets the badges' visibility, after which layoutInfoViews() divides the second
 * line between address and badges. Address changes go straight to this last step, since it depends
 * on the title's position but does not alter it.
 */
#include "Points/Screens/Cells/SelectInterestPointCell.h"

#include "Controls/Style/KitFonts.h"
#include "Controls/Style/Palette.h"
#include "Platform/Foundation/Localization.h"
#include "Platform/UI/TableView.h"
#include "Points/Logic/Observation/PointObservation.h"
#include "Controls/Icons/Icons.h"

#include <QFontMetrics>
#include <QGraphicsOpacityEffect>
#include <QPointer>

namespace {

constexpr int kMargin = 10;
constexpr int kGap = 5;

// In points: the pictures are drawn at twice their size for sharp rows.
QSize imageSize(const QImage &image, const QSize &fallback)
{
    return image.isNull() ? fallback : image.deviceIndependentSize().toSize();
}

} // namespace

SelectInterestPointCell::SelectInterestPointCell(const QString &reuseIdentifier, QWidget *parent)
    : platform::TableViewCell(Style::Default, reuseIdentifier, parent)
{
    m_iconView = new platform::ImageView(contentView());
    m_titleLabel = new QLabel(contentView());
    m_titleLabel->setStyleSheet(QStringLiteral("color: %2; font-size: %1; background: transparent;").arg(KitStyle::cssFontSize(FontRole::Title)).arg(Palette::css(PaletteRole::Text)));
    m_addressLabel = new QLabel(contentView());
    m_addressLabel->setStyleSheet(QStringLiteral("color: %2; font-size: %1; background: transparent;").arg(KitStyle::cssFontSize(FontRole::Body)).arg(Palette::css(PaletteRole::TertiaryText)));
    m_checkButton = new QPushButton(contentView());
    m_checkButton->setFlat(true);
    m_checkButton->setCheckable(true);
    m_checkButton->setAttribute(Qt::WA_TransparentForMouseEvents, true); // the row takes the tap
    m_checkButton->setStyleSheet(QStringLiteral("border: none; background: transparent;"));
    m_checkButton->hide();
}

SelectInterestPointCell::~SelectInterestPointCell()
{
    // Ends the observation that names this cell as its receiver before the cell is destroyed.
    stopObserving();
}

// Builds a badge as a button that takes no clicks. It starts hidden, and layoutSubviews() decides
// from the point's state whether it shows.
QPushButton *SelectInterestPointCell::makeBadge(const QString &title, const QString &background, const QColor &color,
                                                QWidget *parent)
{
    auto *badge = new QPushButton(KRLocalizedString(title), parent);
    badge->setFlat(true);
    badge->setAttribute(Qt::WA_TransparentForMouseEvents, true);
    badge->setProperty("backgroundImage", background);
    badge->setStyleSheet(QStringLiteral("QPushButton { border: 1px solid %2; border-radius: 3px; color: %2; font-size: %1;"
                                        " background: transparent; padding: 0 3px; }")
                             .arg(KitStyle::cssFontSize(FontRole::Caption))
                             .arg(color.name()));
    // The text is measured with a font set to the same caption size as the style sheet, so the
    // result does not depend on the style sheet having been applied to the new button yet.
    QFont font = badge->font();
    font.setPixelSize(KitStyle::fontSize(FontRole::Caption));
    // The extra 10 leaves room for padding and border. A text 24 wide comes to 34 and gets the
    // minimum of 40, while one 50 wide gets 60.
    const int textWidth = QFontMetrics(font).horizontalAdvance(badge->text()) + 10;
    // The badge is its framed title, 40 by 18 points, widened when a translation needs more room.
    badge->resize(qMax(40, textWidth), 18);
    badge->hide();
    return badge;
}

QPushButton *SelectInterestPointCell::loadButtons()
{
    // The member is a QPointer and turns null if the button is destroyed elsewhere, in which case
    // the next call makes a new one.
    if (!m_loadButtons)
        m_loadButtons = makeBadge(QStringLiteral("已加载"), QStringLiteral("bk-loaded"), Palette::color(PaletteRole::Brand), contentView());
    return m_loadButtons;
}

void SelectInterestPointCell::setLoadButtons(QPushButton *button)
{
    // The replaced button is deleted later, from the event loop, so this is possible even while
    // one of its own signals is being handled. Passing the current button again keeps it.
    if (m_loadButtons && m_loadButtons != button)
        m_loadButtons->deleteLater();
    m_loadButtons = button;
    // The cell takes the button over as a child. Qt hides a widget that gets a new parent, and the
    // layout below shows it again if the point calls for it. After a null button, that same layout
    // makes a standard badge as soon as the row has a point.
    if (button)
        button->setParent(contentView());
    layoutSubviews();
}

QPushButton *SelectInterestPointCell::backupsButton()
{
    if (!m_backupsButton)
        m_backupsButton = makeBadge(QStringLiteral("未备份"), QStringLiteral("backups"), Palette::color(PaletteRole::Warning), contentView());
    return m_backupsButton;
}

void SelectInterestPointCell::setBackupsButton(QPushButton *button)
{
    // Follows the same ownership rules as setLoadButtons().
    if (m_backupsButton && m_backupsButton != button)
        m_backupsButton->deleteLater();
    m_backupsButton = button;
    if (button)
        button->setParent(contentView());
    layoutSubviews();
}

void SelectInterestPointCell::setEnableSelect(bool enable)
{
    // The flag is kept even when the row has no point yet; setupViews() then returns at once and
    // applies it when a point is set.
    m_enableSelect = enable;
    setupViews();
}

void SelectInterestPointCell::stopObserving()
{
    pointobservation::stop(m_point, m_observer);
}

void SelectInterestPointCell::setInterestPointData(const InterestPointDataPtr &point)
{
    // The old point is still needed to end its observation, so this comes before the assignment.
    stopObserving();
    m_point = point;
    m_observer = pointobservation::observe(m_point, this, &SelectInterestPointCell::observed);
    setupViews();
}

void SelectInterestPointCell::observed(const QString &property)
{
    if (!m_point)
        return;
    // A new address affects the second line only. A change of check state refills the row because
    // the picture changes too, and the two badge flags need the full layout, where the badges'
    // visibility is set.
    if (property == QLatin1String("locationInfo")) {
        m_addressLabel->setText(m_point->locationInfo());
        layoutInfoViews();
    } else if (property == QLatin1String("isChecked")) {
        m_checkButton->setChecked(m_point->isChecked());
        setupViews();
    } else if (property == QLatin1String("showType") || property == QLatin1String("isSynced")) {
        layoutSubviews();
    }
}

void SelectInterestPointCell::setupViews()
{
    if (!m_point)
        return;
    const bool forbidden = m_point->isForbidSelect();
    // Faded as a whole: the content view at 30 % opacity.
    auto *fade = qobject_cast<QGraphicsOpacityEffect *>(contentView()->graphicsEffect());
    if (!fade) {
        fade = new QGraphicsOpacityEffect(contentView());
        contentView()->setGraphicsEffect(fade);
    }
    // Set for either case, so that a reused row loses the fading of the point it showed before.
    fade->setOpacity(forbidden ? 0.3 : 1.0);
    setSelectionStyle(forbidden ? SelectionStyle::None : SelectionStyle::Gray);
    m_iconView->setImage(Icons::imageForName(QStringLiteral("interestPoint-%1").arg(m_point->pointType()), 36));
    m_titleLabel->setText(m_point->name());
    m_addressLabel->setText(m_point->getLocationString().value_or(QString()));
    const bool checked = m_point->isChecked();
    m_checkButton->setChecked(checked);
    const QImage check = Icons::image(checked ? IconId::CheckOn : IconId::CheckOff, 22);
    m_checkButton->setIcon(QIcon(QPixmap::fromImage(check)));
    // Both layout methods read this icon size to reserve the column at the right, so it has to be
    // set before layoutSubviews() runs.
    m_checkButton->setIconSize(imageSize(check, QSize(22, 22)));
    m_checkButton->setVisible(m_enableSelect);
    layoutSubviews();
}

void SelectInterestPointCell::layoutSubviews()
{
    platform::TableViewCell::layoutSubviews();
    if (!m_titleLabel)
        return;
    const int w = contentView()->width();
    const int h = contentView()->height();
    const QSize check = m_checkButton->iconSize();
    m_checkButton->setGeometry(w - kMargin - check.width(), (h - check.height()) / 2, check.width(), check.height());
    const QSize icon = imageSize(m_iconView->image(), QSize(36, 36));
    m_iconView->setGeometry(kMargin, (h - icon.height()) / 2, icon.width(), icon.height());
    // QRect::right() is the last column inside the rectangle, hence the + 1. An icon 36 wide at 10
    // has its right at 45, so the title starts at 56.
    const int x = m_iconView->geometry().right() + 1 + kMargin;
    // The check column is reserved even while the button is hidden, so the title keeps the same
    // width when selecting is turned on or off. With a 22 wide check mark this is 37, and a 375
    // wide row leaves the title 375 - 56 - 37 = 282.
    const int right = check.width() + kMargin + kGap;
    m_titleLabel->setGeometry(x, m_iconView->y(), qMax(0, w - x - right), 20);
    if (m_point) {
        // The accessors create the badges when needed, so both exist after the first layout with a
        // point, even if neither shows.
        loadButtons()->setVisible(m_point->showType() == 1);
        backupsButton()->setVisible(!m_point->isSynced());
    }
    layoutInfoViews();
}

void SelectInterestPointCell::layoutInfoViews()
{
    if (!m_titleLabel)
        return;
    // The line is placed from the title's geometry, so the title must have been laid out before
    // this method is called on its own.
    const int x = m_titleLabel->x();
    const int checkWidth = m_checkButton->iconSize().width();
    int room = contentView()->width() - x - (checkWidth + kMargin) - kGap;
    QList<QPushButton *> badges;
    for (QPushButton *badge : {m_loadButtons.data(), m_backupsButton.data()}) {
        // isHidden() tells whether the badge itself was hidden. isVisible() would also be false
        // while the row is not yet on screen, and the badge would get no space.
        if (badge && !badge->isHidden()) {
            badges.append(badge);
            room -= badge->width() + kGap;
        }
    }
    const int top = m_titleLabel->geometry().bottom() + 1 + kGap;
    const int needed = QFontMetrics(m_addressLabel->font()).horizontalAdvance(m_addressLabel->text()) + 2;
    // With 282 to share and two badges 40 wide, the address gets at most 282 - 45 - 45 = 192. The
    // badges then stand at 253 and 298, and the second ends at 338, where the title ends as well.
    const int width = qMax(0, qMin(needed, room));
    m_addressLabel->setGeometry(x, top, width, 20);
    // A long address is cut to leave room for the badges.
    m_addressLabel->setText(QFontMetrics(m_addressLabel->font()).elidedText(
        m_point ? m_point->getLocationString().value_or(QString()) : m_addressLabel->text(), Qt::ElideRight, width));
    int next = m_addressLabel->geometry().right() + 1 + kGap;
    for (QPushButton *badge : badges) {
        // Centres the badge on the 20 high address line, so one 18 high sits 1 lower than the
        // line's top.
        badge->move(next, top + (20 - badge->height()) / 2);
        next = badge->geometry().right() + 1 + kGap;
    }
}
