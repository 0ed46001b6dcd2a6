#pragma once

#include "Messaging/Services/Users/KorvaIMProfileBasicInfoProtocol.h"

#include <QAbstractButton>
#include <QImage>
#include <QRectF>

#include <memory>

// The round avatar of a user, member or team: its picture from the file server (cached
// locally) or from a web address, the placeholder of its kind until then, an optional thin
// white ring, a gender mark in the lower right corner and the partner-community tag. Style 0
// is round; any other style a rounded square.
class KorvaIMProfileButton : public QAbstractButton
{
    Q_OBJECT
public:
    // Pictures of avatars are loaded and cached at this spec of the file service.
    static constexpr int kPictureSpec = 21;

    // Picks the constructor that takes a style and no ring.
    struct AndStyle
    {
        quint64 style = 0;
    };

    // A ring 1 point wide.
    explicit KorvaIMProfileButton(const QRectF &frame = {}, QWidget *parent = nullptr);
    KorvaIMProfileButton(const QRectF &frame, double effectBorderWidth, QWidget *parent = nullptr);
    // No ring; the rounding follows at the first layout pass.
    KorvaIMProfileButton(const QRectF &frame, AndStyle style, QWidget *parent = nullptr);

    double borderWidth() const { return m_borderWidth; }
    quint64 style() const { return m_style; }
    // Any style but 0 drops the ring and rounds the corners to a ninth of the width.
    void setStyle(quint64 style);
    // The picture's corner radius now: half the width when round, a ninth otherwise.
    virtual double cornerRadius() const;
    // Whether the white ring is drawn now.
    bool drawsRing() const { return m_ringDrawn; }

    // Keeps the frame square (the width is the side) once both sides are non-zero.
    void setFrame(const QRectF &frame);

    std::shared_ptr<KorvaIMProfileBasicInfoProtocol> profileInfo() const { return m_profileInfo; }
    void setProfileInfo(const std::shared_ptr<KorvaIMProfileBasicInfoProtocol> &profile);
    qint64 imageID() const { return m_imageID; }
    // 0 shows the placeholder and loads nothing.
    void setImageID(qint64 fileId);
    QString imageUrl() const { return m_imageUrl; }
    // Cached data when there is some, else a load of at most 5 s; the placeholder meanwhile.
    void setImageUrl(const QString &url);
    QImage placeholderImage() const { return m_placeholder; }
    // Used by the next load.
    void setPlaceholderImage(const QImage &image) { m_placeholder = image; }
    // The picture drawn now: the loaded one or the placeholder.
    QImage shownImage() const { return m_shown; }

    qint64 gender() const { return m_gender; }
    // 1 male, 2 female; anything else shows no mark. A partner-community user shows none.
    void setGender(qint64 gender);
    qint64 genderImageType() const { return m_genderImageType; }
    // 0 the standard marks, 1 the alternative ones; set before setGender.
    void setGenderImageType(qint64 type) { m_genderImageType = type; }
    QImage genderImage() const { return m_genderImage; }
    // Where the gender mark is drawn, in the button's coordinates; empty without a mark.
    QRectF genderRect() const;

    qint64 profileType() const { return m_profileType; }
    // 1: a user of the partner community, shown with its tag and without a gender mark.
    void setProfileType(qint64 type);
    QImage subIconImage() const { return m_subIcon; }
    // Where the partner tag is drawn: the right half of the lower 0.32 of the button.
    QRectF subIconRect() const;

    QSize sizeHint() const override { return QSize(40, 40); }

signals:
    // The profile shown was replaced by a newer record of the same profile (its details
    // loaded), so those showing its name can show it again.
    void profileInfoDidChanged(const std::shared_ptr<KorvaIMProfileBasicInfoProtocol> &profile);

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    // Squares the frame, rounds the picture and draws the ring; nothing on a zero size.
    virtual void roundAffect();
    void setRingDrawn(bool drawn) { m_ringDrawn = drawn; }
    // The area the picture is drawn in; the whole button by default.
    virtual QRectF imageRect() const { return QRectF(rect()); }

private:
    void setUpImageWithpicId(qint64 picId, const QImage &placeholder);
    QPainterPath clipPath() const;

    double m_borderWidth = 1;
    quint64 m_style = 0;
    std::shared_ptr<KorvaIMProfileBasicInfoProtocol> m_profileInfo;
    QImage m_placeholder;
    QImage m_shown;
    qint64 m_imageID = 0;
    QString m_imageUrl;
    qint64 m_profileType = 0;
    qint64 m_gender = 0;
    qint64 m_genderImageType = 0;
    QImage m_genderImage;
    QImage m_subIcon;
    bool m_ringDrawn = false;
};
