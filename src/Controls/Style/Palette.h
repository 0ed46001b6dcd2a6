#pragma once

#include <QColor>
#include <QList>
#include <QString>

// The named colours of the application's look, named for what they mean. Screens ask for a role,
// or for a colour of their subsystem's style header when no other subsystem uses it; never for
// numbers, so a change of look is this table and those headers. Colours that are data (one per
// point type, one per track of a result) are the tables below, kept here for the same reason.
enum class PaletteRole {
    // Brand
    Brand, // green of buttons, tints, selected states
    BrandPressed, // a brand button while pressed, the green halfway to light grey
    BrandDisabled, // a brand button that cannot be used
    BrandSelected, // chosen row or option
    BrandAccent, // green of bars and links that stand beside the brand
    BrandDark, // deep green of buttons on a light page
    BrandDeep, // deep translucent green of bubbles over the map
    BrandPale, // pale green of captions on the brand or a dark ground
    NavigationBar, // tint of the navigation bars
    TabBar, // ground of the home tab bar
    LaunchBackground, // placeholder behind the first screen while it loads
    SwipeAction, // action revealed behind a swiped cell
    Highlight, // yellow of what must catch the eye: recording, new records
    // Text
    Text, // body text
    TextBlack, // near-black text of plain rows
    TextInk, // darkest titles
    TextTitleDark, // dark titles of sheets
    TextDark, // dark text and icon strokes
    TextDarkGrey, // dark grey captions on a light ground
    TextDeep, // rows of menus and alerts
    TextCharcoal, // charcoal text and tiles
    TextHeavy, // text of tags, history rows and alerts
    TextMid, // mid grey of titles and pencils
    TextSubtle, // dark grey of cells and outlined buttons
    IconInkDark, // dark grey of icon pictures
    FigureText, // figures and totals
    SecondaryTextDark, // form labels and icons on a light bar
    TextLoadMore, // a load-more row
    ToggleTitle, // title of a check box beside a form
    IconInkSoft, // grey of icon strokes
    SecondaryTextMid, // subtitles, field text and chart axes
    SecondaryTextCool, // cool grey of rims and captions
    SecondaryTextGrey, // grey captions and sender names
    PlaceholderText, // placeholder of text fields
    TextHint, // hints of forms and targets
    TextMuted, // muted captions
    SystemGrey, // the system grey of magnifiers and idle buttons
    IconInkLight, // light grey of icon strokes
    SecondaryText, // captions, hints
    HintText, // hint buttons and dashed icons
    TertiaryText, // dates, details and disabled menu rows
    TextFaint, // faint hints of empty results
    TextPale, // pale texts and struck-through prices
    DisabledText, // unselected icons and disabled items
    PlaceholderLight, // light placeholder of text editors
    TextWarm, // warm captions on the paper ground
    TextWarmGrey, // warm grey labels of segment buttons
    OnBrand, // text and icons on the brand green or a dark ground
    OnBrandDisabled, // text on the brand green that cannot be used
    OnDarkText, // light values on a dark bar
    Link, // blue of links and system buttons
    LinkDeep, // blue of cancel rows of action sheets
    // States
    Danger, // destructive actions, errors
    DangerSoft, // failures and delete actions in sheets
    DangerIcon, // red of icons and pins
    DangerMuted, // a leave or dismiss button
    Badge, // unread badges
    RouteEnd, // end pin of a route or guidance
    Warning, // not backed up, paused, no Wi-Fi
    AccentOrange, // orange of prices, distances and states that wait
    ProgressBar, // progress of a loading page
    Success, // switch on, success
    LoadedBadge, // badge of what is loaded on the map
    PriceTag, // plate of a price
    Price, // red of prices and offer marks
    // Lines and fills
    Separator, // hairlines of cells and charts
    SeparatorLight, // lines between rows of panels
    SeparatorCool, // separators of the base tables
    SeparatorPale, // grids of charts
    SeparatorAlert, // lines between alert buttons
    SeparatorSetting, // line of a setting view
    Divider, // lines and light strokes
    DividerSoft, // soft dividers and tab lines
    DockLine, // hairline under a docked strip
    BarLine, // line along a bar
    RuleLine, // rules of help texts
    FieldLine, // underline of form fields, disabled bar items
    FieldLineSoft, // lines of floating menu rows
    TagBorder, // border of a tag cell
    Fill, // pressed plates and light fills
    FillGrey, // tracks of sliders, dials and page indicators
    SliderGroove, // slider groove of the confirm views
    FillControl, // control pictures' off state
    FillControlLight, // control pictures' light plate
    DisabledFill, // disabled gradient button
    FillLight, // progress tracks, containers, light dividers
    FillPanel, // panels and highlighted cells
    FillFaint, // cells before their picture arrives, faint separators
    FillPale, // strips, columns and picture grounds
    FillWhisper, // the lightest fills: tab strips, camera cells, chart grounds
    FieldBackground, // search and text fields
    // Backgrounds
    Background, // grouped list and page background
    PageLight, // light page
    BarBackground, // light bars
    ChatBackground, // ground of chats
    Surface, // white of cards, plates and pages
    TabStrip, // tab strip behind the tabs
    Paper, // the warm page, media rows
    PaperBar, // warm bars and cards on the paper
    PickerPanel, // panel of the date picker
    DarkBar, // near-black bars over the map
    Black, // black of pages for pictures and the ends of gradients
    // Veils and shadows
    Dimming, // veil behind a sheet or alert
    DimmingLight, // light veil behind menus, pickers and pictures
    DimmingChip, // dark chips over pictures
    DimmingAlert, // veil behind an alert
    DimmingPhoto, // veil behind a picture being marked or a form
    DimmingDeep, // deep veil under sub views
    DimmingStrong, // dark veil of full screen pickers, HUD
    DimmingChooser, // veil of the chooser
    DimmingPopup, // veil under a popup
    Shade, // feet of pictures and dark pills
    ShadeMedium, // shadow of annotations
    ShadeLight, // thumbs and light shadows
    Shadow, // rims of plates on the map
    ShadowBar, // hairline under the custom bars
    Clear, // transparent end of gradients
    HudPlate, // plate of the loading view
    Frost, // white plates over the map
    FrostPanel, // white panels over pictures and the map
    FrostStrong, // menu plates over the map
    FrostHint, // placeholder text on a dark ground
    FrostLine, // light line on a gradient button
    FrostMedium, // halos and light rims
    FrostGlow, // glow of titles, pressed white titles
    FrostFaint, // rim of pills on a dark ground
    FrostTrace, // light spots of an illustration
    FrostCard, // light card plates
    // Map and charts
    GuidanceLine, // default line of a guided track
    ContourLine, // contour lines on the map
    ContourHighlight, // highlighted contours, over satellite
    RoadNetLine, // road network over standard maps
    CornerRim, // rim of the corner annotation
    CornerFill, // fill of the corner annotation
    NorthCornerFill, // fill of the north corner annotation
    SignalRed, // pure red: outline of a chosen area, the recording dot
    SignalRedVeil, // fill of a chosen area on the map
    CompassTick, // ticks of the compass disc and the heading ring
    CompassPlateNight, // compass plate at night
    UserLocationArrow, // arrow of the user's location
    LocationFollow, // location button while following
    LocationFree, // location button when free
    LocationHeading, // location button with heading
    LocationSearching, // location button searching
    ChartLine, // altitude line of the recording chart
    ChartSpeed, // speed series of the charts
    SegmentIndicator, // indicator of the segmented tabs
    // Leaders and levels
    LeaderName, // name of a certified outing leader
    LeaderGold, // gold of a leader's badge and points
    LeaderInfoBox, // box of a leader's information
    LeaderTagFill, // plate of an impression tag
    LeaderTagInk, // text and rim of an impression tag
    LevelBadge, // a user's level after the name
    LevelGold, // gold of a level or target reached
    GoldLight, // light gold of illustrations and coupons
    Cream, // cream of illustrations
    // Marks of other services
    ServiceQQ, // QQ
    ServiceWeChat, // WeChat
    ServiceWeibo, // Weibo
    ServiceMaple, // the maple sign-in
    // Illustrations drawn in code
    IllustrationSkyTop, // sky of the landscape illustration, top
    IllustrationSkyMiddle, // sky of the landscape illustration, middle
    IllustrationSkyBottom, // sky of the landscape illustration, horizon
    IllustrationHillFar, // far hills of the landscape illustration
    IllustrationHillNear, // near hills of the landscape illustration
};

namespace Palette {
QColor color(PaletteRole role);
// The role's colour as a style sheet writes it ("#rrggbb", or rgba() when translucent).
QString css(PaletteRole role);
QString css(const QColor &colour);
// Every role, in the order of the table; for checks that walk the whole palette.
QList<PaletteRole> roles();

// One colour per point type, stable so rows of one type look alike.
const QList<QColor> &pointTypeColours();
// Lines of the other tracks of a discovery result, one per block.
const QList<QColor> &resultTrackColours();
// Preset colours of the gradient buttons, by preset number.
const QList<QColor> &gradientButtonColours();
} // namespace Palette
