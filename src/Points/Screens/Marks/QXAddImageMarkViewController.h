#pragma once

#include "Controls/Screens/KorvaViewController.h"
#include "Platform/Foundation/NotificationCenter.h"
#include "Points/PointsRoutes.h"
#include "Points/Screens/PointsStyle.h"
#include "Tracks/Services/Model/TrackPointData.h"

#include <QImage>
#include <QPointer>

#include <functional>
#include <optional>

#include "Controls/Editors/ExtensionTextView.h"

class QLabel;
class QPushButton;

// The step between taking a photo and storing its mark: the photo full screen under a top bar
// and a bottom panel where the user names the mark (typing or tapping common names) and
// saves; "涂鸦" draws on the photo. The caller's completion makes the mark from the name and
// the drawn-on picture.
class QXAddImageMarkViewController : public KorvaViewController
{
    Q_OBJECT
public:
    static constexpr int kBarHeight = PointsStyle::kTopBarHeight;
    static constexpr int kPanelHeight = 220;
    // Takes the trimmed name and the drawn picture (none without drawing); answers with the
    // mark made, none when none could be, or a refusal: the screen then stays for another try.
    using EditCompletion = std::function<PhotoMarkAnswer(const QString &name, const std::optional<QImage> &edited)>;

    explicit QXAddImageMarkViewController(const QImage &image, QObject *parent = nullptr);
    ~QXAddImageMarkViewController() override;

    QImage pointImage() const { return m_pointImage; }
    void setPointImage(const QImage &image);
    std::optional<QImage> editedImage() const { return m_editedImage; }
    void setEditedImage(const QImage &image);
    void setEditCompletion(EditCompletion completion) { m_completion = std::move(completion); }
    // Called once when the screen is left without saving, however it was left (its back
    // button, or the stack popping it), so the caller can drop its photo.
    void setCancelHandler(std::function<void()> handler) { m_cancelHandler = std::move(handler); }
    bool hideNavigationBarOnViewAppear() override { return true; }

    QWidget *naviBar() const { return m_naviBar; }
    QWidget *imageView() const { return m_imageView; }
    QWidget *editView() const { return m_editView; }
    ExtensionTextView *textInputView() const { return m_textInputView; }
    QWidget *nameSettingView() const { return m_nameSettingView; }
    QPushButton *backButton() const { return m_backButton; }
    QPushButton *doodleButton() const { return m_doodleButton; }
    QPushButton *saveButton() const { return m_saveButton; }
    bool barsHidden() const { return m_barsHidden; }

    void chooseCommonName(const QString &name);
    // The tap rule for a tap at a point of the screen's view.
    void tapAt(const QPoint &point);
    void keyboardFrameChanged(const QRectF &keyboardInWindow);
    void doodle();
    void save();
    void goBack();

protected:
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewDidLayoutSubviews() override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void layoutPanels();
    void closeStack();

    QImage m_pointImage;
    std::optional<QImage> m_editedImage;
    EditCompletion m_completion;
    std::function<void()> m_cancelHandler;
    bool m_saved = false;
    bool m_barsHidden = false;
    double m_panelLift = 0;
    QPointer<QWidget> m_naviBar;
    QPointer<QWidget> m_imageView;
    QPointer<QWidget> m_editView;
    QPointer<ExtensionTextView> m_textInputView;
    QPointer<QWidget> m_nameSettingView;
    QPointer<QPushButton> m_backButton;
    QPointer<QPushButton> m_doodleButton;
    QPointer<QPushButton> m_saveButton;
    QList<platform::ObserverToken> m_observers;
};
