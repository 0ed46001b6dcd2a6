#pragma once

#include "Platform/UI/BarItems.h"
#include "Platform/UI/SystemColors.h"

#include <QColor>
#include <QFont>
#include <QImage>
#include <QList>
#include <QPointer>
#include <QWidget>

#include <functional>

class QAbstractButton;
class QLabel;

namespace platform {

// The bar at the top of a navigation stack: status-bar strip, then a 44-point row with the
// left items (or a back button), the title and the right items.
class NavigationBar : public QWidget
{
    Q_OBJECT
public:
    // The back button's chevron in the bar's tint, from the application's icon set; without
    // one the button falls back to a text chevron.
    static void setBackIndicator(std::function<QImage(const QColor &tint)> provider);
    explicit NavigationBar(QWidget *parent = nullptr);

    // Shows item; backTitle non-empty adds a back button when item has no left items.
    void setItem(NavigationItem *item, const QString &backTitle);
    NavigationItem *item() const { return m_item; }

    QColor barTintColor() const { return m_barTint; }
    void setBarTintColor(const QColor &color);
    QImage backgroundImage() const { return m_backgroundImage; }
    void setBackgroundImage(const QImage &image);
    // The line under the bar; a null image draws the standard hairline, a clear one none.
    QImage shadowImage() const { return m_shadowImage; }
    void setShadowImage(const QImage &image);
    QColor tintColor() const { return m_tint; }
    void setTintColor(const QColor &color);
    QColor titleColor() const { return m_titleColor; }
    void setTitleColor(const QColor &color);
    QFont titleFont() const { return m_titleFont; }
    void setTitleFont(const QFont &font);
    bool isTranslucent() const { return m_translucent; }
    void setTranslucent(bool translucent) { m_translucent = translucent; }

    // The widgets now shown, for layout checks and taps.
    QList<QWidget *> leftItemWidgets() const { return m_leftWidgets; }
    QList<QWidget *> rightItemWidgets() const { return m_rightWidgets; }
    QAbstractButton *backButton() const { return m_backButton; }
    QString displayedTitle() const;

signals:
    void backRequested();

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    void rebuild();
    void relayout();
    QWidget *widgetFor(BarButtonItem *item);
    void clearWidgets();

    QPointer<NavigationItem> m_item;
    QString m_backTitle;
    QColor m_barTint = platform::systemColor(platform::SystemColor::BarTint);
    QImage m_backgroundImage;
    QImage m_shadowImage;
    QColor m_tint = platform::systemColor(platform::SystemColor::Blue);
    QColor m_titleColor = Qt::black;
    QFont m_titleFont;
    bool m_translucent = true;
    QLabel *m_titleLabel = nullptr;
    QPointer<QWidget> m_titleView;
    QPointer<QAbstractButton> m_backButton;
    QList<QWidget *> m_leftWidgets;
    QList<QWidget *> m_rightWidgets;
    QList<QWidget *> m_ownedWidgets;
};

} // namespace platform
