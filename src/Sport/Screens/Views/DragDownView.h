#pragma once

#include "Platform/UI/TableView.h"

#include <QList>
#include <QPointer>
#include <QVariantMap>
#include <QWidget>

inline const QString DragDownViewClick = QStringLiteral("DragDownViewClick");

class DragDownViewDelegate
{
public:
    virtual ~DragDownViewDelegate() = default;
    virtual void dragDownViewClickWith(qint64 index) = 0;
};

// The drop-down menu of the sport screens that picks the quantity shown (mileage, calories,
// steps): a narrow list that unrolls under the bar's right button over a clear backdrop.
// Rows are {"image": resource name, "title": text}. Choosing row i stores i as the shared
// quantity, tells both receivers and posts "DragDownViewClick"; a tap beside the list closes it.
// A menu that has closed leaves its parent and deletes itself.
class DragDownView : public QWidget, public platform::TableViewDataSource, public platform::TableViewDelegate
{
    Q_OBJECT
public:
    static constexpr int kRowHeight = 40;
    static constexpr int kListWidth = 100;
    static constexpr int kListTop = 65;
    static constexpr double kDuration = 0.1;

    explicit DragDownView(const QList<QVariantMap> &rows, QWidget *parent = nullptr);
    ~DragDownView() override;

    platform::TableView *selectTableView() const { return m_selectTableView; }
    QWidget *backView() const { return m_backView; }
    const QList<QVariantMap> &dataArr() const { return m_dataArr; }
    bool isDragDownViewExist() const { return m_isDragDownViewExist; }
    // Receivers, not owned.
    void setDelegateChartView(DragDownViewDelegate *delegate) { m_delegateChartView = delegate; }
    void setDelegateRightBtn(DragDownViewDelegate *delegate) { m_delegateRightBtn = delegate; }

    // Shows the menu over parent with count rows, or closes it when shown.
    void showOrDisAppearImView(QWidget *parent, int count);
    void disappear();

    int numberOfRowsInSection(platform::TableView *tableView, int section) override;
    platform::TableViewCell *cellForRowAtIndexPath(platform::TableView *tableView,
                                                   const platform::IndexPath &indexPath) override;
    void didSelectRowAtIndexPath(platform::TableView *tableView, const platform::IndexPath &indexPath) override;

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    void setListHeight(double height);
    int listX() const;

    platform::TableView *m_selectTableView = nullptr;
    QWidget *m_backView = nullptr;
    QList<QVariantMap> m_dataArr;
    bool m_isDragDownViewExist = false;
    DragDownViewDelegate *m_delegateChartView = nullptr;
    DragDownViewDelegate *m_delegateRightBtn = nullptr;
};
