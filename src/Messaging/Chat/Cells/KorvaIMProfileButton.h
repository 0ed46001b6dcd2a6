#pragma once

#include "Messaging/Users/KorvaIMProfileBasicInfoProtocol.h"

#include <QAbstractButton>
#include <QImage>
#include <QRectF>

#include <memory>

// The round avatar of a user, member or team: its picture from the file server (cached
// locally), the placeholder of its kind until then, an optional thin white ring and a gender
// mark in the lower right corner. Style 0 is round; any other style a rounded square.
class KorvaIMProfileButton : public QAbstractButton
{
    Q_OBJECT
public:
    // Pictures of avatars are loaded and cached at this spec of the file service.
    static constexpr int kPictureSpec = 21;

    // A ring 1 point wide.
    explicit KorvaIMProfileButton(const QRectF &frame = {}, QWidget *parent = nullptr);
    KorvaIMProfileButton(const QRectF &frame, double effectBorderWidth, QWidget *parent = nullptr);

    double borderWidth() const { return m_borderWidth; }
    quint64 style() const { return m_style; }
    // Any style but 0 drops the ring and rounds the corners to a ninth of the width.
    void setStyle(quint64 style);

    // Keeps the frame square (the width is the side) once both sides are non-zero.
    void setFrame(const QRectF &frame);

    std::shared_ptr<KorvaIMProfileBasicInfoProtocol> profileInfo() const { return m_profileInfo; }
    void setProfileInfo(const std::shared_ptr<KorvaIMProfileBasicInfoProtocol> &profile);
    qint64 imageID() const { return m_imageID; }
    // 0 shows the placeholder and loads nothing.
    void setImageID(qint64 fileId);
    QImage placeholderImage() const { return m_placeholder; }
    // Used by the next load.
    void setPlaceholderImage(const QImage &image) { m_placeholder = image; }
    // The picture drawn now: the loaded one or the placeholder.
    QImage shownImage() const { return m_shown; }

    qint64 gender() const { return m_gender; }
    // 1 male, 2 female; anything else shows no mark.
    void setGender(qint64 gender);
    QImage genderImage() const { return m_genderImage; }
    // Where the gender mark is drawn, in the button's coordinates; empty without a mark.
    QRectF genderRect() const;

    QSize sizeHint() const override { return QSize(40, 40); }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    void roundAffect();
    void setUpImageWithpicId(qint64 picId, const QImage &placeholder);
    QPainterPath clipPath() const;

    double m_borderWidth = 1;
    quint64 m_style = 0;
    std::shared_ptr<KorvaIMProfileBasicInfoProtocol> m_profileInfo;
    QImage m_placeholder;
    QImage m_shown;
    qint64 m_imageID = 0;
    qint64 m_gender = 0;
    QImage m_genderImage;
};
