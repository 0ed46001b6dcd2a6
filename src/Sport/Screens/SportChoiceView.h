#pragma once

#include <QImage>
#include <QPointer>
#include <QRectF>
#include <QVariantMap>
#include <QWidget>

#include <functional>

class QLabel;
class MenuButton;
class TouchButton;

// The menu of sport types the start button opens: the types of "sport-choice" grow out of the
// button into a grid of three columns over a blurred copy of the screen; choosing one closes
// the menu and only then hands the entry to the caller. Opening, the entries grow out of the
// start rectangle over 0.25 s and the title then fades in; closing, they return into it as they
// fade.
class SportChoiceView : public QWidget
{
    Q_OBJECT
public:
    using ActionBlock = std::function<void(const QVariantMap &item)>;
    explicit SportChoiceView(const QRectF &frame = {}, QWidget *parent = nullptr);

    void showWithBlock(ActionBlock block, const QRectF &rect);
    void showInView(QWidget *host, const QRectF &rect, ActionBlock block);
    void hideWithAnimated(bool animated, std::function<void(bool finished)> completion = {});
    void closeButtonClick();
    void meueButtonClick(MenuButton *button);
    MenuButton *menuButtonAtIndex(int index);
    QSizeF itemSize();
    int lines() const;
    double contentHeight();
    void setupItems();
    void layoutMenuButtonsShow();
    void layoutMenuButtonsHide();

    const QVariantList &items() const { return m_items; }
    QLabel *titleLabel() const { return m_titleLabel; }
    TouchButton *closeButton() const { return m_closeButton; }
    // The list read on opening (tests give another one).
    static QString &resourceName();

    // Whether the menu is closing: taps then choose nothing.
    bool isClosing() const { return m_closing; }

private:
    QList<QRect> buttonFrames();
    // Each entry t of the way from its `from` frame to its `to` frame, at the opacity given.
    void moveButtons(const QList<QRect> &from, const QList<QRect> &to, double t, double opacity);

    bool m_closing = false;
    QVariantList m_items;
    ActionBlock m_actionBlock;
    QRectF m_frameRect;
    QLabel *m_backgroundView = nullptr;
    QLabel *m_titleLabel = nullptr;
    TouchButton *m_closeButton = nullptr;
};
