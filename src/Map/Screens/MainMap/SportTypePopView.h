#pragma once

#include <QList>
#include <QStringList>
#include <QWidget>

class SportTypePopView;

class SportTypePopViewDelegate
{
public:
    virtual ~SportTypePopViewDelegate() = default;
    virtual void sportTypePopViewDidClickItem(SportTypePopView *view, int kind) = 0;
};

// The chooser of the fifteen data item kinds, rising from the bottom of the window over a
// dimmed backdrop; the current kind shows its selected image.
class SportTypePopView : public QWidget
{
    Q_OBJECT
public:
    SportTypePopView(const QRect &frame, int dataType, QWidget *parent = nullptr);

    int enterType() const { return m_enterType; }
    QStringList imageArr() const { return m_imageArr; }
    QWidget *itemsView() const { return m_itemsView; }
    QWidget *backView() const { return m_backView; }
    SportTypePopViewDelegate *delegate() const { return m_delegate; }
    void setDelegate(SportTypePopViewDelegate *delegate) { m_delegate = delegate; }
    // The tappable cell of a kind.
    QWidget *cellOfKind(int kind) const;

    void showInfullScreen();
    void removeFromefullScreen();
    void itemViewClick(int kind);
    void backViewClick();
    void refreshSelectImageString();

private:
    void build();

    int m_enterType = 0;
    QStringList m_imageArr;
    QWidget *m_backView = nullptr;
    QWidget *m_itemsView = nullptr;
    QList<QWidget *> m_cells;
    SportTypePopViewDelegate *m_delegate = nullptr;
};
