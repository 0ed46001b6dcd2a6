#pragma once

#include "Map/Screens/ToolItems/MapItemButton.h"

// Opens the track analysis charts; can show a red dot like the tool items.
class AnalysisItem : public MapItemButton
{
    Q_OBJECT
public:
    explicit AnalysisItem(QWidget *parent = nullptr);
    bool needDisplayRedDot() const { return m_needDisplayRedDot; }
    // Lays the button out again at once.
    void setNeedDisplayRedDot(bool display);
    QWidget *redDotView() const { return m_redDot; }
    void layoutSubviews();

protected:
    void resizeEvent(QResizeEvent *event) override;
    void moveEvent(QMoveEvent *event) override;
    void showEvent(QShowEvent *event) override;
    void hideEvent(QHideEvent *event) override;

private:
    bool m_needDisplayRedDot = false;
    QWidget *m_redDot = nullptr;
};
