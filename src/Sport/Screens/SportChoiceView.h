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
// the menu and only then hands the entry to the caller.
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

private:
    QVariantList m_items;
    ActionBlock m_actionBlock;
    QRectF m_frameRect;
    QLabel *m_backgroundView = nullptr;
    QLabel *m_titleLabel = nullptr;
    TouchButton *m_closeButton = nullptr;
};
