#pragma once

#include "Controls/Cells/MenuCell.h"
#include "Tracks/Services/Model/KorvaTrackInfo.h"

#include <QPointer>

class QLabel;
class QPushButton;
namespace platform {
class ImageView;
}

// One track of a track list: type icon, official badge, name, route, distance and duration,
// state badges and a check box that comes into view when the table edits. Cell type 0 is a
// local track (backup and loaded badges), 1 a cloud track (privacy badge). The row follows the
// track's backup state by itself; other changes reach it when the list refills it.
class NewTrackCell : public MenuCell
{
    Q_OBJECT
public:
    static constexpr double kCheckWidth = 48;

    explicit NewTrackCell(const QString &reuseIdentifier, QWidget *parent = nullptr);
    ~NewTrackCell() override;

    KorvaTrackInfoPtr trackInfo() const { return m_trackInfo; }
    // Stops following the previous track, follows this one and fills the row.
    void setTrackInfo(const KorvaTrackInfoPtr &track);
    quint64 trackCellType() const { return m_trackCellType; }
    void setTrackCellType(quint64 type);

    QLabel *titleLabel() const { return m_titleLabel; }
    QLabel *routeLabel() const { return m_routeLabel; }
    QLabel *trackInfoLabel() const { return m_trackInfoLabel; }
    QLabel *guanfangLab() const { return m_guanfangLab; }
    QPushButton *checkButton() const { return m_checkButton; }
    QPushButton *backupsButton();
    QPushButton *secretButton();
    QPushButton *naviButton();
    QPushButton *loadButtons();
    // The backup badge for type 0, the privacy badge for type 1.
    QPushButton *currentButton();
    platform::ImageView *typeView() const { return m_typeView; }

    // The info line's text for a track: distance, duration (when any) and the mark count.
    static QString infoLineForTrack(const KorvaTrackInfoPtr &track);
    // Whether the track was made by someone other than the logged-in user.
    static bool isOthersTrack(const KorvaTrackInfoPtr &track);

    void layoutSubviews() override;

protected:
    virtual void fillRow();
    virtual void updateUploadProgress(float progress) {}
    virtual void updateBackupStatus(qint8 status) {}
    void backupStatusChanged(qint8 status);

private:
    void observe();
    void stopObserving();
    static QPushButton *makeBadge(const QString &imageName, const QColor &titleColor, QWidget *parent);

    KorvaTrackInfoPtr m_trackInfo;
    quint64 m_trackCellType = 0;
    quint64 m_observer = 0;
    platform::ImageView *m_typeView = nullptr;
    QLabel *m_guanfangLab = nullptr;
    QLabel *m_titleLabel = nullptr;
    QLabel *m_routeLabel = nullptr;
    QLabel *m_trackInfoLabel = nullptr;
    QPushButton *m_checkButton = nullptr;
    QPointer<QPushButton> m_backupsButton;
    QPointer<QPushButton> m_secretButton;
    QPointer<QPushButton> m_naviButton;
    QPointer<QPushButton> m_loadButtons;
};
