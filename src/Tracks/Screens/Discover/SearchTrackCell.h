/*
 * Declares the search result cell and the delegate that hears about taps on the author's name. The
 * cell shows one track at a time, and both setters lay it out again, so the host need not do so
 * itself after changing the track or the distance display.
 */
#pragma once

#include "Controls/Style/Palette.h"
#include "Platform/UI/TableView.h"
#include "Platform/UI/TableViewCell.h"
#include "Tracks/Screens/TracksStyle.h"
#include "Tracks/Services/Model/KorvaTrackInfo.h"

class KRImageView;
class QLabel;
class QPushButton;
class SearchTrackCell;

// Receives the tap on the author's name. The method has an empty body, so a host overrides it only
// if it reacts to the tap.
class SearchTrackCellDelegate
{
public:
    virtual ~SearchTrackCellDelegate() = default;
    virtual void searchTrackCellUserButtonClick(SearchTrackCell *cell, QPushButton *button) { Q_UNUSED(cell); Q_UNUSED(button); }
};

// One cloud track found by a search: thumbnail, official mark, name, author, mileage, the
// distance from the user (searches around a place), type, start time, mark count and route.
// The host gives the row height (the track layout's cell height).
class SearchTrackCell : public platform::TableViewCell
{
    Q_OBJECT
public:
    // Both colours are written into style sheets when a cell is constructed.
    static inline const QColor kGreen = TracksStyle::searchResultFigures();
    static inline const QColor kOrange = Palette::color(PaletteRole::AccentOrange);

    explicit SearchTrackCell(const QString &reuseIdentifier = QStringLiteral("cellIdentifier"), QWidget *parent = nullptr);

    KorvaTrackInfoPtr trackInfo() const { return m_trackInfo; }
    // Does nothing when given the pointer the cell already holds.
    void setTrackInfo(const KorvaTrackInfoPtr &track);
    bool isShowDistanceToUser() const { return m_isShowDistanceToUser; }
    void setIsShowDistanceToUser(bool shows);
    void setDelegate(SearchTrackCellDelegate *delegate) { m_delegate = delegate; }

    KRImageView *thumbnailView() const { return m_thumbnailView; }
    QLabel *guanfangLab() const { return m_guanfangLab; }
    QLabel *titleLabel() const { return m_titleLabel; }
    QLabel *byLabel() const { return m_byLabel; }
    QPushButton *userNameButton() const { return m_userNameButton; }
    QWidget *paddingLine() const { return m_paddingLine; }
    QLabel *trackInfoLabel() const { return m_trackInfoLabel; }
    QLabel *distanceToUser() const { return m_distanceToUser; }
    QLabel *styleLabel() const { return m_styleLabel; }
    QLabel *timeLabel() const { return m_timeLabel; }
    QLabel *lablesLabel() const { return m_lablesLabel; }
    QWidget *lineView() const { return m_lineView; }
    QLabel *routeLabel() const { return m_routeLabel; }

    // Positions depend on the current texts and on m_isShowDistanceToUser, so it has to run after
    // either changes.
    void layoutSubviews() override;

private:
    // Copies the track's values into the widgets; without a track it returns at once.
    void fill();

    KorvaTrackInfoPtr m_trackInfo;
    bool m_isShowDistanceToUser = false;
    // Not owned and not guarded: a delegate that goes away before the cell must be cleared with
    // setDelegate(nullptr).
    SearchTrackCellDelegate *m_delegate = nullptr;
    // This and the widgets below are created in the constructor as children of the content view,
    // which deletes them; the cell keeps plain pointers.
    KRImageView *m_thumbnailView = nullptr;
    QLabel *m_guanfangLab = nullptr;
    QLabel *m_titleLabel = nullptr;
    QLabel *m_byLabel = nullptr;
    QPushButton *m_userNameButton = nullptr;
    QWidget *m_paddingLine = nullptr;
    QLabel *m_trackInfoLabel = nullptr;
    QLabel *m_distanceToUser = nullptr;
    QLabel *m_styleLabel = nullptr;
    QLabel *m_timeLabel = nullptr;
    QLabel *m_lablesLabel = nullptr;
    QWidget *m_lineView = nullptr;
    QLabel *m_routeLabel = nullptr;
};
