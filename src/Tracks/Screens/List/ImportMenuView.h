#pragma once

#include <QList>
#include <QPointer>
#include <QString>
#include <QVariantMap>
#include <QWidget>

#include <functional>

class QPushButton;
class QToolButton;

// One entry of the row menu of the tracks on the map.
struct NSImportMenuViewItem
{
    QString title;
    QString imageName;
    qint64 menuId = 0;
    // A locked entry answers a tap with a message instead of its action.
    bool lockSelected = false;

    static NSImportMenuViewItem initWithDictionary(const QVariantMap &entry);
};

// The row menu that slides up from the bottom of the window: entries four to a row, then a
// cancel button. Any tap hides it; then a tapped entry's index goes to the action block and
// everything else to the cancel block.
class ImportMenuView : public QWidget
{
    Q_OBJECT
public:
    static constexpr int kButtonTag = 10000;
    using ActionBlock = std::function<void(int index)>;
    using CancelBlock = std::function<void()>;

    explicit ImportMenuView(QWidget *parent = nullptr);

    QList<NSImportMenuViewItem> items() const { return m_items; }
    void setItems(const QList<NSImportMenuViewItem> &items);
    void setCancelBlock(CancelBlock block) { m_cancelBlock = std::move(block); }
    // On the key window.
    void showWithBlock(ActionBlock block);
    void showInView(QWidget *view, ActionBlock block);
    void hideWithAnimated(bool animated, int buttonIndex, bool isSelected);
    bool isShown() const { return m_shown; }
    QList<QToolButton *> buttons() const { return m_buttons; }
    QWidget *contentPanel() const { return m_panel; }
    void tapButtonAtIndex(int index);
    void tapCancel();

protected:
    void resizeEvent(QResizeEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;

private:
    void layoutPanel(bool shown);

    QList<NSImportMenuViewItem> m_items;
    QList<QToolButton *> m_buttons;
    QWidget *m_backdrop = nullptr;
    QWidget *m_panel = nullptr;
    QPushButton *m_cancelButton = nullptr;
    QWidget *m_hairline = nullptr;
    ActionBlock m_actionBlock;
    CancelBlock m_cancelBlock;
    bool m_shown = false;
};
