/*
 * Draws the backup line under a track row: a bar plus a label with a percentage or a state text.
 * Filling a row and a later status change both go through showBackupState, which picks visibility,
 * text and colour from the numeric status and then lays the row out again. Progress values arrive
 * through setProgress, which the uploading state also uses.
 */
#include "Tracks/Screens/List/TrackListCell.h"

#include "Controls/Style/KitFonts.h"
#include "Controls/Style/Palette.h"
#include "Platform/UI/TableView.h"
#include "Platform/Foundation/Localization.h"
#include "Platform/UI/ProgressView.h"
#include "Tracks/Services/Backup/TrackBackupProgress.h"

#include <QLabel>

namespace {
const QColor kLightGrey = Palette::color(PaletteRole::SecondaryText);
}

TrackListCell::TrackListCell(const QString &reuseIdentifier, QWidget *parent) : NewTrackCell(reuseIdentifier, parent)
{
    m_progressBar = new platform::ProgressView(platform::ProgressView::Style::Default, contentView());
    m_progressBar->setProgressTintColor(Palette::color(PaletteRole::Brand));
    m_progressBar->setTrackTintColor(Palette::color(PaletteRole::FillLight));
    m_progressLabel = new QLabel(contentView());
    QFont font;
    font.setPixelSize(KitStyle::fontSize(FontRole::Caption));
    m_progressLabel->setFont(font);
    m_progressBar->hide();
    m_progressLabel->hide();
}

bool TrackListCell::showsProgress(const KorvaTrackInfoPtr &track)
{
    // A null track gives false; otherwise both the mark status and the backup state must allow the
    // line.
    return track && track->trackBackUpMarkStatus() != qint8(TrackBackupState::None)
        && track->backupState() != TrackBackupState::BackedUp;
}

void TrackListCell::setProgress(float progress)
{
    m_progress = progress;
    // The value is stored before this test, so progress() can return a negative number while the
    // line is hidden.
    if (progress < 0) {
        m_progressBar->hide();
        m_progressLabel->hide();
        return;
    }
    m_progressBar->show();
    m_progressLabel->show();
    m_progressBar->setProgress(progress);
    // 0.4567 is shown as "45.67%".
    m_progressLabel->setText(QString::asprintf("%.2f%%", double(progress) * 100));
}

void TrackListCell::fillRow()
{
    NewTrackCell::fillRow();
    setSelectionStyle(SelectionStyle::None);
    // A row without a track passes 0, which takes the default branch and hides the line.
    showBackupState(trackInfo() ? trackInfo()->trackBackUpMarkStatus() : 0);
}

void TrackListCell::showBackupState(qint8 status)
{
    auto colour = [this](const QColor &color) {
        m_progressLabel->setStyleSheet(QStringLiteral("color: %1;").arg(color.name()));
    };
    switch (status) {
    case 4:
        m_progressBar->show();
        m_progressLabel->show();
        m_progressLabel->setText(KRLocalizedString(QStringLiteral("上传失败")));
        colour(Qt::red);
        m_isUpload = true;
        break;
    case 5:
        m_progressBar->show();
        m_progressLabel->show();
        m_progressLabel->setText(KRLocalizedString(QStringLiteral("暂停")));
        colour(kLightGrey);
        m_isUpload = true;
        break;
    case 1:
        // A negative upload progress hides the line here, though the row still counts as
        // uploading.
        setProgress(TrackBackupProgress::uploadProgress(trackInfo()));
        colour(kLightGrey);
        m_isUpload = true;
        break;
    case 3:
        m_progressBar->show();
        m_progressLabel->show();
        m_isUpload = true;
        break;
    default:
        m_progressBar->hide();
        m_progressLabel->hide();
        m_isUpload = false;
        break;
    }
    layoutSubviews();
}

void TrackListCell::updateBackupStatus(qint8 status)
{
    // The row is updated first, so the delegate already reads the new isUpload().
    showBackupState(status);
    if (m_listDelegate)
        m_listDelegate->updateUploadStatus(this, status);
}

void TrackListCell::layoutSubviews()
{
    NewTrackCell::layoutSubviews();
    if (!m_progressBar)
        return;
    const QRect info = trackInfoLabel()->geometry();
    // The 80 is a 10 gap, the 50 wide label and a 20 margin: width 375 and left 60 give a 235 wide
    // bar, with the label from 305 to 355.
    const int barWidth = qMax(0, contentView()->width() - 80 - info.left());
    // QRect::bottom() is one less than the real edge, hence the + 1. Bar and label are both
    // centred 15 below that edge.
    m_progressBar->setGeometry(info.left(), info.bottom() + 1 + 15 - 10 + 8, barWidth, 4);
    m_progressLabel->setGeometry(m_progressBar->geometry().right() + 1 + 10, info.bottom() + 1 + 5, 50, 20);
}
