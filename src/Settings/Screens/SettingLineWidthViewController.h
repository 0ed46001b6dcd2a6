/*
 * Takes a starting width, a colour and an index path, and reports the chosen width through a
 * delegate. The width and colour are read when the view loads, so they are set before the screen
 * is shown. The delegate receives the screen itself and can ask it for indexPath() to find the row
 * being edited.
 */
#pragma once

#include "Controls/Screens/KorvaViewController.h"
#include "Platform/UI/TableView.h"

#include <QPointer>

#include <QSlider>
// Declared ahead because the delegate's method takes the screen.
class SettingLineWidthViewController;

class SettingLineWidthViewControllerDelegate
{
public:
    virtual ~SettingLineWidthViewControllerDelegate() = default;
    virtual void lineWidthViewControllerDidSelectedWithValue(SettingLineWidthViewController *screen, float value) = 0;
};

// Chooses a line thickness from 1 to 10 points with a slider over a preview of the line.
class SettingLineWidthViewController : public KorvaViewController
{
    Q_OBJECT
public:
    static constexpr float kMinimumWidth = 1;
    static constexpr float kMaximumWidth = 10;

    explicit SettingLineWidthViewController(QObject *parent = nullptr);

    float lineWidth() const { return m_lineWidth; }
    // Keeps the value as given, clamping it only where it is used, and doesn't move an existing
    // slider; setSliderValue() does that.
    void setLineWidth(float width) { m_lineWidth = width; }
    QString lineColorHex() const { return m_lineColorHex; }
    void setLineColorHex(const QString &hex) { m_lineColorHex = hex; }
    platform::IndexPath indexPath() const { return m_indexPath; }
    void setIndexPath(const platform::IndexPath &indexPath) { m_indexPath = indexPath; }
    SettingLineWidthViewControllerDelegate *delegate() const { return m_delegate; }
    // Not owned; the delegate must outlive the screen or be reset to null.
    void setDelegate(SettingLineWidthViewControllerDelegate *delegate) { m_delegate = delegate; }

    QSlider *slider() const { return m_slider; }
    QWidget *previewLine() const { return m_preview; }
    float sliderValue() const;
    void setSliderValue(float value);
    // Hands the value to the delegate and closes.
    void done();

protected:
    void viewDidLoad() override;
    void viewDidLayoutSubviews() override;

private:
    void layoutPreview(float height);

    float m_lineWidth = 1;
    QString m_lineColorHex;
    platform::IndexPath m_indexPath;
    SettingLineWidthViewControllerDelegate *m_delegate = nullptr;
    QPointer<QSlider> m_slider;
    QPointer<QWidget> m_preview;
};
