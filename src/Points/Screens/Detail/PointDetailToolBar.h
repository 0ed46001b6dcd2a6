#pragma once

#include <QImage>
#include <QList>
#include <QString>
#include <QWidget>

#include <functional>

class QToolButton;

// The 55-point action bar at the foot of the point detail screens: equal items of an
// untinted image over a title in system font 11, separators between them, with a title and
// an image of their own for the disabled state.
class PointDetailToolBar : public QWidget
{
    Q_OBJECT
public:
    static constexpr int kHeight = 55;

    struct Item
    {
        QString title;
        QString imageName;
        std::function<void()> action;
    };

    explicit PointDetailToolBar(const QList<Item> &items, QWidget *parent = nullptr);

    int count() const { return int(m_buttons.size()); }
    QToolButton *buttonAt(int index) const { return m_buttons.value(index); }
    bool isItemEnabled(int index) const;
    void setItemEnabled(int index, bool enabled);
    // The title shown while the item is enabled (normal) or disabled.
    void setNormalTitle(int index, const QString &title);
    void setDisabledTitle(int index, const QString &title);
    void setDisabledImage(int index, const QString &imageName);
    // What the item shows now.
    QString currentTitle(int index) const;
    void tapItem(int index);

protected:
    void resizeEvent(QResizeEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

private:
    struct State
    {
        QString normalTitle;
        QString disabledTitle;
        QImage normalImage;
        QImage disabledImage;
    };
    void refresh(int index);

    QList<QToolButton *> m_buttons;
    QList<State> m_states;
};
