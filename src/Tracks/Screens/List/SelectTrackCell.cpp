/*
 * Draws one track as a table row: type icon, name, optional route text, a line of figures, a
 * backup badge and a check mark. setTrackInfo() binds the track and watches its backup progress;
 * both the binding and the observer end in fill(), which copies the track's state into the widgets
 * and then calls layoutSubviews() to place them. The checked and forbidden flags are read from the
 * track's layout object, so the cell keeps no selection of its own and has to be filled again
 * after a flag changes.
 */
#include "Tracks/Screens/List/SelectTrackCell.h"

#include "Controls/Style/KitFonts.h"
#include "Controls/Style/Palette.h"
#include "Platform/UI/TableView.h"
#include "Platform/Foundation/Localization.h"
#include "Platform/UI/ImageView.h"
#include "Tracks/Services/Backup/TrackBackupProgress.h"
#include "Controls/Icons/Icons.h"
#include "Tracks/Services/Model/TrackInfoLayout.h"
#include "Tracks/Screens/TracksStyle.h"
#include "Tracks/Services/Types/TypeModelsManager.h"

#include <QFontMetrics>
#include <QLabel>
#include <QPointer>
#include <QPushButton>

SelectTrackCell::SelectTrackCell(const QString &reuseIdentifier, QWidget *parent)
    : platform::TableViewCell(Style::Default, reuseIdentifier, parent)
{
    m_typeView = new platform::ImageView(contentView());
    auto label = [this](int pixels, PaletteRole color) {
        auto *l = new QLabel(contentView());
        QFont font;
        font.setPixelSize(pixels);
        l->setFont(font);
        l->setStyleSheet(QStringLiteral("color: %1;").arg(Palette::css(color)));
        return l;
    };
    m_titleLabel = label(KitStyle::fontSize(FontRole::Title), PaletteRole::Text);
    m_routeLabel = label(KitStyle::fontSize(FontRole::Body), PaletteRole::SecondaryText);
    m_routeLabel->setWordWrap(true);
    m_trackInfoLabel = label(KitStyle::fontSize(FontRole::Detail), PaletteRole::SecondaryText);
    m_checkButton = new QPushButton(contentView());
    m_checkButton->setFlat(true);
    // Mouse events pass through the box to the row beneath, so a tap on it counts as a tap on the
    // row and the screen decides about the check mark.
    m_checkButton->setAttribute(Qt::WA_TransparentForMouseEvents);
    m_checkButton->setIconSize(QSize(22, 22));
    m_checkButton->hide();
    m_backupsButton = new QPushButton(KRLocalizedString(QStringLiteral("未备份")), contentView());
    m_backupsButton->setFlat(true);
    // The badge is a plain indicator; taps on it also go to the row.
    m_backupsButton->setAttribute(Qt::WA_TransparentForMouseEvents);
    QFont badge;
    badge.setPixelSize(KitStyle::fontSize(FontRole::Caption));
    m_backupsButton->setFont(badge);
    m_backupsButton->setStyleSheet(QStringLiteral("QPushButton { color: %1; border: 1px solid %1;"
                                                  " border-radius: 3px; background: white; padding: 0 4px; }").arg(Palette::css(PaletteRole::Warning)));
}

SelectTrackCell::~SelectTrackCell()
{
    // The registration lives outside the cell, so it has to be taken back here; 0 means that there
    // is none.
    if (m_observer)
        TrackBackupProgress::removeObserver(m_observer);
}

// Joins the figures with commas. With distance "12km", duration "01:20" and three marks the line
// is "12km,01:20,3个标注点"; a missing or empty duration drops out together with its comma. A null
// track gives an empty string.
QString SelectTrackCell::infoLineForTrack(const KorvaTrackInfoPtr &track)
{
    if (!track)
        return {};
    const std::shared_ptr<TrackInfoLayout> layout = track->trackLayout();
    const QString marks = KRLocalizedString(QStringLiteral("%d个标注点"))
                              .replace(QStringLiteral("%d"), QString::number(track->markPointCount()));
    const QString distance = layout->distanceString().value_or(QString());
    // The arg() overload with several strings replaces all places in one pass, so a percent sign
    // inside a value is not taken for a placeholder.
    if (const std::optional<QString> duration = layout->durationString(); duration && !duration->isEmpty())
        return QStringLiteral("%1,%2,%3").arg(distance, *duration, marks);
    return QStringLiteral("%1,%2").arg(distance, marks);
}

void SelectTrackCell::setTrackInfo(const KorvaTrackInfoPtr &track)
{
    // A reused cell still watches its former track. That observer goes first, and the id is zeroed
    // in the same step so that a null track leaves nothing for the destructor to remove a second
    // time.
    if (m_observer)
        TrackBackupProgress::removeObserver(std::exchange(m_observer, 0));
    m_trackInfo = track;
    if (track) {
        // The callback holds a guarded pointer, so a notification that comes after the cell is
        // gone does nothing. Keys other than the backup mark status are ignored.
        QPointer<SelectTrackCell> self(this);
        m_observer = TrackBackupProgress::addObserver(track, [self](const KorvaTrackInfoPtr &, const QString &key) {
            if (self && key == kTrackBackUpMarkStatusKey)
                self->fill();
        });
    }
    fill();
}

void SelectTrackCell::setEnableSelect(bool enable)
{
    m_enableSelect = enable;
    m_checkButton->setVisible(enable);
    layoutSubviews();
}

void SelectTrackCell::setShowBackupsButton(bool show)
{
    // The badge needs three things: the caller wants it, a track is set, and its status equals
    // None. fill() repeats this test whenever the track or its status changes.
    m_showBackupsButton = show;
    m_backupsButton->setVisible(show && m_trackInfo
                                && m_trackInfo->trackBackUpMarkStatus() == qint8(TrackBackupState::None));
    layoutSubviews();
}

void SelectTrackCell::fill()
{
    const KorvaTrackInfoPtr track = m_trackInfo;
    if (!track) {
        m_titleLabel->clear();
        m_trackInfoLabel->clear();
        m_routeLabel->clear();
        m_backupsButton->hide();
        return;
    }
    const std::shared_ptr<TrackInfoLayout> layout = track->trackLayout();
    // Enabled state and selection style are set in both directions, because a reused cell may come
    // from a forbidden row. This only affects the look and the widgets; the screen has to refuse
    // the tap itself.
    const bool forbidden = layout->isForbidSelect();
    contentView()->setEnabled(!forbidden);
    setSelectionStyle(forbidden ? SelectionStyle::None : SelectionStyle::Gray);
    // Type 0 borrows the icon of type 7.
    const qint8 type = track->trackType() == 0 ? 7 : track->trackType();
    const QString imageName = TypeModelsManager::shareTypeModelsManager().imageNameWithType(quint64(type), QStringLiteral("TrackConfig"));
    // Without an image name an empty image is set, so that a reused cell does not keep the icon of
    // its former track.
    m_typeView->setImage(imageName.isEmpty() ? QImage() : Icons::imageForName(imageName, 36));
    m_titleLabel->setText(track->trackName());
    m_routeLabel->setText(layout->routeString2());
    m_trackInfoLabel->setText(infoLineForTrack(track));
    m_backupsButton->setVisible(m_showBackupsButton && track->trackBackUpMarkStatus() == qint8(TrackBackupState::None));
    m_checkButton->setVisible(m_enableSelect);
    m_checkButton->setChecked(layout->isChecked());
    m_checkButton->setIcon(QIcon(QPixmap::fromImage(Icons::image(
        layout->isChecked() ? IconId::CheckOn : IconId::CheckOff, 22))));
    // Placement comes last, since the widths of the info line and the badge are measured from the
    // texts set above.
    layoutSubviews();
}

void SelectTrackCell::layoutSubviews()
{
    platform::TableViewCell::layoutSubviews();
    // Without the labels there is nothing to place yet.
    if (!m_titleLabel)
        return;
    const int w = contentView()->width();
    const int h = contentView()->height();
    m_typeView->setGeometry(16, (h - 36) / 2, 36, 36);
    // The text column starts at 62: margin 16, icon 36, gap 10.
    const int left = 16 + 36 + 10;
    m_checkButton->setGeometry(w - 10 - 22, (h - 22) / 2, 22, 22);
    // At a width of 375 the check box sits at x 343, so the text ends at 338 in select mode and at
    // 370 otherwise. The title is then 276 or 308 wide.
    const int right = m_enableSelect ? m_checkButton->x() - 5 : w - 5;
    m_titleLabel->setGeometry(left, 10, qMax(0, right - left), 17);
    int infoTop = 32;
    // The route's size comes ready from the track's layout and is not measured here. An invalid or
    // zero size counts as empty and hides the label.
    const QSizeF route = m_trackInfo ? m_trackInfo->trackLayout()->routeSize() : QSizeF();
    if (!route.isEmpty()) {
        m_routeLabel->show();
        m_routeLabel->setGeometry(left, 32, int(route.width()) + 1, int(route.height()) + 1);
        // QRect::bottom() is top + height - 1. A route 30 high gives a label 31 high from y 32, so
        // bottom is 62 and the info line starts at 66.
        infoTop = m_routeLabel->geometry().bottom() + 4;
    } else {
        m_routeLabel->hide();
        infoTop = 30;
    }
    // The label is only as wide as its text, capped by the column, so that the badge can follow
    // directly. A text 120 wide gives 122, which puts the badge at x 62 + 122 + 5 = 189.
    const int infoWidth = qMin(right - left, QFontMetrics(m_trackInfoLabel->font()).horizontalAdvance(m_trackInfoLabel->text()) + 2);
    m_trackInfoLabel->setGeometry(left, infoTop, qMax(0, infoWidth), 16);
    const int badgeWidth = QFontMetrics(m_backupsButton->font()).horizontalAdvance(m_backupsButton->text()) + 12;
    m_backupsButton->setGeometry(left + infoWidth + 5, infoTop - 1, badgeWidth, 18);
}
