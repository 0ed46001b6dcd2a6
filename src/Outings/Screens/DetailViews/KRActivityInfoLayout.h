#pragma once

#include "Outings/Services/Records/KRActivityInfo.h"

#include <QList>
#include <QRectF>
#include <QString>

#include <memory>

class KRActivityInfoLayout;
using KRActivityInfoLayoutPtr = std::shared_ptr<KRActivityInfoLayout>;

// The geometry of the outing detail's places row, computed once per outing and kept beside
// it: the outing holds its layout, the layout only watches the outing.
class KRActivityInfoLayout
{
public:
    // Computes everything for the main window's width (the default window's when none).
    explicit KRActivityInfoLayout(const KRActivityInfoPtr &activityInfo);
    // For a given row width, so the geometry can be checked without a window.
    KRActivityInfoLayout(const KRActivityInfoPtr &activityInfo, double screenWidth);
    ~KRActivityInfoLayout();
    KRActivityInfoLayout(const KRActivityInfoLayout &) = delete;
    KRActivityInfoLayout &operator=(const KRActivityInfoLayout &) = delete;

    static KRActivityInfoLayoutPtr initWithKRActivityInfo(const KRActivityInfoPtr &activityInfo);

    // The outing's stored layout; when there is none and the outing has a destination, a new
    // one is made and stored. Null for no outing or an empty destination (nothing is stored).
    static KRActivityInfoLayoutPtr layoutOf(const KRActivityInfoPtr &activityInfo);
    // Replaces the stored layout (null removes it).
    static void setLayoutOf(const KRActivityInfoPtr &activityInfo, const KRActivityInfoLayoutPtr &layout);
    // After an edit of the outing: a layout stored for it is computed afresh, at its width.
    static void renewLayoutOf(const KRActivityInfoPtr &activityInfo);

    KRActivityInfoPtr activityInfo() const { return m_activityInfo.lock(); }
    // Keeps the outing weakly and computes every field again.
    void setActivityInfo(const KRActivityInfoPtr &activityInfo);

    double screenWidth() const { return m_screenWidth; }
    QRectF promptFromFrame() const { return m_promptFromFrame; }
    QRectF promptToFrame() const { return m_promptToFrame; }
    QRectF fromFrame() const { return m_fromFrame; }
    QRectF toFrame() const { return m_toFrame; }
    QRectF tagFrame() const { return m_tagFrame; }
    // Relative to tagFrame, one per type with a name.
    QList<QRectF> tagsFrame() const { return m_tagsFrame; }
    QList<QRectF> promptLocationFrames() const { return m_promptLocationFrames; }
    QList<QRectF> locationFrames() const { return m_locationFrames; }
    QList<QRectF> navigateFrames() const { return m_navigateFrames; }
    float contentHeight() const { return m_contentHeight; }

    // The main window's width (the default window's when there is none).
    static double mainScreenWidth();

    // Fonts and the navigate button's image the row is measured with (the cell uses them too).
    static QFont placeFont();
    static QFont tagFont();
    static QImage navigateImage();

    // The displayed start place: the part after the last "-".
    static QString shownStartAddress(const QString &startAddress);
    // The names of the outing's types, empty names left out, in order.
    static QStringList shownTypeNames(const KRActivityInfo &activityInfo);

private:
    void compute(const KRActivityInfo &activityInfo);
    void observeEdits();

    std::weak_ptr<KRActivityInfo> m_activityInfo;
    double m_screenWidth = 0;
    QRectF m_promptFromFrame;
    QRectF m_promptToFrame;
    QRectF m_fromFrame;
    QRectF m_toFrame;
    QRectF m_tagFrame;
    QList<QRectF> m_tagsFrame;
    QList<QRectF> m_promptLocationFrames;
    QList<QRectF> m_locationFrames;
    QList<QRectF> m_navigateFrames;
    float m_contentHeight = 0;
    quint64 m_observer = 0;
};
