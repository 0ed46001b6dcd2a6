#pragma once

#include <QColor>
#include <QList>
#include <QString>

// The named colours of the application's look. Screens ask for a role, never for numbers, so a
// change of look is this one table. Colours that are data (one per point type, one per track of
// a result) are the tables below, kept here for the same reason.
enum class PaletteRole {
    // Brand and bars
    Brand, // green of buttons, tints, selected states
    BrandPlate, // plate behind a map button's own picture
    BrandChartFill, // area under the recording's altitude profile
    NavigationBar, // bar tint of the navigation bars
    BrandDeep, // bubble behind a track position's distance
    BrandChosen, // chosen row of a search option list
    BrandResult, // figures of a track search result
    BrandSoft, // underline of the new password fields
    BrandPale, // captions of the recording panel's items
    BrandMist, // sport history year header
    BrandMuted, // location sheet's share button
    BrandBright, // file list's centre button rim
    LaunchBackground, // launch placeholder behind the first screen
    TabBar, // home tab bar background
    SwipeAction, // menu revealed behind a swiped cell
    BrandPressed, // pressed brand button, the green halfway to light grey
    BrandTarget, // target line of the sport charts
    BrandCalendar, // bar of the date collection
    BrandTimeline, // timeline of the sport list
    BrandGuide, // start button of the guide pages
    BrandRadar, // rings of the radar
    BrandLime, // green of the track search tips
    BrandPressedDeep, // pressed green buttons of the place sheet
    BrandWash, // chosen point type
    BrandWashLight, // pressed button of the bind alert
    BrandProvider, // buttons of the created map provider
    BrandButtonPressed, // pressed account buttons
    BrandDisabled, // disabled account buttons
    BrandSage, // pressed pins of the start and end picker
    LoginLime, // green of the login page links
    RecordingYellow, // recording hint on the map
    SportListLine, // lines of the sport list
    SportListAccent, // chosen row of the sport list
    // Text
    Text, // body text
    TextDark, // dates and dark icon strokes
    TextDarkGrey, // chart captions on a light ground
    TextCharcoal, // dark tile behind a picture's thumbnail
    TextSubtle, // dark grey of cells and outlined buttons
    TextMid, // mid grey of titles and pencils
    IconInk, // grey of the point icons
    IconInkDark, // place view pictures
    TextTotals, // sport totals
    SecondaryTextDark, // form labels and icons on the light bar
    IconInkSoft, // track list pictures
    SecondaryTextMid, // subtitles, field text and chart axes
    SecondaryTextCool, // colour picker swatch rim
    SecondaryTextGrey, // sender names and grey captions
    PlaceholderText, // placeholder of custom text fields
    SecondaryText, // captions, hints
    IconInkLight, // light grey of icon strokes
    HintText, // hint buttons and dashed icons
    TertiaryText, // dates, details and disabled menu rows
    IconInkPale, // outline of the sport pictures
    DisabledText, // unselected icons and disabled items
    PlaceholderLight, // placeholder of the team text editor
    TextOnBrandDim, // labels of the segment buttons
    Attention, // login tip
    TextBlack, // plain rows of the edit tables
    QuestionText, // dark green questions of the built-in common questions
    TextButtonDark, // buttons of the location sheet
    TextMuted, // grey captions of cloud track cells
    SearchIcon, // magnifier of the search bar
    NoticeText, // text of another style in a notice
    PickerTitle, // title of the picker popup
    TagText, // text of a tag cell
    OnBrand, // text and icons on the brand green
    TextInk, // near-black titles of search rows
    TextTitleDark, // title of the map's location sheet
    TextDeep, // rows of menus and alerts
    TextHeavy, // history rows and bind alert text
    TextLoadMore, // load-more row
    TextHint, // hints of forms and targets
    TextFaint, // empty result hint
    TextWarm, // warm captions of the location picker
    LeaderName, // name of a certified outing leader
    PrivacyText, // privacy setting notes
    InfoLink, // links of the track info screens
    LinkTerrain, // links of the terrain cache list
    OnBrandDisabled, // titles of disabled green buttons
    // Alerts and states
    Danger, // destructive actions, errors
    DangerDeep, // upper handle of the double slider
    DangerSoft, // failed downloads, delete in sheets
    DangerMark, // marks drawn on a picture
    DangerPin, // guidance end pins
    DangerIcon, // red of search and map icons
    DangerLocation, // user location arrow
    DangerMapPin, // dropped map pin
    DangerBadge, // unread badge of a chat
    DangerButton, // sign-out button
    DangerStroke, // outline of the selected download area
    DangerStrokeDark, // outline of the search pin
    DangerStrokeDeep, // outline of the map item pin
    DangerTranslucent, // fill of a download area on the map
    NorthCornerFill, // fill of the north corner annotation
    Remove, // remove actions of the track lists
    RecordStop, // stop button of the recording panel
    Warning, // not backed up, paused, no Wi-Fi
    WarningOrange, // orange of a track search result
    WarningStrong, // web page progress
    Success, // switch on tint
    Link, // blue of system buttons
    LinkDeep, // cancel row of action sheets
    DialHot, // end of the sport dial's hover ramp
    DialCool, // start of the sport dial's hover ramp
    DangerAttention, // attention text of the tile source editor
    DangerLight, // delete badge of album cells
    DownloadOrange, // download state of track cells
    // Lines and fills
    Separator, // hairlines of cells and charts
    SeparatorLight, // lines between rows of panels
    SeparatorCool, // separators of the base tables
    SeparatorPale, // grid of the sport trend chart
    FillLight, // progress tracks, side columns, light dividers
    SeparatorAlert, // lines between alert buttons
    Divider, // lines and light strokes
    DividerSoft, // lines of the track import cells
    Fill, // pressed plates and light fills
    FillGrey, // track of sliders and page indicators
    FillCool, // avatar placeholder
    FillControl, // control pictures' off state
    FillControlLight, // control pictures' light plate
    FillBubble, // rim of the other side's chat bubble
    FillPanel, // download confirmation panel
    FillStrip, // middle column of the area options
    FillTabBar, // track assist tab bar
    SeparatorWarm, // line above the location sheet's buttons
    DialTrack, // unlit ring of the sport dial
    FieldLine, // underline of form fields
    FieldLineSoft, // lines of floating menu rows
    SeparatorSetting, // line of a setting view
    SeparatorSwitching, // line of the switching tabs
    SeparatorChats, // lines between the recent chats
    RuleLine, // rule of the import help
    TagBorder, // border of a tag cell
    DisabledFill, // disabled gradient button
    FillContainer, // container behind a geometry view
    HighlightedCell, // highlighted grid menu cell
    FieldBackground, // search fields on the list screens
    FieldRimWarm, // field rim of the location picker
    SliderGroove, // slider groove of the confirm views
    DisabledGrey, // disabled bar items
    // Backgrounds
    Background, // grouped list and page background
    SportBackground, // sport pickers' background
    PageLight, // sport main page
    BarBackground, // light bars
    TabStrip, // tab strip behind the tabs
    Paper, // switching screens' warm page, media rows
    PaperBar, // warm bar of the location picker, album cards
    Note, // system chatter's bubble
    NoteRim, // rim of the system chatter's bubble
    Cream, // sun of the sport illustration
    GuideBackground, // guide pages
    PageDownload, // map download page
    PictureBackground, // picture grid
    ChartBackground, // line chart
    PickerPanel, // panel of the date picker
    // Veils and shadows
    Dimming, // veil behind a sheet or alert
    DimmingLight, // light veil behind menus and pictures
    DimmingAlert, // veil behind an alert
    DimmingStrong, // dark veil of full screen pickers, HUD
    DimmingDeep, // veil under the track detail sub info
    DimmingPhoto, // veil behind a picture being marked
    DimmingPanel, // count pill on pictures
    DimmingShot, // veil over the recording panel's snapshot
    Shade, // feet of pictures and dark pills
    ShadeMedium, // shadow of mark point annotations
    ShadeSoft, // shadow of point icons
    ShadeLight, // thumbs and light shadows
    Shadow, // rims of plates on the map
    ShadowBar, // hairline under the custom bars
    ShadowFaint, // time pill of a chat row
    Clear, // transparent end of gradients
    Black, // opaque end of the brightness gradient
    Frost, // white plates of map buttons
    FrostPanel, // buttons of the discovery result panel
    FrostStrong, // menu plate over the map
    FrostStroke, // strokes of the sport illustration
    FrostHint, // placeholder text on a dark ground
    FrostMedium, // halo of a location view
    FrostGlow, // glow of the album cells' titles
    FrostDim, // unlit bulb
    FrostFaint, // rim of pills on a dark ground
    FrostTrace, // light spots of an illustration
    NoticePanel, // plate of a notice in a chat
    ChatMention, // @-mention in a chat text
    ChatNoticeAction, // action words of a chat notice
    MemberShareTag, // text and rim of a team member's "已共享" tag
    DimmingChooser, // veil of the chooser
    DimmingSoft, // veil of pickers and search
    DimmingPopup, // veil under a popup
    FrostGrey, // frosted snapshot behind a choice
    FrostLine, // light line on a gradient button
    FrostPlaceholder, // placeholder on the green search field
    FrostPressed, // pressed white titles on bars
    GuidePageIndicator, // page dots of the guide
    ProgressGlow, // running glow of the sport progress
    DimmingSport, // veil behind a sport detail sub view
    FrostSnapshot, // frost over the sport choice snapshot
    DimmingArea, // veil around the chosen download area
    DimmingChip, // chip of the track type selector
    HudPlate, // plate of the loading view
    FrostCard, // light card plates
    FrostButtonBorder, // rim of buttons over the map
    FrostTraceGrey, // faint plate over pictures
    FrostCaption, // captions over covers
    FrostBadge, // badges over covers
    FrostFill, // fill of the name setting chips
    FrostBorder, // rim of the name setting chips
    FrostWhisper, // pressed plate on the login page
    CompassPlate, // compass plate
    CompassPlateDark, // compass plate at night
    // Map overlays
    TerrainArea, // terrain download area
    CornerRim, // rim of the corner annotation
    CornerFill, // fill of the corner annotation
    CompassTick, // ticks of the compass disc
    GuidanceLine, // default colour of a guided track
    ContourLine, // contour lines on the map
    ContourHighlight, // highlighted contours, over satellite
    ContourHighlightStandard, // highlighted contours over standard maps
    RoadNetLine, // road network over standard maps
    RoadNetSatellite, // road network over satellite
    ChartLine, // altitude line of the recording chart
    ChartMax, // maximum reference line of charts
    ChartMid, // middle reference line of charts
    ChartMin, // minimum reference line of charts
    SegmentIndicator, // indicator of the segmented tabs
    LocationFollow, // location button while following
    LocationFree, // location button when free
    LocationGreen, // location button with heading
    LocationOrange, // location button searching
    RecordedOverlay, // purple overlays of the recording map
    ChartSpeed, // speed series of the analysis charts
    ChartAltitude, // altitude series of the analysis charts
    ChartLineSpeed, // speed line of the chart
    ChartLineAltitude, // altitude line of the chart
    ClusterUnique, // cluster of one kind
    ClusterBadge, // badge of a mark point cluster
    AccuracyFill, // accuracy circle of the compass
    MovingGreen, // moving state text
    ChartAltitudeLine, // altitude line of the edit charts
    ChartSpeedLine, // speed line of the edit charts
    ScaleShadow, // shadow of the scale bar
    ContourLineDefault, // contours of a user's map source until a colour is chosen
    // Pictures drawn in code
    IconBlue, // blue of track list pictures
    IconBlueApp, // blue of guidance pictures
    IconBlueSky, // guidance app badge
    IconGreenApp, // guidance app badge
    IconOrange, // guidance waypoint dot
    IconRose, // emoticon tongue
    IconBrown, // emoticon features
    IconMale, // male sign of a chat row
    IconFemale, // female sign of a chat row
    IconTile, // text mark entry
    IconMusic, // sound mark entry
    IconVideo, // video mark entry
    IconQQ, // QQ badge
    IconWeChat, // WeChat badge
    IconWeibo, // Weibo badge
    IconMaple, // maple badge of the login page
    IconSun, // sun of the login illustration
    LoginSkyTop, // login illustration
    LoginSkyMiddle, // login illustration
    LoginSkyBottom, // login illustration
    LoginHillFar, // login illustration
    LoginHillNear, // login illustration
    SportGroundTop, // sport illustration
    SportGroundBottom, // sport illustration
    SportLover, // first sport target level
    SportExpert, // second sport target level
    SportFanatic, // third sport target level
    ThumbSatelliteDark, // map type thumbnails
    ThumbSatelliteMid, // map type thumbnails
    ThumbSatelliteDeep, // map type thumbnails
    ThumbSatelliteField, // map type thumbnails
    ThumbRoadYellow, // map type thumbnails
    ThumbTerrainGround, // map type thumbnails
    ThumbTerrainContour, // map type thumbnails
    ThumbWater, // map type thumbnails
    ThumbStandardGround, // map type thumbnails
    ThumbPark, // map type thumbnails
    ThumbLake, // map type thumbnails
    ThumbTraffic, // map type thumbnails
    ThumbCycleway, // map type thumbnails
    MessagingAvatarUnknown, // round picture of an unknown chatter
    MessagingAvatarTeam, // round picture of a team
    MessagingAvatarRoute, // round picture of a route
    SearchRowText, // rows, outlines and pictures of the location search
    IconRed, // red of the map screen pictures
    IconOrangeMap, // orange of the map screen pictures
    IconBlueMap, // blue of the map screen pictures
    IconBlueSettings, // blue of the settings pictures
    IconOrangeSettings, // orange of the settings pictures
    IconOrangeTrack, // orange of the track detail pictures
    // Map toolbox, compass and flashlight
    ToolBoxVeil, // veil behind the map toolbox
    ToolBoxPanel, // white panel of the map toolbox
    ToolBoxGrid, // grid lines of the map toolbox
    ToolBoxAlarmMark, // mark of switched-on alarms on the toolbox button
    ToolPage, // dark page of the compass and the flashlight
    CompassBar, // coordinate bar of the compass
    CompassBarValue, // values of the compass's coordinate bar
    SportGold, // gold of the sport illustration
    SportGoldLight, // light gold of the sport illustration
    PlanBar, // bar of the route planner
    // Photo and video picker
    PickerOk, // Done of the picker and its album badges
    PickerPage, // white page of the picker's screens
    PickerBar, // bottom bar of the picker's grid
    PickerBarLine, // line on top of that bar
    PickerCell, // grid cell before its thumbnail arrives
    PickerCameraCell, // camera cell of the grid
    PickerHud, // progress box of the picker
    PickerPreviewBar, // bars of the picker's previews
    // Camera
    CameraRing, // filled part of the shutter's ring
    CameraRingTrack, // rest of that ring
    CameraShutter, // shutter dot while it records on a hold
    CameraFocus, // focus cursor
    CameraDiscardPlate, // plate of the camera's no button
    // Photo browser
    PhotoPageBackground, // page of the photo browser until its picture arrives
    // Photo overlays: the track watermark, the doodle and its line menu
    OverlayInk, // watermark texts, line and box rim; the doodle's line button disc
    OverlayInkDim, // units and user line of the watermark
    OverlayBox, // box behind the watermark's track line
    OverlayBar, // bars of the doodle
    CanvasMenuMask, // veil behind the line menu
    CanvasMenuPage, // upper area of the line menu
    CanvasMenuWell, // middle area of the line menu, under the colour strip
    CanvasMenuPreview, // box around the line preview
    CanvasMenuBar, // button bar of the line menu
    CanvasMenuCancel, // cancel button of the line menu
    // Image browser
    ImageBrowserPage, // pager behind the browsed pictures
    // Feed attachment card
    FeedCardPlate, // plate of a post's attachment card
    FeedCardPressed, // the card while pressed
    FeedCardIcon, // grey of the card's line icons
    FeedCardUnavailable, // cover over an attachment no longer available
    FeedShareToggle, // title of the album form's share-to-feed check
    // Feed comments and time line
    FeedLevelBadge, // " Lv<n> " after a commenter's name
    FeedCommentCount, // count line under a post's inline comments
    FeedRowIcon, // tinted icons of the time-line rows
    // Feed detail head
    FeedAddFriend, // tint and rim of the add-friend button
    FeedPlaceText, // place under a post
    // Feed rows (post, article and count rows)
    FeedRowCard, // white card of a feed row
    FeedRowBorder, // rim of a feed row's card
    FeedActionTitle, // praise, comment and share buttons of a row
    FeedFeaturedMark, // plate of a featured post's mark
    FeedEntryTitle, // title of a row's comment entry
    FeedEntryBorder, // rim of a row's comment entry
    FeedEntryPressed, // a row's comment entry while pressed
    FeedArticleFeaturedMark, // plate of a featured community article's mark
    // User home header
    UserHomeContent, // area under the cover of a user's home
    UserHomeRegion, // home region of a user's home
    LeaderInfoBox, // box of a user's leader information
    LeaderTagFill, // plate of an impression tag
    LeaderTagInk, // text and rim of an impression tag
    LeaderScorePlate, // plate of a leader's average score
    // Friend bar of a user's home
    FriendBarPlate, // plate of the bottom bar
    FriendBarLine, // hairline along its top
    FriendBarWaiting, // its button while a friend request waits
    // Discover list cards and menu
    DiscoverCoverGround, // ground of a discover card's cover while it loads
    DiscoverPriceTag, // plate of an outing's price on its card
    DiscoverBandMarker, // bar at the left of an outing card's date band
    DiscoverCardRule, // rule and divider of a discover card
    DiscoverMallTitle, // title of a shop item's card
    DiscoverSectionMark, // mark before a section title of the discover page
    DiscoverDockLine, // hairline under the discover page's docked menu strip
    // Shop tiles and offers
    ShopTile, // white ground of the shop's tiles and headers
    ShopPrice, // red of prices and offer marks
    ShopName, // grey of product names
    ShopReferencePrice, // struck-through reference price
    ShopCountdownBox, // boxes and colons of an offer's countdown
    ShopHeaderLine, // line under an offer's header
    // Shop module cells and the hot report ticker
    ShopListPaper, // light beige ground of a module's inner list
    ShopInk, // titles of articles and names in the category bar
    ShopFaintText, // article texts and the strip's "more" item
    ShopBarLine, // line under the category bar
    ShopTickerText, // grey text of the hot report ticker
    ShopTickerLine, // hairline along the ticker's top
    ShopKnowledgeTag, // translucent green plate of the knowledge tag
    ShopMoreTint, // grey of the knowledge strip's "more" button
    ShopCardBorder, // border of a review card
    ShopSearchHeading, // section headings of the shop search
    ShopSearchHotStrip, // strip under the hot search words
    ShopSearchHotWord, // titles and borders of the hot search words
    // Advertisements
    AdSkipPlate, // the splash's skip plate, at the button's own alpha too
    AdSkipTitle, // the splash's skip title
    // Teams
    TeamLeaveButton, // the team detail's leave and dismiss button
    TeamLoadedBadge, // the team lists' "已加载" badge of the team on the map
    TeamOwnBadge, // the team lists' "我已共享" and "已加入" badges
    // SOS, the emergency card and received help calls
    SosScreenBackground, // dark ground of the SOS screen
    SosButton, // green of the SOS button, its SMS link and its classroom buttons
    SosButtonIdle, // the SOS button selected, or without a way to send
    SosButtonPressedTitle, // title of the pressed SOS button
    SosMicButton, // orange of the hand-microphone help button
    SosMicButtonSelected, // that button while radio help goes out
    SosVerifyButton, // the contact editor's verify button
    SosDeleteButton, // the contact editor's delete button
    SosUnreadDot, // mark of an unread received help call
    SosListBackground, // ground of the received help calls
    SosPinBubble, // plate of a help call pin's bubble
    SosPinClear, // clear end of that bubble
    SosPinTitle, // sender's name on the bubble
    // Hand-microphone screens
    HandMicListBackground, // ground of the device and team lists
    HandMicGreyText, // captions of the device rows
    HandMicLightGreyText, // hints under the device rows
    HandMicUnconnected, // strip saying the device is not connected
    TeamMemberTrail, // the trail of a team member on the main map
    TeamMemberToggle, // the member popup's lock and trail buttons
    TeamMemberToggleOn, // the same buttons while on
    ChatGround, // the chat's ground
    ConsultingGround, // the chat's ground while a visitor consults an outing's team
    ConsultingButton, // the consultation plate's buttons
    OutingLeaderGold, // the leader's badge in an outing's member rows
    OutingSignUpPending, // the badge of an applicant not confirmed yet
    SignInRecordFlash, // the flash of a new sign-in record's row
    OutingStateOrange, // "审核中" and waiting states of my published outings
    OutingTypeUnchosen, // an outing type not chosen in the type sheet
    OutingPlaceholderIcon, // a template without a picture
    OutingEditorMark, // the description editor's header mark
    OutingEditorText, // the description editor's text
    DimmingForm, // veil behind a form laid over a screen (the outing template choice)
};

namespace Palette {
QColor color(PaletteRole role);
// The role's colour as a style sheet writes it ("#rrggbb", or rgba() when translucent).
QString css(PaletteRole role);
// Every role, in the order of the table; for checks that walk the whole palette.
QList<PaletteRole> roles();

// One colour per point type, stable so rows of one type look alike.
const QList<QColor> &pointTypeColours();
// Lines of the other tracks of a discovery result, one per block.
const QList<QColor> &resultTrackColours();
// Preset colours of the gradient buttons, by preset number.
const QList<QColor> &gradientButtonColours();
} // namespace Palette
