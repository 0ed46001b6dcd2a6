#pragma once

#include "Platform/UI/TableView.h"

#include <QPointer>
#include <QStringList>

#include <functional>

class QXPopupBackdrop;

// A small rounded list that drops from the top edge to the middle of a view over a grey veil:
// a tap on an entry closes it and reports the entry, a tap outside closes it and reports the
// entry that was ticked. Shown once: hiding removes it and deletes it on the next turn of the
// event loop, after the report (hold it by QPointer).
class ChooseTableView : public platform::TableView, public platform::TableViewDataSource, public platform::TableViewDelegate
{
    Q_OBJECT
public:
    static constexpr double kDuration = 0.2;
    static constexpr double kRowHeight = 50;
    static constexpr double kCornerRadius = 6;

    using DismissBlock = std::function<void(ChooseTableView *table, qint64 index)>;

    ChooseTableView(const QRect &frame, Style style, QWidget *parent = nullptr);
    ~ChooseTableView() override;

    QStringList titles() const { return m_titles; }
    void setTitles(const QStringList &titles);
    qint64 selectIndex() const { return m_selectIndex; }
    void setSelectIndex(qint64 index);
    DismissBlock dismissWithSelectAtIndex() const { return m_dismiss; }
    void setDismissWithSelectAtIndex(DismissBlock block) { m_dismiss = std::move(block); }
    // The veil, made on first use.
    QXPopupBackdrop *ctBackgroundView();

    void showInView(QWidget *view);
    void hide();

    // The table's own lookups stay in sight beside the data source's.
    using platform::TableView::cellForRowAtIndexPath;
    using platform::TableView::numberOfRowsInSection;
    int numberOfRowsInSection(platform::TableView *tableView, int section) override;
    platform::TableViewCell *cellForRowAtIndexPath(platform::TableView *tableView,
                                                   const platform::IndexPath &indexPath) override;
    void didSelectRowAtIndexPath(platform::TableView *tableView, const platform::IndexPath &indexPath) override;

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    void veilTapped(const QPointF &pointInVeil);

    QStringList m_titles;
    qint64 m_selectIndex = 0;
    DismissBlock m_dismiss;
    QPointer<QXPopupBackdrop> m_veil;
    bool m_hiding = false;
};
