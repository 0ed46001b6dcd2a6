#pragma once

#include <QStringList>
#include <QWidget>

class KRButton;
class UICheckBoxControl;

class UICheckBoxControlDelegate
{
public:
    virtual ~UICheckBoxControlDelegate() = default;
    virtual void checkBoxControl(UICheckBoxControl *control, int index) = 0;
};

// A row of radio-style options, each an image and a title, one of which is chosen.
class UICheckBoxControl : public QWidget
{
    Q_OBJECT
public:
    static constexpr int kTagBase = 100;
    static constexpr double kSpacing = 20;

    UICheckBoxControl(const QRect &frame, const QString &normalImageName, const QString &selectedImageName,
                      QWidget *parent = nullptr);

    QStringList items() const { return m_items; }
    // A list equal to the current one builds nothing again.
    void setItems(const QStringList &items);
    int alignment() const { return m_alignment; }
    // 0 options from the left edge, 1 the group against the right edge.
    void setAlignment(int alignment);
    int selectedIndex() const { return m_selectedIndex; }
    void setSelectedIndex(int index);
    UICheckBoxControlDelegate *delegate() const { return m_delegate; }
    void setDelegate(UICheckBoxControlDelegate *delegate) { m_delegate = delegate; }

    double totalWidth() const { return m_totalWidth; }
    KRButton *optionAt(int index) const;

private:
    void setupViews();
    void layoutOptions();
    void optionTapped(KRButton *option);

    QStringList m_items;
    bool m_built = false;
    QString m_normalImageName;
    QString m_selectedImageName;
    int m_alignment = 0;
    int m_selectedIndex = 0;
    double m_totalWidth = 0;
    UICheckBoxControlDelegate *m_delegate = nullptr;
};
