#pragma once

#include <QList>
#include <QPointer>
#include <QStringList>
#include <QWidget>

class QLabel;
class QPushButton;
class ActivityTypSelectedView;

class ActivityTypSelectedViewDelegate
{
public:
    virtual ~ActivityTypSelectedViewDelegate() = default;
    // On "完成", the names in the order they were chosen (possibly none).
    virtual void activityTypSelectedView(ActivityTypSelectedView *view, const QStringList &selectedTypeArray) = 0;
};

// The sheet of outing kinds: toggle buttons, three to a row, at most maxSelectedCount chosen.
class ActivityTypSelectedView : public QWidget
{
    Q_OBJECT
public:
    static QStringList defaultActivityTypes();
    // Builds the sheet at the host's bottom and slides it in; the sheet belongs to the host.
    static ActivityTypSelectedView *showInView(QWidget *host, const QStringList &allActivityTypeArray,
                                               const QStringList &selectedTypeArray, int maxSelectedCount);
    static int sheetHeight(int typeCount);

    explicit ActivityTypSelectedView(QWidget *parent = nullptr);
    ~ActivityTypSelectedView() override;

    ActivityTypSelectedViewDelegate *delegate() const { return m_delegate; }
    void setDelegate(ActivityTypSelectedViewDelegate *delegate) { m_delegate = delegate; }
    QStringList allActivityTypesArray() const { return m_allActivityTypesArray; }
    void setAllActivityTypesArray(const QStringList &names);
    int maxSelectedCount() const { return m_maxSelectedCount; }
    void setMaxSelectedCount(int count);
    // Applies the names like taps, so the limit holds.
    void setSelectedTypeArray(const QStringList &names);
    QStringList selectedTypes() const;

    const QList<QPushButton *> &allButtonArray() const { return m_allButtonArray; }
    QPushButton *cancelButton() const { return m_cancelButton; }
    QPushButton *makeSureButton() const { return m_makeSureButton; }
    QLabel *maxLabel() const { return m_maxLabel; }
    QWidget *backgroundView() const { return m_backgroundView; }

    void typeButtonClick(QPushButton *button);
    void makeSureButtonClick();
    void dismissTypSelectedView();

private:
    void buildButtons();
    void styleButton(QPushButton *button, bool chosen);

    ActivityTypSelectedViewDelegate *m_delegate = nullptr;
    QStringList m_allActivityTypesArray;
    int m_maxSelectedCount = 0;
    QList<QPushButton *> m_allButtonArray;
    QList<QPushButton *> m_selectedButtonArray;
    QPushButton *m_cancelButton = nullptr;
    QPushButton *m_makeSureButton = nullptr;
    QLabel *m_maxLabel = nullptr;
    QPointer<QWidget> m_backgroundView;
    QPointer<QWidget> m_basefatherView;
    bool m_dismissing = false;
};
