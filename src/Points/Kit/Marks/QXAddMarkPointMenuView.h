#pragma once

#include <QList>
#include <QPointer>
#include <QWidget>

#include <functional>

class QLabel;
class QToolButton;

// The add-mark menu over a whole view: a pale backdrop with the title and four entries
// (photo, text, voice, video) that rise from the bottom edge. The chosen entry's index is
// reported once the menu has faded out; a tap elsewhere closes it without a choice.
class QXAddMarkPointMenuView : public QWidget
{
    Q_OBJECT
public:
    static constexpr int kEntryWidth = 60;
    static constexpr int kEntryHeight = 80;

    // The new menu, already showing, or null without a view.
    static QXAddMarkPointMenuView *showInView(QWidget *view, std::function<void(int index)> menuSelectBlock);
    static QXAddMarkPointMenuView *menuViewInView(QWidget *view);
    static void hideMenuInView(QWidget *view);

    explicit QXAddMarkPointMenuView(QWidget *view);

    QWidget *inView() const { return m_inView; }
    QWidget *backgroundView();
    const QList<QToolButton *> &buttons();
    QLabel *titleLabel() const { return m_titleLabel; }
    std::function<void(int)> MenuDidSelectedBlock;

    // Shadows QWidget::show: lays the entries out below the edge and animates them in.
    void show();
    void hideWithCompletion(std::function<void()> completion);
    void menuButtonDidPressed(QToolButton *button);

    // The rest frame of entry i in a menu of the given size.
    static QRect entryRestFrame(int index, const QSize &menuSize);

protected:
    void mouseReleaseEvent(QMouseEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    void setEntryAlpha(QWidget *entry, double alpha);

    QPointer<QWidget> m_inView;
    QWidget *m_backgroundView = nullptr;
    QLabel *m_titleLabel = nullptr;
    QList<QToolButton *> m_buttons;
    bool m_hiding = false;
};
