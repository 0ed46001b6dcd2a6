/*
 * Shows one track as a table row and keeps its backup badge current while the row is in use.
 * setTrackInfo swaps the observed track and calls fillRow, which writes texts, icons and badge
 * visibility from the track and its layout object, then has layoutSubviews place them. Backup
 * changes arrive through the observer and take the shorter way through backupStatusChanged. The
 * cell type picks the badges and is only read when the row is filled, so set it before the track.
 */
#include "Tracks/Screens/List/NewTrackCell.h"

#include "Controls/Style/KitFonts.h"
#include "Controls/Style/KitText.h"
#include "Controls/Style/Palette.h"
#include "Platform/UI/TableView.h"
#include "Base/Dates/DateUtility.h"
#include "Navigation/Services/Engine/NavigationManager.h"
#include "Platform/Foundation/Localization.h"
#include "Platform/UI/ImageView.h"
#include "Tracks/Services/Backup/TrackBackUpManager.h"
#include "Tracks/Services/Backup/TrackBackupProgress.h"
#include "Controls/Icons/Icons.h"
#include "Tracks/Services/Model/TrackInfoLayout.h"
#include "Tracks/Screens/TracksStyle.h"
#include "Tracks/Services/Types/TypeModelsManager.h"

#include <QLabel>
#include <QPushButton>

namespace {

const QColor kDarkGrey = Palette::color(PaletteRole::Text);
const QColor kLightGrey = Palette::color(PaletteRole::SecondaryText);

} // namespace

NewTrackCell::NewTrackCell(const QString &reuseIdentifier, QWidget *parent)
    : MenuCell(Style::Default, reuseIdentifier, parent)
{
    QWidget *content = contentView();
    m_typeView = new platform::ImageView(content);
    m_guanfangLab = KitText::makeLabel(content, {.font = KitStyle::font(FontRole::Body), .color = Qt::white});
    m_guanfangLab->setAlignment(Qt::AlignCenter);
    m_guanfangLab->setAutoFillBackground(true);
    m_guanfangLab->setStyleSheet(QStringLiteral("background: %1; color: white; border-radius: 4px;").arg(Palette::css(PaletteRole::AccentOrange)));
    m_titleLabel = KitText::makeLabel(content, {.font = KitStyle::font(FontRole::Title), .color = kDarkGrey});
    m_routeLabel = KitText::makeLabel(content, {.font = KitStyle::font(FontRole::Body), .color = kLightGrey});
    m_routeLabel->setWordWrap(true);
    m_trackInfoLabel = KitText::makeLabel(content, {.font = KitStyle::font(FontRole::Detail), .color = kLightGrey});
    // The parent is the cell, not the content view, so the check box stays in place when the
    // content shifts and is not disabled with it.
    m_checkButton = new QPushButton(this);
    m_checkButton->setFlat(true);
    m_checkButton->setCheckable(true);
    // Lets a click fall through to the row, so the box only displays the state and never toggles
    // itself.
    m_checkButton->setAttribute(Qt::WA_TransparentForMouseEvents);
    m_checkButton->setIcon(QIcon(QPixmap::fromImage(Icons::image(IconId::CheckOff, 22))));
    m_checkButton->setIconSize(QSize(22, 22));
    m_checkButton->hide();
    // Both badges of the default type 0 are made up front; the privacy and navigation badges wait
    // until a row needs them.
    backupsButton();
    loadButtons();
}

// Ends the registration together with the cell, so that it does not pile up in
// TrackBackupProgress.
NewTrackCell::~NewTrackCell()
{
    stopObserving();
}

QPushButton *NewTrackCell::makeBadge(const QString &imageName, const QColor &titleColor, QWidget *parent)
{
    auto *button = new QPushButton(parent);
    button->setFlat(true);
    button->setAttribute(Qt::WA_TransparentForMouseEvents);
    button->setFont(KitStyle::font(FontRole::Caption));
    button->setStyleSheet(QStringLiteral("QPushButton { color: %1; border: 1px solid %1; border-radius: 3px;"
                                         " background: white; padding: 0 4px; }")
                              .arg(titleColor.name()));
    // The image name is only stored as a property here; what the badge draws is its text and a
    // border, both in titleColor.
    button->setProperty("imageName", imageName);
    return button;
}

QPushButton *NewTrackCell::backupsButton()
{
    if (!m_backupsButton) {
        m_backupsButton = makeBadge(QStringLiteral("backups"), Palette::color(PaletteRole::Warning), contentView());
        m_backupsButton->setText(KRLocalizedString(QStringLiteral("未备份")));
    }
    return m_backupsButton;
}

QPushButton *NewTrackCell::secretButton()
{
    if (!m_secretButton)
        m_secretButton = makeBadge(QStringLiteral("track-secret"), Palette::color(PaletteRole::SecondaryText), contentView());
    return m_secretButton;
}

QPushButton *NewTrackCell::naviButton()
{
    if (!m_naviButton) {
        m_naviButton = new QPushButton(contentView());
        m_naviButton->setFlat(true);
        m_naviButton->setAttribute(Qt::WA_TransparentForMouseEvents);
        m_naviButton->setIcon(QIcon(QPixmap::fromImage(Icons::image(IconId::GoThere, 18, TracksStyle::listIconBlue()))));
        m_naviButton->setIconSize(QSize(14, 14));
        m_naviButton->hide();
    }
    return m_naviButton;
}

QPushButton *NewTrackCell::loadButtons()
{
    if (!m_loadButtons) {
        m_loadButtons = makeBadge(QStringLiteral("bk-loaded"), Palette::color(PaletteRole::Brand), contentView());
        m_loadButtons->setText(KRLocalizedString(QStringLiteral("已加载")));
        m_loadButtons->hide();
    }
    return m_loadButtons;
}

// Creates the badge if it does not exist yet. Types above 1 have none and get null, which the
// placing code in layoutSubviews skips.
QPushButton *NewTrackCell::currentButton()
{
    if (m_trackCellType == 0)
        return backupsButton();
    if (m_trackCellType == 1)
        return secretButton();
    return nullptr;
}

// Shows the badge of the new type whatever the track's state, and neither refills nor lays out the
// row. Called after setTrackInfo it would override what fillRow decided. The other badge is hidden
// only if it exists, so none is created just to be hidden.
void NewTrackCell::setTrackCellType(quint64 type)
{
    m_trackCellType = type;
    if (type == 0)
        backupsButton()->show();
    else if (m_backupsButton)
        m_backupsButton->hide();
    if (type == 1)
        secretButton()->show();
    else if (m_secretButton)
        m_secretButton->hide();
}

// A creator id of 0 counts as the user's own track, and so does a null track. With user 7 logged
// in, creator 5 gives true, creators 0 and 7 give false.
bool NewTrackCell::isOthersTrack(const KorvaTrackInfoPtr &track)
{
    return track && track->createrId() != 0 && track->createrId() != TrackBackUpManager::loggedInUserId();
}

QString NewTrackCell::infoLineForTrack(const KorvaTrackInfoPtr &track)
{
    if (!track)
        return {};
    // The localized text carries a literal %lu, which QString::arg does not know, so the count is
    // put in by replace.
    const QString marks = KRLocalizedString(QStringLiteral("%lu个标注点"))
                              .replace(QStringLiteral("%lu"), QString::number(track->markPointCount()));
    const QString distance = track->trackLayout()->distanceString().value_or(QString());
    if (track->totalTime() > 0) {
        const QString duration = DateUtility::getFormartTimeStringWith(qint64(track->totalTime()));
        // The arg overload with several strings fills them in one pass, so a percent sign inside a
        // value is not taken for a place marker.
        return QStringLiteral("%1,%2,%3").arg(distance, duration, marks);
    }
    return QStringLiteral("%1,%2").arg(distance, marks);
}

void NewTrackCell::setTrackInfo(const KorvaTrackInfoPtr &track)
{
    // Must come first: observe() overwrites m_observer, and the id needed to remove the old
    // registration would be lost.
    stopObserving();
    m_trackInfo = track;
    observe();
    fillRow();
}

void NewTrackCell::observe()
{
    if (!m_trackInfo)
        return;
    // The callback may run after the cell is deleted; the guarded pointer is then null and the
    // call ends at once.
    QPointer<NewTrackCell> self(this);
    m_observer = TrackBackupProgress::addObserver(m_trackInfo, [self](const KorvaTrackInfoPtr &info, const QString &key) {
        // Comparing store ids drops a notice about a track the cell has stopped showing after
        // reuse.
        if (!self || !self->m_trackInfo || !info || info->storeID() != self->m_trackInfo->storeID())
            return;
        if (key == kTrackBackUpMarkStatusKey)
            self->backupStatusChanged(info->trackBackUpMarkStatus());
        else if (key == kUploadProgressKey)
            self->updateUploadProgress(TrackBackupProgress::uploadProgress(info));
    });
}

void NewTrackCell::stopObserving()
{
    // An id of 0 means no registration. The id is zeroed as it is handed over, so a second call
    // does nothing.
    if (m_observer)
        TrackBackupProgress::removeObserver(std::exchange(m_observer, 0));
}

// Goes by the status it is given, where 0 shows the badge on the user's own tracks. The subclass
// hook runs before the layout so that its changes are placed too, and the layout is needed because
// a badge that appears or vanishes moves those after it.
void NewTrackCell::backupStatusChanged(qint8 status)
{
    if (m_trackCellType == 0)
        backupsButton()->setVisible(status == 0 && !isOthersTrack(m_trackInfo));
    updateBackupStatus(status);
    layoutSubviews();
}

void NewTrackCell::fillRow()
{
    const KorvaTrackInfoPtr track = m_trackInfo;
    // Past the null-track branch below, layout is used without a check, so trackLayout() has to
    // return an object for each real track.
    const std::shared_ptr<TrackInfoLayout> layout = track ? track->trackLayout() : nullptr;
    const bool forbidden = layout && layout->isForbidSelect();
    contentView()->setWindowOpacity(forbidden ? 0.3 : 1);
    contentView()->setEnabled(!forbidden);
    setSelectionStyle(forbidden ? SelectionStyle::None : SelectionStyle::Gray);
    if (!track) {
        m_titleLabel->clear();
        m_routeLabel->clear();
        m_trackInfoLabel->clear();
        m_guanfangLab->hide();
        m_typeView->setImage({});
        backupsButton()->hide();
        loadButtons()->hide();
        m_checkButton->setChecked(false);
        layoutSubviews();
        return;
    }
    // Type 0 is the old "unknown" type; its tracks show as "other".
    const qint8 type = track->trackType() == 0 ? 7 : track->trackType();
    const QString imageName = TypeModelsManager::shareTypeModelsManager().imageNameWithType(quint64(type), QStringLiteral("TrackConfig"));
    m_typeView->setImage(imageName.isEmpty() ? QImage() : Icons::imageForName(imageName, 36));
    m_guanfangLab->setText(track->label() ? KRLocalizedString(QStringLiteral("官方")) : QString());
    m_guanfangLab->setVisible(track->label());
    m_titleLabel->setText(track->trackName());
    m_routeLabel->setText(layout->routeString2());
    // Only types 0 and 1 have an info line; for others it is blank.
    m_trackInfoLabel->setText(m_trackCellType <= 1 ? infoLineForTrack(track) : QString());
    if (m_trackCellType == 0) {
        backupsButton()->setVisible(!isOthersTrack(track) && track->backupState() != TrackBackupState::BackedUp);
    } else if (m_trackCellType == 1) {
        secretButton()->setText(KRLocalizedString(track->privacy() ? QStringLiteral("私有") : QStringLiteral("公开")));
        secretButton()->setProperty("imageName", track->privacy() ? QStringLiteral("track-private") : QStringLiteral("track-public"));
        secretButton()->show();
    }
    // The arrow is created by the first row that is being navigated; other rows only hide one they
    // already have.
    if (isNavigating(*track))
        naviButton()->show();
    else if (m_naviButton)
        m_naviButton->hide();
    loadButtons()->setVisible(m_trackCellType == 0 && track->mapState() != TrackMapState::NotLoaded);
    // The tick is kept in the track's layout object, not in the cell, so it survives when the cell
    // is reused for another row.
    const bool checked = layout->isChecked();
    m_checkButton->setChecked(checked);
    m_checkButton->setIcon(QIcon(QPixmap::fromImage(
        Icons::image(checked ? IconId::CheckOn : IconId::CheckOff, 22))));
    layoutSubviews();
}

void NewTrackCell::layoutSubviews()
{
    MenuCell::layoutSubviews();
    // Covers a layout pass that comes before the constructor has made the labels.
    if (!m_titleLabel)
        return;
    // While the table edits, the content moves right and uncovers the check box.
    if (isEditing()) {
        // Only the left edge moves, so a content 320 wide becomes 272 and the widths below shrink
        // with it. The 48 is added on each pass, which relies on the base call above having set
        // the frame afresh.
        const QRect content = contentView()->geometry();
        contentView()->setGeometry(content.adjusted(int(kCheckWidth), 0, 0, 0));
    }
    const int w = contentView()->width();
    const int h = contentView()->height();
    m_typeView->setGeometry(16, (h - 36) / 2, 36, 36);
    // QRect::right() is x + width - 1, hence the + 1. The text column starts at 16 + 36 + 10 = 62.
    const int left = m_typeView->geometry().right() + 1 + 10;
    int titleLeft = left;
    if (m_guanfangLab->isVisible()) {
        // A text 24 wide gives a badge of 34 and moves the title from 62 to 62 + 34 + 5 = 101.
        const int badgeWidth = KitText::textWidth(m_guanfangLab, m_guanfangLab->text()) + 10;
        m_guanfangLab->setGeometry(left, 10, badgeWidth, 17);
        titleLeft = left + badgeWidth + 5;
    }
    m_titleLabel->setGeometry(titleLeft, 10, qMax(0, w - 5 - titleLeft), 17);
    int infoTop = 10 + 17 + 5;
    QSizeF routeSize;
    if (m_trackInfo)
        routeSize = m_trackInfo->trackLayout()->routeSize();
    // Without a track the size is still the invalid default, which also counts as empty, so the
    // info line moves up to 30.
    if (routeSize.isEmpty()) {
        m_routeLabel->hide();
        infoTop = 10 + 17 + 3;
    } else {
        m_routeLabel->show();
        // The + 1 makes up for the fraction cut off by int(). A route 20 high gets a label from 32
        // with height 21, and the info line starts at 56.
        m_routeLabel->setGeometry(left, infoTop, int(routeSize.width()) + 1, int(routeSize.height()) + 1);
        infoTop = m_routeLabel->geometry().bottom() + 1 + 3;
    }
    const int room = w - left - 10;
    // The info text takes its own width but never more than the room. With w = 320 the room is
    // 248; a text 120 wide takes 122, and the first badge starts at 62 + 122 + 5 = 189.
    int infoWidth = qMin(room, KitText::textWidth(m_trackInfoLabel, m_trackInfoLabel->text()) + 2);
    m_trackInfoLabel->setGeometry(left, infoTop, qMax(0, infoWidth), 16);
    int x = left + infoWidth + 5;
    auto place = [&](QPushButton *badge) {
        // A hidden badge takes no space and leaves no gap. isHidden() reads the badge's own flag,
        // so this also works before the row is on screen.
        if (!badge || badge->isHidden())
            return;
        // A badge without text is 18 wide; a text 30 wide gives 42, and the next badge starts 47
        // further on.
        const int bw = badge->text().isEmpty() ? 18 : KitText::textWidth(badge, badge->text()) + 12;
        badge->setGeometry(x, infoTop - 1, bw, 18);
        x += bw + 5;
    };
    place(currentButton());
    // These two are passed as members, not through their getters, so that a layout never creates a
    // badge.
    place(m_naviButton);
    place(m_loadButtons);
    // The check box waits left of the row and slides in with the content while editing.
    m_checkButton->setGeometry(13, (height() - 22) / 2, 22, 22);
    m_checkButton->setVisible(isEditing());
    // Keeps the box above the content view, which covers the same area when the row is not
    // shifted.
    m_checkButton->raise();
}
