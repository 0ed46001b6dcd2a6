#pragma once

#include "Controls/Style/KitFonts.h"
#include "Controls/Style/Palette.h"
#include "Platform/UI/TableView.h"
#include "Platform/UI/TableViewCell.h"
#include "Tracks/Services/Cloud/TrackAlbumData.h"

#include <QColor>
#include <QSize>

class KRImageView;
class QLabel;
class QPushButton;

// The pieces every album row is made of, in the album lists' one look.
namespace AlbumCardViews {
// The dark grey of names and track counts.
inline const QColor kTextColor = Palette::color(PaletteRole::Text);
QLabel *makeLabel(QWidget *parent, FontRole role, const QColor &color);
void fillBackground(QWidget *view, const QColor &color);
KRImageView *makeCover(QWidget *parent, const QColor &background);
QPushButton *makeAvatarButton(QWidget *parent);
// The like count over the cover: a heart and the number, not a control of its own.
QPushButton *makePraiseButton(QWidget *parent);
QSize fittedSize(const QWidget *view, const QString &text, int maxWidth, int extra = 0);
QSize fittedButtonSize(const QPushButton *button, int maxWidth);
// The owner's avatar at its spec, the placeholder until it arrives.
void loadAvatar(QPushButton *button, qint64 fileId);
void setViewAlpha(QWidget *view, double alpha);
// "track(n)", the key's text and the album's track count.
QString trackCountText(const TrackAlbumData &album);
} // namespace AlbumCardViews

// What the two album cards share: the cover, the owner's avatar and name over it, the likes,
// and the name and track count below; the cover dims while pressed.
class AlbumCardCell : public platform::TableViewCell
{
    Q_OBJECT
public:
    TrackAlbumDataPtr trackAlbumData() const { return m_album; }
    void setHighlighted(bool highlighted, bool animated) override;

    KRImageView *thumbnailView() const { return m_thumbnailView; }
    QPushButton *userButton() const { return m_userButton; }
    QLabel *userNameLabel() const { return m_userNameLabel; }
    QPushButton *praiseButton() const { return m_praiseButton; }
    QLabel *titleLabel() const { return m_titleLabel; }
    QLabel *trackCountLabel() const { return m_trackCountLabel; }

protected:
    AlbumCardCell(const QString &reuseIdentifier, QWidget *parent);
    // Makes the card's views on parent, in the order they stack.
    void makeCardViews(QWidget *parent);
    // The owner's avatar and name show or hide together.
    void setUserShown(bool shows);
    bool isUserShown() const { return m_userShown; }

    TrackAlbumDataPtr m_album;
    KRImageView *m_thumbnailView = nullptr;
    QPushButton *m_userButton = nullptr;
    QLabel *m_userNameLabel = nullptr;
    QPushButton *m_praiseButton = nullptr;
    QLabel *m_titleLabel = nullptr;
    QLabel *m_trackCountLabel = nullptr;

private:
    bool m_userShown = true;
};
