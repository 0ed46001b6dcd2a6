#pragma once

#include <QLineEdit>
#include <QPointer>
#include <QVariantMap>

// A search field that darkens the list below it while a keyboard is up (any keyboard of the
// app, not only its own); a tap on the dark area puts the keyboard away.
class AKSearchBar : public QLineEdit
{
    Q_OBJECT
public:
    explicit AKSearchBar(const QRect &frame = {}, QWidget *parent = nullptr);
    ~AKSearchBar() override;

    // Made at the first keyboard appearance; in the bar's superview while a keyboard is up.
    QWidget *darkView() const { return m_darkView; }

    void keyboardWillShow();
    void keyboardWillBeHidden();
    void darkViewTapped();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void initialSetup();
    void registerForKeyboardNotifications();

    QPointer<QWidget> m_darkView;
};
