#pragma once

#include "Controls/Screens/KorvaViewController.h"
#include "Platform/Device/Location.h"
#include "Platform/UI/ScrollView.h"
#include "Toolbox/Logic/CoordinateEntry/CoordinateConversion.h"

#include <QLineEdit>
#include <QMap>
#include <QPointer>

#include <functional>

class CoordinatesTransformViewController;
class QPushButton;

class CoordinatesTransformViewControllerDelegate
{
public:
    virtual ~CoordinatesTransformViewControllerDelegate() = default;
    // A signed WGS-84 coordinate.
    virtual void didSelectCoordinate(CoordinatesTransformViewController *, const platform::LocationCoordinate2D &) {}
};

// One field of the coordinate form: every typed or pasted text is put to the screen's input
// rules before it enters.
class CoordinateEntryField : public QLineEdit
{
    Q_OBJECT
public:
    CoordinateEntryField(int tag, CoordinatesTransformViewController *screen, QWidget *parent);
    int tag() const { return m_tag; }
    // Puts text in at the cursor as typing it would, through the rules; true when it entered.
    bool typeText(const QString &text);

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void focusInEvent(QFocusEvent *event) override;
    void focusOutEvent(QFocusEvent *event) override;

private:
    int m_tag;
    QPointer<CoordinatesTransformViewController> m_screen;
};

// Latitude and longitude typed in decimal degrees, degrees and decimal minutes, or degrees,
// minutes and seconds, each with its hemisphere; the other two notations follow each edit.
// Conversion mode saves the coordinate as a new interest point; picking mode hands it back.
class CoordinatesTransformViewController : public KorvaViewController
{
    Q_OBJECT
public:
    enum DirectionTag : int { EastTag = 101, WestTag = 102, NorthTag = 103, SouthTag = 104 };
    static constexpr double kContentHeight = 323;
    static constexpr double kFormHeight = 341;

    explicit CoordinatesTransformViewController(QObject *parent = nullptr);
    ~CoordinatesTransformViewController() override;

    // Signed degrees as the caller passes them; absolute once the view has loaded.
    double latitude() const { return m_latitude; }
    void setLatitude(double latitude) { m_latitude = latitude; }
    double longitude() const { return m_longitude; }
    void setLongitude(double longitude) { m_longitude = longitude; }
    bool pickingMode() const { return m_pickingMode; }
    void setPickingMode(bool picking) { m_pickingMode = picking; }
    CoordinatesTransformViewControllerDelegate *delegate() const { return m_delegate; }
    void setDelegate(CoordinatesTransformViewControllerDelegate *delegate) { m_delegate = delegate; }
    using SelectBlock = std::function<void(CoordinatesTransformViewController *, const platform::LocationCoordinate2D &)>;
    void setDidSelectCoordinateBlock(SelectBlock block) { m_didSelectCoordinateBlock = std::move(block); }
    platform::LocationCoordinate2D selectedCoordinate() const { return m_selectedCoordinate; }

    bool isEast() const;
    void setIsEast(bool east);
    bool isNorth() const;
    void setIsNorth(bool north);

    CoordinateEntryField *fieldWithTag(int tag) const { return m_fields.value(tag); }
    QPushButton *directionButtonWithTag(int tag) const { return m_directionButtons.value(tag); }
    CoordinateEntryField *currentTextField() const { return m_currentTextField; }
    platform::ScrollView *scrollView() const { return m_scrollView; }

    // Actions.
    void saveTheCoordintedata();
    void savePointData();
    void changeDirectionModelClick(int tag);
    void backViewTap();
    void backgroundTap();

    // Field answers.
    bool shouldChangeCharacters(CoordinateEntryField *field, int position, int removed, const QString &replacement);
    void textFieldDidBeginEditing(CoordinateEntryField *field);
    void textFieldDidEndEditing(CoordinateEntryField *field);

    // The keyboard's height while one of the fields is editing; 0 when it hides.
    void registerForKeyboardNotifications();
    void keyboardWillShown(double keyboardHeight);
    void keyboardWillBeHidden();

protected:
    void viewDidLoad() override;
    void viewDidLayoutSubviews() override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void buildForm();
    void buildAxis(QWidget *content, bool longitude, int top);
    CoordinateAxisTexts axisTexts(bool longitude) const;
    void setAxisTexts(bool longitude, const CoordinateAxisTexts &texts);
    void convertAfterEditOfTag(int tag);
    void showBrief(const QString &text, double seconds = 2);

    double m_latitude = 0;
    double m_longitude = 0;
    bool m_pickingMode = false;
    CoordinatesTransformViewControllerDelegate *m_delegate = nullptr;
    SelectBlock m_didSelectCoordinateBlock;
    platform::LocationCoordinate2D m_selectedCoordinate;
    QMap<int, CoordinateEntryField *> m_fields;
    QMap<int, QPushButton *> m_directionButtons;
    QPointer<CoordinateEntryField> m_currentTextField;
    QPointer<platform::ScrollView> m_scrollView;
    QPointer<QWidget> m_contentView;
    // The point editor this form opened, while it is up.
    QPointer<platform::ViewController> m_editor;
};
