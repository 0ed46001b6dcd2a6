#pragma once

#include "Controls/Buttons/KRButton.h"

#include <QLabel>
#include <QList>
#include <QPointer>
#include <QWidget>

class AboutAppFootView;

class AboutAppFootViewDelegate
{
public:
    virtual ~AboutAppFootViewDelegate() = default;
    // A contact value was tapped.
    virtual void buttonClick(AboutAppFootView *footView, KRButton *button) {}
};

// The bottom of the about page: the maker's three contact lines, each a grey label and a
// green value that can be tapped (to copy it).
class AboutAppFootView : public QWidget
{
    Q_OBJECT
public:
    static constexpr int kLineCount = 3;

    explicit AboutAppFootView(QWidget *parent = nullptr);

    AboutAppFootViewDelegate *delegate() const { return m_delegate; }
    void setDelegate(AboutAppFootViewDelegate *delegate) { m_delegate = delegate; }
    // Line 0 to 2.
    QLabel *titleLabel(int line) const { return m_labels.value(line); }
    KRButton *button(int line) const { return m_buttons.value(line); }
    void buttonClick(KRButton *button);

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    void initViews();
    void layoutSubviews();

    AboutAppFootViewDelegate *m_delegate = nullptr;
    QList<QLabel *> m_labels;
    QList<KRButton *> m_buttons;
};
