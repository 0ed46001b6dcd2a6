#pragma once

#include <QLabel>
#include <QList>
#include <QRectF>
#include <QVariantMap>
#include <QWidget>

#include <functional>

class MenuButton;
class TouchButton;

// The menu of track and sport types that rises out of the start button over a blurred
// snapshot of the window: the common types and a "more" entry that unfolds the rest in place.
// A choice is reported once the menu has folded away.
class TrackAndSportChoiceView : public QWidget
{
    Q_OBJECT
public:
    using ActionBlock = std::function<void(const QVariantMap &entry)>;

    explicit TrackAndSportChoiceView(QWidget *parent = nullptr);

    QLabel *backgroundView() const { return m_backgroundView; }
    TouchButton *closeButton() const { return m_closeButton; }
    bool isShowMore() const { return m_isShowMore; }
    QRectF frameRect() const { return m_frameRect; }
    QVariantList items() const { return m_items; }
    MenuButton *menuButtonAtIndex(int index);
    // The button of an entry, or null.
    MenuButton *existingMenuButton(int index) const;

    void showWithBlock(ActionBlock block, const QRectF &rect);
    void showInView(QWidget *view, const QRectF &rect, ActionBlock block);
    void showWithAnimated(bool animated);
    void hideWithAnimated(bool animated, std::function<void(bool)> completion);
    void closeButtonClick();
    void meueButtonClick(MenuButton *button);

    void setupLessItems();
    void setupMoreItems();
    void showMore();
    void layoutMenuButtonsShow();
    void layoutMenuButtonsHide();
    QSizeF itemSize();
    int lines() const;
    float contentHeight();
    static QImage shadowImageFromView(QWidget *view);

private:
    void initViews();
    void applyEntry(MenuButton *button, const QVariantMap &entry);
    void setChromeAlpha(double alpha);

    QLabel *m_backgroundView = nullptr;
    TouchButton *m_closeButton = nullptr;
    bool m_isShowMore = false;
    QRectF m_frameRect;
    ActionBlock m_actionBlock;
    QVariantList m_items;
};
