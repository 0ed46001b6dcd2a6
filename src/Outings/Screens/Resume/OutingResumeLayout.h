#pragma once

#include "Outings/Services/Leader/GuideRecords.h"

#include <QRectF>
#include <QString>

#include <memory>

// The precomputed look of one résumé list entry: the time-line dot and line, the info text
// (name, date, place), the description, the certificate picture and the edit button. Frames a
// rule does not set stay empty, which hides their view.
class OutingResumeLayout
{
public:
    // The width of the main screen is read by updateFrames; tests may pin it.
    explicit OutingResumeLayout(const OutingResumePtr &resume, double screenWidth = 0);
    static std::shared_ptr<OutingResumeLayout> initWithOutingResume(const OutingResumePtr &resume)
    {
        return std::make_shared<OutingResumeLayout>(resume);
    }

    const OutingResumePtr &outingResume() const { return m_outingResume; }
    bool showEdit() const { return m_showEdit; }
    void setShowEdit(bool show) { m_showEdit = show; }

    void updateFrames();
    // The name, the date and the place, those present, one per line.
    QString infoString() const;

    const QString &info() const { return m_info; }
    const QRectF &dotFrame() const { return m_dotFrame; }
    const QRectF &lineFrame() const { return m_lineFrame; }
    const QRectF &infoFrame() const { return m_infoFrame; }
    const QRectF &contentFrame() const { return m_contentFrame; }
    const QRectF &imageFrame() const { return m_imageFrame; }
    const QRectF &editFrame() const { return m_editFrame; }
    double cellHeght() const { return m_cellHeght; }

    // The picture's file id when the entry shows one, else 0.
    qint64 pictureFileId() const;
    // The picture's size in a row `pictureWidth` wide: landscape at full width, portrait at
    // half, square (and a picture of unknown size) as a square.
    static QSizeF pictureSize(qint64 width, qint64 height, double pictureWidth);

private:
    OutingResumePtr m_outingResume;
    double m_screenWidth = 0;
    bool m_showEdit = false;
    QString m_info;
    QRectF m_dotFrame;
    QRectF m_lineFrame;
    QRectF m_infoFrame;
    QRectF m_contentFrame;
    QRectF m_imageFrame;
    QRectF m_editFrame;
    double m_cellHeght = 0;
};

using OutingResumeLayoutPtr = std::shared_ptr<OutingResumeLayout>;
