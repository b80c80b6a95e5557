/*
 * Builds the header of the training day editor as one view of fixed design coordinates, with
 * fields, labels and buttons that the owning screen reaches through public members. The
 * constructor creates every control, then calls styleForScheme for the colours and
 * setDateEditing(false) for the starting layout. Both can be called again later, since they only
 * change existing views. Two groups of controls share the same area of the header, and
 * setDateEditing decides which of them is visible. The calories block is a button with separate
 * labels laid over it, so the order in which those views are added matters.
 */
#include "Classes/history/WkLogDayEditHeader.h"

#include <string>

#include "Classes/ui/KVControlFactory.h"
#include "Classes/ui/KVImages.h"
#include "Classes/ui/KVTheme.h"
#include "Classes/ui/TblGrpHdrView.h"
#include "Platform/foundation/Bundle.h"
#include "Platform/graphics/Image.h"
#include "Platform/ui/Autoresizing.h"
#include "Platform/ui/Button.h"
#include "Platform/ui/Label.h"
#include "Platform/ui/SegmentedControl.h"
#include "Platform/ui/TextField.h"

namespace {

// Creates a view, names it and adds it to the parent, which then holds it alongside the returned
// pointer. Every view made here starts with a flexible width; callers that need a fixed width or a
// moving margin replace the mask afterwards.
template <class V>
std::shared_ptr<V> wkEditHdrAdd(ui::View& parent, const char* name, gfx::Rect frame) {
    auto v = std::make_shared<V>(frame);
    v->setIdentifier(name);
    v->setAutoresizingMask(ui::FlexibleWidth);
    parent.addSubview(v);
    return v;
}

// Without a text the label starts blank, as the calories block's times and values do until the
// screen fills them.
std::shared_ptr<ui::Label> wkEditHdrLabel(ui::View& parent, const char* name, gfx::Rect frame,
                                          const gfx::Font& font, const std::string& text = {}) {
    auto l = wkEditHdrAdd<ui::Label>(parent, name, frame);
    l->setFont(font);
    l->setText(text);
    return l;
}

// The calories block's small rows: system 15 in dark grey.
void wkEditHdrSmall(ui::Label& l) {
    l.setFont(gfx::Font::system(15));
    l.setTextColor(gfx::Color::grey(1.0 / 3));
}

// A one-line text that is longer in some languages than its label: a smaller font, not cut.
void wkEditHdrShrinks(ui::Label& l) {
    // With the factor 0.7 a 14 point text can go down to 9.8 points and a 16 point one to 11.2.
    l.setAdjustsFontSizeToFitWidth(true);
    l.setMinimumScaleFactor(0.7);
}

}  // namespace

WkLogDayEditHeader::WkLogDayEditHeader(const KVControlFactory& factory, const KVTheme& theme,
                                       ui::TextFieldDelegate* delegate) {
    // The frames below are laid out for this 320 wide header, mostly with a margin of 10 on each
    // side. The resizing masks work from these sizes, so a frame changed here must still fit the
    // design width.
    auto hdr = std::make_shared<TblGrpHdrView>(gfx::Rect{0, 0, kWidth, kHeight});
    hdr->setAutoresizingMask(ui::FlexibleWidth);
    view_ = hdr;
    ui::View& v = *hdr;
    // All six text fields are made here and report to the same delegate.
    const auto field = [&](const char* name, gfx::Rect frame, const gfx::Font& font) {
        auto f = wkEditHdrAdd<ui::TextField>(v, name, frame);
        KVControlFactory::initNewEdt(*f, font, ui::KeyboardType::Default, delegate);
        return f;
    };
    edtDate = field("edtDate", {10, 8, 300, 36}, gfx::Font::boldSystem(16));
    edtDate->setTextAlignment(gfx::TextAlignment::Center);
    edtTitle = field("edtTitle", {10, 53, 300, 36}, gfx::Font::boldSystem(16));
    edtTitle->setPlaceholder(fnd::localized("Title"));
    // A routine's long name, the session's title, takes the screen's width and shrinks to fit.
    edtTitle->setAutoresizingMask(ui::FlexibleWidth);
    edtTitle->setAdjustsFontSizeToFitWidth(true);
    // The title starts at 16 points and shrinks no further than 11.
    edtTitle->setMinimumFontSize(11);
    lblWkSesInfo = wkEditHdrLabel(v, "lblWkSesInfo", {10, 58, 300, 21}, gfx::Font::system(14),
                                  fnd::localized("wkSesNumInfo"));
    lblWkSesInfo->setTextAlignment(gfx::TextAlignment::Center);
    wkEditHdrShrinks(*lblWkSesInfo);
    edtSubtitle = field("edtSubtitle", {10, 98, 300, 36}, gfx::Font::system(14));
    edtSubtitle->setPlaceholder(fnd::localized("Subtitle"));
    for (auto* f : {edtTitle.get(), edtSubtitle.get()}) f->setAutocapitalizes(true);
    // Made without wkEditHdrAdd, which passes a frame alone, while this control also takes its
    // segment titles. The flexible left margin keeps its width of 145 and its distance of 10 from
    // the right edge.
    sgmSesNum = std::make_shared<ui::SegmentedControl>(
        gfx::Rect{165, 93, 145, 36}, std::vector<std::string>{"1", "2", "3", "4"});
    sgmSesNum->setIdentifier("sgmSesNum");
    sgmSesNum->setAutoresizingMask(ui::FlexibleLeftMargin);
    v.addSubview(sgmSesNum);
    lblWkSesNum = wkEditHdrLabel(v, "lblWkSesNum", {10, 100, 145, 21}, gfx::Font::boldSystem(14),
                                 fnd::localized("wkSesNum"));
    lblWkSesNum->setTextAlignment(gfx::TextAlignment::Right);
    lblWkSesNum->setNumberOfLines(2);
    lblWkTtlTime = wkEditHdrLabel(v, "lblWkTtlTime", {10, 138, 300, 18}, gfx::Font::boldSystem(14),
                                  fnd::localized("wkDur"));
    // The five views of this row touch each other: 10 + 95 = 105, + 20 = 125, + 95 = 220, + 20 =
    // 240, + 70 = 310. A change to one width has to move all views after it.
    edtWkTimeFrom = field("edtWkTimeFrom", {10, 158, 95, 31}, gfx::Font::system(16));
    // Small enough for the three dots to fit the gap between the times.
    lblWkTimeTo =
        wkEditHdrLabel(v, "lblWkTimeTo", {105, 158, 20, 31}, gfx::Font::system(12), "...");
    edtWkTimeTo = field("edtWkTimeTo", {125, 158, 95, 31}, gfx::Font::system(16));
    lblWkTimeEquals =
        wkEditHdrLabel(v, "lblWkTimeEquals", {220, 158, 20, 31}, gfx::Font::system(16), "=");
    edtWkTimeTtlMin = field("edtWkTimeTtlMin", {240, 158, 70, 31}, gfx::Font::system(16));
    for (auto* l : {lblWkTimeTo.get(), lblWkTimeEquals.get()})
        l->setTextAlignment(gfx::TextAlignment::Center);
    // The time fields keep their proportions of the row.
    for (ui::View* f :
         std::initializer_list<ui::View*>{edtWkTimeFrom.get(), lblWkTimeTo.get(), edtWkTimeTo.get(),
                                          lblWkTimeEquals.get(), edtWkTimeTtlMin.get()})
        f->setAutoresizingMask(ui::FlexibleWidth | ui::FlexibleLeftMargin |
                               ui::FlexibleRightMargin);

    // Added before its labels so that they are drawn on top of it. It spans 198 to 281, and the
    // three label rows, 23 apart, end at 273.
    btnWkCalMet = wkEditHdrAdd<ui::Button>(v, "btnWkCalMet", {10, 198, 300, 83});
    lblCalName1 = wkEditHdrLabel(v, "lblCalName1", {20, 206, 160, 21}, gfx::Font::boldSystem(16),
                                 fnd::localized("exCalWkTotal"));
    lblCalVal1 = wkEditHdrLabel(v, "lblCalVal1", {199, 206, 100, 21}, gfx::Font::boldSystem(16));
    lblCalName2 = wkEditHdrLabel(v, "lblCalName2", {20, 229, 110, 21}, gfx::Font::system(15),
                                 fnd::localized("WkDurCar_"));
    lblCalTime2 = wkEditHdrLabel(v, "lblCalTime2", {130, 229, 70, 21}, gfx::Font::system(15));
    lblCalVal2 = wkEditHdrLabel(v, "lblCalVal2", {199, 229, 100, 21}, gfx::Font::system(15));
    lblCalName3 = wkEditHdrLabel(v, "lblCalName3", {20, 252, 110, 21}, gfx::Font::system(15),
                                 fnd::localized("WkDurOther_"));
    lblCalTime3 = wkEditHdrLabel(v, "lblCalTime3", {130, 252, 70, 21}, gfx::Font::system(15));
    lblCalVal3 = wkEditHdrLabel(v, "lblCalVal3", {199, 252, 100, 21}, gfx::Font::system(15));
    // lblCalName3 is left out because styleForScheme gives it a colour of its own.
    for (auto* l : {lblCalName2.get(), lblCalTime2.get(), lblCalVal2.get(), lblCalTime3.get(),
                    lblCalVal3.get()})
        wkEditHdrSmall(*l);
    // Values stay at the block's right edge, names at its left.
    for (auto* l : {lblCalVal1.get(), lblCalVal2.get(), lblCalVal3.get(), lblCalTime2.get(),
                    lblCalTime3.get()}) {
        // Replaces the flexible width from wkEditHdrAdd: the values end at 299 and the button at
        // 310, so the inset of 11 holds at any width.
        l->setAutoresizingMask(ui::FlexibleLeftMargin);
        l->setTextAlignment(gfx::TextAlignment::Right);
    }
    for (auto* l : {lblCalName2.get(), lblCalName3.get()})
        l->setAutoresizingMask(ui::FlexibleRightMargin);
    // The block's title takes the room the wider screens give it, and shrinks on the narrow.
    lblCalName1->setAutoresizingMask(ui::FlexibleWidth);
    // The title ends at 180 and the value starts at 199. On a header 400 wide both move by 80, to
    // 260 and 279, so the gap of 19 stays.
    wkEditHdrShrinks(*lblCalName1);
    // Taps on the block's labels reach its button.
    for (auto* l : {lblCalName1.get(), lblCalName2.get(), lblCalName3.get(), lblCalTime2.get(),
                    lblCalTime3.get(), lblCalVal1.get(), lblCalVal2.get(), lblCalVal3.get()})
        l->setUserInteractionEnabled(false);

    btnNoteText = wkEditHdrAdd<ui::Button>(v, "btnNoteText", {10, 290, 300, 42});
    btnNoteText->titleLabel().setFont(gfx::Font::boldSystem(14));
    // This call and the next use the members without null checks, so they must follow the creation
    // of the last view.
    styleForScheme(factory, theme);
    setDateEditing(false);
}

// The two groups must never show together, because they overlap: lblWkSesInfo lies within the
// title's frame, and the session chooser and its label cover the subtitle's. The date field and
// the calories block are in neither list and stay visible in both states.
void WkLogDayEditHeader::setDateEditing(bool editing) {
    for (ui::View* v : std::initializer_list<ui::View*>{
             edtTitle.get(), edtSubtitle.get(), edtWkTimeFrom.get(), edtWkTimeTo.get(),
             edtWkTimeTtlMin.get(), btnNoteText.get(), lblWkTtlTime.get(), lblWkTimeTo.get(),
             lblWkTimeEquals.get()})
        v->setHidden(editing);
    for (ui::View* v :
         std::initializer_list<ui::View*>{lblWkSesInfo.get(), lblWkSesNum.get(), sgmSesNum.get()})
        v->setHidden(!editing);
}

void WkLogDayEditHeader::styleForScheme(const KVControlFactory& factory, const KVTheme& theme) {
    const bool dark = theme.isDark();
    // view_ is kept as a plain ui::View, so the cast recovers the type that has the header style.
    if (auto* hdr = dynamic_cast<TblGrpHdrView*>(view_.get()))
        hdr->setHdrtype(KVTheme::tblHdrTypeForScheme(theme.scheme()));
    // These labels lie directly on the header's background and so follow the scheme, unlike those
    // on the calories button.
    for (auto* l : {lblWkSesInfo.get(), lblWkSesNum.get(), lblWkTtlTime.get(), lblWkTimeTo.get(),
                    lblWkTimeEquals.get()}) {
        if (dark)
            factory.initHdrLbl(*l);
        else
            factory.initTblSecHdrLbl(*l);
    }
    sgmSesNum->setTintColor(theme.clrSegmentTintForTblHdr);
    factory.initBtnEdt(*btnWkCalMet);
    // The block's text comes from the labels above the button, so its own title stays empty.
    btnWkCalMet->setTitle("", ui::StateNormal);
    // A blue deep enough for the pale button it lies on.
    lblCalName3->setTextColor(gfx::Color::rgb(0, 0.35, 0.8));
    // Only the note button is built differently per scheme; the light one is finished here, and
    // everything below is for the dark one.
    if (!dark) {
        factory.initBtnEdt(*btnNoteText);
        return;
    }
    auto normal = KVImages::named("BtnBarNameL.png");
    auto down = KVImages::named("BtnBarNameLDown.png");
    // An image that was not found stays null, so each is tested before it is stretched.
    if (normal) normal = normal->stretchable(10, 0);
    if (down) down = down->stretchable(10, 0);
    KVControlFactory::buttonSetBgIm(*btnNoteText, normal, down, down);
    btnNoteText->setTitleColor(theme.clrText, ui::StateNormal);
    // A note too long for the button is cut at its end.
    KVControlFactory::buttonSetLineBreakMode(*btnNoteText, gfx::LineBreakMode::TruncateTail);
}
