/*
 * Shows an interest point as a list row and keeps it current by observing the point.
 * setInterestPointData() moves the observation to the new point and calls setupViews(), which
 * fills everything; later changes come in through observedChange(), which updates only the part
 * concerned. layoutSubviews() handles the editing shift and the check button, then hands over to
 * layoutInfoViews(), which can also run alone when only the address or a badge has changed.
 */
#include "Points/Screens/Cells/NewInterestPointCell.h"

#include "Controls/Style/KitFonts.h"
#include "Controls/Style/Palette.h"
#include "Platform/Foundation/Localization.h"
#include "Platform/UI/ImageView.h"
#include "Platform/UI/TableView.h"
#include "Points/Logic/Observation/PointObservation.h"
#include "Controls/Icons/Icons.h"

#include <QGraphicsOpacityEffect>
#include <QLabel>
#include <QPointer>
#include <QPushButton>

namespace {

// The badge gets its size here, and layoutInfoViews() relies on that width when it shares out the
// address line. Whoever changes the text later must call adjustSize() again, as setPointCellType()
// does.
QLabel *makeBadge(const QString &text, const QColor &color, QWidget *parent)
{
    auto *badge = new QLabel(text, parent);
    badge->setAlignment(Qt::AlignCenter);
    badge->setStyleSheet(QStringLiteral("QLabel { color: rgb(%2,%3,%4); font-size: %1; border: 1px solid rgb(%2,%3,%4);"
                                        " border-radius: 3px; padding: 0 3px; background: transparent; }")
                             .arg(KitStyle::cssFontSize(FontRole::Caption))
                             .arg(color.red())
                             .arg(color.green())
                             .arg(color.blue()));
    badge->adjustSize();
    return badge;
}

} // namespace

NewInterestPointCell::NewInterestPointCell(const QString &reuseIdentifier, QWidget *parent)
    : MenuCell(Style::Default, reuseIdentifier, parent)
{
    m_iconView = new platform::ImageView(contentView());
    m_titleLabel = new QLabel(contentView());
    QFont title;
    title.setPixelSize(KitStyle::fontSize(FontRole::Title));
    m_titleLabel->setFont(title);
    m_titleLabel->setStyleSheet(QStringLiteral("color: %1; background: transparent;").arg(Palette::css(PaletteRole::Text)));
    m_addressLabel = new QLabel(contentView());
    QFont address;
    address.setPixelSize(KitStyle::fontSize(FontRole::Body));
    m_addressLabel->setFont(address);
    m_addressLabel->setStyleSheet(QStringLiteral("color: %1; background: transparent;").arg(Palette::css(PaletteRole::TertiaryText)));
    // The check button is a child of the cell, not of the content view, so it stays in place when
    // editing moves the content view aside, and it is not faded with it.
    m_checkButton = new QPushButton(this);
    m_checkButton->setFlat(true);
    // Clicks pass through to the row, so the button only displays the state and never toggles
    // itself.
    m_checkButton->setAttribute(Qt::WA_TransparentForMouseEvents);
    m_checkButton->setIconSize(QSize(22, 22));
    m_checkButton->setCheckable(true);
    m_checkButton->hide();
    m_loadedBadge = makeBadge(KRLocalizedString(QStringLiteral("已加载")), Palette::color(PaletteRole::Brand), contentView());
    m_backupBadge = makeBadge(KRLocalizedString(QStringLiteral("未备份")), Palette::color(PaletteRole::Warning), contentView());
}

NewInterestPointCell *NewInterestPointCell::dequeueShowing(platform::TableView *tableView, const QString &reuseIdentifier,
                                                           quint64 cellType, const InterestPointDataPtr &point)
{
    // The cast is unchecked, so rows queued under this identifier must be of this class. The cell
    // type is set on new rows only, which means an identifier has to be used with a single type: a
    // reused row keeps the type it was made with.
    auto *cell = static_cast<NewInterestPointCell *>(tableView->dequeueReusableCellWithIdentifier(reuseIdentifier));
    if (!cell) {
        cell = new NewInterestPointCell(reuseIdentifier);
        cell->setPointCellType(cellType);
    }
    cell->setInterestPointData(point);
    return cell;
}

NewInterestPointCell::~NewInterestPointCell()
{
    // The observation was registered with this cell as its receiver, so it has to end before the
    // cell is gone.
    stopObserving();
}

void NewInterestPointCell::setPointCellType(quint64 type)
{
    if (type > 1)
        return;
    m_pointCellType = type;
    // The new text may have another width, so the badge is resized before the address line is laid
    // out again.
    m_backupBadge->setText(KRLocalizedString(type == 1 ? QStringLiteral("未同步") : QStringLiteral("未备份")));
    m_backupBadge->adjustSize();
    layoutInfoViews();
}

void NewInterestPointCell::stopObserving()
{
    pointobservation::stop(m_point, m_observer);
}

void NewInterestPointCell::setInterestPointData(const InterestPointDataPtr &point)
{
    // Stopping needs the old point together with its observer number, so it must happen before
    // either is overwritten.
    stopObserving();
    m_point = point;
    m_observer = pointobservation::observe(m_point, this, &NewInterestPointCell::observedChange);
    setupViews();
}

void NewInterestPointCell::observedChange(const QString &property)
{
    if (!m_point)
        return;
    // The address text decides where the badges start, so a new address needs a new layout of the
    // line. The two badge flags are read by the layout itself, and other property names are
    // ignored.
    if (property == QLatin1String("locationInfo")) {
        m_addressLabel->setText(m_point->locationInfo());
        layoutInfoViews();
    } else if (property == QLatin1String("isChecked")) {
        m_checkButton->setChecked(m_point->isChecked());
        m_checkButton->setIcon(QIcon(QPixmap::fromImage(Icons::image(
            m_point->isChecked() ? IconId::CheckOn : IconId::CheckOff, 22))));
    } else if (property == QLatin1String("showType") || property == QLatin1String("isSynced")) {
        layoutInfoViews();
    }
}

void NewInterestPointCell::setupViews()
{
    const bool forbidden = m_point && m_point->isForbidSelect();
    // A reused row already has its effect, so only the opacity is changed. It is set in both
    // cases, because a row that last showed a forbidden point would otherwise stay faded.
    auto *effect = qobject_cast<QGraphicsOpacityEffect *>(contentView()->graphicsEffect());
    if (!effect) {
        effect = new QGraphicsOpacityEffect(contentView());
        contentView()->setGraphicsEffect(effect);
    }
    effect->setOpacity(forbidden ? 0.3 : 1.0);
    setSelectionStyle(forbidden ? SelectionStyle::None : SelectionStyle::Gray);
    if (!m_point) {
        m_titleLabel->clear();
        m_addressLabel->clear();
        return;
    }
    m_iconView->setImage(Icons::imageForName(QStringLiteral("interestPoint-%1").arg(m_point->pointType()), 36));
    m_titleLabel->setText(m_point->name());
    // A point without an address starts finding it; the text arrives through "locationInfo".
    m_addressLabel->setText(m_point->getLocationString().value_or(QString()));
    // Calling the change handler directly gives the first display and later changes the same code
    // for the check state.
    observedChange(QStringLiteral("isChecked"));
    layoutSubviews();
}

void NewInterestPointCell::layoutSubviews()
{
    MenuCell::layoutSubviews();
    if (!m_titleLabel)
        return;
    // Only the left edge moves, so the content view becomes 48 narrower and its right edge stays.
    // The freed strip holds the 22 wide check button with 13 on either side. The shift is applied
    // to the geometry left by the base class, so it must come after that call.
    if (isEditing())
        contentView()->setGeometry(contentView()->geometry().adjusted(48, 0, 0, 0));
    m_checkButton->setGeometry(13, (height() - 22) / 2, 22, 22);
    m_checkButton->setVisible(isEditing());
    m_checkButton->raise();
    layoutInfoViews();
}

void NewInterestPointCell::layoutInfoViews()
{
    if (!m_titleLabel)
        return;
    const int w = contentView()->width();
    // The size is in layout units, with the picture's pixel ratio divided out. Without a picture,
    // 36 by 36 is assumed so that the texts keep their usual left edge.
    const QSize icon = m_iconView->image().isNull() ? QSize(36, 36) : m_iconView->image().deviceIndependentSize().toSize();
    m_iconView->setGeometry(10, (contentView()->height() - icon.height()) / 2, icon.width(), icon.height());
    const int x = 10 + icon.width() + 10;
    const int top = m_iconView->y();
    m_titleLabel->setGeometry(x, top, qMax(0, w - x - 10), 20);
    const bool loaded = m_point && m_point->showType() == 1;
    const bool unsynced = m_point && !m_point->isSynced();
    m_loadedBadge->setVisible(loaded);
    m_backupBadge->setVisible(unsynced);
    // Badges claim their space before the address. With a width of 375 and a 36 wide icon, x is 56
    // and room is 309; two badges 40 wide leave 309 - 45 - 45 = 219. A longer address is held to
    // 219, and the badges then stand at 280 and 325, ending at 365, 10 short of the edge.
    int room = w - x - 10;
    if (loaded)
        room -= m_loadedBadge->width() + 5;
    if (unsynced)
        room -= m_backupBadge->width() + 5;
    const int needed = m_addressLabel->fontMetrics().horizontalAdvance(m_addressLabel->text());
    const int addressWidth = qMax(0, qMin(needed, room));
    const int y = top + 20 + 5;
    m_addressLabel->setGeometry(x, y, addressWidth, 20);
    // A short address pulls the badges to the left, and a lone second badge takes the first one's
    // place.
    int next = x + addressWidth + 5;
    if (loaded) {
        m_loadedBadge->move(next, y);
        next += m_loadedBadge->width() + 5;
    }
    if (unsynced)
        m_backupBadge->move(next, y);
}
