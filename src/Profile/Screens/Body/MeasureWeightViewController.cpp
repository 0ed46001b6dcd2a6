/*
 * Runs the weight step: it builds the dial and the two buttons, places everything in the scroll
 * view and saves on the right button. Dial changes come in through the delegate call and go to
 * valueChanged of the base class. The first layout has to precede the dial's setup, because the
 * tray is cut to the view's size.
 */
#include "Profile/Screens/Body/MeasureWeightViewController.h"

#include "Platform/Foundation/Localization.h"
#include "Platform/UI/ImageView.h"
#include "Platform/UI/ScrollView.h"

#include <QLabel>
#include <QPushButton>

MeasureWeightViewController::MeasureWeightViewController(QObject *parent) : BodyMeasureViewController(parent) {}

MeasureWeightViewController::~MeasureWeightViewController()
{
    // The measure view keeps a plain pointer to this controller, so it is cleared before the
    // controller goes.
    if (m_measureView)
        m_measureView->setDelegate(nullptr);
}

void MeasureWeightViewController::viewDidLoad()
{
    BodyMeasureViewController::viewDidLoad();
    m_measureView = new MeasureWeightView(m_scrollView);
    m_leftButton = new QPushButton(KRLocalizedString(QStringLiteral("上一步")), m_scrollView);
    m_rightButton = new QPushButton(KRLocalizedString(QStringLiteral("完成")), m_scrollView);
    styleButton(m_leftButton, PaletteRole::Brand);
    styleButton(m_rightButton, PaletteRole::Brand);
    connect(m_leftButton, &QPushButton::clicked, this, [this] { preButtonDidPressed(); });
    connect(m_rightButton, &QPushButton::clicked, this, [this] { nextButtonDidPressed(); });
    // Gives the measure view its real size before setup below computes the tray and mask from it.
    viewDidLayoutSubviews();
    m_measureView->setDelegate(this);
    m_measureView->setMinValue(kMinWeight);
    m_measureView->setMaxValue(kMaxWeight);
    m_measureView->setCurValue(weight());
    m_measureView->setup();
}

void MeasureWeightViewController::layoutMeasure()
{
    const double W = view()->width(), H = m_scrollView->height();
    const QSizeF image = m_figure->image().deviceIndependentSize();
    const double u = maleFigure() ? 0 : 14;
    const double v = W - 140;
    // Example for the female figure with W = 390, H = 700 and an image of 100 x 300: u = 14 and v
    // = 250, so the figure stands at x = 159, y = 69 and the dial below starts at y = 389 with 250
    // x 125.
    const QRectF figure(u + (W - image.width()) / 2, (H - (v + image.height() + 80)) / 2 + 34, image.width(),
                        image.height());
    m_scrollView->setFrameInContent(m_figure, figure);
    m_scrollView->setFrameInContent(m_valueLabel,
                                    QRectF(figure.center().x() - 50 - (u / 2 + 2), figure.top() - 60, 100, 60));
    const QRectF dial(70, figure.bottom() + 20, v, v / 2);
    // Compared before the new frame is set, since afterwards the sizes would no longer differ.
    const bool resized = m_measureView->size() != dial.size().toSize();
    m_scrollView->setFrameInContent(m_measureView, dial);
    // A dial without ticks is left alone here; viewDidLoad sets it up after its first layout.
    if (resized && m_measureView->keduCircleView()->tickCount() > 0)
        m_measureView->setup();
    const double buttonWidth = (W - 40) / 2;
    const double top = dial.bottom() + 5;
    m_scrollView->setFrameInContent(m_leftButton, QRectF(W / 2 - buttonWidth - 5, top, buttonWidth, 45));
    m_scrollView->setFrameInContent(m_rightButton, QRectF(W / 2 + 5, top, buttonWidth, 45));
    // At least as high as the scroll view, and otherwise ending 10 below the buttons.
    m_scrollView->setContentSize(QSizeF(W, std::max(H, top + 45 + 10)));
}

void MeasureWeightViewController::measureWeightViewChangedWithValue(MeasureWeightView *, quint64 value)
{
    valueChanged(double(value));
}

void MeasureWeightViewController::nextButtonDidPressed()
{
    // The save may answer after this screen is gone; the weak pointer then turns the return into a
    // no-op.
    QPointer<MeasureWeightViewController> self(this);
    saveBodyData([self] {
        if (self)
            self->returnToOrigin();
    });
}
