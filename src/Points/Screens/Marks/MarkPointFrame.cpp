#include "Points/Screens/Marks/MarkPointFrame.h"

#include "Base/Text/TextSizing.h"
#include "Core/Files/KorvaFileInfo.h"
#include "Platform/UI/ViewUtilities.h"
#include "Tracks/Services/Model/TrackMarkText.h"

#include <QTextDocument>

#include <algorithm>

QSizeF MarkPointFrame::measuredNameSize(const QString &name, double width)
{
    if (name.isEmpty())
        return QSizeF(0, 0);
    QFont font = TextSizing::systemFontOfSize(kNameFontSize);
    font.setPixelSize(int(kNameFontSize));
    QTextDocument document;
    document.setDocumentMargin(0);
    document.setDefaultFont(font);
    document.setHtml(TrackMarkText::htmlForName(name));
    document.setTextWidth(width);
    const double used = std::min(width, std::ceil(document.idealWidth()));
    return {used, std::min(1000.0, std::ceil(document.size().height()))};
}

int MarkPointFrame::fileTypeOfMark(const TrackPointData &point)
{
    const std::optional<QVariantMap> archive = point.fileInfo();
    if (!archive)
        return -1;
    const KorvaFileInfoPtr file = KorvaFileInfo::fromArchive(*archive);
    return file ? file->fileType() : -1;
}

void MarkPointFrame::setPointData(const TrackPointDataPtr &point)
{
    setPointData(point, platform::kDefaultWindowSize.width());
}

void MarkPointFrame::setPointData(const TrackPointDataPtr &point, double screenWidth)
{
    m_pointData = point;
    const double W = screenWidth - 16;
    m_viewFrame = QRectF(8, 8, W, 0);
    m_mediaViewFrame = QRectF(0, 0, W, 0);
    m_audioIconFrame = m_audioProgressFrame = m_audioTimeFrame = QRectF();
    const int type = point ? fileTypeOfMark(*point) : -1;
    if (type == 0 || type == 2) {
        m_mediaViewFrame.setHeight(W * 0.6);
    } else if (type == 1) {
        m_mediaViewFrame.setHeight(50);
        m_audioIconFrame = QRectF(8, 12.5, 25, 25);
        m_audioTimeFrame = QRectF(W - 80, 0, 80, 50);
        const double x = m_audioIconFrame.right() + 10;
        m_audioProgressFrame = QRectF(x, 23, W - x - 80, 4);
    }
    const QSizeF name = measuredNameSize(point ? point->name() : QString(), W);
    m_textLbFrame = QRectF(8, m_mediaViewFrame.bottom() + 8, name.width(), name.height() + 3);
    m_locationLbFrame = QRectF(8, m_textLbFrame.bottom() + 8, W - 125, 15);
    const double right = m_locationLbFrame.right();
    m_timeLbFrame = QRectF(right, m_locationLbFrame.y(), W - right - 8, 15);
    m_viewFrame.setHeight(m_locationLbFrame.bottom() + 8);
    m_rowHight = m_viewFrame.bottom() + 5;
}
