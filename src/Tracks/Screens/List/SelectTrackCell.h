/*
 * Declares a reusable table row that shows a track and follows its backup status for as long as
 * the track is set. The setters can be called in any order, since each of them updates the widgets
 * it concerns and lays the row out again.
 */
#pragma once

#include "Platform/UI/TableViewCell.h"
#include "Tracks/Services/Model/KorvaTrackInfo.h"

class QLabel;
class QPushButton;
namespace platform {
class ImageView;
}

// One track of a choice screen, with its check box on the right.
class SelectTrackCell : public platform::TableViewCell
{
    Q_OBJECT
public:
    explicit SelectTrackCell(const QString &reuseIdentifier, QWidget *parent = nullptr);
    ~SelectTrackCell() override;

    KorvaTrackInfoPtr trackInfo() const { return m_trackInfo; }
    // Replaces the former track and its observer; null clears the texts.
    void setTrackInfo(const KorvaTrackInfoPtr &track);
    bool enableSelect() const { return m_enableSelect; }
    void setEnableSelect(bool enable);
    bool showBackupsButton() const { return m_showBackupsButton; }
    void setShowBackupsButton(bool show);

    QLabel *titleLabel() const { return m_titleLabel; }
    QLabel *trackInfoLabel() const { return m_trackInfoLabel; }
    QPushButton *checkButton() const { return m_checkButton; }
    QPushButton *backupsButton() const { return m_backupsButton; }

    // Needs no cell, so the info line can be built elsewhere too.
    static QString infoLineForTrack(const KorvaTrackInfoPtr &track);

    void layoutSubviews() override;

private:
    // Copies the state of m_trackInfo into the widgets; runs again when the backup mark changes.
    void fill();

    KorvaTrackInfoPtr m_trackInfo;
    // Id of the backup observer, 0 while none is registered.
    quint64 m_observer = 0;
    bool m_enableSelect = false;
    bool m_showBackupsButton = true;
    platform::ImageView *m_typeView = nullptr;
    QLabel *m_titleLabel = nullptr;
    QLabel *m_routeLabel = nullptr;
    QLabel *m_trackInfoLabel = nullptr;
    QPushButton *m_checkButton = nullptr;
    QPushButton *m_backupsButton = nullptr;
};
