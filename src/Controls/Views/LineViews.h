#pragma once

#include <QWidget>

class QLabel;
class QPushButton;

// A name and its value on one line: the value at the right edge (type 0), or right after
// the name (type 1). The name wraps in what the value leaves.
class TwoLabelLineView : public QWidget
{
    Q_OBJECT
public:
    explicit TwoLabelLineView(int type = 0, QWidget *parent = nullptr);

    int type() const { return m_type; }
    void setType(int type);
    QString title() const { return m_title; }
    void setTitle(const QString &title);
    QString subTitle() const { return m_subTitle; }
    void setSubTitle(const QString &subTitle);
    // An insurance event: one of type 2 reads "name:" with its description right after.
    void setEvent(int eventType, const QString &name, const QString &description);

    QLabel *titleLabel() const { return m_titleLabel; }
    QLabel *subTitleLabel() const { return m_subTitleLabel; }
    void layoutSubviews();

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    int m_type = 0;
    QString m_title;
    QString m_subTitle;
    QLabel *m_titleLabel;
    QLabel *m_subTitleLabel;
};

// A table footer with one green button along its bottom; the owner sets title and action.
class ButtonFootView : public QWidget
{
    Q_OBJECT
public:
    static constexpr int kButtonHeight = 36;
    explicit ButtonFootView(QWidget *parent = nullptr);

    QPushButton *button();

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    QPushButton *m_button = nullptr;
};
