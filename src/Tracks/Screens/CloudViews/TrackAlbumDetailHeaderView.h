/*
 * Widget for the top of an album page: it holds one album and hands out its child views, while the
 * page's controller feeds it through setTrackAlbum, connects to the clicks of its buttons and
 * gives it to the table as header view.
 */
#pragma once

#include "Messaging/Kit/Chat/Cells/KorvaIMProfileButton.h"
#include "Tracks/Services/Cloud/TrackAlbumData.h"

#include <QWidget>

class KRImageView;
class QLabel;
class QPushButton;

// The header of an album: cover, owner, name, description, like button and track count.
class TrackAlbumDetailHeaderView : public QWidget
{
    Q_OBJECT
public:
    static TrackAlbumDetailHeaderView *createViewFromNib();
    // Static, so a height can be asked for from the album alone, without a widget.
    static double heightFromAlbum(const TrackAlbumDataPtr &album);
    explicit TrackAlbumDetailHeaderView(QWidget *parent = nullptr);

    TrackAlbumDataPtr trackAlbum() const { return m_trackAlbum; }
    void setTrackAlbum(const TrackAlbumDataPtr &album);

    KRImageView *coverImageView() const { return m_coverImageView; }
    QPushButton *trackCountLabel() const { return m_trackCountLabel; }
    // A button despite its name: the controller connects to its clicked signal and disables it
    // while a like request is running.
    QPushButton *likeCountLabel() const { return m_likeCountLabel; }
    QLabel *nicknameLabel() const { return m_nicknameLabel; }
    KorvaIMProfileButton *userAvatarView() const { return m_userAvatarView; }
    QLabel *albumTitleLabel() const { return m_albumTitleLabel; }
    QLabel *albumDescLabel() const { return m_albumDescLabel; }

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    TrackAlbumDataPtr m_trackAlbum;
    KRImageView *m_coverImageView = nullptr;
    QPushButton *m_trackCountLabel = nullptr;
    QPushButton *m_likeCountLabel = nullptr;
    QLabel *m_nicknameLabel = nullptr;
    KorvaIMProfileButton *m_userAvatarView = nullptr;
    QLabel *m_albumTitleLabel = nullptr;
    QLabel *m_albumDescLabel = nullptr;
    QWidget *m_likeBtnbackView = nullptr;
};
