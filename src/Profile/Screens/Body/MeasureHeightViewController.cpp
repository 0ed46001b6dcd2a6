/*
 * Runs the height step: a ruler beside the figure feeds the chosen height to the base class, and
 * the next button carries the body data on to the weight step. The ruler, the buttons and their
 * connections are made when the view loads, and the layout positions them around the figure's
 * image. Going on writes the height into the body data without saving it to the server.
 */
#include "Profile/Screens/Body/MeasureHeightViewController.h"

#include "Platform/Foundation/Localization.h"
#include "Platform/UI/ImageView.h"
#include "Platform/UI/NavigationController.h"
#include "Platform/UI/ScrollView.h"
#include "Profile/Screens/Body/MeasureWeightViewController.h"

#include <QLabel>
#include <QPushButton>

MeasureHeightViewController::MeasureHeightViewController(QObject *parent) : BodyMeasureViewController(parent) {}

MeasureHeightViewController::~MeasureHeightViewController()
{
    // The ruler keeps a plain pointer to this controller; the check covers a controller whose view
    // was never loaded.
    if (m_measureView)
        m_measureView->setDelegate(nullptr);
}

void MeasureHeightViewController::viewDidLoad()
{
    BodyMeasureViewController::viewDidLoad();
    m_measureView = new MeasureHeightView(m_scrollView);
    m_leftButton = new QPushButton(KRLocalizedString(QStringLiteral("上一步")), m_scrollView);
    m_rightButton = new QPushButton(KRLocalizedString(QStringLiteral("下一步")), m_scrollView);
    styleButton(m_leftButton, PaletteRole::DisabledText);
    styleButton(m_rightButton, PaletteRole::Brand);
    connect(m_leftButton, &QPushButton::clicked, this, [this] { preButtonDidPressed(); });
    connect(m_rightButton, &QPushButton::clicked, this, [this] { nextButtonDidPressed(); });
    // The ruler's setup and marker read its size, so the layout comes before them.
    viewDidLayoutSubviews();
    m_measureView->setMinKeduHeight(8);
    m_measureView->setMinPerValue(1);
    m_measureView->setMinValue(kMinHeight);
    m_measureView->setMaxValue(kMaxHeight);
    m_measureView->setup();
    // The ruler starts 80 points above the figure, so the marker lines up with the figure's top.
    m_measureView->setRedLineY(80);
    m_measureView->setCurValue(height());
    m_measureView->setDelegate(this);
}

void MeasureHeightViewController::layoutMeasure()
{
    const double W = view()->width(), H = m_scrollView->height();
    const QSizeF image = m_figure->image().deviceIndependentSize();
    const QRectF figure((W - image.width()) / 2, (H - image.height()) / 2, image.width(), image.height());
    m_scrollView->setFrameInContent(m_figure, figure);
    m_scrollView->setFrameInContent(m_valueLabel, QRectF(figure.center().x() - 50, figure.top() - 30, 100, 20));
    const QRectF ruler(figure.right() + 30, figure.top() - 80, 60, image.height() + 80);
    // Compared before the new frame is applied, since afterwards the sizes would match.
    const bool resized = m_measureView->size() != ruler.size().toSize();
    m_scrollView->setFrameInContent(m_measureView, ruler);
    // The marker position is still 0 until the ruler has been configured, so the first layout
    // skips this. Later a new size needs the scale, insets and offset worked out again, in this
    // order, with the current value kept.
    if (resized && m_measureView->redLineY() > 0) {
        m_measureView->setup();
        m_measureView->setRedLineY(80);
        m_measureView->setCurValue(m_measureView->curValue());
    }
    // Leaves 15 points at each side and 10 between the buttons: a width of 375 gives 167.5 each,
    // from 15 to 182.5 and from 192.5 to 360.
    const double buttonWidth = (W - 40) / 2;
    const double top = figure.bottom() + 25;
    m_scrollView->setFrameInContent(m_leftButton, QRectF(W / 2 - buttonWidth - 5, top, buttonWidth, 45));
    m_scrollView->setFrameInContent(m_rightButton, QRectF(W / 2 + 5, top, buttonWidth, 45));
    // Fills at least the visible height, and grows when the buttons plus 10 points below them need
    // more.
    m_scrollView->setContentSize(QSizeF(W, std::max(H, top + 45 + 10)));
}

void MeasureHeightViewController::measureHeightViewChangedWithValue(MeasureHeightView *, float value)
{
    valueChanged(double(value));
}

void MeasureHeightViewController::nextButtonDidPressed()
{
    // The body data must not change while a save is under way.
    if (isSaving())
        return;
    // Written before the weight step receives the same body data.
    userInfo()->insert(kUserHeightKey, int(height()));
    auto *weight = new MeasureWeightViewController;
    weight->setUserInfo(userInfo());
    weight->setOriginVC(originVC());
    weight->setTitle(KRLocalizedString(QStringLiteral("体重")));
    if (platform::NavigationController *navigation = navigationController())
        navigation->pushViewController(weight, true);
    else
        delete weight;
}
