#pragma once

#include <QImage>
#include <QList>
#include <QString>
#include <QWidget>

#include <functional>

class QToolButton;

// A row of equal-width bar items, each an image over a title, divided by separators, on the
// bar grey; a pressed item shows its title and image in the theme green.
class TrackAssistTabBar : public QWidget
{
    Q_OBJECT
public:
    struct Item
    {
        QString title;
        QString imageName;
        std::function<void(QToolButton *item)> action;
    };

    explicit TrackAssistTabBar(QWidget *parent = nullptr);

    void setItems(const QList<Item> &items);
    QList<Item> items() const { return m_items; }
    QList<QToolButton *> buttons() const { return m_buttons; }
    QToolButton *buttonAt(int index) const { return m_buttons.value(index); }
    // A new image (normal, with its green pressed form) and title for one item.
    static void setItemLook(QToolButton *button, const QString &title, const QString &imageName);

protected:
    void resizeEvent(QResizeEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

private:
    QList<Item> m_items;
    QList<QToolButton *> m_buttons;
};
