#pragma once

#include "Platform/UI/TableView.h"
#include "Platform/UI/TableViewCell.h"
#include "Tracks/Services/Cloud/TrackAlbumData.h"
#include "Tracks/Screens/CloudViews/AlbumCardCell.h"

#include <QPointer>

class KRImageView;
class QLabel;
class QPushButton;
class AlbumCell;
class AlbumCell2;

class AlbumCellDelegate
{
public:
    virtual ~AlbumCellDelegate() = default;
    virtual void albumCellUserButtonClick(AlbumCell *cell, QPushButton *button) { Q_UNUSED(cell); Q_UNUSED(button); }
};

// An album as a card: cover, the owner's avatar and name over it, likes, then name and track
// count in a band below.
class AlbumCell : public AlbumCardCell
{
    Q_OBJECT
public:
    explicit AlbumCell(const QString &reuseIdentifier, QWidget *parent = nullptr);

    void setIsShowUser(bool shows) { setUserShown(shows); }
    bool isShowUser() const { return isUserShown(); }
    void setTrackAlbumData(const TrackAlbumDataPtr &album);
    void setDelegate(AlbumCellDelegate *delegate) { m_delegate = delegate; }
    void userButtonClick();
    // The fetch of the owner's avatar asked for by the last fill (0: none).
    qint64 requestedAvatarId() const { return m_requestedAvatarId; }

protected:
    void layoutSubviews() override;

private:
    void layoutViews();

    qint64 m_requestedAvatarId = 0;
    AlbumCellDelegate *m_delegate = nullptr;
};

class AlbumCell2Delegate
{
public:
    virtual ~AlbumCell2Delegate() = default;
    virtual void cellUserButtonClick(AlbumCell2 *cell, QPushButton *button) { Q_UNUSED(cell); Q_UNUSED(button); }
};

// The album card of the own and liked album lists: a white card inset from the row, with a
// public or private mark after the name.
class AlbumCell2 : public AlbumCardCell
{
    Q_OBJECT
public:
    explicit AlbumCell2(const QString &reuseIdentifier, QWidget *parent = nullptr);

    void setIsShowUserIcon(bool shows) { setUserShown(shows); }
    bool isShowUserIcon() const { return isUserShown(); }
    void setTrackAlbumData(const TrackAlbumDataPtr &album);
    void setDelegate(AlbumCell2Delegate *delegate) { m_delegate = delegate; }

    QWidget *cardView() const { return m_cardView; }
    QPushButton *privacyButton() const { return m_privacyButton; }
    // "album-private" or "album-public", as last shown.
    QString privacyImageName() const { return m_privacyImageName; }

protected:
    void layoutSubviews() override;

private:
    void layoutViews();

    QString m_privacyImageName;
    AlbumCell2Delegate *m_delegate = nullptr;
    QWidget *m_cardView = nullptr;
    QPushButton *m_privacyButton = nullptr;
};

// The album row of another user's album page: a rounded card with cover, likes, name and
// track count.
class QXCustomerAlbumTableViewCell : public platform::TableViewCell
{
    Q_OBJECT
public:
    static inline const QString kReuseIdentifier = QStringLiteral("customerAlbumCell");
    explicit QXCustomerAlbumTableViewCell(const QString &reuseIdentifier = kReuseIdentifier, QWidget *parent = nullptr);

    void setAlbum(const TrackAlbumDataPtr &album);
    TrackAlbumDataPtr album() const { return m_album; }

    QWidget *containerView() const { return m_containerView; }
    KRImageView *thumbImageView() const { return m_thumbImageView; }
    QPushButton *favoriteButton() const { return m_favoriteButton; }
    QLabel *titleLabel() const { return m_titleLabel; }
    QLabel *subTitleLabel() const { return m_subTitleLabel; }

protected:
    void layoutSubviews() override;

private:
    void awakeFromNib();

    TrackAlbumDataPtr m_album;
    QWidget *m_containerView = nullptr;
    KRImageView *m_thumbImageView = nullptr;
    QPushButton *m_favoriteButton = nullptr;
    QLabel *m_titleLabel = nullptr;
    QLabel *m_subTitleLabel = nullptr;
};

// The album row of the hot and one-user album lists: cover on a shadowed card, owner avatar and
// name, likes (selected when liked), name and track count.
class TrackAlbumCell : public platform::TableViewCell
{
    Q_OBJECT
public:
    static inline const QString kReuseIdentifier = QStringLiteral("TrackAlbumCell");
    static TrackAlbumCell *createCellFromNib();

    void setTrackAlbumData(const TrackAlbumDataPtr &album);
    // Not owned: the list's array holds the albums.
    TrackAlbumDataPtr trackAlbumData() const { return m_album.lock(); }

    KRImageView *coverImageView() const { return m_coverImageView; }
    QWidget *bgImageView() const { return m_bgImageView; }
    QLabel *titleLabel() const { return m_titleLabel; }
    QLabel *countLab() const { return m_countLab; }
    QPushButton *userLabel() const { return m_userLabel; }
    QPushButton *likeCountLabel() const { return m_likeCountLabel; }
    QPushButton *userAvatarView() const { return m_userAvatarView; }

protected:
    void layoutSubviews() override;

private:
    explicit TrackAlbumCell(QWidget *parent = nullptr);

    std::weak_ptr<TrackAlbumData> m_album;
    QWidget *m_bgImageView = nullptr;
    KRImageView *m_coverImageView = nullptr;
    QLabel *m_titleLabel = nullptr;
    QLabel *m_countLab = nullptr;
    QPushButton *m_userLabel = nullptr;
    QPushButton *m_likeCountLabel = nullptr;
    QPushButton *m_userAvatarView = nullptr;
};
