/*
 * Lets the user create or edit a tile source through a column of buttons, each showing one
 * property and opening a dialog to change it. A dialog's answer is written straight into
 * m_mapSource, then changed() enables saving and redraws the buttons from the source, so the
 * source is the only state the buttons mirror. Saving checks the name and address, stores the
 * source in the catalogue and then tells the delegate. For a system source, buttons outside
 * m_editableButtons lose their editing click and offer only a notice and copying. The source has
 * to be set before the view loads, since viewDidLoad decides there between editing and creating.
 */
#include "Map/Screens/OfflineViews/TileSourceEditorViewController.h"

#include "Controls/Alerts/QXAlertView.h"
#include "Controls/Icons/Icons.h"
#include "Controls/Overlays/ProgressHUD.h"
#include "Controls/Overlays/ViewProgress.h"
#include "Controls/Style/KitFonts.h"
#include "Controls/Style/Palette.h"
#include "Map/Screens/MapStyle.h"
#include "Map/Screens/OfflineViews/OfflineTexts.h"
#include "Map/Services/Sources/KRMapSourceManager.h"
#include "Platform/Foundation/Localization.h"
#include "Platform/UI/Animation.h"
#include "Platform/UI/BarItems.h"
#include "Platform/UI/GestureRecognizer.h"
#include "Platform/UI/ScrollView.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QLabel>
#include <QPropertyAnimation>
#include <QPushButton>
#include <QUrl>
#include <QVBoxLayout>

namespace {
// The position in this table is the row index in the size dialog, so the loop in
// tileSizeButtonTapped, which runs to 3, has to change along with it.
const int kTileSizes[] = {256, 512, 1024};
constexpr int kRowHeight = 50;
const QColor kAttention = MapStyle::attentionText();

// Reads digits up to the first other character, after trimming: " 14a3" gives "14", and "abc"
// gives an empty string.
QString leadingDigits(const QString &text)
{
    QString digits;
    for (const QChar c : text.trimmed()) {
        if (!c.isDigit())
            break;
        digits += c;
    }
    return digits;
}
} // namespace

TileSourceEditorViewController::TileSourceEditorViewController(QObject *parent) : KorvaViewController(parent) {}

TileSourceEditorViewController::~TileSourceEditorViewController()
{
    // An open dialog is closed together with the editor, because its store callbacks hold a plain
    // pointer to the editor.
    if (m_dialog)
        m_dialog->dismiss();
}

// The numbers double as row indexes in coordinateSystemButtonTapped. An unknown number gives an
// empty text, which leaves the button blank.
QString TileSourceEditorViewController::nameTitleOfCoordinateSystem(quint32 system)
{
    switch (system) {
    case 0:
        return KRLocalizedString(QStringLiteral("GPS(无偏移)"));
    case 1:
        return KRLocalizedString(QStringLiteral("GCJ(国测局坐标)"));
    case 2:
        return KRLocalizedString(QStringLiteral("Baidu(百度坐标)"));
    default:
        return {};
    }
}

// Requires all three placeholders, then tests the address with zeros in their place: a path
// "/{z}/{x}/{y}.png" is checked as "/0/0/0.png". Surrounding blanks are ignored here, and
// saveButtonTapped strips them before storing.
bool TileSourceEditorViewController::isValidTileUrlTemplate(const QString &urlTemplate)
{
    const QString text = urlTemplate.trimmed();
    if (!text.contains(QLatin1String("{x}")) || !text.contains(QLatin1String("{y}")) || !text.contains(QLatin1String("{z}")))
        return false;
    // The placeholders themselves are not URL characters; check the address with numbers in.
    QString probe = text;
    probe.replace(QLatin1String("{x}"), QLatin1String("0")).replace(QLatin1String("{y}"), QLatin1String("0"))
        .replace(QLatin1String("{z}"), QLatin1String("0"));
    // Strict mode makes QUrl report malformed characters instead of quietly repairing them, as its
    // default tolerant mode would.
    const QUrl url(probe, QUrl::StrictMode);
    const QString scheme = url.scheme().toLower();
    return url.isValid() && (scheme == QLatin1String("http") || scheme == QLatin1String("https")) && !url.host().isEmpty();
}

// Builds the fields first, then settles the source, then adapts the buttons to a system source.
// updateView() comes last because it needs both the buttons and a non-null m_mapSource.
void TileSourceEditorViewController::viewDidLoad()
{
    KorvaViewController::viewDidLoad();
    m_scroll = new platform::ScrollView(view());
    m_content = new QWidget(m_scroll);
    auto *layout = new QVBoxLayout(m_content);
    layout->setContentsMargins(15, 10, 15, 10);
    layout->setSpacing(0);
    // Adds one caption with its button to the column and wires the click to the given member
    // function. The returned button is kept by the caller for updateView().
    const auto field = [this, layout](const QString &caption, void (TileSourceEditorViewController::*action)()) {
        auto *label = new QLabel(KRLocalizedString(caption), m_content);
        // arg() replaces the lowest-numbered marker first, so the font size goes to %1 although %2
        // stands earlier in the string. The button style below relies on the same rule.
        label->setStyleSheet(QStringLiteral("color: %2; font-size: %1;").arg(KitStyle::cssFontSize(FontRole::Caption)).arg(Palette::css(PaletteRole::SecondaryText)));
        layout->addWidget(label);
        auto *button = new QPushButton(m_content);
        button->setMinimumHeight(kRowHeight - 16);
        button->setAutoFillBackground(true);
        button->setStyleSheet(QStringLiteral("QPushButton { text-align: left; color: %2; border: none;"
                                             " border-bottom: 1px solid %3; font-size: %1; }").arg(KitStyle::cssFontSize(FontRole::Text)).arg(Palette::css(PaletteRole::Text), Palette::css(PaletteRole::SeparatorLight)));
        connect(button, &QPushButton::clicked, this, action);
        layout->addWidget(button);
        return button;
    };
    m_nameButton = field(QStringLiteral("名称"), &TileSourceEditorViewController::nameButtonTapped);
    m_descButton = field(QStringLiteral("描述"), &TileSourceEditorViewController::descButtonTapped);
    m_tileUrlButton = field(QStringLiteral("下载地址"), &TileSourceEditorViewController::tileUrlButtonTapped);
    // More than the usual minimum of 34, as a wrapped address takes several lines.
    m_tileUrlButton->setMinimumHeight(70);
    m_minLevelButton = field(QStringLiteral("最小级别"), &TileSourceEditorViewController::minLevelButtonTapped);
    m_maxLevelButton = field(QStringLiteral("最大级别"), &TileSourceEditorViewController::maxLevelButtonTapped);
    m_tileSizeButton = field(QStringLiteral("瓦片大小"), &TileSourceEditorViewController::tileSizeButtonTapped);
    m_coordinateSystemButton = field(QStringLiteral("坐标偏移"), &TileSourceEditorViewController::coordinateSystemButtonTapped);
    layout->addStretch(1);

    if (m_mapSource) {
        setTitle(KRLocalizedString(QStringLiteral("编辑图源")));
    } else {
        // A new source is marked as not belonging to the system, so the block further down leaves
        // its buttons editable.
        m_mapSource = std::make_shared<KRMapSource>();
        m_mapSource->setIsSystemMapSource(false);
        setTitle(KRLocalizedString(QStringLiteral("新建图源")));
    }
    m_saveItem = new platform::BarButtonItem(KRLocalizedString(QStringLiteral("保存")), platform::BarButtonItem::Style::Plain,
                                             [this](platform::BarButtonItem *) { saveButtonTapped(); }, navigationItem());
    // Nothing to save yet; changed() enables the item after the first confirmed edit.
    m_saveItem->setEnabled(false);
    navigationItem()->setRightBarButtonItem(m_saveItem);

    if (m_mapSource->isSystemMapSource()) {
        for (QPushButton *button : m_content->findChildren<QPushButton *>()) {
            if (m_editableButtons.contains(button))
                continue;
            // Without this the click would still open the edit dialog beside the notice shown by
            // the tap recognizer.
            disconnect(button, &QPushButton::clicked, this, nullptr);
            auto *tap = new platform::TapGestureRecognizer(button);
            tap->setAction([this](platform::GestureRecognizer &) { tapGetstureHandler(); });
            auto *press = new platform::LongPressGestureRecognizer(button);
            press->setAction([this, button](platform::GestureRecognizer &gesture) {
                // Acting only on the start of the press copies the text once, not again for later
                // states of the same gesture.
                if (gesture.state() == platform::GestureRecognizer::State::Began)
                    longPressGesture(button);
            });
        }
    }
    updateView();
}

void TileSourceEditorViewController::viewDidLayoutSubviews()
{
    m_scroll->setGeometry(view()->rect().adjusted(0, topInsetBelowNavigationBar(), 0, 0));
    // The content is at least as tall as the visible area: a hint of 420 in a 600 high scroll view
    // gives 600 and nothing to scroll, while a hint of 700 stays 700 and scrolls.
    const int height = std::max(m_content->sizeHint().height(), m_scroll->height());
    m_content->setGeometry(0, 0, view()->width(), height);
    m_scroll->setContentSize(QSizeF(view()->width(), height));
}

void TileSourceEditorViewController::updateView()
{
    m_nameButton->setText(m_mapSource->name());
    m_descButton->setText(m_mapSource->sourceDescription());
    m_tileSizeButton->setText(OfflineTexts::format(QStringLiteral("%ld"), {m_mapSource->tileSize()}));
    m_minLevelButton->setText(OfflineTexts::format(QStringLiteral("%ld"), {qint64(m_mapSource->minZoomScale())}));
    m_maxLevelButton->setText(OfflineTexts::format(QStringLiteral("%ld"), {qint64(m_mapSource->maxZoomScale())}));
    m_coordinateSystemButton->setText(nameTitleOfCoordinateSystem(m_mapSource->coordinateSystem()));
    // Long addresses wrap; a button cannot, so the text is broken where it would overflow.
    QFontMetrics metrics(m_tileUrlButton->font());
    // The 10 leaves a margin beside the text, and the floor of 100 keeps the lines from becoming a
    // few characters long while the button is still narrow, for instance before layout.
    const int width = std::max(100, m_tileUrlButton->width() - 10);
    QString wrapped;
    QString line;
    for (const QChar c : m_mapSource->tileUrlTemplate()) {
        // The line is measured with the next character included, so the character that would
        // overflow starts the new line instead.
        if (metrics.horizontalAdvance(line + c) > width) {
            wrapped += line + u'\n';
            line.clear();
        }
        line += c;
    }
    m_tileUrlButton->setText(wrapped + line);
    // The tooltip keeps the address in one piece, without the inserted breaks.
    m_tileUrlButton->setToolTip(m_mapSource->tileUrlTemplate());
}

// Runs after a dialog has written its value into m_mapSource. It does not compare old and new, so
// confirming an unchanged value also enables saving.
void TileSourceEditorViewController::changed()
{
    m_saveItem->setEnabled(true);
    updateView();
}

// Shared by name, description and address: shows the current text and, on confirmation, passes the
// new one to store. The title is a string table key and is localised here.
void TileSourceEditorViewController::editText(const QString &title, const QString &current,
                                              std::function<void(const QString &)> store)
{
    auto *alert = new QXMultilineAlertView(KRLocalizedString(title), QString(), KRLocalizedString(QStringLiteral("取消")),
                                           KRLocalizedString(QStringLiteral("确定")));
    alert->textView()->setPlainText(current);
    QPointer<TileSourceEditorViewController> self(this);
    alert->setOtherButtonAction([self, store = std::move(store)](AlertView *view) {
        // The cast holds because this callback is set only on the multiline alert created above.
        auto *multiline = static_cast<QXMultilineAlertView *>(view);
        // This check has to come before store, whose lambda uses the editor through a plain this.
        if (!self)
            return;
        // The text is stored exactly as typed, so trimming and validation are left to
        // saveButtonTapped; the value goes in before changed() so that the redraw shows it.
        store(multiline->textView()->toPlainText());
        self->changed();
    });
    m_dialog = alert;
    alert->showInWindow(view()->window());
}

void TileSourceEditorViewController::nameButtonTapped()
{
    editText(QStringLiteral("名称"), m_mapSource->name(), [this](const QString &text) { m_mapSource->setName(text); });
}

void TileSourceEditorViewController::descButtonTapped()
{
    editText(QStringLiteral("描述"), m_mapSource->sourceDescription(),
             [this](const QString &text) { m_mapSource->setSourceDescription(text); });
}

void TileSourceEditorViewController::tileUrlButtonTapped()
{
    editText(QStringLiteral("下载地址"), m_mapSource->tileUrlTemplate(),
             [this](const QString &text) { m_mapSource->setTileUrlTemplate(text); });
}

void TileSourceEditorViewController::minLevelButtonTapped()
{
    editLevel(true);
}

void TileSourceEditorViewController::maxLevelButtonTapped()
{
    editLevel(false);
}

// Edits one end of the zoom range and moves the other end along if the two would cross. With a
// range of 5 to 10, entering 3 as the maximum also lowers the minimum to 3.
void TileSourceEditorViewController::editLevel(bool minimum)
{
    auto *alert = new QXMultilineAlertView(KRLocalizedString(minimum ? QStringLiteral("最小级别") : QStringLiteral("最大级别")),
                                           QString(), KRLocalizedString(QStringLiteral("取消")),
                                           KRLocalizedString(QStringLiteral("确定")));
    alert->textView()->setPlainText(
        QString::number(int(minimum ? m_mapSource->minZoomScale() : m_mapSource->maxZoomScale())));
    // Only a hint to on-screen keyboards; other characters can still be typed or pasted, hence
    // leadingDigits() below.
    alert->textView()->setInputMethodHints(Qt::ImhDigitsOnly);
    QPointer<TileSourceEditorViewController> self(this);
    alert->setOtherButtonAction([self, minimum](AlertView *view) {
        if (!self)
            return;
        // Cutting to three digits keeps toInt() from overflowing, which would return 0 and end as
        // level 1: a long row of nines is read as 999 and clamped to the highest level. Empty or
        // non-numeric input gives 0 and becomes 1.
        int level = leadingDigits(static_cast<QXMultilineAlertView *>(view)->textView()->toPlainText()).left(3).toInt();
        level = std::clamp(level, 1, kMaxZoomLevel);
        KRMapSource &source = *self->m_mapSource;
        if (minimum) {
            source.setMinZoomScale(level);
            if (source.minZoomScale() > source.maxZoomScale())
                source.setMaxZoomScale(level);
        } else {
            source.setMaxZoomScale(level);
            if (source.maxZoomScale() < source.minZoomScale())
                source.setMinZoomScale(level);
        }
        self->changed();
    });
    m_dialog = alert;
    alert->showInWindow(view()->window());
}

// Shows the rows as buttons inside an alert that has only a cancel button: tapping a row stores
// its index at once and closes the alert. A current value that matches no row, such as -1, leaves
// all rows unmarked.
void TileSourceEditorViewController::choose(const QString &title, const QStringList &rows, int current,
                                            std::function<void(int)> store)
{
    auto *alert = new QXAlertView(KRLocalizedString(title), QString(), KRLocalizedString(QStringLiteral("取消")), QString());
    auto *list = new QWidget;
    // The list is as high as its rows of 44, so three rows give 132.
    list->setFixedSize(200, int(rows.size()) * 44);
    QPointer<QXAlertView> weakAlert(alert);
    QPointer<TileSourceEditorViewController> self(this);
    for (int i = 0; i < rows.size(); ++i) {
        auto *row = new QPushButton(rows.at(i), list);
        if (i == current) {
            // The current choice carries a check after its title.
            row->setIcon(QIcon(QPixmap::fromImage(Icons::image(IconId::CheckOn, 16, PaletteRole::Brand))));
            row->setIconSize(QSize(16, 16));
            // Icons normally stand before the text; reversing the layout direction puts the check
            // behind it.
            row->setLayoutDirection(Qt::RightToLeft);
        }
        row->setObjectName(QStringLiteral("choice%1").arg(i));
        row->setGeometry(0, i * 44, 200, 44);
        row->setFlat(true);
        row->setStyleSheet(i == current ? QStringLiteral("color: %1; border: none;").arg(Palette::css(PaletteRole::Brand))
                                        : QStringLiteral("color: %1; border: none;").arg(Palette::css(PaletteRole::TextSubtle)));
        // Both editor and alert are held weakly, as either may be gone when the click arrives.
        // Each row has its own copy of store and of its index.
        connect(row, &QPushButton::clicked, list, [self, weakAlert, store, i] {
            if (!self)
                return;
            store(i);
            self->changed();
            if (weakAlert)
                weakAlert->dismiss();
        });
    }
    alert->setContentView(list);
    m_dialog = alert;
    alert->showInWindow(view()->window());
}

void TileSourceEditorViewController::tileSizeButtonTapped()
{
    // Stays -1 if the source has a size outside the table, and the dialog then opens without a
    // checked row.
    int current = -1;
    QStringList rows;
    for (int i = 0; i < 3; ++i) {
        rows << QString::number(kTileSizes[i]);
        if (m_mapSource->tileSize() == kTileSizes[i])
            current = i;
    }
    choose(QStringLiteral("瓦片大小"), rows, current, [this](int index) { m_mapSource->setTileSize(kTileSizes[index]); });
}

void TileSourceEditorViewController::coordinateSystemButtonTapped()
{
    // Row order has to follow the numbers 0, 1 and 2, since the tapped index is stored directly as
    // the coordinate system.
    choose(QStringLiteral("坐标偏移"), {nameTitleOfCoordinateSystem(0), nameTitleOfCoordinateSystem(1), nameTitleOfCoordinateSystem(2)},
           int(m_mapSource->coordinateSystem()), [this](int index) { m_mapSource->setCoordinateSystem(quint32(index)); });
}

// Checks run from the simplest to the strictest, and the first failure shows its message, flashes
// the field concerned and stops, so the catalogue is not touched until all have passed.
void TileSourceEditorViewController::saveButtonTapped()
{
    // Trimmed only for the test, so a name of blanks is refused while other names keep their
    // spacing.
    if (m_mapSource->name().trimmed().isEmpty()) {
        ViewControllerProgress::showMessage(this, KRLocalizedString(QStringLiteral("请输入名称")));
        viewNeedsAttention(m_nameButton);
        return;
    }
    if (m_mapSource->tileUrlTemplate().trimmed().isEmpty()) {
        ViewControllerProgress::showMessage(this, KRLocalizedString(QStringLiteral("请输入瓦片下载地址模板")));
        viewNeedsAttention(m_tileUrlButton);
        return;
    }
    // The map fills in {x}, {y} and {z}; any other address would fetch nothing or something else.
    if (!isValidTileUrlTemplate(m_mapSource->tileUrlTemplate())) {
        ViewControllerProgress::showMessage(
            this, KRLocalizedString(QStringLiteral("瓦片下载地址需以http://或https://开头，并包含{x}、{y}和{z}")));
        viewNeedsAttention(m_tileUrlButton);
        return;
    }
    // Stores the same trimmed form that isValidTileUrlTemplate() has just checked.
    m_mapSource->setTileUrlTemplate(m_mapSource->tileUrlTemplate().trimmed());
    // Said saved only once the catalogue file holds it; the editor stays open to try again.
    if (!KRMapSourceManager::defaultManager().addOrUpdateMapSource(m_mapSource)) {
        ViewControllerProgress::showMessage(this, KRLocalizedString(QStringLiteral("保存失败")));
        return;
    }
    // The editor does not close itself; what happens after a successful save is up to the
    // delegate.
    if (m_delegate)
        m_delegate->didSaveMapSource(this, m_mapSource);
}

// Paints the field in the attention colour and fades it back to its former one within 500 ms, or
// at once when animations are off. The "attention" property is true for the duration of the fade.
void TileSourceEditorViewController::viewNeedsAttention(QWidget *field)
{
    // Read before the palette is overwritten, since this is the colour the fade has to end on.
    const QColor former = field->palette().color(QPalette::Button);
    auto *animation = new QVariantAnimation(field);
    animation->setDuration(platform::Animation::isEnabled() ? 500 : 0);
    animation->setStartValue(kAttention);
    animation->setEndValue(former);
    // Button and Window are set together so that the fill follows the fade whichever of the two
    // roles paints the background. The field is the connection's context, so no step runs after
    // its destruction.
    connect(animation, &QVariantAnimation::valueChanged, field, [field](const QVariant &value) {
        QPalette palette = field->palette();
        palette.setColor(QPalette::Button, value.value<QColor>());
        palette.setColor(QPalette::Window, value.value<QColor>());
        field->setPalette(palette);
    });
    QPalette palette = field->palette();
    palette.setColor(QPalette::Button, kAttention);
    palette.setColor(QPalette::Window, kAttention);
    field->setPalette(palette);
    field->setProperty("attention", true);
    // Connected before start(), because an animation of zero duration can finish inside that call
    // and the property would then stay true.
    connect(animation, &QVariantAnimation::finished, field, [field] { field->setProperty("attention", false); });
    // The animation deletes itself once it stops; until then it is a child of the field and goes
    // with it.
    animation->start(QAbstractAnimation::DeleteWhenStopped);
}

void TileSourceEditorViewController::tapGetstureHandler()
{
    ViewControllerProgress::showMessage(this, KRLocalizedString(QStringLiteral("无法编辑系统图源")));
}

void TileSourceEditorViewController::longPressGesture(QPushButton *button)
{
    // The address button shows text with inserted line breaks, so the address is taken from the
    // source; the other buttons show their values unchanged.
    const QString text = button == m_tileUrlButton ? m_mapSource->tileUrlTemplate() : button->text();
    // An empty field leaves the clipboard as it was and shows no message.
    if (text.isEmpty())
        return;
    QGuiApplication::clipboard()->setText(text);
    ViewControllerProgress::showMessage(this, KRLocalizedString(QStringLiteral("内容已复制到粘贴板")));
}
