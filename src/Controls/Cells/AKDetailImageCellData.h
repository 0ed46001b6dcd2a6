#pragma once

#include "Controls/Cells/AKTableViewCellData.h"

#include <QSizeF>

// A row with a picture flush against the right edge of its content, centred vertically.
class AKDetailImageCellData : public AKTableViewCellData
{
public:
    static constexpr int kImageViewTag = 8394813;

    QImage detailImage;
    // The platform content mode (0 scale to fill).
    qint64 detailImageContentMode = 0;
    QSizeF detailImageViewSize{40, 40};

protected:
    QString reuseIdentifierFormat() const override { return QStringLiteral("AKDetailImageCell%1"); }
    void prepareNewCell(platform::TableViewCell *cell) override;
    void fillCell(platform::TableViewCell *cell) override;
};
