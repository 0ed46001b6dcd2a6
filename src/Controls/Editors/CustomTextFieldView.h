#pragma once

#include <QColor>
#include <QPointer>
#include <QString>
#include <QWidget>

class QLabel;
class QLineEdit;

// One line of title, underlined field and unit ("kcal", "km").
class CustomTextFieldView : public QWidget
{
    Q_OBJECT
public:
    explicit CustomTextFieldView(QWidget *parent = nullptr);

    QString title() const { return m_title; }
    void setTitle(const QString &title);
    QString subTitle() const { return m_subTitle; }
    void setSubTitle(const QString &subTitle);
    // The typed text's colour and the underline's.
    QColor color() const { return m_color; }
    void setColor(const QColor &color);
    // 0 or less: the field takes the room between the title and the unit.
    double textFieldWidth() const { return m_textFieldWidth; }
    void setTextFieldWidth(double width);

    // Made on first use.
    QLineEdit *textField();
    QLabel *titleLabel() const { return m_titleLabel; }
    QLabel *unitLabel() const { return m_unitLabel; }
    QWidget *underline() const { return m_underline; }

    void layoutSubviews();

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    QString m_title;
    QString m_subTitle;
    QColor m_color;
    double m_textFieldWidth = 0;
    QLabel *m_titleLabel = nullptr;
    QLabel *m_unitLabel = nullptr;
    QWidget *m_underline = nullptr;
    QPointer<QLineEdit> m_textField;
};
