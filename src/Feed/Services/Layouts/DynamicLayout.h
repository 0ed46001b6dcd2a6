#pragma once

#include "Controls/Style/KitFonts.h"
#include "Feed/Services/Model/DynamicInfo.h"

#include <QDateTime>
#include <QRectF>
#include <QSizeF>
#include <QString>

#include <memory>
#include <optional>

class DynamicLayout;
using DynamicLayoutPtr = std::shared_ptr<DynamicLayout>;

// The day text at the left of the first post of a day: the day of the month large, the month
// ("3月") small right after it, both in the body text grey.
struct DynamicDayText
{
    static constexpr double kDayFontSize = KitStyle::fontSize(FontRole::Figure);
    static constexpr double kMonthFontSize = KitStyle::fontSize(FontRole::Badge);

    QString text;
    qsizetype dayLength = 0; // the first dayLength characters are the day
};

// The layout of one post in the single-author time lines (the user home page's posts and the
// user's own posts): the day column at the left, a state column for a post still in the
// publishing queue, then text beside up to two thumbnails (plain posts) or text above the
// attachment card (every other type). Computed once per data change; the row only places its
// views at these frames.
class DynamicLayout
{
public:
    static constexpr double kTimeColumnWidth = 60;
    static constexpr double kStatusColumnWidth = 24;
    static constexpr double kContentFontSize = KitStyle::fontSize(FontRole::Title);

    // Holds the post; computes nothing.
    static DynamicLayoutPtr initWithDynamicInfo(const DynamicInfoPtr &post);
    explicit DynamicLayout(DynamicInfoPtr post) : m_dynamicInfo(std::move(post)) {}

    const DynamicInfoPtr &dynamicInfo() const { return m_dynamicInfo; }
    bool isShowTime() const { return m_isShowTime; }
    void setIsShowTime(bool show) { m_isShowTime = show; }

    // At the main screen's width, with the state column while isShowButton(). Main thread.
    void updateFrames();
    // The same from values taken on the main thread; safe on any thread.
    void updateFrames(double screenWidth, bool showButton);

    // A post without a server id shows its publishing state unless its queue task is published;
    // a post the queue no longer holds shows it too.
    bool isShowButton() const;
    // The content text (tag and text) at width w, at most m high (+4 for the label's insets).
    QSizeF contentSizeInWidth(float width, float maxHeight) const;
    // The tag's full text followed by the text.
    QString contentText() const;

    std::optional<DynamicDayText> timeString() const { return dayText(m_dynamicInfo ? m_dynamicInfo->issueTime : QDateTime()); }
    // The day text of a date in the local calendar; none without a date.
    static std::optional<DynamicDayText> dayText(const QDateTime &date);

    double cellHeght() const { return m_cellHeght; }
    QRectF timeFrame() const { return m_timeFrame; }
    QRectF statusButtonFrame() const { return m_statusButtonFrame; }
    QRectF backgroundFrame() const { return m_backgroundFrame; }
    QRectF textFrame() const { return m_textFrame; }
    QRectF imagesFrame() const { return m_imagesFrame; }
    QRectF imageCountFrame() const { return m_imageCountFrame; }
    QRectF extInfoFrame() const { return m_extInfoFrame; }

private:
    void layoutPlain(double screenWidth, double x0, double top, double statusWidth);
    void layoutAttachment(double screenWidth, double x0, double top, double statusWidth);

    DynamicInfoPtr m_dynamicInfo;
    bool m_isShowTime = false;
    double m_cellHeght = 0;
    QRectF m_timeFrame;
    QRectF m_statusButtonFrame;
    QRectF m_backgroundFrame;
    QRectF m_textFrame;
    QRectF m_imagesFrame;
    QRectF m_imageCountFrame;
    QRectF m_extInfoFrame;
};
