#pragma once

#include <QPointer>
#include <QVariantMap>
#include <QWidget>

#include <optional>

class QLabel;
class QPushButton;
class BouncedView;
namespace platform {
class PageControl;
class ScrollView;
}

class BouncedViewDelegate
{
public:
    virtual ~BouncedViewDelegate() = default;
    // An action was tapped; the pop-up stays until its delegate closes it.
    virtual void bouncedViewItemClick(BouncedView *view, qint64 index)
    {
        Q_UNUSED(view);
        Q_UNUSED(index);
    }
};

// A panel of track actions sliding up over a dimmed screen: circular icons with titles, eight
// a page in two rows of four, and a cancel button. Action 1 is the privacy action.
class BouncedView : public QWidget
{
    Q_OBJECT
public:
    static constexpr int kPerPage = 8;
    static constexpr int kPanelHeight = 210;
    static constexpr int kGridHeight = 140;
    static constexpr double kDuration = 0.2;

    // Each action: "image" (icon name) and "title".
    explicit BouncedView(const QList<QVariantMap> &actions, QWidget *parent = nullptr);
    ~BouncedView() override;

    BouncedViewDelegate *delegate() const { return m_delegate; }
    void setDelegate(BouncedViewDelegate *delegate) { m_delegate = delegate; }

    void showInfullScreen();
    void removeFromefullScreen();
    void setPrivateButtonWith(bool isPrivate);
    // Which action the download state governs; none until set.
    void setDownloadActionIndex(int index) { m_downloadIndex = index; }
    // 0 "下载" (tappable), 1 "下载中", 2 "已下载"; other states change nothing.
    void setDownloadButtonWith(int state);

    int actionCount() const { return int(m_cells.size()); }
    int pageCount() const;
    QWidget *cellAt(int index) const { return m_cells.value(index); }
    QWidget *itemsView() const { return m_itemsView; }
    QWidget *backView() const { return m_backView; }
    platform::ScrollView *scrollView() const { return m_scrollView; }
    platform::PageControl *pageControl() const { return m_pageControl; }
    QPushButton *privateBtn() const { return m_privateBtn; }
    QLabel *privateLab() const { return m_privateLab; }
    QPushButton *cancelButton() const { return m_cancelButton; }

    void tapItem(int index);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void setAction(int index, const QString &image, const QString &title, bool enabled);

    BouncedViewDelegate *m_delegate = nullptr;
    QWidget *m_backView = nullptr;
    QWidget *m_itemsView = nullptr;
    platform::ScrollView *m_scrollView = nullptr;
    platform::PageControl *m_pageControl = nullptr;
    QList<QWidget *> m_cells;
    QList<QPushButton *> m_icons;
    QList<QLabel *> m_titles;
    QPushButton *m_privateBtn = nullptr;
    QLabel *m_privateLab = nullptr;
    QPushButton *m_cancelButton = nullptr;
    int m_downloadIndex = -1;
};
