#pragma once

#include "Controls/Style/KitFonts.h"

#include <QColor>
#include <QSizeF>
#include <QString>

// One row of the action sheet: a title, an optional smaller detail line under it, their
// colours and whether the row may be tapped. Setting a text measures it for the row height.
class ActionSheetItem
{
public:
    static constexpr double kTitleFontSize = KitStyle::fontSize(FontRole::Title);
    static constexpr double kDetailFontSize = KitStyle::fontSize(FontRole::Caption);

    // Default colours, not enabled.
    ActionSheetItem();
    // Title colour white 0.2, enabled.
    explicit ActionSheetItem(const QString &title);
    ActionSheetItem(const QString &title, const QColor &titleTextColor, bool enable);

    QString title() const { return m_title; }
    void setTitle(const QString &title);
    QColor titleTextColor() const { return m_titleTextColor; }
    void setTitleTextColor(const QColor &color) { m_titleTextColor = color; }
    QString detailTitle() const { return m_detailTitle; }
    void setDetailTitle(const QString &detailTitle);
    QColor detailTitleTextColor() const { return m_detailTitleTextColor; }
    void setDetailTitleTextColor(const QColor &color) { m_detailTitleTextColor = color; }
    bool enable() const { return m_enable; }
    void setEnable(bool enable) { m_enable = enable; }

    QSizeF titleTextSize() const { return m_titleTextSize; }
    QSizeF detailTitleTextSize() const { return m_detailTitleTextSize; }
    // The screen's width by 14 above the title, 14 below the last line and 2 between the two.
    QSizeF size() const;

    // The text's height and width in a font of that size, wrapped at the sheet's text width.
    static QSizeF measure(const QString &text, double fontSize);

private:
    QString m_title;
    QColor m_titleTextColor;
    QString m_detailTitle;
    QColor m_detailTitleTextColor;
    bool m_enable = false;
    QSizeF m_titleTextSize;
    QSizeF m_detailTitleTextSize;
};
