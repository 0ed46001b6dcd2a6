#pragma once

#include <QPointer>
#include <QWidget>

class QXShopMallHotView;

// The section header of a hot-report module: the ticker, edge to edge.
class QXShopMallHotReportReusableView : public QWidget
{
    Q_OBJECT
public:
    static const QString kReuseIdentifier;

    explicit QXShopMallHotReportReusableView(QWidget *parent = nullptr);

    QXShopMallHotView *hotReportView() const { return m_hotReportView; }

    // 49 points on screens wider than 350 points, else 43.
    static double heightForScreenWidth(double screenWidth);

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    QPointer<QXShopMallHotView> m_hotReportView;
};
