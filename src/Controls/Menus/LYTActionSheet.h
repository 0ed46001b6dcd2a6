#pragma once

#include "Controls/Menus/ActionSheetItem.h"

#include <QImage>
#include <QList>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QWidget>

#include <functional>
#include <optional>

class QLabel;
class QXPopupBackdrop;
class ActionSheetItemView;

namespace platform {
class ScrollView;
}

// The bottom action sheet: a panel that slides up over a dimmed backdrop with rows of choices
// (at most six visible; more scroll), an optional grey title row on top, an optional check
// mark on the chosen row and an optional cancel row under a gap. The block hears the index of
// a tapped choice row once the panel has slid out; cancelling says nothing. The sheet is shown
// once: hiding removes it, and it is deleted on the next turn of the event loop (hold it by
// QPointer).
class LYTActionSheet : public QWidget
{
    Q_OBJECT
public:
    using ActionBlock = std::function<void(qint64 index)>;

    static constexpr double kDuration = 0.25;
    static constexpr double kBackdropAlpha = 0.3;
    static constexpr int kVisibleRows = 6;
    static constexpr double kCancelGap = 5;
    // Tags: choice row i is kRowTag + i, the line under it kSeparatorTag + i.
    static constexpr int kRowTag = 10000;
    static constexpr int kSeparatorTag = 100;
    static constexpr int kTitleSeparatorTag = 200;
    static constexpr int kCancelTag = 30000;

    LYTActionSheet(const QString &title, const QString &cancelButtonTitle, const QList<ActionSheetItem> &otherItems,
                   QWidget *parent = nullptr);
    // Plain titles, each an enabled row.
    LYTActionSheet(const QString &title, const QString &cancelButtonTitle, const QStringList &otherButtonTitles,
                   QWidget *parent = nullptr);
    ~LYTActionSheet() override;

    QString title() const { return m_title; }
    std::optional<ActionSheetItem> cancelActionSheetItem() const { return m_cancelItem; }
    QList<ActionSheetItem> otherActionSheetItems() const { return m_otherItems; }
    // The row shown with the check image; none by default.
    std::optional<qint64> selectedIndex() const { return m_selectedIndex; }
    void setSelectedIndex(std::optional<qint64> index) { m_selectedIndex = index; }
    ActionBlock actionBlock() const { return m_actionBlock; }
    void setActionBlock(ActionBlock block) { m_actionBlock = std::move(block); }
    // Made on first use, for a title that is not empty.
    QLabel *titleLabel();

    QXPopupBackdrop *backgroundView() const { return m_backgroundView; }
    QWidget *contentView() const { return m_contentView; }
    platform::ScrollView *scrollView() const { return m_scrollView; }
    // The panel's slide down from where it rests, in points.
    double contentDrop() const { return m_drop; }

    static QImage imageWithColor(const QColor &color);

    void showWithBlock(ActionBlock block);
    void showInView(QWidget *container, ActionBlock block);
    // index -1: none (the block is not called).
    void hideWithAnimated(bool animated, qint64 buttonIndex);

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    void setupViews();
    void addRowViews();
    ActionSheetItemView *makeRow(const ActionSheetItem &item, int tag, QWidget *parent);
    QWidget *makeSeparator(int tag, QWidget *parent);
    void layoutForBounds(const QRect &bounds);
    void setContentDrop(double drop);
    void removeFromContainer();
    void rowTapped(int tag);

    QString m_title;
    std::optional<ActionSheetItem> m_cancelItem;
    QList<ActionSheetItem> m_otherItems;
    std::optional<qint64> m_selectedIndex;
    ActionBlock m_actionBlock;
    QImage m_normalImage;
    QImage m_hightlightImage;

    QXPopupBackdrop *m_backgroundView = nullptr;
    QWidget *m_contentView = nullptr;
    platform::ScrollView *m_scrollView = nullptr;
    QLabel *m_titleLabel = nullptr;
    QRect m_contentRest;
    double m_drop = 0;
    bool m_hiding = false;
};
