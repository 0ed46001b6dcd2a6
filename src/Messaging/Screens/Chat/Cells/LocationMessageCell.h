#pragma once

#include "Messaging/Screens/Chat/Cells/MessageCell.h"

class QLabel;

namespace platform {
class ImageView;
}

// The chat row of a position: a static map picture of the place with its name along the bottom.
class LocationMessageCell : public MessageCell
{
    Q_OBJECT
public:
    LocationMessageCell(quint8 cellStyle, const QSizeF &sizeLimit, const QString &reuseIdentifier,
                        QWidget *parent = nullptr);

    QPointF contentOriginalCoordinate() const override { return QPointF(2, 2); }
    void setMessage(const KorvaIMMessagePtr &message) override;

    QLabel *titleLabel() const { return m_titleLabel; }
    platform::ImageView *mapView() const { return m_map; }

private:
    platform::ImageView *m_map = nullptr;
    QLabel *m_titleLabel = nullptr;
};
