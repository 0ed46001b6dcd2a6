#pragma once

#include <QList>
#include <QPointer>
#include <QWidget>

class QPushButton;
class PointTypeSelectorView;

class PointTypeSelectorViewDelegate
{
public:
    virtual ~PointTypeSelectorViewDelegate() = default;
    virtual void didSelectPointType(PointTypeSelectorView *selector, qint64 pointType) {}
};

// A pop-over grid of type buttons used as a list's type filter: one button per point type
// and one tagged -1 for every type. The selector only reports; its owner closes it.
class PointTypeSelectorView : public QWidget
{
    Q_OBJECT
public:
    static constexpr qint64 kAllTypes = -1;

    explicit PointTypeSelectorView(const QRect &frame = {}, QWidget *parent = nullptr);
    // The selector as its layout describes it: a backdrop and a panel of type buttons.
    static PointTypeSelectorView *createViewFromNib();

    void showInView(QWidget *view);
    void showInRect(const QRect &rect, QWidget *view);
    void close();
    bool isShowing() const { return parentWidget() != nullptr && isVisible(); }

    qint64 selectedPointType() const { return m_selectedPointType; }
    void setSelectedPointType(qint64 type);
    PointTypeSelectorViewDelegate *delegate() const { return m_delegate; }
    void setDelegate(PointTypeSelectorViewDelegate *delegate) { m_delegate = delegate; }

    QWidget *backgroundView() const { return m_backgroundView; }
    QWidget *pointTypeView() const { return m_pointTypeView; }
    QList<QPushButton *> typeButtons() const { return m_typeButtons; }
    QPushButton *buttonWithTag(qint64 tag) const;

protected:
    void resizeEvent(QResizeEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void typeButtonPressed(QPushButton *button);
    void layoutPanel();

    QWidget *m_backgroundView = nullptr;
    QWidget *m_pointTypeView = nullptr;
    QList<QPushButton *> m_typeButtons;
    qint64 m_selectedPointType = 0;
    PointTypeSelectorViewDelegate *m_delegate = nullptr;
};
